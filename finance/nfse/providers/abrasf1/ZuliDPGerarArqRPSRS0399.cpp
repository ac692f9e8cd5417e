// System 51: the ABRASF 1.00 batch in an ISO-8859-1 file with the rate as a
// four-decimal fraction, sent behind the ISO-8859-1 declaration through its
// SOAP 1.2 port; its query is the ABRASF template itself.
#include <platform/soap.h>

#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;

namespace {

// NFSEremessaPortType: document style, SOAP 1.2, the action from the operation.
class TWsdlServicoEnviarRS0399 : public TWsdlServico {
 public:
  explicit TWsdlServicoEnviarRS0399(const ConfigServicoWsdl& c)
      : TWsdlServico(c.url, c.descricao, c.pastaLog), FNamespace(c.namespaceServico) {
    FCertificado = c.certificado;
  }
  QString Chamar(const QString& xml) override {
    const SoapBinding porta{
        .targetNamespace = FNamespace, .versao = SoapVersion::Soap12, .acao = QStringLiteral("urn:%operationName%")};
    const QString operacao = QStringLiteral("recepcionarLoteRps");
    const QString resposta = Postar(MontarEnvelope(porta, operacao, {{QStringLiteral("xml"), xml}}),
                                    AcaoDaOperacao(porta, operacao), SoapVersion::Soap12);
    // An answer that is no envelope goes as it came, for the reply reader to refuse.
    if (!TemEnvelope(resposta)) return resposta;
    const QString retorno = TnSoapUtils::Desenvelopar(resposta, QStringLiteral("return"));
    return retorno.isEmpty() ? TnSoapUtils::Desenvelopar(resposta, QStringLiteral("Body")) : retorno;
  }

 private:
  QString FNamespace;
};

class TZuliDPGerarArqRPSRS0399 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString PegarAliquotaStr() override { return AliquotaFracao(zuli::rps::PegarAliquota(FCtx), 4); }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarRS0399"); }
  ArquivoLote Arquivo() const override { return {Codificacao::Iso88591}; }
  std::optional<Codificacao> DeclaracaoEnvio() const override { return Codificacao::Iso88591; }
  void ConfigurarCliente(ConfigServicoWsdl& c) override {
    c.namespaceServico = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
  }
};

const zuli::nfse::RegistroServicoWsdl cliente(QStringLiteral("TWsdlServicoEnviarRS0399"),
                                              [](const ConfigServicoWsdl& c) {
                                                return std::make_unique<TWsdlServicoEnviarRS0399>(c);
                                              });
const ClassRegistrar registro(Gerador("TZuliDPGerarArqRPSRS0399", fabrica<TZuliDPGerarArqRPSRS0399>));

}  // namespace

#include "ZuliDPGerarArqRPSRS0399.moc"
