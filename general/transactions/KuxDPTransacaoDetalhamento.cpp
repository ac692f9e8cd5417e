/*
 * Edits one line of the transaction in memory through a parameter form; nothing is written to the
 * database here. Preparar picks the object to edit and fills the parameters from it, so it has to
 * run before validation or closing. While the user types, the exit events keep the currency,
 * total, change and complement in step with each other. Closing goes through FecharForm to
 * Aplicar, which validates again, copies the parameters into the line, may spread the history to
 * the origin lines and then recalculates the transaction's totals. Errors are raised as exceptions
 * tied to a parameter where possible, and validation comes before Aplicar's writes.
 */
#include "KuxDPTransacaoDetalhamento.h"
#include "KuxGerenciadorTitulosRecebFat.h"
#include "KuxValorNaTela.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;

namespace {

// The title block, shown or hidden as a whole by preencher depending on whether the line has a
// title.
const QStringList kTitulo{"pCodigoTitulo", "pDocumentoTitulo", "pCodigoPessoaFin", "pDataLcto",
                          "pDataVencto",   "pValorTitulo",     "pContaTitulo",     "pObservacaoTitulo"};
const QStringList kEditaveis{"pCodigoConta", "pHistorico",  "pComplemento", "pDataOperacao", "pValorConta",
                             "pJuroConta",   "pMultaConta", "pTarifaConta", "pDataDevTroco", "pDescontoConta"};

// Asked both when the history field is left and in ValidarDado, since closing the window may not
// pass through the field's exit.
bool historicoExiste(int codigo) {
  QSqlQuery q =
      nDMConexao().ExecuteQuery(QStringLiteral("select 1 from KUXHISTORICO where CODIGOHISTCTB = ?"), {codigo});
  return q.next();
}

// Gives an empty text when the code has no row; mudouHistorico checks existence first, so there
// the empty text can only come from the history itself.
QString textoHistorico(int codigo) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select DESCRHISTCTB from KUXHISTORICO where CODIGOHISTCTB = ?"), {codigo});
  return q.next() ? q.value(0).toString() : QString();
}

// Reduces a text to its letters and digits so that two complements can be compared without regard
// to spacing and punctuation: "Rec. 12-A" and "Rec 12A" both become "Rec12A". Upper and lower case
// still differ.
QString soLetrasEDigitos(const QString& s) {
  QString r;
  for (const QChar c : s)
    if (c.isLetterOrNumber()) r += c;
  return r.trimmed();
}

}  // namespace

TnKuxDPTransacaoDetalhamento::TnKuxDPTransacaoDetalhamento(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;  // it only edits a line in memory
}

// Parameters created with enabled false are display or derived values: currency and rate come from
// the account, total and change from the typed amounts. The state given here is only the starting
// one; preencher adjusts it to the product, the operation and the kind of line.
void TnKuxDPTransacaoDetalhamento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using T = TnTipoParam;
  const auto p = [&params](const char* alias, const char* caption, T kind, int pos, const char* grupo,
                           bool enabled = true) {
    return &params.AddParam(
        {.alias = alias, .caption = caption, .kind = kind, .position = pos, .group = grupo, .enabled = enabled});
  };
  // Has no caption and stays invisible; Preparar fills it from the transaction.
  params.AddParam({.alias = "pCodigoEscrit", .kind = T::ntpOculto, .position = 5, .visible = false});
  p("pCodigoConta", "Conta", T::ntpInteiro, 10, "Conta");
  p("pCodigoMoeda", "Moeda", T::ntpInteiro, 15, "Conta", false);
  p("pValorCotacao", "Cotação", T::ntpDecimal, 20, "Conta", false);
  p("pHistorico", "Histórico", T::ntpInteiro, 25, "Histórico")->SetRequired(true);
  p("pComplemento", "Complemento", T::ntpTexto, 30, "Histórico")->SetMaxLength(250);
  p("pDataOperacao", "Data Operação", T::ntpData, 35, "Lançamento");
  p("pValorConta", "Valor Operação", T::ntpDecimal, 40, "Lançamento");
  p("pJuroConta", "Juros", T::ntpDecimal, 45, "Lançamento");
  p("pMultaConta", "Multa", T::ntpDecimal, 50, "Lançamento");
  p("pAcrescimoConta", "Acréscimo", T::ntpDecimal, 55, "Lançamento", false);
  p("pTarifaConta", "Tarifa", T::ntpDecimal, 60, "Lançamento");
  p("pTrocoConta", "Troco", T::ntpDecimal, 65, "Lançamento", false);
  p("pDataDevTroco", "Data Dev. Troco", T::ntpData, 70, "Lançamento");
  p("pDescontoConta", "Desconto", T::ntpDecimal, 75, "Lançamento");
  p("pValorTotal", "Valor Total", T::ntpDecimal, 80, "Lançamento", false);
  p("pCodigoTitulo", "Título", T::ntpInteiro, 85, "Título", false);
  p("pDocumentoTitulo", "Documento", T::ntpTexto, 90, "Título", false);
  p("pCodigoPessoaFin", "Cliente/Fornecedor", T::ntpInteiro, 95, "Título", false);
  p("pDataLcto", "Lançamento", T::ntpData, 100, "Título", false);
  p("pDataVencto", "Vencimento", T::ntpData, 105, "Título", false);
  p("pValorTitulo", "Valor", T::ntpDecimal, 110, "Título", false);
  p("pContaTitulo", "Conta", T::ntpInteiro, 115, "Título", false);
  p("pObservacaoTitulo", "Observação", T::ntpTexto, 120, "Título", false);
}

Decimal TnKuxDPTransacaoDetalhamento::valor(const char* alias) {
  return Param(QString::fromLatin1(alias)).GetAsDecimal();
}

// Keeps plain pointers to the line, so the line must outlive this form's use. FLinha is the object
// edited, FLinhaOriginal the one the caller passed; they differ when a billing origin line points
// to a shared receipt, and Aplicar needs both.
void TnKuxDPTransacaoDetalhamento::Preparar(TConta& linha, int lista, const QDate& dataOperacao) {
  FLinhaOriginal = &linha;
  FLista = lista;
  FLinha = &linha;
  // A billing receipt's origin lines are edited through the receipt they share.
  if (faturamento() && lista != 2 && linha.ContaUnificada) FLinha = linha.ContaUnificada.get();
  FBloqueado = transacao().Bloqueado();
  ParametrosSemEventos semEventos(npqPowerParam);
  // preencher sets several parameters only when the line has a value for them (title, account,
  // change date), so without this clearing the values of a previously prepared line would remain.
  for (TnpqParamItem* i : npqPowerParam.items()) i->Clear();
  Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(transacao().CodigoEscrit);
  // The operation date comes from the caller, not from the line, and preencher leaves its value
  // alone; it therefore has to be set after the clearing.
  Param(QStringLiteral("pDataOperacao")).SetAsDate(dataOperacao);
  preencher();
}

// Works in two passes: first the values, then which parameters are visible, enabled and required.
// The second pass relies on the first, because the change rule reads the change already loaded.
void TnKuxDPTransacaoDetalhamento::preencher() {
  const TConta& c = *FLinha;
  const kux::TTransacao& t = transacao();
  // The title's value loaded here is the ceiling regraTitulo checks against. With no positive
  // balance the face value stands in: a balance of 40.00 on a 100.00 title gives 40.00, a balance
  // of zero gives 100.00.
  if (const kux::TTitulo* ti = c.Titulo.get()) {
    Param(QStringLiteral("pCodigoTitulo")).SetAsInteger(ti->CodigoTitulo);
    Param(QStringLiteral("pDocumentoTitulo")).SetAsString(ti->Documento);
    Param(QStringLiteral("pCodigoPessoaFin")).SetAsInteger(ti->CodigoPessoaFin);
    if (ti->DataVencimento.isValid()) Param(QStringLiteral("pDataVencto")).SetAsDate(ti->DataVencimento);
    // The title's open balance is what a line may settle.
    Param(QStringLiteral("pValorTitulo")).SetAsDecimal(ti->Saldo.sign() > 0 ? ti->Saldo : ti->ValorNominal);
    if (ti->CodigoConta) Param(QStringLiteral("pContaTitulo")).SetAsInteger(ti->CodigoConta);
    Param(QStringLiteral("pObservacaoTitulo")).SetAsString(ti->Observacao);
  }
  if (c.CodigoConta) {
    Param(QStringLiteral("pCodigoConta")).SetAsInteger(c.CodigoConta);
    Param(QStringLiteral("pCodigoMoeda")).SetAsInteger(c.CodigoMoeda);
    Param(QStringLiteral("pValorCotacao")).SetAsDecimal(c.Cotacao);
  }
  // Aplicar writes this amount back through GravarValorDaTela, the other half of the pair; the two
  // must be kept consistent.
  Param(QStringLiteral("pValorConta")).SetAsDecimal(KuxPkPbFuncoes::ValorNaTela(c));
  Param(QStringLiteral("pJuroConta")).SetAsDecimal(c.ValorJuro);
  Param(QStringLiteral("pMultaConta")).SetAsDecimal(c.ValorMulta);
  Param(QStringLiteral("pDescontoConta")).SetAsDecimal(c.ValorDesconto);
  Param(QStringLiteral("pTarifaConta")).SetAsDecimal(c.ValorTarifa);
  Param(QStringLiteral("pAcrescimoConta")).SetAsDecimal(c.ValorAcrescimo);
  Param(QStringLiteral("pTrocoConta")).SetAsDecimal(c.ValorTroco);
  if (c.DataDevTroco.isValid()) Param(QStringLiteral("pDataDevTroco")).SetAsDate(c.DataDevTroco);
  Param(QStringLiteral("pHistorico")).SetAsInteger(c.CodigoHistCtb);
  // An empty complement falls back to the cash history text. Aplicar compares against this same
  // fallback, so a text merely shown and left untouched is not stored as a complement.
  Param(QStringLiteral("pComplemento"))
      .SetAsString(c.ComplementoHistorico.isEmpty() ? c.HistoricoCaixa : c.ComplementoHistorico);
  atualizarTotal();

  // Only product 0 lets the operation date be edited, and only there does ValidarDado check it
  // against the selected period.
  const bool produto0 = Session::current().PegarProduto() == 0;
  Param(QStringLiteral("pDataOperacao")).SetEnabled(produto0);
  Param(QStringLiteral("pDataOperacao")).SetRequired(produto0);
  const int operacao = static_cast<int>(t.Finalidade);
  // Interest, fine, discount and fee can be typed only on an origin line of a receipt or payment;
  // destinations and movements show them disabled.
  const bool encargos = FLista == 1 && (operacao == 1 || operacao == 2);
  for (const char* a : {"pJuroConta", "pMultaConta", "pDescontoConta", "pTarifaConta"})
    Param(QString::fromLatin1(a)).SetEnabled(encargos);
  const bool troco = FLista == 1 && faturamento();
  Param(QStringLiteral("pTrocoConta")).SetVisible(troco);
  Param(QStringLiteral("pDataDevTroco")).SetVisible(troco);
  Param(QStringLiteral("pDataDevTroco")).SetEnabled(troco);
  Param(QStringLiteral("pAcrescimoConta"))
      .SetVisible(Session::current().PegarProduto() == 2 && static_cast<int>(t.TipoAcerto) == 6);
  for (const QString& a : kTitulo) Param(a).SetVisible(temTitulo());
  // The account can be chosen only for a line that arrives without one.
  Param(QStringLiteral("pCodigoConta")).SetEnabled(c.CodigoConta == 0);
  // An origin line that already holds cheques does not accept a typed amount, which could
  // otherwise disagree with them.
  if (FLista == 1) Param(QStringLiteral("pValorConta")).SetEnabled(c.Cheques().empty());
  // Has to come before the lock below: the lock disables every parameter, and any rule enabling
  // one afterwards would reopen it.
  regraTroco();
  if (FBloqueado)
    for (TnpqParamItem* i : npqPowerParam.items()) i->SetEnabled(false);
  // Changes only the parameter shown, so the line itself takes the copied complement when Aplicar
  // runs.
  if (FLista == 2) copiarComplemento();
}

// Value plus interest, surcharge and fine, less discount: 100.00 + 5.00 + 0.00 + 2.00 - 3.00 =
// 104.00. The fee and the change are not part of it. The cast is there because reading a parameter
// goes through a non-const accessor; nothing is modified.
Decimal TnKuxDPTransacaoDetalhamento::TotalDigitado() const {
  auto& self = const_cast<TnKuxDPTransacaoDetalhamento&>(*this);
  return self.valor("pValorConta") + self.valor("pJuroConta") + self.valor("pAcrescimoConta") +
         self.valor("pMultaConta") - self.valor("pDescontoConta");
}

void TnKuxDPTransacaoDetalhamento::atualizarTotal() {
  ParametrosSemEventos semEventos(npqPowerParam);
  Param(QStringLiteral("pValorTotal")).SetAsDecimal(TotalDigitado());
}

// Only a billing receipt gives change: its return date is then required,
// proposed as the line's date.
void TnKuxDPTransacaoDetalhamento::regraTroco() {
  // Works from the change amount already in its parameter, so callers must settle that amount
  // first.
  if (!faturamento()) return;
  TnpqParamItem& data = Param(QStringLiteral("pDataDevTroco"));
  const bool comTroco = valor("pTrocoConta").sign() > 0;
  ParametrosSemEventos semEventos(npqPowerParam);
  data.SetEnabled(comTroco && !FBloqueado);
  data.SetRequired(comTroco);
  // Proposes a date only when the field is empty, so one typed by the user is kept. If the line
  // has no valid cash date, the transaction's date is used.
  if (comTroco && data.isEmpty()) {
    const QDate dia = FLinha->DataCaixa.isValid() ? FLinha->DataCaixa : transacao().DataTransacao;
    if (dia.isValid()) data.SetAsDate(dia);
  }
  // Without change a leftover return date would be carried into the line by Aplicar.
  if (!comTroco) data.Clear();
}

// Compares the typed value with the title's. In a billing receipt the excess becomes change:
// 120.00 typed against a title of 100.00 gives 20.00, while 80.00 resets the change to zero.
// Elsewhere an excess is refused and a smaller value passes as a partial settlement.
void TnKuxDPTransacaoDetalhamento::regraTitulo() {
  if (!temTitulo()) return;
  const Decimal titulo = valor("pValorTitulo");
  // A title without a positive value sets no ceiling, so the typed value and the change are left
  // as they are.
  if (titulo.sign() <= 0) return;
  const Decimal digitado = valor("pValorConta");
  ParametrosSemEventos semEventos(npqPowerParam);
  if (digitado <= titulo) {
    if (faturamento()) {
      Param(QStringLiteral("pTrocoConta")).SetAsDecimal(Decimal());
      Param(QStringLiteral("pDataDevTroco")).Clear();
    }
    return;
  }
  // Only billing gets past this point; the typed value itself is not reduced, just the change
  // derived from it.
  if (!faturamento()) throw EnParam(QStringLiteral("pValorConta"), TKuxMensagens::ContaMaiorQueTitulo());
  Param(QStringLiteral("pTrocoConta")).SetAsDecimal(digitado - titulo);
}

// Checks the account and also sets the currency and rate parameters from it. It runs again in
// ValidarDado, so what Aplicar stores is the account's current currency and the rate of the
// transaction's date, not what the line held when opened. Code zero or an unknown code finds no
// row and is refused like any missing account.
void TnKuxDPTransacaoDetalhamento::validarConta() {
  const qint64 conta = Param(QStringLiteral("pCodigoConta")).GetAsInteger();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select C.TIPOCONTA, C.MODALIDADECONTA, coalesce(C.CODIGOMOEDA, 0), M.NOMEMOEDA from KUXCONTA C"
                     " left join KUXMOEDA M on M.CODIGOMOEDA = C.CODIGOMOEDA where C.CODIGOCONTA = ?"),
      {conta});
  if (!q.next()) throw EnParam(QStringLiteral("pCodigoConta"), TKuxMensagens::ContaNaoLocalizada());
  // A synthetic account is refused as the account of a line.
  if (q.value(0).toInt() == static_cast<int>(kux::TTipoConta::Sintetica))
    throw EnParam(QStringLiteral("pCodigoConta"), TKuxMensagens::RelContaCenCustoValConta());
  ParametrosSemEventos semEventos(npqPowerParam);
  // Both conditions are needed: a currency account with no currency code, turned into 0 by the
  // coalesce, is handled like an ordinary account.
  if (q.value(1).toInt() == static_cast<int>(kux::TModalidadeConta::mcMoeda) && q.value(2).toInt() != 0) {
    const QDate dia = transacao().DataTransacao;
    // The rate must exist for exactly the transaction's date; an earlier day's rate is not used
    // instead.
    QSqlQuery cot = nDMConexao().ExecuteQuery(
        QStringLiteral("select VALORCOTACAO from KUXCOTACAO where CODIGOMOEDA = ? and DATACOTACAO = ?"),
        {q.value(2), dia});
    if (!cot.next())
      throw EnParam(QStringLiteral("pCodigoConta"), TKuxMensagens::MoedaSemCotacao(q.value(3).toString(), dia));
    Param(QStringLiteral("pCodigoMoeda")).SetAsInteger(q.value(2).toInt());
    Param(QStringLiteral("pValorCotacao")).SetAsDecimal(Decimal::fromVariant(cot.value(0)));
  } else {
    // Resets both values, otherwise switching from a foreign currency account to an ordinary one
    // would keep the old currency and rate.
    Param(QStringLiteral("pCodigoMoeda")).SetAsInteger(0);
    Param(QStringLiteral("pValorCotacao")).SetAsDecimal(Decimal(1));
  }
}

// The checks run in a deliberate order and the first failure ends them by exception. The line must
// be known before the title and negotiation rules read it.
void TnKuxDPTransacaoDetalhamento::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  if (!FLinha) throw Error(QStringLiteral("O detalhamento não recebeu a linha da transação."));
  validarConta();
  // Runs before the change date check because it may itself create the change: if the value has
  // just risen from 100.00 to 120.00 on a 100.00 title, the 20.00 appears here and the date
  // becomes mandatory.
  regraTitulo();
  // Checked here too: the close box does not pass the runner's required check.
  if (faturamento() && valor("pTrocoConta").sign() > 0 && Param(QStringLiteral("pDataDevTroco")).isEmpty())
    throw EnParam(QStringLiteral("pDataDevTroco"), Vdconsts::text("KuxSInformeDataDevTroco"));
  // A hidden history is not checked, since the user could not correct it.
  if (Param(QStringLiteral("pHistorico")).visible() &&
      !historicoExiste(static_cast<int>(Param(QStringLiteral("pHistorico")).GetAsInteger())))
    throw EnParam(QStringLiteral("pHistorico"), TKuxMensagens::HistoricoNaoLocalizado());
  // For this kind of negotiation the agreed interest, fine and discount are minimums: with 10.00
  // of interest negotiated, 9.99 is refused and 10.00 passes.
  if (const kux::TTitulo* ti = FLinha->Titulo.get(); ti && ti->Negociacao == 2) {
    if (valor("pJuroConta") < ti->JuroNegociado)
      throw EnParam(QStringLiteral("pJuroConta"), Vdconsts::text("KuxSJurosMenorQueNegociacao"));
    if (valor("pMultaConta") < ti->MultaNegociada)
      throw EnParam(QStringLiteral("pMultaConta"), Vdconsts::text("KuxSMultaMenorQueNegociacao"));
    if (valor("pDescontoConta") < ti->DescontoNegociado)
      throw EnParam(QStringLiteral("pDescontoConta"), Vdconsts::text("KuxSDescontoMenorQueNegociacao"));
  }
  if (Session::current().PegarProduto() == 0)
    kux::ValidarLancamentoPeriodoDentroSelecionado(Param(QStringLiteral("pDataOperacao")).GetAsDate());
}

// Dispatches on the lower-cased alias, so the literals compared here must stay in lower case.
void TnKuxDPTransacaoDetalhamento::npqPowerParamParamExit(TnpqParamItem& item) {
  const QString a = item.alias().toLower();
  if (a == QLatin1String("pcodigoconta")) {
    validarConta();
    // A line still without an account takes it at once, before any confirmation. Later changes of
    // account wait for Aplicar, which compares the parameter with the line.
    if (FLinha && FLinha->CodigoConta == 0) {
      const int conta = static_cast<int>(item.GetAsInteger());
      if (conta) FLinha->SetCodigoConta(conta);
    }
  } else if (a == QLatin1String("pvalorconta") || a == QLatin1String("ptrococonta")) {
    // The order matters: the total is refreshed even if the title rule then refuses the value, and
    // regraTroco must come last because it reads the change regraTitulo has just set.
    atualizarTotal();
    regraTitulo();
    regraTroco();
  } else if (a == QLatin1String("pjuroconta") || a == QLatin1String("pmultaconta") ||
             a == QLatin1String("pdescontoconta") || a == QLatin1String("ptarifaconta") ||
             a == QLatin1String("pacrescimoconta") || a == QLatin1String("pdatadevtroco")) {
    atualizarTotal();
  } else if (a == QLatin1String("phistorico")) {
    mudouHistorico();
  }
}

// Compares with the line's stored history, so merely passing through the field does not overwrite
// a complement typed by hand.
void TnKuxDPTransacaoDetalhamento::mudouHistorico() {
  const int codigo = static_cast<int>(Param(QStringLiteral("pHistorico")).GetAsInteger());
  if (!FLinha || codigo == FLinha->CodigoHistCtb) return;
  if (!historicoExiste(codigo)) throw EnParam(QStringLiteral("pHistorico"), TKuxMensagens::HistoricoNaoLocalizado());
  ParametrosSemEventos semEventos(npqPowerParam);
  Param(QStringLiteral("pComplemento")).SetAsString(textoHistorico(codigo));
  // For a destination the origin's complement, when the conditions hold, replaces the history's
  // own text set just above.
  if (FLista == 2) copiarComplemento();
}

// A destination of a single title (or a movement of a single origin) with
// the origin's history takes the origin's complement when the operation's
// two configured complements agree.
void TnKuxDPTransacaoDetalhamento::copiarComplemento() {
  const kux::TTransacao& t = transacao();
  const QList<TConta*> origens = t.ContasOrigem();
  const int operacao = static_cast<int>(t.Finalidade);
  // A movement counts its origin lines, the other operations count the selected titles. Aplicar
  // offers replication from two upwards, so the two features do not overlap.
  const bool um = operacao == 3 ? origens.size() == 1 : t.QuantidadeTituloSelecionado() == 1;
  if (!um || origens.isEmpty()) return;
  const TConta& o = *origens.front();
  // The comparison uses the history now in the parameter, not the one stored in the line, so it
  // follows a choice still being made.
  if (o.CodigoHistCtb != Param(QStringLiteral("pHistorico")).GetAsInteger()) return;
  QString a, b;
  // A movement reads no configuration: a and b stay equal and the copy goes ahead. The same
  // happens when the branch has no configuration row.
  if (operacao != 3) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        operacao == 1 ? QStringLiteral("select COMPLHISTCRED, COMPLHISTCONTCRED from KUXCFGFINANCEIRO where"
                                       " CODIGOESCRIT = ?")
                      : QStringLiteral("select COMPLHISTDEB, COMPLHISTCONTDEB from KUXCFGFINANCEIRO where"
                                       " CODIGOESCRIT = ?"),
        {t.CodigoEscrit});
    if (q.next()) {
      a = q.value(0).toString();
      b = q.value(1).toString();
    }
  }
  // Configured texts that differ only in punctuation or spacing count as equal; any other
  // difference keeps the destination's own complement.
  if (soLetrasEDigitos(a) != soLetrasEDigitos(b)) return;
  ParametrosSemEventos semEventos(npqPowerParam);
  Param(QStringLiteral("pComplemento"))
      .SetAsString(o.ComplementoHistorico.isEmpty() ? o.HistoricoCaixa : o.ComplementoHistorico);
}

// The flag is ignored: closing by the box and by confirmation both apply the line. A failed check
// leaves through here as an exception, before Aplicar has written the parameters to the line.
void TnKuxDPTransacaoDetalhamento::FecharForm(bool) {
  // A locked transaction shows the line only.
  if (!FLinha || FBloqueado) return;
  Aplicar();
}

void TnKuxDPTransacaoDetalhamento::Aplicar() {
  if (!FLinha || FBloqueado) return;
  // The close box runs the confirmation's checks too: nothing unchecked reaches the line.
  ValidarDado();
  atualizarTotal();
  kux::TTransacao& t = transacao();
  TConta& c = *FLinha;
  // The old history and complement are taken before the line is overwritten; the replication
  // question further down depends on them to tell whether anything changed.
  const int historicoAntes = c.CodigoHistCtb;
  const QString complementoAntes = c.ComplementoHistorico.isEmpty() ? c.HistoricoCaixa : c.ComplementoHistorico;
  const int conta = static_cast<int>(Param(QStringLiteral("pCodigoConta")).GetAsInteger());
  if (conta >= 1) {
    c.CodigoEscrit = t.CodigoEscrit;
    // The setter is called only for a real change; an account entered on an empty line was already
    // set when the field was left.
    if (conta != c.CodigoConta) c.SetCodigoConta(conta);
    c.CodigoMoeda = static_cast<int>(Param(QStringLiteral("pCodigoMoeda")).GetAsInteger());
    // A rate of zero or less does not replace the one in the line.
    if (valor("pValorCotacao").sign() > 0) c.Cotacao = valor("pValorCotacao");
    c.ValorJuro = valor("pJuroConta");
    c.ValorMulta = valor("pMultaConta");
    c.ValorDesconto = valor("pDescontoConta");
    c.ValorTarifa = valor("pTarifaConta");
    c.ValorTroco = valor("pTrocoConta");
    c.DataDevTroco = Param(QStringLiteral("pDataDevTroco")).GetAsDate();
    KuxPkPbFuncoes::GravarValorDaTela(c, valor("pValorConta"));
    c.CodigoHistCtb = static_cast<int>(Param(QStringLiteral("pHistorico")).GetAsInteger());
    const QString complemento = Param(QStringLiteral("pComplemento")).GetAsString();
    // Only a text different from the one first shown is stored, so the fallback from the cash
    // history does not turn into a complement of its own.
    if (complemento != complementoAntes) {
      c.ComplementoHistorico = complemento;
      c.ConverterObservacao(c.Tipo);
    }
  }
  const int operacao = static_cast<int>(t.Finalidade);
  // Replication makes sense only with two or more origins in a movement, or two or more selected
  // titles in a receipt or payment. With one, the question is not asked.
  const bool varios = operacao == 3 ? t.ContasOrigem().size() >= 2 : t.QuantidadeTituloSelecionado() >= 2;
  const QString complemento = Param(QStringLiteral("pComplemento")).GetAsString();
  // The dialog appears only if the history or complement changed. Result 0 stands for the first
  // button, "Sim"; any other result leaves the other lines alone.
  if (varios && (c.CodigoHistCtb != historicoAntes || complemento != complementoAntes) &&
      Dialogs::current().nMessageDlg(Vdconsts::text("KuxSReplicarHistorico"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0) {
    // Reaches all origin lines of the transaction, even when the line being edited is a
    // destination.
    for (TConta* o : t.ContasOrigem()) {
      o->CodigoHistCtb = c.CodigoHistCtb;
      o->ComplementoHistorico = complemento;
      o->ConverterObservacao(o->Tipo);
    }
  }
  // The edited object is the receipt shared by several origin lines, so its new values are handed
  // to the billing manager. The shared pointer is taken from the original line because FLinha is
  // only a plain pointer to the same object.
  if (faturamento() && FLista != 2 && c.CodigoConta > 0 && FLinhaOriginal && FLinhaOriginal->ContaUnificada) {
    TnGerenciadorTitulosRecebFat g(t);
    g.ContaUnificada = FLinhaOriginal->ContaUnificada;
    if (c.Titulo) g.Titulo = *c.Titulo;
    g.SetarTitulo();
    // Origin lines tied to this receipt take its history and complement whatever was answered
    // above, since they were edited through it.
    if (FLista == 1)
      for (TConta* o : t.ContasOrigem())
        if (o->ContaUnificada.get() == &c) {
          o->CodigoHistCtb = c.CodigoHistCtb;
          o->ComplementoHistorico = complemento;
        }
  }
  // Comes after all the writes, including those to other origin lines, so the totals include every
  // change.
  t.RecalcularTotais();
  // The operation date has no place in the line here; it is left as a dynamic property that the
  // opener can read after closing.
  setProperty("dataOperacao", Param(QStringLiteral("pDataOperacao")).GetAsDate());
}

QString TnKuxDPTransacaoDetalhamento::MotivoSemTela() const {
  return Vdconsts::text("KuxSCompanheiroSemTela", QStringLiteral("O detalhamento"));
}

// Opened only by the transaction page (and the title picker), which checks the
// operation's rights; like the picker, it takes the chart's right.
static const ClassRegistrar registro(ClasseOculta("TnKuxDPTransacaoDetalhamento", "DP",
                                                  fabrica<TnKuxDPTransacaoDetalhamento>,
                                                  {.caption = "Transação - Detalhamento",
                                                   .index = 3,
                                                   .imageIndex = 52,
                                                   .criarMenu = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDMKUXCONTA")));
