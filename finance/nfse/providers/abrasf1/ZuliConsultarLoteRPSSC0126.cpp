// System 12 (Itajaí-SC): the two-step query, each request with its
// declaration under the municipal schema and signed on its Prestador; the
// batch only once processed; the NFS-e read by position and stored under the
// series this office's protocol row of the batch keeps.
#include "ZuliProvedoresProcesso.h"
#include "ZuliWebServicePR0094.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

using zuli::nfse::kit::Esc;

class TZuliConsultarLoteRPSSC0126 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  QString MontarXMLConsultaSituacao() override { return Assinado(QStringLiteral("ConsultarSituacaoLoteRpsEnvio")); }
  QString MontarXMLConsultaLote() override { return Assinado(QStringLiteral("ConsultarLoteRpsEnvio")); }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    // The folder and lot given, so that the file of the NFS-e found is this batch's.
    zuli::nfse::soap::TConsultadorLoteRPSSC0126 leitor;
    leitor.CodigoEscrit = FParCodigoEscrit;
    leitor.Lote = FParNumeroLoteRPS;
    leitor.Path = FParPastaDestino;
    leitor.PathLog = FParPastaDestino;
    // Shown as stored.
    TRetornoWS retorno = leitor.MontarRetornoWSConsultaLote(xml);
    for (TNFSeGerada& g : retorno.nfses) g.serieRps = FSerieRPSOriginal;
    return retorno;
  }
  int ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray& nfses) override {
    // The series of the protocol row read by office and batch, whatever the answer says.
    TNFSeGeradaArray comSerie = nfses;
    for (TNFSeGerada& g : comSerie) g.serieRps = FSerieRPSOriginal;
    return TZuliDPConsultarLoteRPSProvedor::ChamarAtualizarDadosServicoNotaComplem(comSerie);
  }

 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultaSituacaoSC0126"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultaLoteSC0126"); }
  bool SomenteProcessado() const override { return true; }

 private:
  QString Assinado(const QString& raiz) {
    const QString ns = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceSchema"));
    QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\">  <Prestador id=\"assinar\">    "
            "<Cnpj>%3</Cnpj>    <InscricaoMunicipal>%4</InscricaoMunicipal>  </Prestador>  <Protocolo>%5"
            "</Protocolo></%1>")
            .arg(raiz, zuli::nfse::kit::EscAtributo(ns), Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
    AssinarTagXML(xml, QStringLiteral("Prestador"));
    return xml;
  }
};

const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSSC0126", fabrica<TZuliConsultarLoteRPSSC0126>));

}  // namespace

#include "ZuliConsultarLoteRPSSC0126.moc"
