#pragma once
// What the systems that issue each RPS as it is sent read alike: an element's
// text, the NFS-e of an InfNfse, the lines of a message list, and the IssWeb
// user and secret as they go on the wire.
#include <platform/nfse.h>
#include <platform/xml.h>

#include "ZuliNfseKitXml.h"

namespace zuli::nfse::unitaria {

// The trimmed text of a child; empty when there is none.
inline QString Texto(const platform::XmlNode& no, const char* nome) {
  const platform::XmlNode f = no.isNull() ? platform::XmlNode() : no.FindChild(QString::fromLatin1(nome));
  return f.isNull() ? QString() : f.Text().trimmed();
}

// The NFS-e of an InfNfse: its own number, code and issue date as the answer
// gave it (empty when absent), for the complement update to read. False
// without number or code.
inline bool LerNfse(const platform::XmlNode& inf, platform::TNFSeGerada& g) {
  g.numeroNfse = Texto(inf, "Numero");
  g.codigoVerificacao = Texto(inf, "CodigoVerificacao");
  g.status = QStringLiteral("1");
  g.dataEmissao = Texto(inf, "DataEmissao");
  return !g.numeroNfse.isEmpty() && !g.codigoVerificacao.isEmpty();
}

// "Codigo - Mensagem - Correcao" of each message; "L000" is the
// municipality's notice of success and no problem, whatever stands beside it.
inline QStringList Problemas(const platform::XmlNode& lista) {
  QStringList linhas;
  if (lista.isNull()) return linhas;
  for (const platform::XmlNode& m : lista.ChildElements()) {
    if (m.ChildElements().isEmpty()) continue;
    const QString codigo = Texto(m, "Codigo");
    if (codigo == QLatin1String("L000")) continue;
    linhas << codigo + QStringLiteral(" - ") + Texto(m, "Mensagem") + QStringLiteral(" - ") + Texto(m, "Correcao");
  }
  return linhas;
}

// The office's IssWeb user ("Usuario") and NFS-e secret, escaped; the secret
// as sent is hidden in every log.
inline QString Credenciais(int escritorio) {
  QString login, senha;
  platform::TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(escritorio, login, senha);
  if (!senha.isEmpty()) platform::ExchangeLog::RegistrarSegredo(zuli::nfse::kit::Esc(senha));
  return QStringLiteral("<username>") +
         zuli::nfse::kit::Esc(platform::TnUtilNFSE::VarNfse(QStringLiteral("Usuario"), escritorio)) +
         QStringLiteral("</username><password>") + zuli::nfse::kit::Esc(senha) + QStringLiteral("</password>");
}

}  // namespace zuli::nfse::unitaria
