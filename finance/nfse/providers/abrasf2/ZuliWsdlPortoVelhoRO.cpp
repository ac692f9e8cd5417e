// RO0017's port nfseSOAP: document/literal, the action the service namespace
// and the operation, the fixed ABRASF 2.00 header, the messages as escaped
// text and the answer's outputXML as it came. The configured address is the
// endpoint: no service description is read at run time.
#include <platform/messages.h>
#include <platform/soap.h>

#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;

namespace {

const QString kConversao = QStringLiteral("Erro ao realizar conversão dos dados de resposta XML");

// nfseSOAP: document/literal, the action the namespace and the operation.
class TWsdlServicoRO0017 : public TWsdlServico {
 public:
  TWsdlServicoRO0017(const ConfigServicoWsdl& c, QString operacao)
      : TWsdlServico(Endpoint(c.url), c.descricao, c.pastaLog),
        FNamespace(c.namespaceServico),
        FOperacao(std::move(operacao)) {}
  QString Chamar(const QString& xml) override {
    const QString cabecalho = QStringLiteral(
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"2.00\">"
                                  "<versaoDados>2.00</versaoDados></cabecalho>")
                                  .arg(kAbrasf2);
    // The request object is the body element; its parts go as escaped text.
    const QString corpo = QStringLiteral(
                              "<%1Request xmlns=\"%2\"><nfseCabecMsg>%3</nfseCabecMsg><nfseDadosMsg>%4"
                              "</nfseDadosMsg></%1Request>")
                              .arg(FOperacao, zuli::nfse::kit::Esc(FNamespace), zuli::nfse::kit::Esc(cabecalho),
                                   zuli::nfse::kit::Esc(xml));
    const QString resposta = Postar(EnvelopeComCorpo(corpo), FNamespace + u'/' + FOperacao, SoapVersion::Soap11);
    TnXMLDocument doc;
    XmlNode saida;
    try {
      doc.LoadFromXML(resposta);
      saida = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("outputXML"));
    } catch (const Error&) {
    }
    if (saida.isNull()) throw Error(kConversao);
    return saida.Text();
  }
  QString ChamarAndLog(const QString& xml) override {
    try {
      return TWsdlServico::ChamarAndLog(xml);
    } catch (const Error& e) {
      if (!e.mensagem().contains(kConversao)) throw;
      throw Error(e.mensagem() + QStringLiteral(". Por favor, execute a consulta de lote RPS novamente mais tarde."));
    }
  }

 private:
  // The configured address is the endpoint itself: no description is read at run time.
  static QString Endpoint(const QString& url) {
    QString u = url.trimmed();
    const qsizetype i = u.indexOf(QStringLiteral("?wsdl"), 0, Qt::CaseInsensitive);
    return i < 0 ? u : u.left(i);
  }
  QString FNamespace, FOperacao;
};

const zuli::nfse::RegistroServicoWsdl envio(QStringLiteral("TWsdlServicoEnviarRO0017"), [](const ConfigServicoWsdl& c) {
  return std::make_unique<TWsdlServicoRO0017>(c, QStringLiteral("RecepcionarLoteRps"));
});
const zuli::nfse::RegistroServicoWsdl consultaLote(QStringLiteral("TWsdlServicoConsultaLoteRO0017"),
                                                   [](const ConfigServicoWsdl& c) {
                                                     return std::make_unique<TWsdlServicoRO0017>(
                                                         c, QStringLiteral("ConsultarLoteRps"));
                                                   });

}  // namespace
