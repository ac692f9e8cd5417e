#include "ZuliWsdlPronim.h"

#include <platform/error.h>
#include <platform/files.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <memory>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNfseKitXml.h"
#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"

using namespace platform;

namespace zuli::nfse::soap {

QString TWsdlServicoCancelarNFSePronim::Acao() { return NsAspNet() + QStringLiteral("INFSEGeracao/CancelarNfse"); }

QString TWsdlServicoCancelarNFSePronim::ArquivoRequisicao() const {
  return Nutilarquivo::JuntarCaminho(FPastaLog, QStringLiteral("requisicao_soap_cancelamento.xml"));
}

bool TWsdlServicoCancelarNFSePronim::UsarWebService(const QString& envio, QString& retorno, QString& erro,
                                                    const QString& url) {
  if (url.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSPronimSemUrl");
    return false;
  }
  if (envio.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSPronimSemMensagem");
    return false;
  }
  try {
    const HttpResponse r = HttpClient().send(PedidoSoap(url.trimmed(), envio, Acao(), SoapVersion::Soap11));
    retorno = QString::fromUtf8(r.corpo);
  } catch (const std::exception& e) {
    const auto* z = dynamic_cast<const Error*>(&e);
    erro = Vdconsts::text("ZuliSPronimFalhaComunicacao", z ? z->mensagem() : QString::fromUtf8(e.what()));
    return false;
  }
  if (retorno.trimmed().isEmpty()) {
    erro = Vdconsts::text("ZuliSPronimSemConexao");
    return false;
  }
  return true;
}

QString TWsdlServicoCancelarNFSePronim::Chamar(const QString& xml) {
  using namespace zuli::nfse::kit;
  const QString envelope = EnvelopeSoap({.antes = kDeclaracaoUtf8,
                                         .prefixo = QStringLiteral("s"),
                                         .ns = {{QStringLiteral("xsi"), kXsi}, {QStringLiteral("xsd"), kXsd}}},
                                        xml);
  // Written before the call, so that it is there also when the call fails.
  ExchangeLog::Gravar(ArquivoRequisicao(), envelope);
  QString retorno, erro;
  if (!UsarWebService(envelope, retorno, erro, FUrl)) throw Error(erro);
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  const QString log = PegarNomeArqLogResponse();
  try {
    doc.LoadFromXML(retorno);
  } catch (const std::exception&) {
    GravarArquivoResponse(retorno);
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", log));
  }
  // Envelope, body, operation answer, result.
  XmlNode no = doc.DocumentElement();
  for (int nivel = 0; nivel < 3; ++nivel) {
    const QList<XmlNode> filhos = no.ChildElements();
    if (filhos.isEmpty()) {
      GravarArquivoResponse(retorno);
      throw Error(Vdconsts::text("ZuliSPortaSemResultado", QStringLiteral("CancelarNfseResult"), log));
    }
    no = filhos.first();
  }
  return no.Text();
}

namespace {

const ObjetoNfseRegistrar registro(
    QStringLiteral("TWsdlServicoCancelarNFSePronim"),
    zuli::cancelamento::FabricaClienteCancelamento([](const QString& url, const QString& pastaLog, TnXMLDocument* doc,
                                                      TnSistemaNFSe) {
      auto w = std::make_unique<TWsdlServicoCancelarNFSePronim>(url, QString(), pastaLog);
      w->FXmlDoc = doc;
      return std::unique_ptr<TWsdlServico>(std::move(w));
    }));

}  // namespace

}  // namespace zuli::nfse::soap
