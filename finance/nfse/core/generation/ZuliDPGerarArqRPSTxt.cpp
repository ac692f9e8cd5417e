/*
 * Builds a fixed-width text batch of RPS notes in one string, FLote, and writes it to disk only
 * when the whole run succeeds. The base class drives the run: parameters, reset, loading of the
 * datasets, one header, the records of each accepted note, a trailer, then the closing step that
 * writes the file or says why there is none. The field helpers append to FLote and count fields,
 * so the order of their calls is the layout itself. The getters read the row on which the shared
 * FCtx cursors stand, hence the note, its items and its complement must be positioned before a
 * record is generated. The MG0501 class keeps this run and replaces the header, record, trailer
 * and file name with its own numbered records.
 */
#include "ZuliDPGerarArqRPSTxt.h"

#include <platform/inscricao.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

using namespace platform;
namespace rps = zuli::rps;

namespace {

// Keeps letters as well as digits and drops punctuation. A blank result becomes "0", so that an
// absent registration or postal code comes out as a field full of zeros after padding.
QString AlfaNumericoOuZero(const QString& texto) {
  const QString r = Nutil::LimparStrToAlphaNumeric(texto).trimmed();
  return r.isEmpty() ? QStringLiteral("0") : r;
}

// Item types that alter the value of the services: CalcularValorServicos subtracts the first and
// adds the second, each under its own office option.
enum TipoServico { Ressarcimento = 2, Troco = -2 };

}  // namespace

// ---- Sources of the current note -----------------------------------------------

const Field& TZuliDPGerarArqRPSTxt::Nota(int indice, const char* cache) const {
  // The notes come from curCFGESCRITORIO despite its name. The value is that of the current row,
  // so a caller that moves this cursor changes what every later getter returns.
  return rps::Campo(FCtx.curCFGESCRITORIO.get(), indice, cache);
}

// Reads the complement row on which the cursor stands; GerarConteudoLote places it with Locate
// before each note's record.
const Field& TZuliDPGerarArqRPSTxt::Complemento(int indice, const char* cache) const {
  return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), indice, cache);
}

// ---- Line helpers ----------------------------------------------------------------

void TZuliDPGerarArqRPSTxt::CampoLongo(const QString& valor, int largura) {
  // The first character of the current line is the record type, which with FCampo tells the user
  // where the problem is: a 16-digit service value in the base layout is reported as field 7 of
  // record 2. For this the helpers must increase FCampo before they check the width.
  const QString registro = FLote.mid(FInicioLinha, 1);
  RelatarProblemaGeracaoRPS(
      Vdconsts::text("ZuliSRpsTxtCampoLongo", FCampo, registro, static_cast<int>(valor.length()), largura, valor),
      true);
}

// Ends a record. FInicioLinha and FCampo must move together with the break, or CampoLongo would
// name the type and field of an earlier record.
void TZuliDPGerarArqRPSTxt::AdicionarQuebraLinha() {
  FLote += QStringLiteral("\r\n");
  FInicioLinha = FLote.size();
  FCampo = 0;
}

void TZuliDPGerarArqRPSTxt::AdicionarData(const QDate& data, const QString& formato) {
  ++FCampo;
  FLote += data.toString(formato);
}

void TZuliDPGerarArqRPSTxt::AdicionarDataHora(const QDateTime& dataHora) {
  ++FCampo;
  FLote += dataHora.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Blank text counts as zero, so an absent number fills the field with zeros. A width of zero or
// less appends nothing but still uses up a field number.
void TZuliDPGerarArqRPSTxt::AdicionarTextoNumerico(const QString& texto, int largura) {
  ++FCampo;
  if (largura <= 0) return;
  QString t = texto.trimmed();
  if (t.isEmpty()) t = QStringLiteral("0");
  if (t.length() > largura) {
    CampoLongo(t, largura);
    // After the report the rightmost characters are kept, so the later fields stay in their
    // columns: "123456" in a width of 5 becomes "23456".
    t = t.right(largura);
  }
  FLote += Nutil::PreencherEsquerda(t, largura, u'0');
}

// Leaves the field count to AdicionarTextoNumerico; increasing FCampo here too would count the
// field twice.
void TZuliDPGerarArqRPSTxt::AdicionarInteiro(qint64 valor, int largura) {
  AdicionarTextoNumerico(QString::number(valor), largura);
}

// The decimal point is implied by the layout, not written: 12.5 with 2 places gives "1250", and in
// a width of 15 "000000000001250". The rounding comes first so that the digits left always include
// exactly `casas` decimals.
void TZuliDPGerarArqRPSTxt::AdicionarValor(const Decimal& valor, int largura, int casas) {
  ++FCampo;
  const QString t = Nutil::SoDigitos(rps::IntFormatFloat(Nutil::RoundValor(valor, casas), casas));
  if (t.length() > largura) CampoLongo(t, largura);
  FLote += Nutil::PreencherEsquerda(t, largura, u'0');
}

// Like AdicionarValor, but the decimal mark takes up room in the width: 12.5 with "," and 2 places
// in a width of 8 gives "00012,50".
void TZuliDPGerarArqRPSTxt::AdicionarValorComSeparador(const Decimal& valor, const QString& separador, int largura,
                                                       int casas) {
  ++FCampo;
  // The point of the formatting, whatever the locale: the separator replaces it.
  QString t = rps::IntFormatFloat(Nutil::RoundValor(valor, casas), casas);
  const qsizetype ponto = t.indexOf(u'.');
  if (ponto >= 0) t.replace(ponto, 1, separador);
  if (t.length() > largura) CampoLongo(t, largura);
  FLote += Nutil::PreencherEsquerda(t, largura, u'0');
}

// Text that is too long is cut without a report, unlike numbers. The cut comes before the trim, so
// leading spaces count towards the width; the padding then restores the full width on the right.
void TZuliDPGerarArqRPSTxt::AdicionarTexto(const QString& texto, int largura) {
  ++FCampo;
  QString t = texto;
  // A line break inside a field would split the record in two.
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  if (largura > 0) t = t.left(largura);
  FLote += Nutil::PreencherDireita(t.trimmed(), largura, u' ');
}

// ---- Note values ------------------------------------------------------------------

QString TZuliDPGerarArqRPSTxt::PegarNumeroRpsSubstituido() {
  const Field& f = Complemento(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO");
  return f.isNull() ? Nota(FCtx.ixNUMERONS, "ixNUMERONS").asString() : f.asString();
}

// The registration is given only when the client is in the same municipality as the office; for
// any other client the field is "0".
QString TZuliDPGerarArqRPSTxt::PegarInscrMunicipalTomador() {
  if (Nota(FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asInteger() !=
      Nota(FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger())
    return QStringLiteral("0");
  return AlfaNumericoOuZero(Nota(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString());
}

bool TZuliDPGerarArqRPSTxt::TemIssRetido() {
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  // An earlier pass over the items may have left the cursor past the last row, where there is no
  // value to read, so it is brought back to the first one.
  if (itens && itens->eof() && !itens->isEmpty()) itens->first();
  return rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal() > Decimal();
}

QString TZuliDPGerarArqRPSTxt::PegarCepTomador() {
  return AlfaNumericoOuZero(Nota(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString());
}

// A missing code is reported and 0 returned, which lets the record be completed with its columns
// in place.
qint64 TZuliDPGerarArqRPSTxt::PegarCodigoCnae() {
  const Field& f = Complemento(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO");
  if (f.isNull() || f.asString().trimmed().isEmpty()) {
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsTxtSemCnae"), true);
    return 0;
  }
  return Nutil::LimparStrToInteger(f.asString());
}

QString TZuliDPGerarArqRPSTxt::PegarInscrEstadualTomador() {
  return AlfaNumericoOuZero(Nota(FCtx.ixINSCRESTADTOMADOR, "ixINSCRESTADTOMADOR").asString());
}

// With a gross value of 1000, reimbursements of 100 and change of 20, both options on give 1000 -
// 100 + 20 = 920; with both off the gross value stands.
Decimal TZuliDPGerarArqRPSTxt::CalcularValorServicos() {
  Decimal valor = Nota(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal();
  if (FCtx.FCfgEscritorio.DeduzirRessarcimentos) valor -= rps::CalcularTotalServicosPorTipo(FCtx, Ressarcimento);
  if (FCtx.FCfgEscritorio.SomarTroco) valor += rps::CalcularTotalServicosPorTipo(FCtx, Troco);
  return valor;
}

bool TZuliDPGerarArqRPSTxt::TomadorNoBrasil() {
  return Nota(FCtx.ixServicoNotaESTADOBRASIL, "ixServicoNotaESTADOBRASIL").asInteger() == 1;
}

QString TZuliDPGerarArqRPSTxt::PegarInscrMunicipalPrestador() {
  QString im = Nutil::SoDigitos(Nota(FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB").asString());
  // A registration made only of zeros counts as missing. The error flag does not stop the run, so
  // problems in the notes are still reported, but FinalizarGeracaoLote will then write no file.
  if (Nutil::LimparStrToInteger(im) == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"));
    FCtx.FOcorreramErros = true;
    return QStringLiteral("0");
  }
  return im;
}

QString TZuliDPGerarArqRPSTxt::ValidarCliente() {
  const QString guardado = Nota(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString();
  QString doc = Nutil::InscrFederalCanonica(guardado);
  if (doc.isEmpty()) doc = QStringLiteral("0");
  // The number is accepted if it passes either of the two kinds of check. One that fails both is
  // reported with the client's code and the text as stored, and is still returned so that the
  // field gets filled.
  if (!Nutil::ValidarInscrFederal(0, doc) && !Nutil::ValidarInscrFederal(1, doc))
    RelatarProblemaGeracaoRPS(
        Vdconsts::text("ZuliSRpsCpfCnpjInvalido", Nota(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asInteger(), guardado),
        true);
  return doc;
}

// ---- The run ---------------------------------------------------------------------

void TZuliDPGerarArqRPSTxt::InicializarVariaveis() {
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  FCtx.FOcorreramErros = false;
  FQtdeRPSGerados = 0;
  FInscricoesRecusadas = 0;
  FValorTotalCofins = FValorTotalCsll = FValorTotalInss = FValorTotalIrpj = FValorTotalPis = Decimal();
  FValorTotalDeducoes = FValorTotalServicos = Decimal();
  FVersaoArquivo = QStringLiteral("2");
  FTamInscrMunicPrestador = 15;
  FArquivoGerado.clear();
  LimparConteudoLote();
  FCampo = 0;
  FInicioLinha = 0;
}

// The configuration and the complement are loaded before the content because the record getters
// read both.
void TZuliDPGerarArqRPSTxt::Executar() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  InicializarVariaveis();
  {
    // The block ends the life of `fontes` before the closing step. FinalizarGeracaoLote and the
    // file name must therefore depend on values kept in members or in FCtx, not on a dataset row.
    const rps::FontesCarregadas fontes(FCtx);
    CarregarDadosRps();
    FExistemRPS = !FCtx.curCFGESCRITORIO->isEmpty();
    if (FExistemRPS) {
      CarregarCfgEscritorio();
      CarregarDadosComplemento();
      GerarConteudoLote();
    }
  }
  FinalizarGeracaoLote();
}

// Applies only to a layout whose client number must be digits. The text returned by
// RecusaTomadorComLetras is both the test and the message: empty means the client is accepted.
bool TZuliDPGerarArqRPSTxt::TomadorRecusado() {
  if (!InscrTomadorSoDigitos()) return false;
  const QString recusa = rps::RecusaTomadorComLetras(FCtx);
  if (recusa.isEmpty()) return false;
  MsgTree(TnTipoMensagem::ntMsgErro, recusa);
  ++FInscricoesRecusadas;
  return true;
}

void TZuliDPGerarArqRPSTxt::GerarConteudoLote() {
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  // The office's own CNPJ is in every record of such a layout: no file at all.
  notas.first();
  const QString escritorio = Nota(FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL").asString();
  if (InscrEscritorioSoDigitos() && Nutil::InscrFederalComLetras(escritorio)) {
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsTxtEscritorioComLetras", Nutil::FormatarInscrFederal(escritorio),
                           Nutil::MotivoCnpjAlfanumerico()));
    // Counted as a refusal so that the closing step says the batch was not generated, instead of
    // saying that all the notes were cancelled.
    ++FInscricoesRecusadas;
    return;
  }
  GerarCabecalho();
  // Starts again from the first row because the header has used the same cursor. A note that is
  // skipped adds neither a record nor a unit to FQtdeRPSGerados, which the trailer writes.
  for (notas.first(); !notas.eof(); notas.next()) {
    if (!EhLayoutVigente()) continue;
    // Makes this note's items current, so it must come before the empty-items test and before
    // GerarRPS.
    const auto [serie, numero] = CarregarNotaAtual();
    if (FCtx.curSERVICONOTAITEM->isEmpty()) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfCancelado"), false);
      continue;
    }
    // Besides testing that the complement exists, this moves its cursor to the note's row; without
    // it Complemento would read the data of another note.
    if (!complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie.trimmed(), numero}, 0)) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), false);
      continue;
    }
    if (TomadorRecusado()) continue;
    GerarRPS();
    ++FQtdeRPSGerados;
  }
  GerarRodape();
}

// The cursor is set on the first row again after the dates are taken, as the office's registration
// is read from the current row. The record has 35 characters: 1 + 3 + 15 + 8 + 8, the version "2"
// being written as "002".
void TZuliDPGerarArqRPSTxt::GerarCabecalho() {
  FCtx.curCFGESCRITORIO->first();
  QDate inicial, final_;
  PegarDatasInicialFinalNF(inicial, final_);
  FCtx.curCFGESCRITORIO->first();
  AdicionarTextoNumerico(QStringLiteral("1"), 1);
  AdicionarTextoNumerico(FVersaoArquivo, 3);
  AdicionarTextoNumerico(PegarInscrMunicipalPrestador(), FTamInscrMunicPrestador);
  AdicionarData(inicial, QStringLiteral("yyyyMMdd"));
  AdicionarData(final_, QStringLiteral("yyyyMMdd"));
  AdicionarQuebraLinha();
}

// Gathers the values first, adds them to the totals for the trailer, then writes the fields in
// layout order. Fields that fit make a record of 4695 characters, 4000 of them the description.
void TZuliDPGerarArqRPSTxt::GerarRPS() {
  const QString issRetido = TemIssRetido() ? QStringLiteral("1") : QStringLiteral("0");
  // A client outside Brazil is type "3" whatever TIPOINSCR holds; only a client in Brazil must
  // have "1" or "2" there.
  QString tipoTomador = QStringLiteral("3");
  if (TomadorNoBrasil()) {
    tipoTomador = Nota(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asString().trimmed();
    if (tipoTomador != QLatin1String("1") && tipoTomador != QLatin1String("2"))
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsTxtTipoInscricao"), true);
  }
  const QString lograd = rps::PegarTipoLogradouro(Nota(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString());
  const Decimal servicos = CalcularValorServicos();
  QString discriminacao = rps::MontarDiscriminacao(FCtx);
  // Must run before AdicionarTexto, which would turn the carriage return into a space and lose the
  // mark between lines. "A\r\nB" becomes "A| B": the bar from here, the space from the line feed
  // there.
  discriminacao.replace(u'\r', u'|');
  static const char* const codigos = "TIFCJ";
  const qint64 situacao = Nutil::LimparStrToInteger(
      Complemento(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asString(), -1);
  // The stored number is a position in the string: 0 gives "T", 2 gives "F", 4 gives "J". A blank,
  // read as -1, or a number out of range falls back to "T".
  const QString tributacao = QString(QChar::fromLatin1(situacao >= 0 && situacao <= 4 ? codigos[situacao] : 'T'));
  const QString cnae = QString::number(PegarCodigoCnae());
  // The new RPS is declared under its own number and series: under the
  // substituted one's it would duplicate that RPS at the municipality.
  const QString serie = FCtx.FParSerieNF;
  const Decimal cofins = Nota(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS").asDecimal();
  const Decimal csll = Nota(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL").asDecimal();
  const Decimal inss = Nota(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS").asDecimal();
  const Decimal irrf = Nota(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF").asDecimal();
  const Decimal pis = Nota(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS").asDecimal();
  // The totals take the same amounts that the record writes below, so a value changed in one place
  // must change in the other for the trailer to agree with the records.
  FValorTotalServicos += servicos;
  FValorTotalCofins += cofins;
  FValorTotalCsll += csll;
  FValorTotalInss += inss;
  FValorTotalIrpj += irrf;
  FValorTotalPis += pis;

  AdicionarTextoNumerico(QStringLiteral("2"), 1);
  AdicionarTextoNumerico(QStringLiteral("0"), 1);
  AdicionarTexto(serie, 5);
  AdicionarTextoNumerico(Nota(FCtx.ixNUMERONS, "ixNUMERONS").asString(), 15);
  AdicionarData(Nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate(), QStringLiteral("yyyyMMdd"));
  AdicionarTexto(tributacao, 1);
  AdicionarValor(servicos, 15, 2);
  AdicionarValor(Decimal(), 15, 2);
  AdicionarTextoNumerico(cnae, 8);
  // Two implied decimals here as well: a rate of 5 is written as "00500".
  AdicionarValor(rps::PegarAliquota(FCtx), 5, 2);
  AdicionarTextoNumerico(issRetido, 1);
  AdicionarTextoNumerico(tipoTomador, 1);
  AdicionarTextoNumerico(ValidarCliente(), 14);
  AdicionarTextoNumerico(PegarInscrMunicipalTomador(), 15);
  AdicionarTextoNumerico(PegarInscrEstadualTomador(), 15);
  AdicionarTexto(Nota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").asString(), 115);
  AdicionarTexto(lograd, 3);
  AdicionarTexto(Nota(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").asString(), 100);
  AdicionarTexto(Nota(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE").asString(), 10);
  AdicionarTexto(Nota(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString(), 60);
  AdicionarTexto(Nota(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString(), 72);
  AdicionarTexto(Nota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").asString(), 50);
  AdicionarTexto(Nota(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString(), 2);
  AdicionarTextoNumerico(PegarCepTomador(), 8);
  AdicionarTexto(Nota(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString(), 80);
  AdicionarValor(cofins, 15, 2);
  AdicionarValor(csll, 15, 2);
  AdicionarValor(inss, 15, 2);
  AdicionarValor(irrf, 15, 2);
  AdicionarValor(pis, 15, 2);
  AdicionarTexto(discriminacao, 4000);
  AdicionarQuebraLinha();
}

// The order of the pointers is the order of the fields. GerarRPS adds nothing to the deductions
// total, which therefore stays at zero, in line with the zero value each record carries after the
// services. The record has 1 + 7 + 7 x 15 = 113 characters.
void TZuliDPGerarArqRPSTxt::GerarRodape() {
  AdicionarTextoNumerico(QStringLiteral("9"), 1);
  AdicionarInteiro(FQtdeRPSGerados, 7);
  for (const Decimal* v : {&FValorTotalServicos, &FValorTotalDeducoes, &FValorTotalCofins, &FValorTotalCsll,
                           &FValorTotalInss, &FValorTotalIrpj, &FValorTotalPis})
    AdicionarValor(*v, 15, 2);
  AdicionarQuebraLinha();
}

QString TZuliDPGerarArqRPSTxt::PegarNomeArquivoLote() {
  return rps::ArrumarBarraPathArquivo(FCtx.FParPath) + QStringLiteral("Lote_RPS_") + QString::number(FCtx.FParLote) +
         QStringLiteral(".txt");
}

QString TZuliDPGerarArqRPSTxt::GravarArquivoLote() {
  const QString nome = PegarNomeArquivoLote();
  Nutilarquivo::GravarArquivo(FLote, nome, true);
  return nome;
}

// The tests go from the most specific cause to the general one: no notes at all, notes but none
// accepted and none refused, then any error or an empty batch. Only a run that passes all three
// writes the file.
void TZuliDPGerarArqRPSTxt::FinalizarGeracaoLote() {
  // Failures are errors, so that a headless run of a refused range ends with 1.
  if (!FExistemRPS) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
  } else if (FQtdeRPSGerados == 0 && FInscricoesRecusadas == 0) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
  } else if (FCtx.FOcorreramErros || FQtdeRPSGerados == 0) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsTxtLoteNaoGerado"));
  } else {
    FArquivoGerado = GravarArquivoLote();
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FArquivoGerado));
    // Comes last because the file name is built from the current lot number; a run that fails does
    // not use up a number.
    IncrementarNumeroLote();
  }
}

// ---- MG0501 --------------------------------------------------------------------------

QString TZuliDPGerarArqRPSMG0501::PegarIndicadorIssRetido() {
  return Nota(FCtx.ixServicoNotaVALORISSRETIDO, "ixServicoNotaVALORISSRETIDO").asDecimal() > Decimal()
             ? QStringLiteral("R")
             : QStringLiteral("N");
}

// A nonzero OPERACAO gives "C" before the nature is looked at. Otherwise the nature, counted from
// 1, picks the letter: 1 gives "T", 5 gives "E", 6 gives "J". Outside 1 to 6 the result is empty
// and the field is left blank.
QString TZuliDPGerarArqRPSMG0501::PegarSituacaoRps() {
  if (Nota(FCtx.ixOPERACAO, "ixOPERACAO").asInteger() != 0) return QStringLiteral("C");
  static const char* const situacoes = "TIFCEJ";
  const qint64 natureza =
      Nutil::LimparStrToInteger(Complemento(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString(), 0);
  return natureza >= 1 && natureza <= 6 ? QString(QChar::fromLatin1(situacoes[natureza - 1])) : QString();
}

// Empty for a note that is not cancelled; the date given for a cancelled one is its issue date. It
// is text and not a date field, so that AdicionarTexto can fill the 8 columns with spaces.
QString TZuliDPGerarArqRPSMG0501::PegarDataCancelamento() {
  if (Nota(FCtx.ixOPERACAO, "ixOPERACAO").asInteger() == 0) return {};
  return Nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("yyyyMMdd"));
}

// "C" can come from OPERACAO or from nature 4, and both have the same effect: the service value
// and the item values are written as zero.
bool TZuliDPGerarArqRPSMG0501::EhRpsSemValor() {
  const QString s = PegarSituacaoRps();
  return s == QLatin1String("C") || s == QLatin1String("E");
}

Decimal TZuliDPGerarArqRPSMG0501::PegarValorServicos() { return EhRpsSemValor() ? Decimal() : CalcularValorServicos(); }

// The part of the service value left out of the ISS base: 1000 with a base of 800 gives 200. A
// base of zero gives no deduction, not the whole value.
Decimal TZuliDPGerarArqRPSMG0501::PegarValorDeducao() {
  const Decimal base = Nota(FCtx.ixBASEISS, "ixBASEISS").asDecimal();
  const Decimal valor = Nota(FCtx.ixServicoNotaVALORSERVICO, "ixServicoNotaVALORSERVICO").asDecimal();
  return base > Decimal() && valor > base ? Nutil::RoundValor(valor - base, 2) : Decimal();
}

Decimal TZuliDPGerarArqRPSMG0501::PegarValorItem() {
  return EhRpsSemValor()
             ? Decimal()
             : rps::Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM")
                   .asDecimal();
}

// The office's standard description, when there is one, replaces the text of every item; otherwise
// the item's description and its remark are joined by a space.
QString TZuliDPGerarArqRPSMG0501::PegarDescricaoItem() {
  if (!FCtx.FCfgEscritorio.DescrPadraoServicos.isEmpty()) return FCtx.FCfgEscritorio.DescrPadraoServicos;
  const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  return rps::Campo(itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() + u' ' +
         rps::Campo(itens, FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString();
}

QString TZuliDPGerarArqRPSMG0501::PegarCodigoTributacao() {
  const QString c =
      Complemento(FCtx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO").asString().trimmed();
  return c.isEmpty() ? QStringLiteral("XXXX") : c;
}

// Each record ends with its own sequence number in 8 digits. FCountRegArq must be increased before
// the record is closed, and the header starts it at 1.
void TZuliDPGerarArqRPSMG0501::FecharRegistro() {
  AdicionarInteiro(FCountRegArq, 8);
  AdicionarQuebraLinha();
}

void TZuliDPGerarArqRPSMG0501::GerarCabecalho() {
  FCountRegArq = 1;
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  notas.first();
  QString im = Nutil::SoDigitos(Nota(FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB").asString());
  if (Nutil::LimparStrToInteger(im) == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"));
    FCtx.FOcorreramErros = true;
    im = QStringLiteral("0");
  }
  QDate inicial, final_;
  PegarDatasInicialFinalNF(inicial, final_);
  notas.first();
  // Kept in a member because PegarNomeArquivoLote needs it after the datasets' block has ended.
  FInscrFederalEscrit = Nutil::InscrFederalCanonica(Nota(FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL").asString());
  QString situacao;
  // The header has one situation for the whole batch, taken from the first complement row; without
  // rows it stays empty and is written as "0". Moving this cursor does no harm, since each note
  // locates its own row later.
  if (Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get(); complem && !complem->isEmpty()) {
    complem->first();
    situacao = Complemento(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asString();
  }
  AdicionarTextoNumerico(QStringLiteral("1"), 1);
  // The layout's version, "107", stands whole where the layout's table says width 1.
  AdicionarTextoNumerico(QStringLiteral("107"), 3);
  AdicionarTexto(im, 26);
  AdicionarTextoNumerico(Nota(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asString(), 1);
  AdicionarTexto(FInscrFederalEscrit, 14);
  AdicionarTextoNumerico(situacao, 1);
  AdicionarData(inicial, QStringLiteral("yyyyMMdd"));
  AdicionarData(final_, QStringLiteral("yyyyMMdd"));
  AdicionarInteiro(notas.recordCount(), 5);
  AdicionarTexto(QString(), 1);
  AdicionarTexto(QString(), 1);
  // Filler that brings the record to the common length: the fields so far make 391 characters and
  // the sequence number 8, in all 399. A width changed in any record has to be made up in that
  // record's filler.
  AdicionarTexto(QString(), 322);
  FecharRegistro();
}

// One note yields several records: type 2 for the note, 3 for the client, 4 for each line of
// remarks and 5 for each item. All repeat the note's number in their second field, which ties them
// together.
void TZuliDPGerarArqRPSMG0501::GerarRPS() {
  const qint64 numero = Nota(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  ++FCountRegArq;
  AdicionarInteiro(2, 1);
  AdicionarInteiro(numero, 20);
  AdicionarDataHora(Nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime());
  AdicionarTexto(PegarIndicadorIssRetido(), 1);
  AdicionarTexto(PegarSituacaoRps(), 1);
  AdicionarTexto(PegarDataCancelamento(), 8);
  AdicionarInteiro(3143401, 7);
  AdicionarValor(PegarValorServicos(), 15, 2);
  AdicionarValor(PegarValorDeducao(), 15, 2);
  // The order of the pairs is the order of fields 10 to 15. All six have the same width, so a swap
  // would leave the record length right and the amounts under the wrong tax.
  for (const auto& [ix, cache] : {std::pair{FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"},
                                  std::pair{FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"},
                                  std::pair{FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"},
                                  std::pair{FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"},
                                  std::pair{FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"},
                                  std::pair{FCtx.ixServicoNotaVALORISS, "ixServicoNotaVALORISS"}})
    AdicionarValor(Nota(ix, cache).asDecimal(), 15, 2);
  AdicionarTexto(QStringLiteral("M"), 1);
  AdicionarTextoNumerico(Complemento(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO").asString(),
                         20);
  AdicionarValor(Nota(FCtx.ixServicoNotaVALORBONIF, "ixServicoNotaVALORBONIF").asDecimal(), 15, 2);
  AdicionarTexto(QString(), 183);
  FecharRegistro();

  // Called once per note because it also reports an invalid number; a second call would repeat the
  // message.
  const QString doc = ValidarCliente();
  const QString digitos = Nutil::InscrFederalCanonica(doc);
  ++FCountRegArq;
  AdicionarInteiro(3, 1);
  AdicionarInteiro(numero, 20);
  // 1 for a CPF, 2 for a CNPJ, as TIPOINSCR numbers them.
  AdicionarInteiro(digitos.length() == 14 ? 2 : 1, 1);
  AdicionarTexto(digitos, 14);
  AdicionarTexto(Nota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").asString(), 50);
  AdicionarTexto(Nota(FCtx.ixTOMADOR_FANTASIA, "ixTOMADOR_FANTASIA").asString(), 50);
  AdicionarTexto(Nota(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString(), 3);
  AdicionarTexto(Nota(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").asString(), 50);
  AdicionarTexto(Nota(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE").asString(), 10);
  AdicionarTexto(Nota(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString(), 20);
  AdicionarTexto(Nota(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString(), 30);
  AdicionarTexto(Nota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").asString(), 50);
  AdicionarTexto(Nota(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString(), 2);
  const QString cep = Nutil::SoDigitos(Nota(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString());
  AdicionarTexto(cep.isEmpty() ? QStringLiteral("0") : cep, 8);
  AdicionarTexto(rps::PegarEmailTomadorUnico(FCtx), 60);
  AdicionarTexto(QString(), 20);
  AdicionarTexto(QString(), 2);
  FecharRegistro();

  const QString observacao = rps::IntercalarStringsComSeparador(
      {Nota(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString(), FCtx.FParObservacao}, QStringLiteral("|"));
  // The wrap width equals the width of the text field below, so AdicionarTexto does not have to
  // cut a line.
  for (const QString& linha : Nutil::WordWrapString(observacao, 255)) {
    ++FCountRegArq;
    AdicionarInteiro(4, 1);
    AdicionarInteiro(numero, 20);
    AdicionarTexto(linha, 255);
    AdicionarTexto(QString(), 115);
    FecharRegistro();
  }

  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const QString codigoServico = rps::PegarCodigoMunicipalNumeric(FCtx);
  const Decimal aliquota = rps::PegarAliquota(FCtx);
  for (itens.first(); !itens.eof(); itens.next()) {
    // Types of zero or below, such as change (-2), get no item record. The test comes before the
    // counter is increased, so a skipped item leaves no gap in the numbering.
    if (rps::Campo(&itens, FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").asInteger() <= 0) continue;
    ++FCountRegArq;
    AdicionarInteiro(5, 1);
    AdicionarInteiro(numero, 20);
    AdicionarTexto(codigoServico, 4);
    AdicionarTexto(PegarCodigoTributacao(), 20);
    AdicionarValor(PegarValorItem(), 15, 2);
    AdicionarValor(Decimal(), 15, 2);
    // This layout gives the rate 4 digits and not 5: a rate of 5 is written as "0500".
    AdicionarValor(aliquota, 4, 2);
    AdicionarTexto(QString(), 20);
    AdicionarValor(rps::Campo(&itens, FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").asDecimal(), 8, 2);
    AdicionarTexto(PegarDescricaoItem(), 255);
    AdicionarTexto(QString(), 20);
    AdicionarTexto(QString(), 9);
    FecharRegistro();
  }
}

void TZuliDPGerarArqRPSMG0501::GerarRodape() {
  ++FCountRegArq;
  AdicionarInteiro(6, 1);
  AdicionarTexto(QString(), 390);
  FecharRegistro();
}

// Number and lot follow each other without a separator. The number is the one GerarCabecalho
// stored, so the name is complete only after the header has been generated.
QString TZuliDPGerarArqRPSMG0501::PegarNomeArquivoLote() {
  return rps::ArrumarBarraPathArquivo(FCtx.FParPath) + QStringLiteral("envio_") + FInscrFederalEscrit +
         QString::number(FCtx.FParLote) + QStringLiteral(".txt");
}

// The two registrations differ only in class name and factory; category, caption and index are the
// same, and neither asks for a menu entry to be created. Being static objects, they need no
// explicit call to take effect.
static const ClassRegistrar registroTxt({
    .name = "TZuliDPGerarArqRPSTxt",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSTxt>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe TXT",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

static const ClassRegistrar registroMG0501({
    .name = "TZuliDPGerarArqRPSMG0501",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSMG0501>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe TXT",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
