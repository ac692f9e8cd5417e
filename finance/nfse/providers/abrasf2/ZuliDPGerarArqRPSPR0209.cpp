// System 19 (PR0209): the ABRASF 2.01 synchronous batch of the whole range,
// its LoteRps signed, sent with the office's client certificate and read as a
// receipt: the NFS-e of the answer come through the query that follows.
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

// Builds one XML batch for a range of invoices, signs it and turns the municipality's answer into
// a TRetornoWS. CriarTagRaiz and CriarTagsInicio open the batch and its head; for an invoice,
// CriarTagsLoteRps starts a declaration that the service, provider and customer methods then fill.
// FNodeLoteRps and FNodeInfRps carry the current place between these calls, so a method that
// writes under one of them needs it set first. MontarRetorno runs on the answer to the sent batch.
const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
// xsi:schemaLocation takes pairs of namespace and location parted by a blank, so the blank before
// the file name is what separates the two.
const QString kLocal = kAbrasf2 + QStringLiteral(" nfse_v2.01.xsd");

// Q_OBJECT inside a .cpp needs the .moc include at the end of the file; without it the meta-object
// code is missing at link time.
class TZuliDPGerarArqRPSPR0209 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    XmlNode raiz =
        FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("SincronoEnvio")), kAbrasf2);
    // The trailing blank is the municipality's.
    raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), kLocal + u' ');
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(FNomeElementoId, Nome(QStringLiteral("Inf"), QStringLiteral("1")));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.01"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
    // Zero because the head is written before the batch holds a declaration.
    FNodeLoteRps.AddChild(Nome(QStringLiteral("Quantidade")), QStringLiteral("0"));
  }
  // Moves FNodeInfRps to a new declaration, so what is written afterwards lands in this invoice.
  // FPref names two nodes: the entry in the list and, inside the declaration, the one holding
  // number, series and type.
  void CriarTagsLoteRps() override {
    FNodeInfRps = FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Lista")))
                      .AddChild(FPref)
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    rpsNo.SetAttribute(FNomeElementoId, QStringLiteral("rps"));
    XmlNode id = rpsNo.AddChild(Nome(QStringLiteral("Identificacao")));
    id.AddChild(QStringLiteral("Numero"), Campo(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    id.AddChild(QStringLiteral("Serie"), FCtx.FParSerieNF);
    id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
    // The two dates differ in source: this one is the day of the run, Competencia is the invoice's
    // own issue date. An invoice of 30 January sent on 2 February carries 2 February here and 30
    // January there.
    rpsNo.AddChild(QStringLiteral("DataEmissao"), PegarDataEmissao());
    rpsNo.AddChild(QStringLiteral("Status"), QStringLiteral("1"));
    FNodeInfRps.AddChild(QStringLiteral("Competencia"),
                         DataAbrasf(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()));
  }
  void CriarTagsServico() override {
    // Two blank-separated lists of element names, in the order they are to be written: first the
    // amounts, then the other service fields. Static, as the lists do not depend on the invoice.
    static const rps::ServicoDeclaracao linha{
        "ValorServicos ValorPis ValorCofins ValorInss ValorIr ValorCsll ValorIss Aliquota",
        "IssRetido ResponsavelRetencao ItemListaServico CodigoCnae Discriminacao CodigoMunicipio CodigoPais "
        "ExigibilidadeISS MunicipioIncidencia NumeroProcesso"};
    CriarServicoDeclaracao(linha);
  }
  // Answers by element name; a name not handled here falls through to the inherited answer, so a
  // new entry in the lists above needs a value in one of the two.
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    if (nome == u"ValorIss") return rps::IntFormatFloat(IssComRetido(), 2);
    if (nome == u"Aliquota") return rps::IntFormatFloat(rps::PegarAliquota(FCtx), 2);
    // Dots go first, then zeros fill the left up to four characters: "1.05" becomes "105" and then
    // "0105", "14.01" becomes "1401". A longer code is not cut.
    if (nome == u"ItemListaServico")
      return PegarCodigoMunicipalValidar().remove(u'.').trimmed().rightJustified(4, u'0');
    return TZuliDPGerarArqRPSProvedor::ValorServicoDeclaracao(nome);
  }
  void CriarTagsPrestador() override {
    XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
    prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  }
  void CriarTagsTomador() override {
    // The faltou callback holds this local by reference, so linha must be used up before the
    // method returns, as the call to CriarTomadorDeclaracao does.
    const QString cliente = Campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString().trimmed();
    rps::TomadorDeclaracao linha;
    linha.identificacao = [this](XmlNode& id) {
      id.AddChild(QStringLiteral("InscricaoMunicipal"), Campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString());
    };
    // Only a number never filled in is a problem; an empty one goes empty.
    linha.faltou = [&](rps::TomadorDeclaracao::Falta f) { Problema(FaltaNoCliente(f, cliente)); };
    linha.numero = rps::TomadorDeclaracao::Numero::Aparado;
    linha.numeroExigido = true;
    linha.pais = rps::TomadorDeclaracao::Pais::Exigido;
    linha.email = [this] { return PrimeiroEmail(Campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString()); };
    CriarTomadorDeclaracao(linha);
    // Borrowed from the context, which keeps ownership. The three elements below are siblings of
    // the customer's data, so they are added once that is written.
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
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
  QString PegarDataEmissao() override { return DataAbrasf(Clock::current().now().date()); }
  QString PegarArquivoSchema() override { return {}; }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarRpsELote(xml, certificado, true, QString());
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    // Filled before parsing, so the early returns below also carry the batch number.
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    TnXMLDocument doc;
    XmlNode r;
    // Text that is not XML leaves r null, just as an answer without the expected element does;
    // both end in the same message below.
    try {
      doc.LoadFromXML(resposta);
      r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("EnviarLoteRpsSincronoResposta"));
    } catch (const Error&) {
    }
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    // An empty message list is not a refusal; one with entries is, and it wins over a protocol in
    // the same answer.
    const XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      retorno.mensagens = MensagensRetorno(lista);
      return retorno;
    }
    // The NFS-e of the answer are ignored: the query that follows brings them.
    retorno.protocolo = r.FindChild(QStringLiteral("Protocolo")).Text().trimmed();
    // Without a protocol there is nothing to query later, so the answer counts as not recognised
    // even though its element was found.
    if (retorno.protocolo.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(r.FindChild(QStringLiteral("DataRecebimento")).Text());
    // The protocol belongs to the batch sent, whatever number the answer names.
    const QString numero = r.FindChild(QStringLiteral("NumeroLote")).Text().trimmed();
    // A missing or non-numeric number converts to 0 and so differs from a batch number above zero.
    // This is a notice: sucesso and the protocol stay as set.
    if (numero.toLongLong() != FCtx.FParLote)
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSProvOutroLote", numero, static_cast<int>(FCtx.FParLote)));
    return retorno;
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPR0209"); }
  // The office argument is unused: the same client and namespace serve all offices.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultarRpsPR0209"), {kAbrasf2, true}};
  }
  // The xsi prefix declared here is the one CriarTagRaiz uses in xsi:schemaLocation.
  ArquivoLote Arquivo() const override {
    return {Codificacao::Utf8, {{QStringLiteral("ds"), kDsig}, {QStringLiteral("xsi"), kXsi}}};
  }

 private:
};

// Registers the class under its name when the program's statics are initialised. The class sits in
// an unnamed namespace, so other files reach it by this string and not by type.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPR0209", fabrica<TZuliDPGerarArqRPSPR0209>));

}  // namespace

#include "ZuliDPGerarArqRPSPR0209.moc"
#include "ZuliNfseClasses.h"
