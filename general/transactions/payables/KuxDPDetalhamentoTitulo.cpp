/*
 * Works between two uses of the shared TnListaTitulos instance: Executar reads the total, count
 * and dates from it and generates the grid rows, and Confirmar checks those rows and writes
 * Titulos and Confirmado back. The list must therefore be filled before Executar, and Confirmado
 * tells the outcome afterwards. In between, the post handlers spread a corrected value over the
 * later rows. FGerando and FRedistribuindo mark the posts made by the code itself, so that the
 * handlers react to the user's corrections alone.
 */
#include "KuxDPDetalhamentoTitulo.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/titles.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>
#include <utility>

using namespace platform;
using kux::TnListaTitulos;

namespace {

// The order matters: Confirmar compares the answer with 1, the place of "Cancelar" counted from
// zero.
const QStringList BotoesErro{QStringLiteral("Corrigir"), QStringLiteral("Cancelar")};

// Ties go away from zero: 33.335 becomes 33.34 and -33.335 becomes -33.34.
Decimal Centavos(const Decimal& v) { return v.round(2, Rounding::HalfAwayFromZero); }

}  // namespace

TnKuxDPDetalhamentoTitulo::TnKuxDPDetalhamentoTitulo(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  // Rows must stay in instalment order, because Redistribuir and Confirmar walk them by record
  // number and take the next record as the next instalment.
  SetDBGridOrdenar(false);
  SetDBGridConfirmaExclusao(false);
  // The number and the issue date are read-only, which leaves the due date and the value for the
  // user to correct.
  nClientDataSet.setFieldDefs({
      {.name = "PARCELA", .type = FieldType::Integer, .label = "Parcela", .required = true, .readOnly = true},
      {.name = "DTLCTO", .type = FieldType::Date, .label = "Lançamento", .required = true, .readOnly = true},
      {.name = "DTVENCTO", .type = FieldType::Date, .label = "Vencimento", .required = true},
      {.name = "VALORTOTAL",
       .type = FieldType::Decimal,
       .precision = 15,
       .scale = 2,
       .label = "R$ Valor Título",
       .required = true},
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setLogChanges(false);
  // The user corrects rows; only the generation adds them, and none is removed.
  nClientDataSet.events.BeforeInsert.connect([this](Dataset&) {
    if (!FGerando) throw EAbort();
  });
  nClientDataSet.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
  // The work is split in two: the old value can be compared before the post, while moving to other
  // rows has to wait until this one is stored.
  nClientDataSet.events.BeforePost.connect([this](Dataset&) { AntesGravarParcela(); });
  nClientDataSet.events.AfterPost.connect([this](Dataset&) { DepoisGravarParcela(); });
  AddAcaoGrade({.caption = QStringLiteral("Confirmar"),
                .hint = QStringLiteral("Confirmar o parcelamento"),
                .atalho = QStringLiteral("F10"),
                .executar = [this] { Confirmar(); }});
}

// These parameters display the plan. Executar overwrites them with the list's figures and disables
// them, then computes the rows from the list itself.
void TnKuxDPDetalhamentoTitulo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  const QString grupo = QStringLiteral("Parcelamento");
  AddParamEscritorio(params, 0, {.grupo = grupo});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOPESSOAFIN",
                   .required = true});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 2,
                   .dictionary = "CODIGOCONTA",
                   .required = true});
  params.AddParam({.alias = "pParcela",
                   .caption = "Parcelas",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 3,
                   .dictionary = "DICINTERGER",
                   .required = true});
  params.AddParam({.alias = "pValorTitulo",
                   .caption = "Valor Título",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 4,
                   .dictionary = "DICVALOR",
                   .required = true});
  params.AddParam({.alias = "pDataVencto",
                   .caption = "Primeiro Vencimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 5,
                   .dictionary = "DICDATA",
                   .required = true});
  // 0 steps by calendar month and 1 by the number of days in pPrazo, the same meaning as `tipo` in
  // Vencimentos.
  params.AddParam({.alias = "pTipoVencimento",
                   .caption = "Tipo Vencimento",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 6,
                   .list = "Data Fixa=0;Dia Variável=1",
                   .required = true});
  params.AddParam({.alias = "pPrazo",
                   .caption = "Prazo entre Parcelas (Em dias)",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 7,
                   .dictionary = "DICINTERGER"});
}

QString TnKuxDPDetalhamentoTitulo::PegarVerificaSelecao() const { return QStringLiteral("CODIGOESCRIT"); }

std::vector<QDate> TnKuxDPDetalhamentoTitulo::Vencimentos(const QDate& primeiro, int parcelas, int tipo, int dias) {
  std::vector<QDate> datas;
  // A count of zero or less, or an invalid first date, gives an empty plan, and Executar then
  // generates no rows.
  if (parcelas <= 0 || !primeiro.isValid()) return datas;
  // Decided once, from the first date. Asking it again of a later date would turn a plan that
  // starts on the 30th of January into a month-end plan as soon as it reached February.
  const bool fimDoMes = primeiro.day() == primeiro.daysInMonth();
  QDate data = primeiro;
  for (int i = 0; i < parcelas; ++i) {
    if (i > 0) {
      if (tipo == 0) {
        // Each date advances from the previous one: the 30th of January gives
        // the end of February, then the same day of March.
        data = data.addMonths(1);
        // addMonths keeps the day, so from 30/04 it gives 30/05; this moves it to 31/05, and the
        // next date is 30/06.
        if (fimDoMes) data = QDate(data.year(), data.month(), data.daysInMonth());
      } else {
        // With 30 days from 31/01/2024 the dates are 01/03 and 31/03; with 0 days the first date
        // repeats.
        data = data.addDays(dias);
      }
    }
    datas.push_back(data);
  }
  return datas;
}

void TnKuxDPDetalhamentoTitulo::Executar() {
  TnDMPowerParamGrid::Executar();
  const TnListaTitulos& lista = TnListaTitulos::GetInstance();
  const auto definir = [this](const char* alias, const QString& valor) {
    TnpqParamItem& p = Param(QLatin1String(alias));
    p.SetAsString(valor);
    p.SetEnabled(false);
  };
  definir("pCodigoEscrit", QString::number(lista.CodigoEscrit));
  definir("pCodigoPessoaFin", QString::number(lista.CodigoPessoaFin));
  definir("pCodigoConta", QString::number(lista.CodigoConta));
  definir("pParcela", QString::number(lista.Parcelas));
  Param(QStringLiteral("pValorTitulo")).SetAsDecimal(lista.ValorTotal);
  Param(QStringLiteral("pValorTitulo")).SetEnabled(false);
  Param(QStringLiteral("pDataVencto")).SetAsDate(lista.PrimeiroVencimento);
  Param(QStringLiteral("pDataVencto")).SetEnabled(false);
  definir("pTipoVencimento", QString::number(lista.TipoVencimento == 1 ? 1 : 0));
  definir("pPrazo", QString::number(lista.DiasVencimento));

  // Must be set before the first append: it lets the insert handler accept the rows and keeps the
  // post handlers from redistributing values while the plan is still incomplete.
  FGerando = true;
  FRecalcular = false;
  nClientDataSet.disableControls();
  // Also runs when generation throws; otherwise FGerando would stay set, letting the user insert
  // rows and silencing the redistribution.
  const auto fim = qScopeGuard([this] {
    FGerando = false;
    nClientDataSet.first();
    nClientDataSet.enableControls();
  });
  nClientDataSet.emptyDataSet();
  const std::vector<Decimal> valores = kux::DividirEmParcelas(lista.ValorTotal, lista.Parcelas);
  const std::vector<QDate> datas =
      Vencimentos(lista.PrimeiroVencimento, lista.Parcelas, lista.TipoVencimento, lista.DiasVencimento);
  // Stops at the shorter of the two lists, so neither is read past its end when one comes back
  // empty.
  for (size_t i = 0; i < valores.size() && i < datas.size(); ++i) {
    nClientDataSet.append();
    nClientDataSet["PARCELA"].setValue(static_cast<int>(i + 1));
    nClientDataSet["DTLCTO"].setValue(lista.DataEmissao);
    nClientDataSet["DTVENCTO"].setValue(datas[i]);
    nClientDataSet["VALORTOTAL"].setValue(valores[i].toVariant());
    nClientDataSet.post();
  }
}

void TnKuxDPDetalhamentoTitulo::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamGrid::nDBGridKeyDown(key, modifiers);
  if (key == Qt::Key_Escape) {
    // Escape goes through the same confirmation as the button.
    Confirmar();
    // The key is passed by reference; zero tells the caller that Escape has been dealt with.
    key = 0;
  }
}

void TnKuxDPDetalhamentoTitulo::AntesGravarParcela() {
  if (FGerando || FRedistribuindo) return;
  // Cleared at every user post, so a difference from an earlier correction cannot be applied to
  // this one.
  FDiferenca = Decimal();
  FRecalcular = false;
  if (nClientDataSet.state() != DataSetState::Edit) return;
  Field& valor = nClientDataSet["VALORTOTAL"];
  const Decimal antigo = Decimal::fromVariant(valor.oldValue());
  const Decimal novo = valor.asDecimal();
  // A post that changes just the due date leaves this false, and no value moves.
  FRecalcular = antigo != novo;
  // Old minus new is what the later rows must take on: lowering 100.00 to 70.00 gives +30.00,
  // raising it to 130.00 gives -30.00.
  if (FRecalcular) FDiferenca = antigo - novo;
}

void TnKuxDPDetalhamentoTitulo::DepoisGravarParcela() {
  if (FGerando || FRedistribuindo || !FRecalcular) return;
  // Cleared before the rows move. FDiferenca, passed by reference, keeps its value meanwhile,
  // since the inner posts leave AntesGravarParcela before the line that resets it.
  FRecalcular = false;
  Redistribuir(nClientDataSet.recNo(), FDiferenca);
}

// The difference goes in equal shares to the rows after the corrected one,
// the last taking what makes the rows add up to the title. A corrected last
// row has none after it: nothing moves, and the confirmation tells the sum.
void TnKuxDPDetalhamentoTitulo::Redistribuir(int linha, const Decimal& diferenca) {
  const int total = nClientDataSet.recordCount();
  if (linha <= 0 || linha >= total) return;
  // Without this flag each post below would count as a correction and start a redistribution of
  // its own.
  FRedistribuindo = true;
  // Returns the cursor to the row the user corrected, then lets the handlers react again, even if
  // a post throws.
  const auto fim = qScopeGuard([this, linha] {
    nClientDataSet.setRecNo(linha);
    FRedistribuindo = false;
  });
  // Ten decimals keep the share precise until each row is rounded. Four rows of 100.00 with the
  // first raised to 150.00: the difference is -50.00, the share -16.6666666667, and rows two and
  // three become 83.33.
  const Decimal parte = diferenca.divide(Decimal(total - linha), 10, Rounding::HalfAwayFromZero);
  Decimal soma;
  // Adds up the rows that stay as they are, the corrected one included with its new value.
  for (int i = 1; i <= linha; ++i) {
    nClientDataSet.setRecNo(i);
    soma += nClientDataSet["VALORTOTAL"].asDecimal();
  }
  const Decimal valorTitulo = TnListaTitulos::GetInstance().ValorTotal;
  for (int i = linha + 1; i <= total; ++i) {
    nClientDataSet.setRecNo(i);
    Decimal v = Centavos(nClientDataSet["VALORTOTAL"].asDecimal() + parte);
    soma += v;
    // soma already includes this row's rounded value, so what is left is the rounding remainder.
    // In the example 150.00 plus three times 83.33 is 399.99, and the last row becomes 83.34. A
    // large increase can push later rows to zero or below, which Confirmar refuses.
    if (i == total) v += valorTitulo - soma;
    nClientDataSet.edit();
    nClientDataSet["VALORTOTAL"].setValue(v.toVariant());
    nClientDataSet.post();
  }
}

void TnKuxDPDetalhamentoTitulo::Fechar() {
  // The callback is empty when there is no form to close, as during ConfirmarSemTela.
  if (OnConfirmarForm) OnConfirmarForm();
}

bool TnKuxDPDetalhamentoTitulo::Confirmar() {
  TnListaTitulos& lista = TnListaTitulos::GetInstance();
  // Reset first, so that each refusal or exception below leaves the list unconfirmed.
  lista.Confirmado = false;
  // A row still being edited is stored first. Its post may redistribute values, and the checks
  // must see the result.
  if (nClientDataSet.state() == DataSetState::Edit) nClientDataSet.post();
  const auto recusar = [this](const QString& texto) {
    const int botao = Dialogs::current().nMessageDlg(texto, DlgKind::Error, BotoesErro);
    if (botao == 1) Fechar();
    return false;
  };
  Decimal soma;
  QDate anterior;
  const int linhas = nClientDataSet.recordCount();
  for (int i = 1; i <= linhas; ++i) {
    // A refusal leaves the cursor on the offending row, ready to be corrected.
    nClientDataSet.setRecNo(i);
    const Decimal valor = nClientDataSet["VALORTOTAL"].asDecimal();
    const QDate vencimento = nClientDataSet["DTVENCTO"].asDate();
    // Negative values are refused as well as zero.
    if (valor.sign() <= 0) return recusar(QStringLiteral("Não pode existir título com valor zerado!"));
    // Equal dates pass. The first row has nothing to compare with, as `anterior` starts out
    // invalid.
    if (anterior.isValid() && vencimento < anterior)
      return recusar(QStringLiteral("A data de vencimento da parcela %1 não pode ser menor que a anterior informada!")
                         .arg(nClientDataSet["PARCELA"].asInteger()));
    anterior = vencimento;
    soma += valor;
  }
  // Catches a corrected last row, which Redistribuir does not balance: 400.00 in four rows with
  // the last changed to 90.00 sums to 390.00 and is refused. Both sides are compared in whole
  // cents.
  if (Centavos(soma) != Centavos(lista.ValorTotal))
    return recusar(QStringLiteral("O valor informado nos títulos difere do total informado no cabeçalho! \r"
                                  "Valor Calculado: %1\rValor Cabeçalho: %2")
                       .arg(FormatarDecimal(soma), FormatarDecimal(lista.ValorTotal)));
  // Built before the list is marked, so an exception while building leaves Confirmado false.
  ConstruirTitulos();
  lista.Confirmado = true;
  Fechar();
  return true;
}

bool TnKuxDPDetalhamentoTitulo::ConfirmarSemTela() {
  // Takes the callback away for the duration, so Confirmar cannot close a form here; the guard
  // below puts it back even after an exception.
  const auto fechar = std::exchange(OnConfirmarForm, nullptr);
  const auto restaurar = qScopeGuard([this, &fechar] { OnConfirmarForm = fechar; });
  Executar();
  return Confirmar();
}

// The instalment numbers are drawn when the list writes them, inside its
// transaction: numbers read here could be taken by another user meanwhile.
void TnKuxDPDetalhamentoTitulo::ConstruirTitulos() {
  TnListaTitulos& lista = TnListaTitulos::GetInstance();
  // A repeated confirmation replaces the earlier titles instead of adding to them.
  lista.Titulos.clear();
  QString historico;
  if (lista.CodigoHistorico > 0)
    historico = nDMSQLDataSet()
                    .PegarValorCampo(QStringLiteral("KUXHISTORICO"), QStringLiteral("DESCRHISTCTB"),
                                     QStringLiteral("CODIGOHISTCTB = ?"), {lista.CodigoHistorico})
                    .toString();
  // Cut to 100 characters after the history text and the note are combined.
  historico = kux::MontarHistoricoCaixa(historico, lista.Observacao).left(100);
  QString documento;
  // Parts are joined with slashes and blank ones skipped: "NF", "1" and 1234 give "NF/1/1234", and
  // without the series "NF/1234". Every title of the plan gets the same text.
  if (!lista.Especie.trimmed().isEmpty()) documento += lista.Especie.trimmed() + QLatin1Char('/');
  if (!lista.Serie.trimmed().isEmpty()) documento += lista.Serie.trimmed() + QLatin1Char('/');
  if (lista.NumeroNF != 0) documento += QString::number(lista.NumeroNF);
  const int linhas = nClientDataSet.recordCount();
  for (int i = 1; i <= linhas; ++i) {
    nClientDataSet.setRecNo(i);
    kux::TnTitulosFinanceiro t;
    t.CodigoEscrit = lista.CodigoEscrit;
    t.CodigoConta = lista.CodigoConta;
    t.CodigoPessoaFin = lista.CodigoPessoaFin;
    t.Documento = documento;
    t.Historico = historico;
    // Dates, value and number come from the grid, since the user may have corrected them there;
    // the other fields are common to the plan and come from the list or the texts built above.
    t.DataEmissao = nClientDataSet["DTLCTO"].asDate();
    t.DataVencimento = nClientDataSet["DTVENCTO"].asDate();
    t.Valor = nClientDataSet["VALORTOTAL"].asDecimal();
    t.Parcela = static_cast<int>(nClientDataSet["PARCELA"].asInteger());
    lista.Titulos.push_back(t);
  }
  nClientDataSet.first();
}

static const ClassRegistrar registro{
    ClasseOculta(QStringLiteral("TnKuxDPDetalhamentoTitulo"), QStringLiteral("DP"), fabrica<TnKuxDPDetalhamentoTitulo>,
                 {.caption = "Detalhamento de Títulos", .modules = {Modulo::Huva, Modulo::Zuli, Modulo::nKux}},
                 QStringLiteral("TnKuxDMKUXContaPagarCab"))};
