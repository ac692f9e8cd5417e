// System 59: the core's ABRASF 1.00 batch, signed on the batch only, sent as
// CDATA behind its UTF-8 declaration in a body of the service's namespace on
// the configured send triple; queried in both configured steps, with
// requests that declare no namespace.
#include <platform/xml.h>

#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliProvedoresLimite.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

// The same namespace whatever the environment the office points to.
QString Modelo(int codigoEscrit, const char* operacao, bool prefixo) {
  const QString ns = NamespaceDaInstalacao(codigoEscrit, QStringLiteral("NamespaceServico"));
  const QString elemento = (prefixo ? QStringLiteral("ii:") : QString()) + QLatin1String(operacao);
  return QStringLiteral("<%1 xmlns%2=\"%3\"><xml xmlns=\"\"><![CDATA[{{template}}]]></xml></%1>")
      .arg(elemento, prefixo ? QStringLiteral(":ii") : QString(), zuli::nfse::kit::Esc(ns));
}

using zuli::nfse::kit::Esc;

class TZuliDPGerarArqRpsDBSeller : public TZuliEnvioRelatado<TZuliDPGerarArqRPSAbrasfWSGenerico> {
  Q_OBJECT
 public:
  void GerarNFSe() override {
    FTemplateEnvio = Modelo(FCtx.FParCodigoEscrit, "RecepcionarLoteRps", false);
    FEhSincrono = false;
    TZuliEnvioRelatado<TZuliDPGerarArqRPSAbrasfWSGenerico>::GerarNFSe();
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarRpsELote(xml, certificado, true, QString());
  }
  QString AdicionarCabecalho(const QString& xml) override { return Declaracao(Codificacao::Utf8) + xml; }
  void ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) override {
    const XmlNode erro = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ErroWebServiceResposta"));
    if (!erro.isNull() && !PegarNodePorNome(erro, QStringLiteral("CodigoErro")).isNull()) {
      const QString linha = TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(erro);
      retorno.mensagens << (linha.isEmpty() ? MontarMensagemRetorno(erro) : linha);
      return;
    }
    TZuliDPGerarArqRPSAbrasfWSGenerico::ExtrairDadosRetornoEnvio(retorno, doc);
  }
};

class TZuliDPConsultarLoteRpsDBSeller : public TZuliDPConsultarLoteRpsAbrasfGenerico {
  Q_OBJECT
 public:
  void Consultar() override {
    FTemplateConsultaSituacaoLote = Modelo(FParCodigoEscrit, "ConsultarSituacaoLoteRps", true);
    FTemplateConsultaLote = Modelo(FParCodigoEscrit, "ConsultarLoteRps", true);
    TZuliDPConsultarLoteRpsAbrasfGenerico::Consultar();
  }
  QString MontarXMLConsultaSituacao() override {
    return Declaracao(Codificacao::Utf8) + QStringLiteral("<ConsultarSituacaoLoteRps>") +
           PrestadorProtocolo(QStringLiteral("ConsultarSituacaoLoteRpsEnvio")) +
           QStringLiteral("</ConsultarSituacaoLoteRps>");
  }
  QString MontarXMLConsultaLote() override {
    return Declaracao(Codificacao::Utf8) + PrestadorProtocolo(QStringLiteral("ConsultarLoteRpsEnvio"));
  }

 private:
  QString PrestadorProtocolo(const QString& raiz) const {
    return QStringLiteral(
               "<%1><Prestador><Cnpj>%2</Cnpj><InscricaoMunicipal>%3</InscricaoMunicipal></Prestador>"
               "<Protocolo>%4</Protocolo></%1>")
        .arg(raiz, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRpsDBSeller", fabrica<TZuliDPGerarArqRpsDBSeller>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRpsDBSeller", fabrica<TZuliDPConsultarLoteRpsDBSeller>));

}  // namespace

#include "ZuliDPGerarArqRpsDBSeller.moc"
