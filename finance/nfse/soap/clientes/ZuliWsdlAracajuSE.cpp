#include "ZuliWsdlAracajuSE.h"

#include <platform/files.h>
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNfseKitXml.h"
#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"
#include "ZuliServicosConsulta.h"

using namespace platform;

namespace zuli::nfse::soap {

TWsdlServicoAracajuSE::TWsdlServicoAracajuSE(QString operacao, QString url, QString descricao, QString pastaLog,
                                             QString certificado)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), false), FOperacao(std::move(operacao)) {
  FCertificado = std::move(certificado);
}

QString TWsdlServicoAracajuSE::MontarEnvelope(const QString& xml) const {
  // Inside CDATA the request goes unescaped, so its end marker cannot be in it.
  if (xml.contains(QLatin1String("]]>"))) throw Error(Vdconsts::text("ZuliSAracajuCData"));
  using namespace zuli::nfse::kit;
  const QString ns = NsAspNet();
  const QString semBarra = ns.endsWith(u'/') ? ns.left(ns.size() - 1) : ns;
  const QString envelope =
      EnvelopeSoap({.antes = kDeclaracaoUtf8,
                    .prefixo = QStringLiteral("SOAP-ENV"),
                    .ns = {{QStringLiteral("xsd"), kXsd},
                           {QStringLiteral("xsi"), kXsi},
                           {QStringLiteral("SOAP-ENC"), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/")},
                           {QStringLiteral("ns4301"), semBarra}},
                    .aposAbertura = QStringLiteral(" ")},
                   QStringLiteral("<%1 xmlns=\"%2\"><cabec></cabec><msg>%3</msg></%1>").arg(FOperacao, ns, CData(xml)));
  ExchangeLog::Gravar(
      Nutilarquivo::JuntarCaminho(FPastaLog, QStringLiteral("requisicao_soap_") + FOperacao + QStringLiteral(".xml")),
      envelope);
  return envelope;
}

QString TWsdlServicoAracajuSE::ExtrairRetorno(const QString& resposta) {
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  const QString log = PegarNomeArqLogResponse();
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", log));
  }
  XmlNode no = doc.DocumentElement();
  // Read by position: body, response, result; any other shape is refused.
  static const char* const niveis[] = {"Body", nullptr, nullptr};
  for (const char* nivel : niveis) {
    const QList<XmlNode> filhos = no.ChildElements();
    if (filhos.isEmpty() || (nivel && filhos.first().LocalName() != QLatin1String(nivel)))
      throw Error(Vdconsts::text("ZuliSPortaSemResultado", FOperacao + QStringLiteral("Result"), log));
    no = filhos.first();
  }
  return no.Text();
}

QString TWsdlServicoAracajuSE::Chamar(const QString& xml) {
  FMostrarExceptionPadrao = false;
  const QString endpoint = EnderecoServico(FUrl, QStringLiteral("URLAmbiente"));
  const QString envelope = MontarEnvelope(xml);
  const QString acao = NsAspNet() + QStringLiteral("INfseServices/") + FOperacao;
  const QString resposta = TnUtilNFSE::EnviarMensagemSoap(envelope, endpoint, acao, FPastaLog, FOperacao, FCertificado,
                                                          {.corpoSomente = false});
  return ExtrairRetorno(resposta);
}

namespace {

struct DefAracaju {
  const char* classe;
  const char* operacao;
  bool cancelamento;
};
const DefAracaju kAracaju[] = {
    {"TWsdlServicoEnviarAracajuSE", "RecepcionarLoteRps", false},
    {"TWsdlServicoConsultarAracajuSE", "ConsultarLoteRps", false},
    {"TWsdlServicoConsultarSituacaoAracajuSE", "ConsultarSituacaoLoteRps", false},
    {"TWsdlServicoConsultarRpsAracajuSE", "ConsultarNfsePorRps", false},
    {"TWsdlServicoCancelarAracajuSE", "CancelarNfse", true},
};

struct Registros {
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> itens;
  Registros() {
    for (const DefAracaju& d : kAracaju) {
      const QString op = QLatin1String(d.operacao);
      if (d.cancelamento)
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe),
            zuli::cancelamento::FabricaClienteCancelamento(
                [op](const QString& url, const QString& pastaLog, TnXMLDocument* doc, TnSistemaNFSe) {
                  // The cancellation gives no certificate: the framework chooses it.
                  auto w = std::make_unique<TWsdlServicoAracajuSE>(op, url, QStringLiteral("Cancelar_NFSe"), pastaLog);
                  w->FXmlDoc = doc;
                  return std::unique_ptr<TWsdlServico>(std::move(w));
                })));
      else
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe), FabricaServicoWsdl([op](const ConfigServicoWsdl& c) {
              return std::unique_ptr<TWsdlServico>(
                  std::make_unique<TWsdlServicoAracajuSE>(op, c.url, c.descricao, c.pastaLog, c.certificado));
            })));
    }
  }
};
const Registros registros;

}  // namespace

}  // namespace zuli::nfse::soap
