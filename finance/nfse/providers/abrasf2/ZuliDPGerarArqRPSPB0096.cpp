// System 41 (PB0096): ABRASF 2.0x declarations under the prefix "nfse:" in
// one batch of the whole range; the batch is signed with its version already
// on it, so the signature covers what is sent, and goes through João Pessoa's
// SOAP wrapper behind the UTF-8 declaration. The core's query of system 41
// follows an accepted send.
#include <libxml/tree.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

QString Data(const Field& f) { return DataAbrasf(f.asDate()); }
// Type 2 is a CNPJ; any other value, 0 included, is named as a CPF.
QString NomeDoc(qint64 tipo) { return tipo == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"); }

// CriarTagRaiz and CriarTagsInicio prepare the batch once, and GerarRPS then adds one declaration
// per note to its list. FNodeInfRps is the declaration being filled, replaced at each note.
// ChamarAssinar adds the version and signs the rendered text.
class TZuliDPGerarArqRPSPB0096 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    FXmlDocument->Encoding = QStringLiteral("UTF-8");
    XmlNode raiz = FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")));
    // Every element, the taker's unprefixed ones too, is made in the root's
    // namespace: the schema wants them all in it.
    xmlSetNs(raiz.raw(), xmlNewNs(raiz.raw(), BAD_CAST kAbrasf2.toUtf8().constData(), BAD_CAST "nfse"));
    // The root must have its namespace before this first child is added, since children take
    // theirs from the parent when created.
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote1"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.ChildNodes(QStringLiteral("NumeroLote")).SetText(QString::number(FCtx.FParLote));
    FNodeLoteRps.ChildNodes(QStringLiteral("CpfCnpj"))
        .ChildNodes(NomeDoc(Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger()))
        .SetText(rps::PegarInscrFederalEscrit(FCtx));
    // The count starts at 0 and is created here so that it stands before the list, which only
    // appears with the first RPS.
    FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Quantidade"))).SetText(QStringLiteral("0"));
  }
  void CriarTagsLoteRps() override {
    // ChildNodes returns the same list at each RPS, while AddChild makes a new entry in it. Using
    // AddChild for the list too would give each RPS a list of its own.
    XmlNode entrada = FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Lista"))).AddChild(FPref);
    FNodeInfRps = entrada.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    CriarTagsIdentificacaoDeclaracao(rpsNo, Nome(QStringLiteral("Identificacao")),
                                     Data(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS")));
    // The period comes from the note's base date, which may differ from the issue date written
    // just above.
    FNodeInfRps.AddChild(QStringLiteral("Competencia"), Data(Campo(FCtx.ixDATABASENS, "ixDATABASENS")));
  }
  void CriarTagsServico() override {
    static const rps::ServicoDeclaracao linha{
        "ValorServicos ValorDeducoes ValorPis ValorCofins ValorInss ValorIr ValorCsll OutrasRetencoes ValorIss "
        "Aliquota DescontoIncondicionado DescontoCondicionado",
        "IssRetido ItemListaServico CodigoTributacaoMunicipio Discriminacao CodigoMunicipio ExigibilidadeISS "
        "NumeroProcesso"};
    CriarServicoDeclaracao(linha);
  }
  // The returned optional holds an empty text, which is different from having no value.
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    // The element goes, empty.
    if (nome == u"NumeroProcesso") return QString();
    return TZuliDPGerarArqRPSProvedor::ValorServicoDeclaracao(nome);
  }
  // The provider is identified by its federal document alone.
  void CriarTagsPrestador() override {
    FNodeInfRps.AddChild(QStringLiteral("Prestador"))
        .AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(NomeDoc(Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger()),
                  rps::PegarInscrFederalEscrit(FCtx));
  }
  void CriarTagsTomador() override {
    rps::TomadorDeclaracao linha;
    // The taker's municipal registration is written only for a CNPJ whose municipality is the one
    // where the service was rendered; in the other cases the lambda adds nothing.
    linha.identificacao = [this](XmlNode& id) {
      const bool cnpj = Campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2;
      if (!cnpj || rps::PegarCodigoRaisMunicipioTomador(FCtx) != rps::PegarCodigoMunicipioPrestacaoServico(FCtx))
        return;
      // A company code below 1 means the registration comes from the client's own record;
      // otherwise the one of the client's establishment is used.
      const QString inscricao =
          (Campo(FCtx.ixCodigoEmpresaCliente, "ixCodigoEmpresaCliente").asInteger() < 1
               ? Campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC")
               : Campo(FCtx.ixServicoNotaINSCRMUNICESTABCLIENTE, "ixServicoNotaINSCRMUNICESTABCLIENTE"))
              .asString()
              .trimmed();
      // A blank registration or "0" counts as none, and the element is left out.
      if (!inscricao.isEmpty() && inscricao != u"0") id.AddChild(QStringLiteral("InscricaoMunicipal"), inscricao);
    };
    linha.numero = rps::TomadorDeclaracao::Numero::Aparado;
    linha.email = [this] { return rps::PegarEmailTomadorUnico(FCtx); };
    CriarTomadorDeclaracao(linha);
  }
  // The order of the calls is the order of the elements in the declaration. CriarTagsLoteRps must
  // come first because it sets FNodeInfRps, which the other steps fill.
  void GerarRPS() override {
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFimRps();
  }
  // The dots are removed from the service item: 7.02 is sent as 702.
  QString PegarCodigoMunicipalValidar() override {
    return TZuliDPGerarArqRPSProvedor::PegarCodigoMunicipalValidar().remove(u'.');
  }
  QString PegarAliquotaStr() override { return Aliquota(rps::PegarAliquota(FCtx)); }
  // The file lacks the version the send adds; the sent text is the one the schema checks.
  QString PegarArquivoSchema() override { return {}; }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // The version goes on before signing: the signature covers the batch as sent.
    TnXMLDocument doc;
    // The text is parsed again because the version must be set as an attribute of the batch
    // element, after which the root is rendered once more for signing.
    doc.LoadFromXML(xml);
    XmlNode lote = doc.DocumentElement().FindChild(Nome(QStringLiteral("Lote")));
    lote.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.02"));
    return AssinarRpsELote(doc.DocumentElement().XML(), certificado, true, QString());
  }

  // "00.00": 5 → 05.00, 12.5 → 12.50.
  static QString Aliquota(const Decimal& percentual) {
    // The padding only fills up to five characters and never cuts, so 100 remains 100.00.
    return rps::IntFormatFloat(percentual, 2).rightJustified(5, u'0');
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPB0096"); }
  // In the namespace its batch query names.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultarRpsPB0096"), {kAbrasf2, true}};
  }
  std::optional<Codificacao> DeclaracaoEnvio() const override { return Codificacao::Utf8; }

 private:
  void CriarTagsFimRps() {
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    // The intermediary block is written only when the note's flag is exactly "1" after trimming.
    if (Complem(FCtx.ixComplemINTERMSERVICO, "ixComplemINTERMSERVICO").trimmed() == u"1") {
      // No column holds the intermediary's kind: fourteen digits are a CNPJ.
      const QString doc = Nutil::LimparStrToAlphaNumeric(
          Complem(FCtx.ixComplemDOCUMENTOINTERMSERVICO, "ixComplemDOCUMENTOINTERMSERVICO"));
      XmlNode inter = FNodeInfRps.AddChild(QStringLiteral("Intermediario"));
      XmlNode id = inter.AddChild(QStringLiteral("IdentificacaoIntermediario"));
      // The length is measured on the cleaned document, so punctuation does not count: a CNPJ
      // typed with dots, slash and dash has 18 characters but leaves 14 and is named Cnpj. Any
      // other length is named Cpf.
      id.AddChild(QStringLiteral("CpfCnpj")).AddChild(NomeDoc(doc.size() == 14 ? 2 : 1), doc);
      id.AddChild(QStringLiteral("InscricaoMunicipal"),
                  Complem(FCtx.ixComplemINSCRICAOMUNICINTERMSERVICO, "ixComplemINSCRICAOMUNICINTERMSERVICO"));
      inter.AddChild(QStringLiteral("RazaoSocial"),
                     Complem(FCtx.ixComplemRAZAOSOCIALINTERMSERVICO, "ixComplemRAZAOSOCIALINTERMSERVICO"));
    }
    // The construction block is added for each RPS, without a test for whether the note refers to
    // a work.
    XmlNode obra = FNodeInfRps.AddChild(QStringLiteral("ConstrucaoCivil"));
    obra.AddChild(QStringLiteral("CodigoObra"),
                  Complem(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL"));
    obra.AddChild(QStringLiteral("Art"), Complem(FCtx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL"));
    FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"),
                         zuli::nfse::RegimeEspecialNoEsquema(
                             Complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO")));
    FNodeInfRps.AddChild(
        QStringLiteral("OptanteSimplesNacional"),
        SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
    FNodeInfRps.AddChild(
        QStringLiteral("IncentivoFiscal"),
        SimNaoAbrasf(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPB0096", fabrica<TZuliDPGerarArqRPSPB0096>));

}  // namespace

#include "ZuliDPGerarArqRPSPB0096.moc"
#include "ZuliNfseClasses.h"
