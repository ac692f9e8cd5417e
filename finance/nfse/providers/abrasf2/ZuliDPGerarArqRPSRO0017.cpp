// System 37 (RO0017): ABRASF 2.00 declarations of the whole range in one
// batch, sent through the municipality's own port (ZuliWsdlPortoVelhoRO).
// Declarations and batch take their sent form (no identifiers, the batch's
// version) before they are signed, each declaration on its own, so no signed
// text is edited after.
#include <libxml/tree.h>
#include <platform/clock.h>
#include <platform/messages.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;
namespace rps = zuli::rps;

namespace {

// The special regimes the municipality takes, as "name=code" lines: the check
// looks for each code right after its "=".
QString GetListaRegimeEspecialTributacaoPortoVelhoRO() {
  // One regime per line, parted by CR LF, with codes 1 to 6. PegarRegimeEspecialTributacao checks
  // against this text, so a code added to the register must be added here too.
  return QStringLiteral(
      "Microempresa Municipal=1\r\nEstimativa=2\r\nSociedade de Profissionais=3\r\nCooperativa=4\r\n"
      "Microempresário Individual (MEI)=5\r\nMicroempresário e Empresa de Pequeno Porte (ME EPP)=6");
}

// Works in two stages. The tag methods build the batch file with working identifiers;
// ChamarAssinar then parses that text, gives it its sent form and signs it. A change to structure
// belongs in the first stage, a change that only the sent text should show belongs in the second,
// ahead of the signatures.
class TZuliDPGerarArqRPSRO0017 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    CriarLoteEnvio(kAbrasf2);
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
    FNodeLoteRps.AddChild(Nome(QStringLiteral("Quantidade")), QStringLiteral("0"));
  }
  // Narrows the inherited registration through InscricaoDigitos and reports a problem if nothing
  // is left. Both the batch head and the provider block of each declaration ask for it, so the two
  // carry the same form.
  QString PegarInscrMunicEscrit() override {
    const QString inscricao = InscricaoDigitos(TZuliDPGerarArqRPSProvedor::PegarInscrMunicEscrit());
    if (inscricao.isEmpty()) Problema(Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"));
    return inscricao;
  }
  void CriarTagsLoteRps() override {
    FNodeInfRps = FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Lista")))
                      .AddChild(FPref)
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // Counts from the invoices already generated: the first is "rps1", the fourth "rps4".
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    // The declaration is dated on the day of the run; the invoice's own issue date goes into
    // Competencia below.
    CriarTagsIdentificacaoDeclaracao(rpsNo, Nome(QStringLiteral("Identificacao")),
                                     DataAbrasf(Clock::current().now().date()));
    FNodeInfRps.AddChild(QStringLiteral("Competencia"),
                         DataAbrasf(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()));
  }
  void CriarTagsServico() override {
    // Element names in writing order, amounts first and then the other service fields. Aliquota
    // comes after ValorIss here, so the position in the list is what places it.
    static const rps::ServicoDeclaracao linha{
        "ValorServicos ValorDeducoes ValorPis ValorCofins ValorInss ValorIr ValorCsll OutrasRetencoes ValorIss "
        "Aliquota DescontoIncondicionado DescontoCondicionado",
        "IssRetido ItemListaServico CodigoCnae CodigoTributacaoMunicipio Discriminacao CodigoMunicipio "
        "ExigibilidadeISS"};
    CriarServicoDeclaracao(linha);
  }
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    // Borrowed from the context; the tax amounts below are read from this invoice item data.
    const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    // What the layout does not take goes as the municipality's placeholder.
    if (nome == u"ValorDeducoes" || nome == u"OutrasRetencoes" || nome == u"DescontoIncondicionado" ||
        nome == u"DescontoCondicionado")
      return QStringLiteral("{sub}");
    if (nome == u"ValorPis")
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORPIS, "ixVALORPIS").asDecimal());
    if (nome == u"ValorCofins")
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORCOFINS, "ixVALORCOFINS").asDecimal());
    if (nome == u"ValorInss")
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORINSS, "ixVALORINSS").asDecimal());
    if (nome == u"ValorIr")
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORIRRF, "ixVALORIRRF").asDecimal());
    if (nome == u"ValorCsll")
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORCSLL, "ixVALORCSLL").asDecimal());
    if (nome == u"ValorIss") return rps::IntFormatFloatForcarZerado(IssComRetido());
    if (nome == u"ItemListaServico") {
      const QString codigo = PegarCodigoMunicipalValidar();
      // The limit counts characters, dots included: "14.01" has five and passes, "14.01.01" has
      // eight and is reported with the service's description and no value given.
      if (codigo.size() <= 5) return codigo;
      Problema(Vdconsts::text("ZuliSProvCodigoMunicipalLongo",
                              rps::Campo(itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString().trimmed(),
                              codigo));
      return std::nullopt;
    }
    return TZuliDPGerarArqRPSProvedor::ValorServicoDeclaracao(nome);
  }
  void CriarTagsPrestador() override {
    XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
    prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  }
  // The inherited method writes the customer first; the regime and the two yes/no elements follow
  // as siblings, so the order of the calls is the order in the XML.
  void CriarTagsTomador() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsTomador();
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"), PegarRegimeEspecialTributacao());
    FNodeInfRps.AddChild(
        QStringLiteral("OptanteSimplesNacional"),
        SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
    // The fiscal incentive is answered from the complement's cultural incentive field.
    FNodeInfRps.AddChild(
        QStringLiteral("IncentivoFiscal"),
        SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  }
  // Cuts to the first 20 characters; a shorter number is left as it is.
  QString PegarTelefoneCliente() override { return TZuliDPGerarArqRPSProvedor::PegarTelefoneCliente().left(20); }
  QString PegarEmailTomador() override { return PrimeiroEmail(TZuliDPGerarArqRPSProvedor::PegarEmailTomador()); }
  QString PegarAliquotaStr() override { return rps::IntFormatFloat(rps::PegarAliquota(FCtx), 4); }
  // The file keeps the identifiers the sent text has not; the sent text is the one to check.
  QString PegarArquivoSchema() override { return {}; }
  // Blank and "0" both come out empty and skip the check. "3" matches the line ending in "=3"; "7"
  // matches none and is reported.
  QString PegarRegimeEspecialTributacao() {
    QString regime = Complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").trimmed();
    // 0 is the register's "no special regime": no element, no claim.
    if (regime == QLatin1String("0")) regime.clear();
    // A code must be one line's whole value.
    if (!regime.isEmpty() && !MontarParametro(regime, GetListaRegimeEspecialTributacaoPortoVelhoRO()))
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSProvRegimeInvalido"), true);
    return regime;
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarLoteRpsPortoVelhoRO(xml, certificado);
  }
  // The final form first, then the signatures: each declaration signed in its
  // Rps on its own (the reference "" is that Rps), the batch last.
  QString AssinarLoteRpsPortoVelhoRO(const QString& xml, const QString& certificado) {
    // A fresh document parsed from the text, so the edits below do not touch the tree the tag
    // methods built.
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    XmlNode lote = doc.DocumentElement().FindChild(Nome(QStringLiteral("Lote")));
    // Identifier and version must be settled before signing: the digest covers the element's
    // content, and a later edit would make the signature fail to verify.
    xmlUnsetProp(lote.raw(), BAD_CAST "id");
    lote.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.00"));
    XmlNode lista = lote.FindChild(Nome(QStringLiteral("Lista")));
    for (XmlNode entrada : lista.ChildElements()) {
      xmlUnsetProp(entrada.FindChild(QStringLiteral("InfDeclaracaoPrestacaoServico")).raw(), BAD_CAST "id");
      // A document of its own makes this entry the whole document, which is what an empty
      // reference points to. Signed in place, the reference would take in the entire batch.
      TnXMLDocument sozinho;
      sozinho.LoadFromXML(entrada.XML());
      XmlNode raiz = sozinho.DocumentElement();
      // An entry written out alone can lose the namespace it inherited from the batch, so it is
      // declared again as the default one. Setting it on the root is enough: raiz.XML() is handed
      // on as text, where unprefixed children fall under the root's declaration.
      if (raiz.NamespaceURI().isEmpty())
        xmlSetNs(raiz.raw(), xmlNewNs(raiz.raw(), BAD_CAST kAbrasf2.toUtf8().constData(), nullptr));
      TnXMLDocument assinado;
      // Matching on local-name() finds the element whatever its namespace, which a plain name in
      // XPath would not do under a default namespace.
      assinado.LoadFromXML(TnUtilNFSE::AssinarXml2(
          raiz.XML(), QStringLiteral("XPath://*[local-name()='InfDeclaracaoPrestacaoServico']"), certificado));
      // A deep copy (the final 1) made for the target document. The signed document frees its own
      // nodes at the end of this pass, so its root cannot simply be moved over.
      xmlNodePtr copia = xmlDocCopyNode(assinado.DocumentElement().raw(), doc.DocumentElement().raw()->doc, 1);
      // xmlReplaceNode unlinks the old entry without freeing it, so that falls to the next line.
      // From there on entrada refers to released memory and must not be used in this pass.
      xmlNodePtr antiga = xmlReplaceNode(entrada.raw(), copia);
      xmlFreeNode(antiga);
    }
    // Runs after the loop so that the batch's digest includes the signed entries; replacing an
    // entry later would break it. The parentheses with [1] pick the first match in the whole
    // document.
    return TnUtilNFSE::AssinarXml2(
        doc.DocumentElement().XML(),
        QStringLiteral("XPath:(//*[local-name()='%1'])[1]").arg(Nome(QStringLiteral("Lote"))), certificado);
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarRO0017"); }
  // Declared ISO-8859-1 as the municipality asks; the message travels as escaped text in the UTF-8 envelope.
  std::optional<Codificacao> DeclaracaoEnvio() const override { return Codificacao::Iso88591; }
  // The service namespace comes from the installation's settings for this office, so it can change
  // without touching the code.
  void ConfigurarCliente(ConfigServicoWsdl& c) override {
    c.namespaceServico = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
  }

 private:
};

// Makes the class available by this name; the string must stay equal to the one used to ask for
// it.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSRO0017", fabrica<TZuliDPGerarArqRPSRO0017>));

}  // namespace

#include "ZuliDPGerarArqRPSRO0017.moc"
