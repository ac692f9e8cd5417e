/*
 * Numbers an office's receivables, composes the barcode and typed line of each one and leaves the
 * rows a graphic boleto is printed from. Executar selects titles in SQL, filters them again in
 * PassaFiltrosForaDoSql, loads the account through CarregarCaixaConta, and for each title settles
 * the number, calls ComporBoleto, updates CONTARECEBER and posts a row. New numbers come from
 * PegarProximoNumero, whose counter starts at the form's value and goes back to the form when the
 * run ends. Printing waits for DepoisExecutareFecharTransacao, and happens there only if no report
 * called the process.
 */
#include "ZuliDPGerarBoletoGrafico.h"

#include <platform/finance/boleto_conta.h>
#include "ZuliSelecaoBoleto.h"
#include <platform/finance/boleto_impressao.h>
#include <platform/finance/nosso_numero.h>
#include "ZuliPkMenus.h"

#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/impresso.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/text.h>

#include <QRegularExpression>

using namespace platform;
using namespace zuli;
using namespace zuli::boleto;

namespace {

// The part of a document number before its instalment ("12-3" -> "12").
QString BaseDocumento(const QString& doc) { return doc.section(QLatin1Char('-'), 0, 0).trimmed(); }
// The instalment of a document number; 0 without "-" or when not a number.
qint64 ParcelaDocumento(const QString& doc) {
  // "12-3" gives 3, while "12", "12-" and "12-3-4" all give 0, the last because "3-4" is no
  // number.
  const int i = doc.indexOf(QLatin1Char('-'));
  if (i < 0) return 0;
  bool ok = false;
  const qint64 n = doc.mid(i + 1).trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

// Orders two document numbers: numerically when both are numbers, else as text.
int CompararDocumento(const QString& a, const QString& b) {
  // As numbers 9 comes before 10; as text "9" would come after "10". One side that is not a
  // number, such as "A9", makes the whole comparison textual.
  bool oa = false, ob = false;
  const qint64 na = a.toLongLong(&oa), nb = b.toLongLong(&ob);
  if (oa && ob) return na < nb ? -1 : na > nb ? 1 : 0;
  return QString::compare(a, b);
}

}  // namespace

// The column list comes from CamposInformBoleto, so a name set in Executar must exist there.
// Executar empties the rows on each run but keeps this structure.
TZuliDPGerarBoletoGrafico::TZuliDPGerarBoletoGrafico() {
  cdsInformBoleto.setFieldDefs(CamposInformBoleto());
  cdsInformBoleto.createDataSet();
}

TZuliDPGerarBoletoGrafico::~TZuliDPGerarBoletoGrafico() = default;

void TZuliDPGerarBoletoGrafico::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  DeclararParametros(params);
}

// Static, so the parameters can be declared without an instance. EmSequencia yields the adder that
// every entry goes through, shared ones included, so the calls below fix their sequence.
void TZuliDPGerarBoletoGrafico::DeclararParametros(TnpqPowerParam& params) {
  const selecao_boleto::Adicionar add = selecao_boleto::EmSequencia(params);
  const auto oculto = [&](const char* alias) {
    add({.alias = QString::fromLatin1(alias), .kind = TnTipoParam::ntpOculto});
  };
  oculto("pRelatorioProcesso");
  oculto("pBancoValidar");
  selecao_boleto::ParametrosEscritorioConta(add);
  selecao_boleto::ParametrosNota(add);
  add({.alias = "pParcelaInicial", .caption = "Parcela Inicial", .kind = TnTipoParam::ntpInteiro, .rangeMin = 0});
  add({.alias = "pParcelaFinal", .caption = "Parcela Final", .kind = TnTipoParam::ntpInteiro, .rangeMin = 0});
  selecao_boleto::ParametrosDocumento(add);
  // 0 stands for "no number" on the receivables: the first number is 1 or more.
  add({.alias = "pNossoNumero",
       .caption = "Primeiro Nosso Número",
       .kind = TnTipoParam::ntpInteiro,
       .required = true,
       .defaultValue = "1",
       .rangeMin = 1,
       .rangeMax = qint64(9999999999LL)});
  add(selecao_boleto::ParametroProtesto());
  add({.alias = "pCarteira", .caption = "Carteira", .kind = TnTipoParam::ntpInteiro, .rangeMin = 0, .rangeMax = 999});
  // The values are the case labels in MontarSelecao, and 4 and 5 also pick the two index names at
  // the end of Executar. Here 4 is the bank number and 5 the document.
  add({.alias = "pOrdem",
       .caption = "Ordenar",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cliente=1;Data Emissão=2;Data Vencimento=3;Nosso Número=4;Número Documento=5",
       .defaultValue = "1"});
  add({.alias = "pCobranca", .caption = "Cobrança", .kind = TnTipoParam::ntpInteiro, .rangeMin = 0, .rangeMax = 99});
  add({.alias = "pTipoCobranca",
       .caption = "Tipo Cobrança",
       .kind = TnTipoParam::ntpCombo,
       .list = "Cobrança Registrada=1;Cobrança Direta=336;Cobrança sem Registro / Especial=2",
       .defaultValue = "1"});
  // Hidden from the user. Executar reads the two key parameters, the correspondent bank and the
  // number prefix from here; blank ones take the defaults given there.
  oculto("pNossoNumeroInicial");
  oculto("pNossoNumeroFinal");
  oculto("pBoletoGrafico");
  oculto("pBoletoPreImpresso");
  oculto("pCodigoBancoCorrespondente");
  oculto("pPrefixoNossoNumero");
}

QString TZuliDPGerarBoletoGrafico::PegarVerificaSelecao() const {
  return QStringLiteral("DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL");
}

// With a calling report the messages collect in its list; without one they go straight to the
// user. FReport must therefore be set before the first message, as Executar does.
void TZuliDPGerarBoletoGrafico::Mensagem(TnTipoMensagem tipo, const QString& texto) {
  if (FReport)
    FReport->MsgMensagem(tipo, texto);
  else
    Msg(tipo, texto);
}

QString TZuliDPGerarBoletoGrafico::MontarSelecao(QVariantList& binds) const {
  const TnpqPowerParam& p = npqPowerParam;
  const auto texto = [&p](const char* a) {
    const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(a));
    return i ? i->GetAsString().trimmed() : QString();
  };
  // The extra columns and the join feed the phone and NfseNumero fields of the row. A left join
  // keeps titles that have no matching complement; they simply get a null NFSENUMERO.
  QString sql = selecao_boleto::SelecaoTitulos(
      QStringLiteral(", clie.DDDFONECLIENTE, clie.NUMEROFONECLIENTE, compl.NFSENUMERO"),
      QStringLiteral(" left join SERVICONOTACOMPLEM compl on compl.CODIGOESCRIT = contrec.CODIGOESCRIT"
                     " and compl.NUMERONS = contrec.NUMERONS and compl.SERIENS = contrec.SERIENS"));
  // The office is the first positional value; FiltrosComuns then appends its conditions and their
  // values together. What is added after it here uses no "?", so binds is complete at that point.
  binds << FCodigoEscrit.toInt();
  selecao_boleto::FiltrosComuns(sql, binds, texto, FCodigoCaixaConta.toInt());
  const QString serie = texto("pSerieNS");
  // A document range stands for receivables outside invoices; with a series it is ignored.
  if (serie.isEmpty() && (!texto("pNumeroDctoInicial").isEmpty() || !texto("pNumeroDctoFinal").isEmpty()))
    sql += QStringLiteral(" and contrec.SERIENS is null");
  // Query order is numbering order: sorted by due date with 100 as the first number, the title due
  // earliest gets 100. Each case ends with the document number so that ties, such as several
  // titles of one client, fall in the same order on every run.
  switch (texto("pOrdem").toInt()) {
    case 1:
      sql += QStringLiteral(" order by contrec.CODIGOCLIENTE, contrec.NUMERODCTOCR");
      break;
    case 2:
      sql += QStringLiteral(" order by contrec.DATAEMISSAOCR, contrec.NUMERODCTOCR");
      break;
    case 3:
      sql += QStringLiteral(" order by contrec.DATAVCTOCR, contrec.NUMERODCTOCR");
      break;
    case 4:
      sql += QStringLiteral(" order by contrec.NOSSONUMERO, contrec.NUMERODCTOCR");
      break;
    case 5:
      sql += QStringLiteral(" order by contrec.SERIENS, contrec.NUMERONS, contrec.NUMERODCTOCR");
      break;
    default:
      sql += QStringLiteral(" order by contrec.NUMERODCTOCR");
      break;
  }
  return sql;
}

// Document and instalment ranges read the document text here: an instalment
// document ("2-1") is no number the database could cast.
bool TZuliDPGerarBoletoGrafico::PassaFiltrosForaDoSql(const Dataset& q) const {
  const TnpqPowerParam& p = npqPowerParam;
  const auto texto = [&p](const char* a) {
    const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(a));
    return i ? i->GetAsString().trimmed() : QString();
  };
  // With documents 2 to 2 and a last instalment of 1, "2-1" passes and "2-2" does not.
  const QString doc = Txt(q, "NUMERODCTOCR");
  // The document range applies only without a series, matching the condition in MontarSelecao; the
  // instalment range below applies either way.
  if (texto("pSerieNS").isEmpty()) {
    const QString base = BaseDocumento(doc);
    if (const QString i = texto("pNumeroDctoInicial"); !i.isEmpty() && CompararDocumento(base, i) < 0) return false;
    if (const QString f = texto("pNumeroDctoFinal"); !f.isEmpty() && CompararDocumento(base, f) > 0) return false;
  }
  // A document without an instalment counts as 0, so a first instalment of 1 leaves it out.
  const qint64 parcela = ParcelaDocumento(doc);
  if (const QString i = texto("pParcelaInicial"); !i.isEmpty() && parcela < i.toLongLong()) return false;
  if (const QString f = texto("pParcelaFinal"); !f.isEmpty() && parcela > f.toLongLong()) return false;
  return true;
}

// Fills base with what all boletos of the run share. On false the user has already been told which
// account data is lacking, and the caller only has to stop.
bool TZuliDPGerarBoletoGrafico::CarregarCaixaConta(DadosBoleto& base) {
  ContaBoleto conta = LerContaBoleto(FCodigoCaixaConta.toInt());
  cdsCaixaConta = std::move(conta.linha);
  if (!conta.faltam.isEmpty()) {
    Mensagem(TnTipoMensagem::ntMsgErro, conta.MensagemFaltam());
    return false;
  }
  base = conta.base;
  FNomeBanco = conta.nomeBanco;
  const TnpqParamItem* validar = npqPowerParam.ParamUnCheck(QStringLiteral("pBancoValidar"));
  // The ";" on both sides makes only whole codes match: bank 1 is found in "341;1" but not in
  // "341". A mismatch warns without stopping the run.
  if (validar && !validar->isEmpty() &&
      !(QStringLiteral(";") + validar->GetAsString() + QStringLiteral(";"))
           .contains(QStringLiteral(";%1;").arg(base.banco)))
    Mensagem(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoLeiaute"));
  return true;
}

void TZuliDPGerarBoletoGrafico::Executar() {
  TnDMPowerParam::Executar();
  const auto texto = [this](const char* a) {
    const TnpqParamItem* i = npqPowerParam.ParamUnCheck(QLatin1String(a));
    return i ? i->GetAsString().trimmed() : QString();
  };
  const auto inteiro = [&](const char* a, qint64 padrao) {
    bool ok = false;
    const qint64 v = texto(a).toLongLong(&ok);
    return ok ? v : padrao;
  };
  const QString referencia = texto("pRelatorioProcesso");
  FReport = referencia.isEmpty() || referencia == QLatin1String("0") ? nullptr : FromHandle<TnrwReport>(referencia);
  FCodigoEscrit = texto("pCodigoEscrit");
  FCodigoCaixaConta = texto("pCodigoCaixaConta");
  FArquivo.clear();
  // A blank key becomes -1, which no branch below tests, so the title's own number is used.
  const int chaveGrafico = static_cast<int>(inteiro("pBoletoGrafico", -1));
  const int chavePreImpresso = static_cast<int>(inteiro("pBoletoPreImpresso", -1));
  FNossoNumeroCtrl = static_cast<double>(inteiro("pNossoNumero", 1));
  // Makes the first PegarProximoNumero of this run compare its start with the account again, since
  // other numbers may have been given since the last run.
  FInicioConferido = false;
  if (FReport) FReport->MsgLimparListaMensagem();
  cdsInformBoleto.emptyDataSet();
  cdsInformBoleto.setIndexFieldNames(QString());
  FAvisosDados.clear();

  QVariantList binds;
  const QString sql = MontarSelecao(binds);
  const auto q = nDMConexao().ExecuteQueryView(sql, binds);
  // Ends before the account is read. The dataset was emptied above, so the closing step finds no
  // rows and prints nothing.
  if (q->isEmpty()) return;

  DadosBoleto base;
  if (!CarregarCaixaConta(base)) return;
  base.carteira = static_cast<int>(inteiro("pCarteira", 0));
  base.cobranca = static_cast<int>(inteiro("pCobranca", 7));
  base.tipoCobranca = static_cast<int>(inteiro("pTipoCobranca", 1));
  base.correspondente = static_cast<int>(inteiro("pCodigoBancoCorrespondente", 0));
  base.prefixo = texto("pPrefixoNossoNumero");
  base.hoje = Clock::current().today();
  const int conta = FCodigoCaixaConta.toInt();
  const TnDadosEscrit escrit = PegarDadosEscrit(FCodigoEscrit.toInt());
  // ComporBoleto runs once per title and may raise the same configuration warning each time; the
  // set lets each text through once per run.
  const AvisoConfiguracao aviso = [this](TnTipoMensagem t, const QString& m) {
    if (FAvisosDados.contains(m)) return;
    FAvisosDados.insert(m);
    Mensagem(t, m);
  };

  QStringList recusados, mudados;
  for (q->first(); !q->eof(); q->next()) {
    if (!PassaFiltrosForaDoSql(*q)) continue;
    const QString doc = Txt(*q, "NUMERODCTOCR");
    // A fresh copy for each title, so no value of the previous one carries over.
    DadosBoleto d = base;
    d.documento = doc;
    d.emissao = q->field(QStringLiteral("DATAEMISSAOCR")).asDate();
    d.vencimento = q->field(QStringLiteral("DATAVCTOCR")).asDate();
    d.valor = q->field(QStringLiteral("VALORCR")).asDecimal();
    const bool temNumero = !Nulo(*q, "NOSSONUMERO");
    // A title numbered on another account stays that account's, barcode or not.
    const QVariant contaDoTitulo = q->field(QStringLiteral("CODIGOCAIXACONTA")).value();
    if (selecao_boleto::DeOutraConta(q->field(QStringLiteral("NOSSONUMERO")).value(), contaDoTitulo, conta)) {
      recusados << selecao_boleto::DeixadoDeFora(doc, contaDoTitulo);
      continue;
    }
    d.sequencia = temNumero ? q->field(QStringLiteral("NOSSONUMERO")).asInteger() : 0;
    const bool temBarra = !Txt(*q, "CODIGOBARRA").isEmpty();
    // Numbered on this account already (a remittance may have sent it): the bank knows it by that number.
    const bool numeradoNaConta = d.sequencia > 0 && !contaDoTitulo.isNull() && contaDoTitulo.toInt() == conta;
    // Example: an open title holding 40 on this account keeps 40 under key 1 or 2, while an
    // unnumbered one takes the next number. A title that already has a barcode is renumbered only
    // under graphic key 1, even if its number belongs to this account.
    if (!temBarra) {
      if ((chavePreImpresso == 1 || chavePreImpresso == 2) && !numeradoNaConta)
        d.sequencia = static_cast<qint64>(PegarProximoNumero());
    } else {
      if (chaveGrafico == 1) d.sequencia = static_cast<qint64>(PegarProximoNumero());
    }
    // Key 3 is the only case where a title may go on without a number. Its barcode and typed line
    // are cleared after composing, so CODIGOBARRA stays null and no code is printed for it.
    const bool semCodigo = !temBarra && chavePreImpresso == 3;
    // A title without a number would share the barcode of every other one.
    if (d.sequencia <= 0 && !semCodigo) throw Error(Vdconsts::text("ZuliSBoletoSemNossoNumero", doc));
    Boleto b = ComporBoleto(d, aviso);
    if (semCodigo) {
      b.codigoBarra.clear();
      b.linhaDigitavel.clear();
    }
    // Compared as whole lines, so a title the query returns twice is announced once. The text
    // waits for the end of the loop; an exception before that leaves it unsaid.
    if (selecao_boleto::MudaDeConta(contaDoTitulo, conta)) {
      const QString linha = selecao_boleto::MudouDeConta(doc, contaDoTitulo, conta);
      if (!mudados.contains(linha)) mudados << linha;
    }
    // Number, account and barcode are written in one statement because the barcode is composed
    // from the other two. A number of 0 and an empty barcode are stored as null.
    nDMConexao().ExecuteDirect(
        QStringLiteral("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ?, CODIGOBARRA = ?"
                       " where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
        {d.sequencia > 0 ? QVariant(d.sequencia) : QVariant(), conta,
         b.codigoBarra.isEmpty() ? QVariant() : QVariant(b.codigoBarra), FCodigoEscrit.toInt(), doc});

    const selecao_boleto::Gravar set = selecao_boleto::NovaLinha(cdsInformBoleto);
    const auto de = [&q](const char* campo) { return selecao_boleto::ValorDe(*q, campo); };
    set("NomeEscritorio", escrit.Nome);
    set("InscrFederalCedente",
        d.banco == 389 ? Nutil::InscrFederalCanonica(escrit.InscricaoFederal) : escrit.InscricaoFederal);
    set("DataDocumento", d.emissao);
    set("NfseNumero", de("NFSENUMERO"));
    set("NumeroDcto", doc);
    set("DataVencimento", d.vencimento);
    set("ValorDocumento", d.valor.toVariant());
    set("Sacado", de("RAZAOSOCIALCLIENTE"));
    set("CodigoClienteTxt", de("CODIGOCLIENTE"));
    // The payer's registration follows the same bank rule as the office's above; for other banks
    // the text is used as stored.
    const QString inscrSacado = Txt(*q, "INSCRFEDERALCLI");
    set("InscrFederalSacado", d.banco == 389 ? Nutil::InscrFederalCanonica(inscrSacado) : inscrSacado);
    set("SerieNS", de("SERIENS"));
    set("NumeroNS", de("NUMERONS"));
    set("NossoNumero", b.nossoNumero);
    set("LinhaDigitavel", b.linhaDigitavel);
    set("CodigoBarra", b.codigoBarra);
    set("DigitaoCobranca", b.digitaoCobranca);
    set("Carteira", b.carteira);
    set("ConvenioBescTRX", b.convenioBescTRX);
    set("EnderEscritorio", escrit.MontarEndereco());
    // True means the billing address was used, and the phone fields are then left unset; they are
    // filled only with the client's own address.
    if (selecao_boleto::EnderecoSacado(*q, set, "MunicSacado")) {
      // Null, zero or non-numeric text all give 0 here and print as "SN".
      const qint64 numero = Txt(*q, "NUMENDERCOBRANCA").toLongLong();
      set("NumEnderSacado", numero == 0 ? QStringLiteral("SN") : QString::number(numero));
    } else {
      set("DDDSacado", Nutil::LimparStrToInteger(Txt(*q, "DDDFONECLIENTE"), 0));
      set("FoneSacado", Nutil::LimparStrToInteger(Txt(*q, "NUMEROFONECLIENTE"), 0));
      const QString numero = Txt(*q, "NUMENDERCLIENTE");
      set("NumEnderSacado", numero.isEmpty() ? QStringLiteral("SN") : QString::number(numero.toLongLong()));
    }
    cdsInformBoleto.post();
  }

  // Held back until all titles are done, so refusals appear together under their two heading
  // messages.
  for (const QString& linha : std::as_const(mudados)) Mensagem(TnTipoMensagem::ntMsgAviso, linha);
  if (!recusados.isEmpty()) {
    Mensagem(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoRecusados"));
    Mensagem(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoExcluirAntigos"));
    for (const QString& linha : recusados) Mensagem(TnTipoMensagem::ntMsgInformacao, linha);
  }
  // For order 4 the query sorted by the numbers stored before the run; this index sorts the rows
  // again by the ones now on the boletos. Setting it after the last post keeps it from affecting
  // the fill.
  const QString indice = selecao_boleto::IndiceDaOrdem(
      texto("pOrdem").toInt(), {QStringLiteral("NossoNumero"), QStringLiteral("SerieNS;NumeroNS")});
  if (!indice.isEmpty()) cdsInformBoleto.setIndexFieldNames(indice);
  AtualizarParametrosRelatorio();
}

void TZuliDPGerarBoletoGrafico::DepoisExecutareFecharTransacao() {
  // The base step comes first, so the numbers are saved before anything is printed. The tests that
  // follow also cover a run that ended early with no rows or no account.
  TnDMPowerParam::DepoisExecutareFecharTransacao();
  // Without a calling report the run prints its boletos itself, once they are saved.
  if (FReport || cdsInformBoleto.isEmpty() || !cdsCaixaConta || cdsCaixaConta->isEmpty()) return;
  const Dataset& cc = *cdsCaixaConta;
  try {
    FArquivo = ImprimirBoletos(
        cdsInformBoleto, static_cast<int>(cc.field(QStringLiteral("CODIGOBANCO")).asInteger()), Txt(cc, "NOMEBANCO"),
        Juntar({Txt(cc, "NUMEROAGENCIA"), Txt(cc, "CODIGOCEDENTE")}, QStringLiteral(" / ")),
        InstrucoesDaConta(cc, static_cast<int>(npqPowerParam.Param("pProtesto").GetAsInteger())));
  } catch (const Error& e) {
    // The numbers stand; the print can be made again from the report.
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBoletoNaoImpresso", e.mensagem()));
    return;
  }
  if (!FArquivo.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBoletoImpresso", FArquivo));
}

double TZuliDPGerarBoletoGrafico::PegarProximoNumero() {
  // A number the account holds, on an open or a settled title, is never given again.
  if (!FInicioConferido) {
    FInicioConferido = true;
    const qint64 livre = PrimeiroNossoNumeroLivre(FCodigoCaixaConta.toInt());
    if (FNossoNumeroCtrl < static_cast<double>(livre)) {
      Mensagem(TnTipoMensagem::ntMsgAviso,
               Vdconsts::text("ZuliSBoletoInicioEmUso", QString::number(static_cast<qint64>(FNossoNumeroCtrl)),
                              FCodigoCaixaConta, QString::number(livre - 1), QString::number(livre)));
      FNossoNumeroCtrl = static_cast<double>(livre);
    }
  }
  // Returns the current value and then advances, so the counter always holds the next number to
  // give: after 58 and 59 it is 60, which AtualizarParametrosRelatorio writes to the form.
  return FNossoNumeroCtrl++;
}

// Only after a run that stands: a failed one consumed no number.
void TZuliDPGerarBoletoGrafico::AtualizarParametrosRelatorio() {
  // The next free number goes back to the form, so the next run goes on from it.
  if (TnpqParamItem* p = npqPowerParam.ParamUnCheck(QStringLiteral("pNossoNumero")))
    p->SetAsString(QString::number(static_cast<qint64>(FNossoNumeroCtrl)));
}

// A static object, so the entry is set up at program start. The selection text repeats the one
// PegarVerificaSelecao returns and must stay equal to it.
static const ClassRegistrar registro{{
    .name = "TZuliDPGerarBoletoGrafico",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarBoletoGrafico>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Gerar Boleto Bancário Gráfico",
               .index = 31,
               .imageIndex = 192,
               .verificaSelecao = "DATAMOVFIN_MAIORIGUAL;DATAMOVFIN_MENORIGUAL",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
}};
