// The demo office's invoices go into an RPS batch: its establishment gets the
// street type that the batch's provider data needs.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

using namespace platform;

namespace {

int GravarTipoLogradouro() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("TIPOLOGRADOURO")) || !TabelaExiste(con, QStringLiteral("ESTAB"))) return 0;
  int n = 0;
  for (const auto& [codigo, descricao] : {std::pair{1, "RUA"}, std::pair{2, "AVENIDA"}, std::pair{3, "RODOVIA"}})
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("TIPOLOGRADOURO"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOTIPOLOGRAD = ?"), {codigo}))
      n += con.ExecuteDirect(QStringLiteral("INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (?, ?)"),
                             {codigo, QString::fromLatin1(descricao)});
  // "RUA FELIPE SCHMIDT": the demo establishment's street.
  n += con.ExecuteDirect(
      QStringLiteral("UPDATE ESTAB SET CODIGOTIPOLOGRAD = 1 WHERE CODIGOTIPOLOGRAD IS NULL AND EXISTS (SELECT 1 FROM"
                     " ESCRITORIO E WHERE E.CODIGOESCRIT = 1 AND E.CODIGOEMPRESA = ESTAB.CODIGOEMPRESA"
                     " AND E.CODIGOESTAB = ESTAB.CODIGOESTAB)"));
  return n;
}

const DemoStep passo{55, QStringLiteral("Tipo de logradouro do estabelecimento do ESCRITORIO MODELO"),
                     GravarTipoLogradouro};

}  // namespace
