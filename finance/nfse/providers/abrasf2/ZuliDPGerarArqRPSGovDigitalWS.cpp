// System 17 (GovDigital web service): Coplan's synchronous batch with the
// office's registration adjusted to its municipality, the ISS value always
// and the service item as registered, posted through the generic client
// whose address, action and answer element the office's NFS-e configuration
// names.
#include "ZuliLoteSincrono201.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

const QString kTemplate = zuli::nfse::kit::EnvelopeSoap(
    {.ns = {{QStringLiteral("nfse"), QStringLiteral("http://nfse.abrasf.org.br")}}, .cabecalho = QString()},
    QStringLiteral("<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\" "
                   "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2.01</versaoDados></cabecalho>]]>"
                   "</nfseCabecMsg><nfseDadosMsg><![CDATA[{{template}}]]></nfseDadosMsg>"
                   "</nfse:RecepcionarLoteRpsSincronoRequest>"));

class TZuliDPGerarArqRPSGovDigitalWS : public TZuliLoteSincrono201 {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliLoteSincrono201::InicializarVariaveis();
    FTemplateEnvio = kTemplate;
  }
  QString PegarInscrMunicEscrit() override {
    return TnUtilNFSE::AjustarInscrMunicipal(
        TZuliLoteSincrono201::PegarInscrMunicEscrit(),
        static_cast<int>(Campo(FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger()));
  }

 protected:
  bool ValorIssSempre() const override { return true; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSGovDigitalWS", fabrica<TZuliDPGerarArqRPSGovDigitalWS>));

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGovDigitalAvisos", "A prefeitura emitiu as NFSe com os avisos:"},
};

}  // namespace

#include "ZuliDPGerarArqRPSGovDigitalWS.moc"
