// System 82 (Betha version 2): the ABRASF 2.02 batch of the whole range in
// Betha's own namespace, one declaration "rps<n>" per invoice with a
// complement, each signed into its Rps and then the lot. The core's batch
// query follows an accepted send.
#include <platform/messages.h>
#include <platform/text.h>

#include <QRegularExpression>

#include "ZuliAbrasf2Lote.h"
#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

// Builds the batch XML node by node on top of the provider base class. CriarTagRaiz and
// CriarTagsInicio lay out the lot and its empty ListaRps, and GerarRPS then adds one declaration
// to that list at each call. FNodeLoteRps points to the lot throughout, while FNodeInfRps points
// to the declaration being built and is replaced for each invoice. Values come from the datasets
// of FCtx, some of them through ValorServicoDeclaracao. AssinaturasEnvio names the elements to be
// signed.
const QString kNsBetha = QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws");

// Type 2 gives Cnpj; any other value, 0 included, gives Cpf.
QString NomeDoc(qint64 tipo) { return tipo == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"); }

class TZuliDPGerarArqRPSBethaVersao2 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    FXmlDocument->Encoding = QStringLiteral("UTF-8");
    XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio"), kNsBetha);
    FNodeLoteRps = raiz.AddChild(QStringLiteral("LoteRps"));
    // The same Id for each batch; the real batch number goes into NumeroLote.
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote1"));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.02"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(NomeDoc(Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger()),
                  rps::PegarInscrFederalEscrit(FCtx));
    // Added before ListaRps to hold its place in the element order; the declarations are not there
    // yet, so it starts at 0.
    FNodeLoteRps.AddChild(QStringLiteral("QuantidadeRps"), QStringLiteral("0"));
    FNodeLoteRps.AddChild(QStringLiteral("ListaRps"));
  }
  void CriarTagsLoteRps() override {
    // Relies on the ListaRps made by CriarTagsInicio. The outer Rps wraps the declaration; the Rps
    // added inside it further down carries only the identification and any replaced RPS.
    FNodeInfRps = FNodeLoteRps.FindChild(QStringLiteral("ListaRps"))
                      .AddChild(QStringLiteral("Rps"))
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // With none generated so far the Id is rps1, and after one it is rps2. The counter is not
    // raised in this method, and the Ids stay distinct only if it grows between invoices.
    FNodeInfRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
    XmlNode rpsNo = FNodeInfRps.AddChild(QStringLiteral("Rps"));
    const QDate emissao = Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
    CriarTagsIdentificacaoDeclaracao(rpsNo, QStringLiteral("IdentificacaoRps"), DataAbrasf(emissao));
    if (Complem(FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO").trimmed() == u"1") {
      XmlNode sub = rpsNo.AddChild(QStringLiteral("RpsSubstituido"));
      sub.AddChild(QStringLiteral("Numero"),
                   Complem(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO"));
      sub.AddChild(QStringLiteral("Serie"),
                   Complem(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO").trimmed());
      sub.AddChild(QStringLiteral("Tipo"), Complem(FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO"));
    }
    // The competence is the first day of the month of issue: 17 March 2024 gives 1 March 2024.
    FNodeInfRps.AddChild(QStringLiteral("Competencia"), DataAbrasf(QDate(emissao.year(), emissao.month(), 1)));
  }
  void CriarTagsServico() override {
    static const rps::ServicoDeclaracao linha{
        "ValorServicos ValorDeducoes ValorPis ValorCofins ValorInss ValorIr ValorCsll OutrasRetencoes "
        "Aliquota:retido|optante DescontoIncondicionado DescontoCondicionado",
        "IssRetido ResponsavelRetencao:retido ItemListaServico CodigoCnae CodigoTributacaoMunicipio Discriminacao "
        "CodigoMunicipio ExigibilidadeISS MunicipioIncidencia"};
    // Filled before the service is written because ValorServicoDeclaracao reads it; otherwise it
    // would still hold the code of the invoice before.
    FCnae = CnaeDosItens();
    CriarServicoDeclaracao(linha);
  }
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    // The service code goes without its dot: 14.01 becomes 1401.
    if (nome == u"ItemListaServico") return PegarCodigoMunicipalValidar().remove(u'.');
    if (nome == u"CodigoCnae") return FCnae;
    // Uses the code found in the items and falls back to the digits of the establishment's code
    // when no item has one: 6201-5/01 becomes 6201501. CodigoCnae above has no such fallback and
    // may be empty.
    if (nome == u"CodigoTributacaoMunicipio")
      return FCnae.isEmpty()
                 ? Nutil::SoDigitos(Campo(FCtx.ixServicoNotaCodigoCnaeEstab, "ixServicoNotaCodigoCnaeEstab").asString())
                 : FCnae;
    return TZuliDPGerarArqRPSProvedor::ValorServicoDeclaracao(nome);
  }
  void CriarTagsPrestador() override {
    FNodeInfRps.AddChild(QStringLiteral("Prestador"))
        .AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(NomeDoc(Campo(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asInteger()),
                  rps::PegarInscrFederalEscrit(FCtx));
  }
  void CriarTagsTomador() override {
    const QString cliente = Campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString();
    rps::TomadorDeclaracao linha;
    // The lambda holds cliente by reference, which works because linha is used up within this
    // method; it must not be kept for later.
    linha.faltou = [&](rps::TomadorDeclaracao::Falta f) { Problema(FaltaNoCliente(f, cliente)); };
    linha.numero = rps::TomadorDeclaracao::Numero::Aparado;
    linha.numeroExigido = true;
    linha.pais = rps::TomadorDeclaracao::Pais::Exigido;
    linha.email = [this] { return PrimeiroEmail(Campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString()); };
    CriarTomadorDeclaracao(linha);
  }
  void GerarRPS() override {
    // Goes first because it creates FNodeInfRps, to which the other steps add. Their order is the
    // order of the elements in the declaration.
    CriarTagsLoteRps();
    CriarTagsServico();
    CriarTagsPrestador();
    CriarTagsTomador();
    CriarTagsFim();
  }
  QString PegarDiscriminacao() override {
    // A line break becomes a blank, so that words of two lines are not glued.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    return Nutil::LimparAcentuacao(
        TZuliDPGerarArqRPSProvedor::PegarDiscriminacao().replace(quebra, QStringLiteral(" ")));
  }
  QString PegarArquivoSchema() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoBethaVersao2Enviar"); }
  std::optional<Assinaturas> AssinaturasEnvio() const override {
    // The declarations stand before the lot because the lot's signature covers them: signing one
    // afterwards would change the signed content and break that signature.
    return Assinaturas{{QStringLiteral("InfDeclaracaoPrestacaoServico"), QString(), kTransformsC14N},
                       {QStringLiteral("LoteRps"), QString(), kTransformsC14N}};
  }

 private:
  QString FCnae;  // the items' activity code of the declaration being built

  // The digits of the first item that has a federal activity code.
  QString CnaeDosItens() {
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    // Moves the cursor of the shared item dataset and leaves it on the item found, or at the end,
    // so no caller may count on its earlier position.
    for (itens->first(); !itens->eof(); itens->next()) {
      const QString cnae =
          Nutil::SoDigitos(rps::Campo(itens, FCtx.ixCODIGOCODIGOCNAEITEMNOTA, "ixCODIGOCODIGOCNAEITEMNOTA").asString());
      if (!cnae.isEmpty()) return cnae;
    }
    return {};
  }
  void CriarTagsFim() {
    const QString obra = Complem(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL").trimmed();
    const QString art = Complem(FCtx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL").trimmed();
    // The group is left out when both are blank. With only one filled in, both tags are written
    // and the other is empty.
    if (!obra.isEmpty() || !art.isEmpty()) {
      XmlNode civil = FNodeInfRps.AddChild(QStringLiteral("ConstrucaoCivil"));
      civil.AddChild(QStringLiteral("CodigoObra"), obra);
      civil.AddChild(QStringLiteral("Art"), art);
    }
    FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"),
                         zuli::nfse::RegimeEspecialNoEsquema(
                             Complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO")));
    // The schema's yes and no are 1 and 2, so a company that has not opted sends 2, not 0.
    FNodeInfRps.AddChild(QStringLiteral("OptanteSimplesNacional"),
                         Optante() ? QStringLiteral("1") : QStringLiteral("2"));
    FNodeInfRps.AddChild(QStringLiteral("IncentivoFiscal"),
                         SimNaoAbrasf(rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemINCENTIVADORCULTURAL,
                                                 "ixComplemINCENTIVADORCULTURAL")));
  }
};

// Registers the factory under the class name during static initialisation; nothing else in this
// code creates the class.
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSBethaVersao2", fabrica<TZuliDPGerarArqRPSBethaVersao2>));

}  // namespace

#include "ZuliDPGerarArqRPSBethaVersao2.moc"
#include "ZuliNfseClasses.h"
