/*
 * Turns an office's service notes into an ABRASF batch of RPS in XML, then checks and stores it.
 * Executar loads the parameters and datasets, GerarLote builds the document, and the loop in
 * PodeIncluirRpsNoLote calls GerarRPS for the notes that qualify. The builders share FCtx, whose
 * cursors stand on the current note, and the nodes FNodeLoteRps and FNodeInfRps, which must be
 * created before their children. Data problems are collected in FCtx.FOcorreramErros instead of
 * being thrown, so a single run can report several before Executar refuses the batch. Derived
 * generators change the layout by overriding the builders and getters.
 */
#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliNfseClasses.h"

#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/files.h>

#include <QDir>

using namespace platform;
namespace rps = zuli::rps;

namespace {

const QString NamespaceAbrasf = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");

}  // namespace

TZuliDPGerarArqRPSAbrasf::TZuliDPGerarArqRPSAbrasf() = default;
TZuliDPGerarArqRPSAbrasf::~TZuliDPGerarArqRPSAbrasf() = default;

// Shows a warning and raises the flag without interrupting the caller. Executar looks at the flag
// after the build, and a batch with the flag raised is not written and does not use up its number.
void TZuliDPGerarArqRPSAbrasf::Problema(const QString& texto) {
  MsgTree(TnTipoMensagem::ntMsgAviso, texto);
  FCtx.FOcorreramErros = true;
}

QString TZuliDPGerarArqRPSAbrasf::Valor(int indice, const char* cache) {
  // The note's values, alike on every item row.
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  // A walk over the items can leave the cursor past the end, where there is no row to read. Going
  // back to the last row is enough, since the rows carry the same values; an empty dataset is left
  // alone.
  if (itens && itens->eof() && !itens->isEmpty()) itens->last();
  return rps::IntFormatFloat(rps::Campo(itens, indice, cache).asDecimal(), 2);
}

// The order matters: InicializarVariaveis copies FParLote into FNumeroLote, so the parameters come
// first. It also clears FOcorreramErros, so a problem flagged before it would be forgotten. The
// office's system is looked up only when none was chosen beforehand.
void TZuliDPGerarArqRPSAbrasf::IniciarGeracao() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  InicializarVariaveis();
  // Run by its own name, it serves the office's own system.
  if (FCtx.FSistemaNFSe == SistemaNFSe::Nenhum) FCtx.FSistemaNFSe = PegarSistemaNFSeEscritorio(FCtx.FParCodigoEscrit);
  CarregarDadosRps();
}

void TZuliDPGerarArqRPSAbrasf::Executar() {
  IniciarGeracao();
  {
    // `fontes` lives just for this block, so work that reads the cursors belongs inside it. The
    // steps below rely on members such as FQtdeRPSGerados and FUltimoRpsNumero.
    const rps::FontesCarregadas fontes(FCtx);
    if (FCtx.curCFGESCRITORIO->isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
      return;
    }
    CarregarCfgEscritorio();
    CarregarDadosComplemento();
    GerarLote();
  }
  // Notes existed, but the loop skipped them for lack of items or of a complement row. Raising the
  // flag makes the check below refuse the empty batch.
  if (FQtdeRPSGerados == 0) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
    FCtx.FOcorreramErros = true;
  }
  // A cancellation builds the batch in memory only.
  if (FCtx.FParCancelamento != 0) return;
  // Returning here leaves no file and keeps the batch number free for the next attempt. A
  // cancellation has already left above, so it does not get this message.
  if (FCtx.FOcorreramErros) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfLoteNaoGerado"));
    return;
  }
  if (FCtx.FSistemaNFSe != SistemaNFSe::TecnoSpeed) {
    // The path and the name are joined as they are, so FParPath must end in a separator:
    // "C:/nfse/" with batch 12 gives "C:/nfse/Lote_RPS_12.xml".
    FNomeArquivoLoteRPS = FCtx.FParPath + QStringLiteral("Lote_RPS_") + QString::number(FCtx.FParLote) + u'.' +
                          PegarExtensaoArquivoLote();
    GravarLoteEmArquivo();
    // Checked a second time because the schema validation inside GravarLoteEmArquivo can raise the
    // flag after the first check.
    if (FCtx.FOcorreramErros) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfLoteNaoGerado"));
      return;
    }
  }
  // These two systems get a message about the last RPS, series and batch instead of a file name.
  // For the others the file is announced, unless the system takes a batch per RPS or the writing
  // was deferred.
  if (FCtx.FSistemaNFSe == SistemaNFSe::VHSys || FCtx.FSistemaNFSe == SistemaNFSe::TecnoSpeed)
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSRpsAbrasfEnviadoApi", FUltimoRpsNumero, FCtx.FParSerieNF, FCtx.FParLote));
  else if (!CapacidadesNFSe(FCtx.FSistemaNFSe).loteParaCadaRps() && !FAdiarArquivoGerado)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FNomeArquivoLoteRPS));
  // Last on purpose: the returns above leave the number as it was. A hook can also hold it back by
  // clearing FPodeIncrementarLote during the run.
  if (FPodeIncrementarLote) IncrementarNumeroLote();
}

std::unique_ptr<TWsdlServico> TZuliDPGerarArqRPSAbrasf::CriarWsdlServicoEnviar() {
  throw Error(QStringLiteral("\"TZuliDPGerarArqRPSAbrasf.CriarWsdlServicoEnviar: TWsdlServico\" não implementado."));
}

// Resets the counters and flags so the same object can run again. FPref is a piece of many element
// names, "Rps" giving LoteRps, ListaRps and QuantidadeRps, so this must run before the first
// builder.
void TZuliDPGerarArqRPSAbrasf::InicializarVariaveis() {
  FNaoLimparNoVazio = false;
  FPodeIncrementarLote = true;
  FCtx.FOcorreramErros = false;
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  FQtdeRPSGerados = 0;
  FUltimoRpsNumero = 0;
  FPref = QStringLiteral("Rps");
  FNomeElementoId = NomeElementoId();
}

// The length is measured after the punctuation is gone: "12.345-6" counts as the 6 characters of
// "123456". Fifteen characters pass and sixteen are reported. The text is returned in either case,
// so the caller still writes its element.
QString TZuliDPGerarArqRPSAbrasf::PegarInscrMunicEscrit() {
  const QString inscricao =
      Nutil::LimparStrToAlphaNumeric(
          rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB").asString())
          .trimmed();
  if (inscricao.isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"), true);
  else if (inscricao.length() > 15)
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfInscrMunicLonga"), true);
  return inscricao;
}

QString TZuliDPGerarArqRPSAbrasf::PegarCodigoMunicipioEscrit() {
  return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCODIGOMUNICESTAB, "ixCODIGOMUNICESTAB").asString();
}

QString TZuliDPGerarArqRPSAbrasf::PegarEmailTomador() {
  return rps::TextoNoEsquema(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString(),
                             80);
}

void TZuliDPGerarArqRPSAbrasf::CriarDocumentoXml() {
  FXmlDocument = std::make_unique<TnXMLDocument>();
  FXmlDocument->Version = QStringLiteral("1.0");
  // The declaration matches the text while it is held as a UTF-16 string; GravarLoteEmArquivo
  // changes it when the text becomes UTF-8 bytes.
  FXmlDocument->Encoding = QStringLiteral("UTF-16");
}

void TZuliDPGerarArqRPSAbrasf::CriarTagRaiz() {
  XmlNode raiz =
      FXmlDocument->CriarDocumento(QStringLiteral("EnviarLote") + FPref + QStringLiteral("Envio"), NamespaceAbrasf);
  FNodeLoteRps = raiz.AddChild(QStringLiteral("Lote") + FPref);
  FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
}

void TZuliDPGerarArqRPSAbrasf::CriarTagsInicio() {
  FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
  FNodeLoteRps.AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
  FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  // Zero holds the element's place until SetarValorTagQtdeRps knows the count.
  FNodeLoteRps.AddChild(QStringLiteral("Quantidade") + FPref, QStringLiteral("0"));
}

void TZuliDPGerarArqRPSAbrasf::CriarTagsLoteRps() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  // ChildNodes returns the existing list from the second note on, while AddChild opens a new entry
  // in it.
  XmlNode rpsNo = FNodeLoteRps.ChildNodes(QStringLiteral("Lista") + FPref).AddChild(FPref);
  FNodeInfRps = rpsNo.AddChild(QStringLiteral("Inf") + FPref);
  // The counter goes up after GerarRPS returns, hence the plus one: the first note gets InfRps1.
  FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("Inf") + FPref + QString::number(FQtdeRPSGerados + 1));
  XmlNode id = FNodeInfRps.AddChild(QStringLiteral("Identificacao") + FPref);
  id.AddChild(QStringLiteral("Numero"), rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
  id.AddChild(QStringLiteral("Serie"), FCtx.FParSerieNF);
  id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
  FNodeInfRps.AddChild(QStringLiteral("DataEmissao"), PegarDataEmissao());
  FNodeInfRps.AddChild(QStringLiteral("NaturezaOperacao"),
                       rps::Campo(complem, FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString());
  FNodeInfRps.AddChild(
      QStringLiteral("RegimeEspecialTributacao"),
      zuli::nfse::RegimeEspecialNoEsquema(
          rps::Campo(complem, FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").asString()));
  // A blank or any value other than "1" is sent as "2".
  const auto simNao = [](const Field& f) {
    return f.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
  };
  FNodeInfRps.AddChild(
      QStringLiteral("OptanteSimplesNacional"),
      simNao(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
  FNodeInfRps.AddChild(
      QStringLiteral("IncentivadorCultural"),
      simNao(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  FNodeInfRps.AddChild(QStringLiteral("Status"),
                       rps::Campo(notas, FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                           ? QStringLiteral("1")
                           : QStringLiteral("2"));
}

void TZuliDPGerarArqRPSAbrasf::CriarTagsServico() {
  const Decimal servicos = rps::CalcularValorTotalNota(FCtx);
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  // The items go back to the first row after the total is computed, since the amounts below are
  // read from the current row.
  itens->first();
  const auto dec = [this](int ix, const char* cache) {
    return rps::Campo(FCtx.curSERVICONOTAITEM.get(), ix, cache).asDecimal();
  };
  const bool retido = TemIssRetido();
  XmlNode servico = FNodeInfRps.AddChild(QStringLiteral("Servico"));
  XmlNode valores = servico.AddChild(QStringLiteral("Valores"));
  valores.AddChild(QStringLiteral("ValorServicos"), rps::IntFormatFloat(servicos, 2));
  CriarTagsRetencoesFederais(valores);
  valores.AddChild(QStringLiteral("IssRetido"), retido ? QStringLiteral("1") : QStringLiteral("2"));
  valores.AddChild(QStringLiteral("ValorIss"), PegarValorIssStr());
  // Left out entirely when nothing is withheld, whereas IssRetido is written either way.
  if (retido) valores.AddChild(QStringLiteral("ValorIssRetido"), Valor(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO"));
  // No deductions are written in this layout, so the base equals the total of the services.
  valores.AddChild(QStringLiteral("BaseCalculo"), rps::IntFormatFloat(servicos, 2));
  valores.AddChild(QStringLiteral("Aliquota"), PegarAliquotaStr());
  // The net value takes off the five federal amounts, and the ISS only when it is withheld. For
  // services of 1000.00 with PIS 6.50, COFINS 30.00, INSS 0, IRRF 15.00 and CSLL 10.00 the result
  // is 938.50; a withheld ISS of 50.00 brings it to 888.50.
  Decimal liquido = servicos - dec(FCtx.ixVALORPIS, "ixVALORPIS") - dec(FCtx.ixVALORCOFINS, "ixVALORCOFINS") -
                    dec(FCtx.ixVALORINSS, "ixVALORINSS") - dec(FCtx.ixVALORIRRF, "ixVALORIRRF") -
                    dec(FCtx.ixVALORCSLL, "ixVALORCSLL");
  if (retido) liquido -= dec(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
  valores.AddChild(QStringLiteral("ValorLiquidoNfse"), rps::IntFormatFloat(liquido, 2));
  CriarTagsServicoPrestado(servico);
}

// Reads the notes' current row, so the answer changes as the batch loop advances.
const Field& TZuliDPGerarArqRPSAbrasf::Campo(int indice, const char* cache) const {
  return rps::Campo(FCtx.curCFGESCRITORIO.get(), indice, cache);
}

// Reads the row that PodeIncluirRpsNoLote located for the current note; before that Locate it
// would belong to another note.
QString TZuliDPGerarArqRPSAbrasf::Complem(int indice, const char* cache) const {
  return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), indice, cache).asString();
}

// Serves layouts that name the identification node differently or format the date their own way.
// Only number, series and type go inside that node; DataEmissao and Status are its siblings under
// rpsNo.
void TZuliDPGerarArqRPSAbrasf::CriarTagsIdentificacaoDeclaracao(XmlNode& rpsNo, const QString& nome,
                                                                const QString& emissao) {
  XmlNode id = rpsNo.AddChild(nome);
  id.AddChild(QStringLiteral("Numero"), Campo(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
  id.AddChild(QStringLiteral("Serie"), FCtx.FParSerieNF);
  id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
  rpsNo.AddChild(QStringLiteral("DataEmissao"), emissao);
  rpsNo.AddChild(QStringLiteral("Status"), Campo(FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == u"0"
                                               ? QStringLiteral("1")
                                               : QStringLiteral("2"));
}

// The five elements are written even when the amounts are zero, in this fixed order.
void TZuliDPGerarArqRPSAbrasf::CriarTagsRetencoesFederais(XmlNode& valores) {
  valores.AddChild(QStringLiteral("ValorPis"), Valor(FCtx.ixVALORPIS, "ixVALORPIS"));
  valores.AddChild(QStringLiteral("ValorCofins"), Valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS"));
  valores.AddChild(QStringLiteral("ValorInss"), Valor(FCtx.ixVALORINSS, "ixVALORINSS"));
  valores.AddChild(QStringLiteral("ValorIr"), Valor(FCtx.ixVALORIRRF, "ixVALORIRRF"));
  valores.AddChild(QStringLiteral("ValorCsll"), Valor(FCtx.ixVALORCSLL, "ixVALORCSLL"));
}

void TZuliDPGerarArqRPSAbrasf::CriarTagsServicoPrestado(XmlNode& servico) {
  servico.AddChild(QStringLiteral("ItemListaServico"), PegarCodigoMunicipalValidar());
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  servico.AddChild(QStringLiteral("CodigoCnae"),
                   rps::Campo(complem, FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").asString());
  servico.AddChild(
      QStringLiteral("CodigoTributacaoMunicipio"),
      rps::Campo(complem, FCtx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO").asString());
  servico.AddChild(QStringLiteral("Discriminacao"), PegarDiscriminacao());
  servico.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgePrestacaoServico(FCtx));
}

// The registration goes straight into Cnpj, without the CpfCnpj choice that the declaration layout
// makes by inscription kind.
void TZuliDPGerarArqRPSAbrasf::CriarTagsPrestador() {
  XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
  prestador.AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
  prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
}

void TZuliDPGerarArqRPSAbrasf::CriarTagsTomador() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  XmlNode tomador = FNodeInfRps.AddChild(QStringLiteral("Tomador"));
  // Kind 2 is a company; other kinds fall to Cpf.
  const bool cnpj = rps::Campo(notas, FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2;
  tomador.AddChild(QStringLiteral("IdentificacaoTomador"))
      .AddChild(QStringLiteral("CpfCnpj"))
      .AddChild(cnpj ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"), rps::PegarInscrFederalTomador(FCtx));
  if (rps::Campo(notas, FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").isNull())
    Problema(Vdconsts::text("ZuliSRpsAbrasfSemRazaoSocial"));
  tomador.AddChild(QStringLiteral("RazaoSocial"), PegarRazaoSocialTomador());
  XmlNode endereco = tomador.AddChild(QStringLiteral("Endereco"));
  endereco.AddChild(QStringLiteral("Endereco"), PegarEnderTomador(125));
  endereco.AddChild(QStringLiteral("Numero"), rps::ForcarTag(PegarNumeroEnderecoTomador()));
  // Must stay between Numero and Bairro: the hook appends to Endereco, so the place of the call is
  // the place of the element.
  CriarTagsTomadorComplemEnder();
  endereco.AddChild(QStringLiteral("Bairro"), PegarBairroTomador(60));
  endereco.AddChild(QStringLiteral("CodigoMunicipio"), rps::PegarCodigoIbgeTomador(FCtx));
  endereco.AddChild(QStringLiteral("Uf"), rps::Campo(notas, FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  endereco.AddChild(QStringLiteral("Cep"), rps::PegarCEPTomador(FCtx));
  XmlNode contato = tomador.AddChild(QStringLiteral("Contato"));
  contato.AddChild(QStringLiteral("Telefone"), PegarTelefoneCliente());
  CriarTagsTomadorEmail();
}

// Takes no node and finds Endereco again from FNodeInfRps, so CriarTagsTomador must have created
// it already. An override with an empty body leaves the element out.
void TZuliDPGerarArqRPSAbrasf::CriarTagsTomadorComplemEnder() {
  FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
      .ChildNodes(QStringLiteral("Endereco"))
      .AddChild(
          QStringLiteral("Complemento"),
          rps::TextoNoEsquema(
              rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString(), 60));
}

// Works like the complement hook: Contato must exist, and Telefone is already in it when this
// appends Email.
void TZuliDPGerarArqRPSAbrasf::CriarTagsTomadorEmail() {
  FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
      .ChildNodes(QStringLiteral("Contato"))
      .AddChild(QStringLiteral("Email"), PegarEmailTomador());
}

QString TZuliDPGerarArqRPSAbrasf::PegarTelefoneCliente() {
  // The municipalities' schemas take the number's digits, without its mask.
  return rps::TelefoneNoEsquema(
      {}, rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE").asString());
}

// CriarTagsLoteRps has to come first, because the other three write under the FNodeInfRps it
// creates. The rest follow the order of the blocks in the XML.
void TZuliDPGerarArqRPSAbrasf::GerarRPS() {
  CriarTagsLoteRps();
  CriarTagsServico();
  CriarTagsPrestador();
  CriarTagsTomador();
}

// Relative to the folder in the NfseSchemasPasta setting. An override returning an empty text
// turns the check off.
QString TZuliDPGerarArqRPSAbrasf::PegarArquivoSchema() { return QStringLiteral("ABRASF/nfse.xsd"); }

void TZuliDPGerarArqRPSAbrasf::GravarLoteEmArquivo() {
  // Pruning happens before the text is taken, so elements without a value reach neither the schema
  // check nor the file. A generator whose layout needs them sets FNaoLimparNoVazio.
  if (!FNaoLimparNoVazio) Nutilxml::LimparNoVazio(FXmlDocument->DocumentElement());
  QString texto = FXmlDocument->XML(true);
  const qsizetype i = texto.indexOf(QStringLiteral("=\"UTF-16"), 0, Qt::CaseInsensitive);
  // The eight characters replaced are the equals sign, the opening quote and UTF-16; the closing
  // quote stays. Without this the declaration would contradict the UTF-8 bytes written below.
  if (i >= 0) texto.replace(i, 8, QStringLiteral("=\"UTF-8"));
  // A refused text is neither written nor kept, and the flag raised by the check tells Executar.
  if (!ValidarNoSchema(texto)) return;
  EscreverLote(texto.toUtf8());
}

// The held copy is dropped first, so BytesDoLote cannot return an earlier batch after a direct
// write. When the file is deferred the bytes stay in memory and the disk is not touched.
void TZuliDPGerarArqRPSAbrasf::EscreverLote(const QByteArray& bytes) {
  FLoteRetido.reset();
  if (FAdiarArquivoGerado)
    FLoteRetido = bytes;
  else
    ArquivoSeguro::Gravar(FNomeArquivoLoteRPS, bytes);
}

// Gives the same bytes whether or not the file was deferred: the held copy if there is one,
// otherwise the file read back from FNomeArquivoLoteRPS.
QByteArray TZuliDPGerarArqRPSAbrasf::BytesDoLote() const {
  return FLoteRetido ? *FLoteRetido : Nutilarquivo::LerBytes(FNomeArquivoLoteRPS);
}

bool TZuliDPGerarArqRPSAbrasf::ValidarNoSchema(const QString& texto) {
  // Where the installation keeps the published schemas, a file the
  // municipality would refuse is caught before the upload.
  const QString pasta = Settings::current().value(QStringLiteral("NfseSchemasPasta")).toString().trimmed();
  // True here means that no check was made, not that the text conforms.
  if (pasta.isEmpty() || PegarArquivoSchema().isEmpty()) return true;
  const QStringList erros = ValidarXmlSchema(texto, Nutilarquivo::JuntarCaminho(pasta, PegarArquivoSchema()));
  if (erros.isEmpty()) return true;
  // Only the first schema error is shown, however many there are.
  Problema(Vdconsts::text("ZuliSRpsAbrasfForaDoSchema", erros.first()));
  // The file was not written, so its name is cleared to keep later code from looking for it.
  FNomeArquivoLoteRPS.clear();
  return false;
}

// Runs after the loop and replaces the "0" set by CriarTagsInicio. Skipped notes are not counted:
// five notes with one cancelled give 4.
void TZuliDPGerarArqRPSAbrasf::SetarValorTagQtdeRps() {
  FNodeLoteRps.ChildNodes(QStringLiteral("Quantidade") + FPref).SetText(QString::number(FQtdeRPSGerados));
}

QString TZuliDPGerarArqRPSAbrasf::PegarDataEmissao() {
  const Field& f = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS");
  return f.asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString TZuliDPGerarArqRPSAbrasf::PegarValorIssStr() { return rps::IntFormatFloat(rps::PegarValorIss(FCtx), 2); }

QString TZuliDPGerarArqRPSAbrasf::PegarDiscriminacao() {
  return rps::VerificarTamanho(FCtx, rps::MontarDiscriminacao(FCtx), 2000, "Discriminacao");
}

QString TZuliDPGerarArqRPSAbrasf::PegarRazaoSocialTomador() {
  // Accents are removed before the limit of 115 is applied, so the limit concerns the text that is
  // really sent.
  return rps::TextoNoEsquema(
      Nutil::LimparAcentuacao(
          rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").asString()),
      115);
}

QString TZuliDPGerarArqRPSAbrasf::PegarCodigoMunicipalValidar() {
  const QString codigo = rps::PegarCodigoMunicipal(FCtx, false).trimmed();
  if (codigo.isEmpty()) {
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    // The lookup can leave the cursor past the end; the first row is taken so that the message can
    // name a service code.
    if (itens->eof() && !itens->isEmpty()) itens->first();
    Problema(Vdconsts::text("ZuliSRpsAbrasfSemCodigoMunicipal",
                            rps::Campo(itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString()));
  }
  return codigo;
}

// The percentage is sent as a fraction with two decimals: 5 becomes 0.05 and then "00000.05".
QString TZuliDPGerarArqRPSAbrasf::PegarAliquotaStr() {
  const Decimal taxa =
      Nutil::RoundValor(rps::PegarAliquota(FCtx).divide(Decimal(100), 6, Rounding::HalfAwayFromZero), 2);
  // The formatted text may carry a decimal comma, while the XML needs a point.
  return FormatarDecimal(taxa, QStringLiteral("00000.00")).replace(u',', u'.');
}

QString TZuliDPGerarArqRPSAbrasf::PegarExtensaoArquivoLote() { return QStringLiteral("xml"); }

// The steps depend on one another: the root needs the document, the header needs FNodeLoteRps, and
// the count is known only after the loop.
void TZuliDPGerarArqRPSAbrasf::GerarLote() {
  CriarDocumentoXml();
  CriarTagRaiz();
  CriarTagsInicio();
  PodeIncluirRpsNoLote();
  SetarValorTagQtdeRps();
}

void TZuliDPGerarArqRPSAbrasf::PodeIncluirRpsNoLote() {
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  for (notas.first(); !notas.eof(); notas.next()) {
    // Brings in the current note's data, so the items tested next are those of this note.
    const auto [serie, numero] = CarregarNotaAtual();
    // Cancelling an invoice takes its items.
    if (FCtx.curSERVICONOTAITEM->isEmpty()) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfCancelado"), false);
      continue;
    }
    // Besides testing that the row exists, Locate leaves the complement cursor on it, and the
    // builders then read it there. Without a match the cursor would not belong to this note, so
    // the note is skipped.
    if (!complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0)) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), false);
      continue;
    }
    GerarRPS();
    // Counted after the build, since CriarTagsLoteRps derives the identifier from the count of the
    // notes before it.
    ++FQtdeRPSGerados;
    FUltimoRpsNumero = numero;
  }
}

QString TZuliDPGerarArqRPSAbrasf::PegarDataCompetencia() {
  return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixDATABASENS, "ixDATABASENS")
      .asDate()
      .toString(QStringLiteral("yyyy-MM-dd"));
}

// Steps back from the end of the items as Valor does, then compares exactly: 0.01 is withheld and
// zero is not.
bool TZuliDPGerarArqRPSAbrasf::TemIssRetido() {
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  if (itens && itens->eof() && !itens->isEmpty()) itens->last();
  return rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal() > Decimal();
}

bool TZuliDPGerarArqRPSAbrasf::MontarParametro(const QString& valor, const QString& lista) {
  // Looks for the value as a whole entry between "=" and the line end, so "1" does not match
  // "b=12". The line end added to the list lets its last entry match as well.
  return (lista + QStringLiteral("\r\n")).contains(u'=' + valor + QStringLiteral("\r\n"));
}

// A null number is reported and returned as an empty text. Otherwise runs of blanks shrink to one
// before the limit of 10 is checked, so "12   B" counts as the 4 characters of "12 B".
QString TZuliDPGerarArqRPSAbrasf::PegarNumeroEnderecoTomador() {
  const Field& numero = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  if (numero.isNull()) {
    Problema(Vdconsts::text("ZuliSRpsAbrasfSemNumero"));
    return {};
  }
  return rps::VerificarTamanho(FCtx, numero.asString().simplified(), 10, "Numero");
}

// Its constructor runs during static initialisation, so the class is registered without a call
// from this source.
static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSAbrasf",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSAbrasf>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe Abrasf",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
