// System 17 (GovDigital web service): the ABRASF 2.01 synchronous batch in
// sub-batches of the limit, one declaration "rps<k>" per invoice restarting
// in each, signed into its Rps and then the lot, posted through the generic
// client whose address, action and answer element the office's NFS-e
// configuration names. The answer holds the NFS-e themselves.
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;
namespace rps = zuli::rps;

namespace {

const QString kTemplate = QStringLiteral(
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:nfse=\"http://nfse.abrasf.org.br\"><soapenv:Header/><soapenv:Body>"
    "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\" "
    "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><versaoDados>2.01</versaoDados></cabecalho>]]></nfseCabecMsg>"
    "<nfseDadosMsg><![CDATA[{{template}}]]></nfseDadosMsg></nfse:RecepcionarLoteRpsSincronoRequest>"
    "</soapenv:Body></soapenv:Envelope>");

class TZuliDPGerarArqRPSGovDigitalWS : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico> {
  Q_OBJECT
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;

 public:
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
    FEhSincrono = true;
    FTemplateEnvio = kTemplate;
  }
  void CriarTagRaiz() override {
    Base::CriarTagRaiz();
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.01"));
  }
  QString PegarInscrMunicEscrit() override {
    return TnUtilNFSE::AjustarInscrMunicipal(
        Base::PegarInscrMunicEscrit(),
        static_cast<int>(Campo(FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger()));
  }
  void CriarTagsLoteRps() override {
    Base::CriarTagsLoteRps();
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
  }
  void CriarTagsServico() override {
    // The order of the schema, which the builders fill in place.
    XmlNode servico = FNodeInfRps.ChildNodes(QStringLiteral("Servico"));
    for (const char* nome : {"Valores", "IssRetido", "ItemListaServico", "CodigoCnae"})
      servico.ChildNodes(QLatin1String(nome));
    servico.ChildNodes(QStringLiteral("CodigoCnae"))
        .SetText(Complem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").trimmed());
    Base::CriarTagsServico();
    // A rate only where the optant withholds; an empty element is cleaned away.
    if (!(TemIssRetido() && Optante()))
      servico.ChildNodes(QStringLiteral("Valores")).ChildNodes("Aliquota").SetText({});
  }
  void CriarTagsTomador() override {
    Base::CriarTagsTomador();
    FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
        .ChildNodes(QStringLiteral("IdentificacaoTomador"))
        .ChildNodes(QStringLiteral("InscricaoMunicipal"))
        .SetText(Campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString().trimmed());
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return Assinar(xml, {{QStringLiteral("InfDeclaracaoPrestacaoServico")}, {QStringLiteral("LoteRps")}}, certificado);
  }
  QString AdicionarCabecalho(const QString& xml) override { return Declaracao(Codificacao::Utf8) + xml; }
  // Success is an NFS-e at least: the messages beside it are the
  // municipality's warnings; without a protocol the lot stands for it.
  void ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) override {
    const XmlNode raiz = doc.DocumentElement();
    QStringList mensagens;
    for (const XmlNode& m : TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='MensagemRetorno']")))
      if (!m.ChildElements().isEmpty()) mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
    for (const XmlNode& inf : TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='InfNfse']"))) {
      TNFSeGerada g;
      if (!LerNfse(inf, g)) continue;
      g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
      g.numeroRps = Texto(TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps")), "Numero");
      g.serieRps = FCtx.FParSerieNF;
      if (!g.numeroRps.isEmpty()) retorno.nfses << g;
    }
    if (retorno.nfses.isEmpty()) {
      retorno.mensagens =
          mensagens.isEmpty() ? QStringList{Vdconsts::text("ZuliSProvRespostaNaoReconhecida")} : mensagens;
      return;
    }
    if (!mensagens.isEmpty())
      MostrarMensagemNaTree(Vdconsts::text("ZuliSGovDigitalAvisos"), TnTipoMensagem::ntMsgAviso, &mensagens);
    const QString protocolo = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("Protocolo")).Text().trimmed();
    retorno.protocolo = protocolo.isEmpty() ? QString::number(FCtx.FParLote) : protocolo;
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    retorno.sucesso = true;
  }

 private:
  const Field& Campo(int indice, const char* cache) const {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), indice, cache);
  }
  QString Complem(int indice, const char* cache) const {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), indice, cache).asString();
  }
  bool Optante() const {
    return Complem(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL").trimmed() == u"1";
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSGovDigitalWS", fabrica<TZuliDPGerarArqRPSGovDigitalWS>));

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGovDigitalAvisos", "A prefeitura emitiu as NFSe com os avisos:"},
};

}  // namespace

#include "ZuliDPGerarArqRPSGovDigitalWS.moc"
