/*
 * Wraps an ABRASF document in a SOAP 1.1 request, posts it and returns the document carried in the
 * answer's outputXML. The ChamadaCoplan given at construction supplies both the operation and the
 * request element, so one object serves one kind of call. Chamar builds the envelope first, and a
 * batch that cannot be wrapped is refused before anything is posted.
 */
#include "ZuliWsdlCoplan.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>

#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::provedores {

TnWsdlCoplan::TnWsdlCoplan(ChamadaCoplan chamada, QString url, QString descricao, QString pastaLog, QString certificado)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), false), FChamada(chamada) {
  FCertificado = std::move(certificado);
}

QString TnWsdlCoplan::MontarEnvelope(const QString& xml) const {
  // A CDATA section ends at its first "]]>", so a batch holding one would be cut short there and
  // break the envelope.
  if (xml.contains(QLatin1String("]]>"))) throw Error(Vdconsts::text("ZuliSCoplanCData"));
  const QString operacao = QStringLiteral("nfse_web_service.") + QLatin1String(FChamada.operacao);
  const QString pedido = QLatin1String(FChamada.pedido);
  return zuli::nfse::kit::EnvelopeSoap(
      {.ns = {{QStringLiteral("trib"), QStringLiteral("Tributario")}}, .cabecalho = QString()},
      QStringLiteral("<trib:") + operacao + QStringLiteral("><trib:") + pedido +
          QStringLiteral(
              "><trib:Nfsecabecmsg><![CDATA[<cabecalho xmlns=\"http://www.abrasf.org.br/nfse.xsd\" versao=\"2.01\">"
              "<versaoDados>2.01</versaoDados></cabecalho>]]></trib:Nfsecabecmsg><trib:Nfsedadosmsg><![CDATA[") +
          xml + QStringLiteral("]]></trib:Nfsedadosmsg></trib:") + pedido + QStringLiteral("></trib:") + operacao +
          QStringLiteral(">"));
}

QString TnWsdlCoplan::Chamar(const QString& xml) {
  const QString resposta = Postar(
      MontarEnvelope(xml), QStringLiteral("Tributarioaction/ANFSE_WEB_SERVICE.") + QLatin1String(FChamada.operacao),
      SoapVersion::Soap11);
  // A parse failure leaves this empty, so an unreadable answer and a blank outputXML end in the
  // same error below.
  QString documento;
  try {
    documento = TnXmlUtils::ParseEscapedOrCDataXml(resposta, QStringLiteral("outputXML"));
  } catch (const Error&) {
  }
  if (documento.trimmed().isEmpty()) {
    // The raw answer is saved before the throw because the error text names that file.
    GravarArquivoResponse(resposta);
    throw Error(Vdconsts::text("ZuliSPortaSemResultado", QStringLiteral("outputXML"), PegarNomeArqLogResponse()));
  }
  return documento;
}

namespace {
const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCoplanCData", "O lote contém \"]]>\" e não pode ser enviado ao Coplan."},
};
}  // namespace

}  // namespace zuli::nfse::provedores
