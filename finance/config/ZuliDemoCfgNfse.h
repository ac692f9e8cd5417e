#pragma once
// The demo's test-environment NFS-e configuration models: one row of the
// configuration register per system, with the keys its provider reads, for a
// user to attach to an office. None is linked to the demo office.
#include <platform/demo.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace zuli {

struct ModeloCfgNfse {
  int codigo;
  QString descricao;
  QString configuracoes;  // "Chave=valor" lines joined by CR LF
};

inline QString ChavesCfgNfse(const QStringList& linhas) { return linhas.join(QStringLiteral("\r\n")); }

// Answers how many were written. A model already there is kept; another
// model under the same code is refused by the register's key, so two steps
// that chose one code never lose a model in silence.
inline int GravarModelosCfgNfse(const std::vector<ModeloCfgNfse>& modelos) {
  int n = 0;
  for (const ModeloCfgNfse& m : modelos)
    n += platform::GravarDemo(QStringLiteral("TZuliDMCFGNFSE"),
                              {{QStringLiteral("CODIGOCFGNFSE"), m.codigo},
                               {QStringLiteral("DESCRICAO"), m.descricao},
                               {QStringLiteral("TIPOAMBIENTE"), QStringLiteral("2")},
                               {QStringLiteral("CONFIGURACOES"), m.configuracoes}},
                              {QStringLiteral("CODIGOCFGNFSE"), QStringLiteral("DESCRICAO")})
             ? 1
             : 0;
  return n;
}

}  // namespace zuli
