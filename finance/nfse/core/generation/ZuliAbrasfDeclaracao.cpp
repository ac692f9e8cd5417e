/*
 * Builds the declaration layout of an RPS batch: the Servico and Tomador blocks that are driven by
 * a layout row, and the template that lays this layout over a base generator. The inherited batch
 * loop calls GerarRPS once for a note; its first builder creates the declaration node and keeps it
 * in FNodeInfRps, and the later builders hang their blocks on that node. Values come from the
 * datasets in FCtx, whose cursors must already stand on the note being built. Missing data goes to
 * Problema, which flags the run without stopping it, while a mistake in a layout row throws.
 */
#include "ZuliAbrasfDeclaracao.h"

#include <platform/messages.h>

#include <stdexcept>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNfseClasses.h"

using namespace platform;
namespace rps = zuli::rps;

namespace {

const QString NamespaceAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

QString Data(const Field& f) { return f.asDate().toString(QStringLiteral("yyyy-MM-dd")); }

// Anything but "1" after trimming gives "2", so a blank field counts as a no.
QString SimNao(const Field& f) {
  return f.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}

}  // namespace

// The total is stored in FTotalDeclaracao before an element is written, because
// ValorServicoDeclaracao answers ValorServicos from it. The items cursor then goes back to the
// first row, where TemIssRetido and the value getters read.
void TZuliDPGerarArqRPSAbrasf::CriarServicoDeclaracao(const rps::ServicoDeclaracao& linha) {
  FTotalDeclaracao = rps::CalcularValorTotalNota(FCtx);
  FCtx.curSERVICONOTAITEM->first();
  const bool retido = TemIssRetido();
  const bool optante = Optante();
  const auto vai = [&](const QString& quando) {
    if (quando.isEmpty()) return true;
    if (quando == u"retido") return retido;
    if (quando == u"retido|optante") return retido || optante;
    if (quando == u"retido&optante") return retido && optante;
    // A misspelt condition in a layout row stops the run here instead of silently dropping the
    // element.
    throw std::logic_error("condição desconhecida no bloco Servico: " + quando.toStdString());
  };
  // An item such as "Aliquota:retido|optante" splits at the colon into the element name and its
  // condition. An item without a colon has an empty condition and passes. Elements come out in the
  // order of the row, so the row has to follow the schema's order.
  const auto escrever = [&](XmlNode pai, const char* elementos) {
    for (const QString& item : QString::fromLatin1(elementos).split(u' ', Qt::SkipEmptyParts)) {
      const QString nome = item.section(u':', 0, 0);
      if (!vai(item.section(u':', 1))) continue;
      // No value means the element is left out, which lets an override of the getter suppress it
      // without changing the row.
      const std::optional<QString> valor = ValorServicoDeclaracao(nome);
      if (!valor) continue;
      // An element that is already there has its text replaced, so the same name does not appear
      // twice under one parent.
      if (XmlNode no = pai.FindChild(nome))
        no.SetText(*valor);
      else
        pai.AddChild(nome, *valor);
    }
  };
  // Valores is obtained and filled first, which puts it ahead of Servico's own elements.
  XmlNode servico = FNodeInfRps.ChildNodes(QStringLiteral("Servico"));
  escrever(servico.ChildNodes(QStringLiteral("Valores")), linha.valores);
  escrever(servico, linha.servico);
}

// Maps an element name to its value for CriarServicoDeclaracao, which must have set
// FTotalDeclaracao and placed the items cursor. A name outside this list ends in the throw at the
// bottom, so a new element in a layout row needs an answer here or in an override.
std::optional<QString> TZuliDPGerarArqRPSAbrasf::ValorServicoDeclaracao(const QString& nome) {
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  const auto doComplem = [&](int ix, const char* cache) { return rps::Campo(complem, ix, cache).asString(); };
  if (nome == u"ValorServicos") return rps::IntFormatFloat(FTotalDeclaracao, 2);
  // These four are sent as zero whatever the note holds.
  if (nome == u"ValorDeducoes" || nome == u"OutrasRetencoes" || nome == u"DescontoIncondicionado" ||
      nome == u"DescontoCondicionado")
    return rps::IntFormatFloat(Decimal(), 2);
  if (nome == u"ValorPis") return Valor(FCtx.ixVALORPIS, "ixVALORPIS");
  if (nome == u"ValorCofins") return Valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS");
  if (nome == u"ValorInss") return Valor(FCtx.ixVALORINSS, "ixVALORINSS");
  if (nome == u"ValorIr") return Valor(FCtx.ixVALORIRRF, "ixVALORIRRF");
  if (nome == u"ValorCsll") return Valor(FCtx.ixVALORCSLL, "ixVALORCSLL");
  if (nome == u"ValorIss") return PegarValorIssStr();
  if (nome == u"Aliquota") return PegarAliquotaStr();
  // Withheld is any amount above zero, compared exactly.
  if (nome == u"IssRetido") return TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2");
  // A constant; whether it is sent is decided by the row, for instance as
  // "ResponsavelRetencao:retido".
  if (nome == u"ResponsavelRetencao") return QStringLiteral("1");
  if (nome == u"ItemListaServico") return PegarCodigoMunicipalValidar();
  if (nome == u"CodigoCnae") return doComplem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO");
  if (nome == u"CodigoTributacaoMunicipio")
    return doComplem(FCtx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO");
  if (nome == u"Discriminacao") return PegarDiscriminacao();
  // Both elements get the municipality where the service was rendered.
  if (nome == u"CodigoMunicipio" || nome == u"MunicipioIncidencia") return rps::PegarCodigoIbgePrestacaoServico(FCtx);
  if (nome == u"CodigoPais") {
    const Field& pais = Campo(FCtx.ixCODIGOPAISESCRIT, "ixCODIGOPAISESCRIT");
    // The empty code is still returned and the build goes on; the flag set by Problema is what
    // later refuses the batch.
    if (pais.isNull()) Problema(Vdconsts::text("ZuliSProvEscritorioSemPais"));
    return pais.asString();
  }
  if (nome == u"ExigibilidadeISS") return doComplem(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO");
  if (nome == u"NumeroProcesso") return doComplem(FCtx.ixComplemNUMEROPROCESSO, "ixComplemNUMEROPROCESSO");
  throw std::logic_error("elemento sem valor no bloco Servico: " + nome.toStdString());
}

bool TZuliDPGerarArqRPSAbrasf::Optante() const {
  return Complem(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL").trimmed() == u"1";
}

// Adds the two amounts from the current item row without moving the cursor, so the caller has to
// place it. With 30.00 due and 20.00 withheld the result is 50.00.
Decimal TZuliDPGerarArqRPSAbrasf::IssComRetido() const {
  const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  return rps::Campo(itens, FCtx.ixVALORISS, "ixVALORISS").asDecimal() +
         rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal();
}

// Nodes are appended as they are met, so the order of the statements is the order in the XML. It
// adds a new Tomador at each call and therefore belongs once in a declaration.
void TZuliDPGerarArqRPSAbrasf::CriarTomadorDeclaracao(const rps::TomadorDeclaracao& linha) {
  using Linha = rps::TomadorDeclaracao;
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(notas, ix, cache); };
  // Without a teller the message is the one for a missing name, whatever was missing. A row that
  // sets numeroExigido or Pais::Exigido should therefore bring its own teller.
  const auto faltou = [&](Linha::Falta f) {
    if (linha.faltou)
      linha.faltou(f);
    else
      Problema(Vdconsts::text("ZuliSRpsAbrasfSemRazaoSocial"));
  };
  XmlNode tomador = FNodeInfRps.AddChild(QStringLiteral("Tomador"));
  XmlNode identificacao = tomador.AddChild(QStringLiteral("IdentificacaoTomador"));
  identificacao.AddChild(QStringLiteral("CpfCnpj"))
      .AddChild(
          campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"),
          rps::PegarInscrFederalTomador(FCtx));
  if (linha.identificacao) linha.identificacao(identificacao);
  // The absence is reported, yet RazaoSocial is still written, so the remaining checks of the
  // block also run.
  if (campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").isNull()) faltou(Linha::Falta::Razao);
  tomador.AddChild(QStringLiteral("RazaoSocial"), PegarRazaoSocialTomador());
  XmlNode endereco = tomador.AddChild(QStringLiteral("Endereco"));
  endereco.AddChild(QStringLiteral("Endereco"), PegarEnderTomador(125));
  const Field& numero = campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  if (linha.numeroExigido && numero.isNull()) faltou(Linha::Falta::Numero);
  // For a stored " 12 ", Aparado sends "12" and Guardado keeps the blanks. The generator's getter
  // reports a null number by itself, so numeroExigido matters for the other two forms.
  endereco.AddChild(QStringLiteral("Numero"),
                    rps::ForcarTag(linha.numero == Linha::Numero::Aparado    ? numero.asString().trimmed()
                                   : linha.numero == Linha::Numero::Guardado ? numero.asString()
                                                                             : PegarNumeroEnderecoTomador()));
  // Cut at 60 characters: a text of 75 loses its last 15.
  if (linha.complemento)
    endereco.AddChild(QStringLiteral("Complemento"),
                      campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString().left(60));
  endereco.AddChild(QStringLiteral("Bairro"), PegarBairroTomador(60));
  endereco.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgeTomador(FCtx));
  endereco.AddChild(QStringLiteral("Uf"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  if (linha.pais != Linha::Pais::Nenhum) {
    const Field& pais = campo(FCtx.ixCODIGOPAIS, "ixCODIGOPAIS");
    // Sempre writes the element even from a null field and says nothing; Exigido reports the null
    // first and then writes it too.
    if (linha.pais == Linha::Pais::Exigido && pais.isNull()) faltou(Linha::Falta::Pais);
    endereco.AddChild(QStringLiteral("CodigoPais"), pais.asString());
  }
  endereco.AddChild(QStringLiteral("Cep"), rps::PegarCEPTomador(FCtx));
  XmlNode contato = tomador.AddChild(QStringLiteral("Contato"));
  // A layout's own contact replaces both Telefone and Email, so `email` is not consulted in that
  // case.
  if (linha.contato) {
    linha.contato(contato);
    return;
  }
  contato.AddChild(QStringLiteral("Telefone"), PegarTelefoneCliente());
  contato.AddChild(QStringLiteral("Email"), linha.email ? linha.email() : PegarEmailTomador());
}

template <class G>
QString TZuliAbrasfDeclaracao<G>::NomeDocumento(const Field& tipo) {
  return tipo.asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf");
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagRaiz() {
  // With FPref "Rps" the root becomes EnviarLoteRpsSincronoEnvio. The document object, FPref and
  // FNomeElementoId must be set before this runs.
  XmlNode raiz = this->FXmlDocument->CriarDocumento(
      QStringLiteral("EnviarLote") + this->FPref + QStringLiteral("SincronoEnvio"), NamespaceAbrasf2);
  this->FNodeLoteRps = raiz.AddChild(QStringLiteral("Lote") + this->FPref);
  this->FNodeLoteRps.SetAttribute(this->FNomeElementoId, QStringLiteral("lote1"));
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsInicio() {
  auto& ctx = this->FCtx;
  XmlNode& lote = this->FNodeLoteRps;
  lote.ChildNodes(QStringLiteral("NumeroLote")).SetText(QString::number(ctx.FParLote));
  lote.ChildNodes(QStringLiteral("CpfCnpj"))
      .ChildNodes(NomeDocumento(rps::Campo(ctx.curCFGESCRITORIO.get(), ctx.ixTipoInscrEscrit, "ixTipoInscrEscrit")))
      .SetText(rps::PegarInscrFederalEscrit(ctx));
  lote.ChildNodes(QStringLiteral("InscricaoMunicipal")).SetText(this->PegarInscrMunicEscrit());
  // A placeholder that keeps the element's position; SetarValorTagQtdeRps puts the real count in
  // once the notes have been walked.
  lote.ChildNodes(QStringLiteral("Quantidade") + this->FPref).SetText(QStringLiteral("0"));
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsLoteRps() {
  auto& ctx = this->FCtx;
  const Dataset* notas = ctx.curCFGESCRITORIO.get();
  const QString& pref = this->FPref;
  // The list node is reused while the entry is new: three notes give one ListaRps holding three
  // Rps.
  XmlNode entrada = this->FNodeLoteRps.ChildNodes(QStringLiteral("Lista") + pref).AddChild(pref);
  // The later builders write under this node, so it has to be replaced before they run for the
  // next note.
  this->FNodeInfRps = entrada.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
  this->FNodeInfRps.SetAttribute(this->FNomeElementoId, QString::number(FIdDeclaracao));
  XmlNode rpsNo = this->FNodeInfRps.AddChild(pref);
  XmlNode id = rpsNo.ChildNodes(QStringLiteral("Identificacao") + pref);
  id.ChildNodes(QStringLiteral("Numero")).SetText(rps::Campo(notas, ctx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
  id.ChildNodes(QStringLiteral("Serie")).SetText(ctx.FParSerieNF);
  id.ChildNodes(QStringLiteral("Tipo")).SetText(QStringLiteral("1"));
  const QString emissao = Data(rps::Campo(notas, ctx.ixDATAEMISSAONS, "ixDATAEMISSAONS"));
  rpsNo.ChildNodes(QStringLiteral("DataEmissao")).SetText(emissao);
  rpsNo.ChildNodes(QStringLiteral("Status"))
      .SetText(rps::Campo(notas, ctx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                   ? QStringLiteral("1")
                   : QStringLiteral("2"));
  // The competence is the issue date here, not the DATABASENS date that PegarDataCompetencia
  // reads.
  this->FNodeInfRps.ChildNodes(QStringLiteral("Competencia")).SetText(emissao);
}

template <class G>
const rps::ServicoDeclaracao& TZuliAbrasfDeclaracao<G>::LinhaServico() const {
  // Static because a reference to it is returned; an override must likewise return a row that
  // outlives the call.
  static const rps::ServicoDeclaracao linha{
      "ValorServicos ValorPis ValorCofins ValorInss ValorIr ValorCsll ValorIss Aliquota",
      "IssRetido ItemListaServico CodigoTributacaoMunicipio Discriminacao CodigoMunicipio ExigibilidadeISS "
      "MunicipioIncidencia"};
  return linha;
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsServico() {
  this->CriarServicoDeclaracao(LinhaServico());
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsPrestador() {
  auto& ctx = this->FCtx;
  XmlNode prestador = this->FNodeInfRps.ChildNodes(QStringLiteral("Prestador"));
  prestador.ChildNodes(QStringLiteral("CpfCnpj"))
      .ChildNodes(NomeDocumento(rps::Campo(ctx.curCFGESCRITORIO.get(), ctx.ixTipoInscrEscrit, "ixTipoInscrEscrit")))
      .SetText(rps::PegarInscrFederalEscrit(ctx));
  prestador.ChildNodes(QStringLiteral("InscricaoMunicipal")).SetText(this->PegarInscrMunicEscrit());
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsTomador() {
  rps::TomadorDeclaracao linha;
  // The takers' registration is not sent: these municipalities take the fixed text.
  linha.identificacao = [](XmlNode& id) {
    id.AddChild(QStringLiteral("InscricaoMunicipal"), QStringLiteral("000000"));
  };
  // The country is written even when the field is null, with no report.
  linha.pais = rps::TomadorDeclaracao::Pais::Sempre;
  this->CriarTomadorDeclaracao(linha);
}

template <class G>
void TZuliAbrasfDeclaracao<G>::CriarTagsFimRps() {
  auto& ctx = this->FCtx;
  const Dataset* complem = ctx.curSERVICONOTACOMPLEM.get();
  XmlNode& inf = this->FNodeInfRps;
  // Built always; it goes with the empty elements when there is no ART.
  inf.ChildNodes(QStringLiteral("ConstrucaoCivil"))
      .ChildNodes(QStringLiteral("Art"))
      .SetText(rps::Campo(complem, ctx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL").asString());
  inf.ChildNodes(QStringLiteral("RegimeEspecialTributacao"))
      .SetText(zuli::nfse::RegimeEspecialNoEsquema(
          rps::Campo(complem, ctx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").asString()));
  inf.ChildNodes(QStringLiteral("OptanteSimplesNacional"))
      .SetText(SimNao(rps::Campo(complem, ctx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
  inf.ChildNodes(QStringLiteral("IncentivoFiscal"))
      .SetText(SimNao(rps::Campo(complem, ctx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
}

// CriarTagsLoteRps goes first because it sets FNodeInfRps and uses the current identifier. The
// increment comes last, so the first three declarations carry 1, 2 and 3, and IdDeclaracao between
// notes gives the next one.
template <class G>
void TZuliAbrasfDeclaracao<G>::GerarRPS() {
  CriarTagsLoteRps();
  CriarTagsServico();
  CriarTagsPrestador();
  CriarTagsTomador();
  CriarTagsFimRps();
  ++FIdDeclaracao;
}

// The member bodies live in this source, so a generator over a base without a line here would fail
// to link.
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSLimiteRps>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;
template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWS>;
