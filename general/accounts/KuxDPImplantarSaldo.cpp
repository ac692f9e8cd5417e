/*
 * Loads the chart of accounts into an in-memory grid, lets the user type an opening balance and a
 * debit or credit nature per account, and writes the changed rows back as cash entries. Carregar
 * builds the rows, and from then on each post made with the grid controls enabled passes through
 * AntesGravarLinha, which checks the row and records its pending change in TipoAlter. The editing
 * commands, the nature keys and the file import all go through that same post, so none of them
 * works out the change itself. actGravarExecute later walks the rows, turns the marked ones into
 * entities and clears the marks after a successful save. Controls must therefore be disabled for
 * internal writes and enabled for user edits.
 */
#include "KuxDPImplantarSaldo.h"
#include "KuxPkPbMenus.h"

#include <platform/linhas_em_edicao.h>
#include <platform/files.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QHash>
#include <QScopeGuard>

using namespace platform;

namespace {

constexpr int OrigemImplantacao = 9;
constexpr int ModalidadeMoeda = 5;
// Pending change of a row, kept in its TipoAlter field. actGravarExecute casts the number straight
// to kux::TTipoAlteracao, so the values here must stay in step with that enumeration. Tests such
// as "> 0" also rely on Nenhuma being the lowest.
enum Alteracao { Nenhuma = 0, Inserir = 1, Alterar = 2, Excluir = 3 };

// Blank or non-numeric text gives 0 instead of an error, so an unfilled office parameter becomes
// office 0 and DataImplantacao then looks for the settings of that office.
int inteiro(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

TnKuxDPImplantarSaldo::TnKuxDPImplantarSaldo(QObject* parent) : TnDMPowerParamTab(parent) {
  // Loading only reads; the save writes in a transaction of its own.
  FNaoCriarTrans = true;
}

void TnKuxDPImplantarSaldo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  const bool financeiro = Session::current().PegarProduto() == 0;
  AddParamEscritorio(params, 0).SetVisible(financeiro);
  // Disabled because the user never types it: DataImplantacao fills it. What it shows is the
  // opening date, one day before the stored start date.
  params.AddParam({.alias = "pDataInicioUtilKux",
                   .caption = "Data Implantação",
                   .kind = TnTipoParam::ntpData,
                   .position = 10,
                   .dictionary = "DICDATA",
                   .hint = "Data de inicio da utilização do módulo financeiro.",
                   .enabled = false});
  // Headless only: the balances typed into the grid and saved.
  params.AddParam(
      {.alias = "pArquivo", .caption = "Arquivo", .kind = TnTipoParam::ntpOculto, .position = 20, .visible = false});
  if (gCodigoEscrit() != 0) params.Param("pCodigoEscrit").SetAsString(QString::number(gCodigoEscrit()));
}

void TnKuxDPImplantarSaldo::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(false);
  SetDBGridOrdenar(false);
  SetDBGridConfirmaExclusao(false);
  SetPesquisa(false);
  // The hidden fields carry the state of a row. DadoBanco is 1 when a stored entry backs it,
  // CodigoCaixa is the key of that entry, TipoAlter is the pending change, and Classificacao gives
  // the group digit for the default nature.
  nClientDataSet.setFieldDefs({
      {.name = "Codigo", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "Tipo", .type = FieldType::String, .size = 2, .label = "S/A", .readOnly = true},
      {.name = "Classificacao", .type = FieldType::String, .size = 100, .visible = false},
      {.name = "Descricao",
       .type = FieldType::String,
       .size = 200,
       .label = "Classificação / Descrição",
       .readOnly = true},
      {.name = "CodigoMoeda", .type = FieldType::Integer, .visible = false},
      {.name = "DesrMoeda", .type = FieldType::String, .size = 40, .label = "Moeda", .readOnly = true},
      {.name = "SaldoIncial", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Saldo Inicial"},
      {.name = "TipoMovimento", .type = FieldType::SmallInt, .label = "Natureza Saldo"},
      {.name = "TipoAlter", .type = FieldType::SmallInt, .visible = false},
      {.name = "DadoBanco", .type = FieldType::SmallInt, .visible = false},
      {.name = "CodigoCaixa", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
  // FindKey in AplicarArquivo searches by account through this index. It also fixes the row order,
  // which the save relies on when it goes back to rows by number: Codigo is never edited, so no
  // row moves.
  nClientDataSet.setIndexFieldNames("Codigo");
  // All four handlers act only while controls are enabled. That lets Carregar append and post rows
  // freely with controls disabled, while the user can neither insert nor delete a row, nor edit a
  // synthetic one.
  nClientDataSet.events.BeforeInsert.connect([](Dataset& ds) {
    if (!ds.controlsDisabled()) throw Error(Vdconsts::text("KuxSImplantarInserir"));
  });
  nClientDataSet.events.BeforeEdit.connect([](Dataset& ds) {
    if (!ds.controlsDisabled() && ds["Tipo"].asString().trimmed() == QLatin1String("S"))
      throw Error(Vdconsts::text("KuxSImplantarSintetica"));
  });
  nClientDataSet.events.BeforeDelete.connect([](Dataset& ds) {
    if (!ds.controlsDisabled()) throw EAbort();
  });
  nClientDataSet.events.BeforePost.connect([this](Dataset& ds) {
    if (!ds.controlsDisabled()) AntesGravarLinha();
  });
  ColunasGrade = {
      {.name = "Codigo", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "Tipo", .type = FieldType::String, .size = 2, .label = "S/A", .readOnly = true},
      {.name = "Descricao",
       .type = FieldType::String,
       .size = 200,
       .label = "Classificação / Descrição",
       .readOnly = true},
      {.name = "DesrMoeda", .type = FieldType::String, .size = 40, .label = "Moeda", .readOnly = true},
      {.name = "SaldoIncial",
       .type = FieldType::Decimal,
       .precision = 18,
       .scale = 2,
       .label = "Saldo Inicial",
       .dictionary = "DICVALOR",
       .displayFormat = "#,##0.00"},
      {.name = "TipoMovimento",
       .type = FieldType::SmallInt,
       .label = "Natureza Saldo",
       .pickList = "Débito=1;Crédito=-1",
       .control = ControlKind::Combo},
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Saldos")));
  AddAcaoGrade({QStringLiteral("Remover Saldo"), QStringLiteral("Remove o saldo inicial da conta"),
                QStringLiteral("Ctrl+Del"), [this] { RemoverSaldo(); }});
  // Uses the same test as PegarEstiloCelula, a pending change in TipoAlter, so the highlighted
  // rows and the coloured text agree. The range check covers a row number that no longer exists
  // after a reload.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    return linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds["TipoAlter"].index()).toInt() > 0;
  };
  SetExecutarAoAbrir(true);
}

// Refreshes FCodigoEscrit and FDataImplantacao together from the office parameter and its
// settings. Both Carregar and actGravarExecute call it before they use either field. If the stored
// start is the 1st of a month, the result is the last day of the month before.
QDate TnKuxDPImplantarSaldo::DataImplantacao() {
  FCodigoEscrit = inteiro(Param("pCodigoEscrit").GetAsString());
  const QVariant inicio =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("DATAINICIOUTILKUX"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {FCodigoEscrit});
  if (inicio.isNull() || !inicio.toDate().isValid()) throw Error(Vdconsts::text("KuxSImplantarSemConfiguracao"));
  FDataImplantacao = inicio.toDate().addDays(-1);
  Param("pDataInicioUtilKux").SetAsDate(FDataImplantacao);
  return FDataImplantacao;
}

// The grid has to be loaded before a file is applied, because AplicarArquivo looks up each account
// among the loaded rows. Without a file name the run stops after loading and waits for the user.
void TnKuxDPImplantarSaldo::Executar() {
  TnDMPowerParamTab::Executar();
  Carregar();
  const QString arquivo = Param("pArquivo").GetAsString().trimmed();
  if (arquivo.isEmpty()) return;
  AplicarArquivo(arquivo);
  actGravarExecute();
}

// The first digit of the classification selects the group: "3.1.02" gives group 3 and so
// FNaturezas entry 2. Synthetic accounts, an empty classification and a first character outside 1
// to 9 give a null nature. So does an empty list, since value() returns a default for an index out
// of range.
QVariant TnKuxDPImplantarSaldo::NaturezaPadrao(const QString& classif, bool sintetica) const {
  if (sintetica || classif.isEmpty()) return {};
  const int grupo = classif.at(0).digitValue();
  if (grupo < 1 || grupo > 9) return {};
  return FNaturezas.value(grupo - 1);
}

void TnKuxDPImplantarSaldo::Carregar() {
  DataImplantacao();
  TnDMConexao& con = nDMConexao();
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  // Runs on every way out, including a query that throws, so the grid is not left with its
  // controls disabled. A fresh load has nothing pending, hence the change flag is lowered here.
  const auto fim = qScopeGuard([this, &ds] {
    ds.first();
    ds.enableControls();
    SetTemAlteracao(false);
    if (!tabs().isEmpty()) SetActivePageIndexExecute(PaginaGrade() >= 0 ? PaginaGrade() : 0);
  });
  ds.emptyDataSet();
  FNaturezas.clear();
  {
    QSqlQuery q = con.ExecuteQuery(QStringLiteral(
        "select first 1 NATURGRUPO1, NATURGRUPO2, NATURGRUPO3, NATURGRUPO4, NATURGRUPO5, NATURGRUPO6, NATURGRUPO7,"
        " NATURGRUPO8, NATURGRUPO9 from KUXCFGCONTA"));
    if (q.next())
      for (int i = 0; i < 9; ++i) FNaturezas << q.value(i);
  }
  struct Gravado {
    int caixa;
    Decimal valor;
    int tipo;
  };
  // Stored opening entries by account, read once so that the loop over the chart needs no query
  // per account. If an account had several such entries, the last one read would replace the
  // others.
  QHash<int, Gravado> gravados;
  {
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select CODIGOCAIXA, CODIGOCONTA, VALORCAIXA, TIPOMOVCAIXA from KUXCAIXA where CODIGOESCRIT = ?"
                       " and DATACAIXA = ? and ORIGEMLCTOCAIXA = ? order by CODIGOCONTA"),
        {FCodigoEscrit, FDataImplantacao, OrigemImplantacao});
    while (q.next())
      gravados.insert(q.value(1).toInt(), {q.value(0).toInt(), Decimal::fromVariant(q.value(2)), q.value(3).toInt()});
  }
  // The modality test sits in the join and not in a where clause, so every account is returned.
  // Those of another modality just get a null currency, and the save then asks no quotation for
  // them.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select CA.CODIGOCONTA, CA.CLASSIFCONTA, CA.DESCRCONTA, CA.TIPOCONTA, MO.CODIGOMOEDA,"
                     " MO.NOMEMOEDA from KUXCONTA CA left join KUXMOEDA MO on MO.CODIGOMOEDA = CA.CODIGOMOEDA"
                     " and CA.MODALIDADECONTA = ? order by CA.CLASSIFCONTA, CA.CODIGOCONTA"),
      {ModalidadeMoeda});
  while (q.next()) {
    const int conta = q.value(0).toInt();
    const QString classif = q.value(1).toString().trimmed();
    const bool sintetica = q.value(3).toInt() == 1;
    ds.append();
    ds["Codigo"].setValue(conta);
    ds["Tipo"].setValue(sintetica ? QStringLiteral("S") : QString());
    ds["Classificacao"].setValue(classif);
    ds["Descricao"].setValue(classif + QStringLiteral("     ") + q.value(2).toString().trimmed());
    ds["TipoAlter"].setValue(int(Nenhuma));
    if (!q.value(4).isNull()) {
      ds["CodigoMoeda"].setValue(q.value(4));
      ds["DesrMoeda"].setValue(q.value(5).toString().trimmed());
    }
    const auto g = gravados.constFind(conta);
    // An account with an entry shows its stored value and nature and keeps the entry's key for a
    // later change or deletion. The others start without a balance and with the default nature of
    // their group, so often only the value has to be typed.
    if (g != gravados.constEnd()) {
      ds["DadoBanco"].setValue(1);
      ds["SaldoIncial"].setValue(QVariant::fromValue(g->valor));
      ds["TipoMovimento"].setValue(g->tipo);
      ds["CodigoCaixa"].setValue(g->caixa);
    } else {
      ds["DadoBanco"].setValue(0);
      ds["TipoMovimento"].setValue(NaturezaPadrao(classif, sintetica));
    }
    ds.post();
  }
}

// The row's pending change, from what backs it and what it now holds.
void TnKuxDPImplantarSaldo::AntesGravarLinha() {
  // A zero balance counts as no balance. Typing 500 in a row without an entry gives Inserir, and
  // emptying it again gives Nenhuma. On a row with an entry, a value gives Alterar, even if it
  // equals the stored one, and an empty or zero balance gives Excluir. The checks throw before
  // TipoAlter is set, so a refused row keeps its earlier mark.
  Dataset& ds = nClientDataSet;
  const bool banco = ds["DadoBanco"].asInteger() == 1;
  const bool temSaldo = !ds["SaldoIncial"].isNull() && !ds["SaldoIncial"].asDecimal().isZero();
  const bool temNatureza = !ds["TipoMovimento"].isNull();
  if (temSaldo && ds["SaldoIncial"].asDecimal() < Decimal(0))
    throw EnField(QStringLiteral("SaldoIncial"), Vdconsts::text("KuxSImplantarNegativo"));
  if (temSaldo && !temNatureza)
    throw EnField(QStringLiteral("TipoMovimento"), Vdconsts::text("KuxSImplantarNatureza", ds["Codigo"].asString()));
  int alter = Nenhuma;
  if (!banco && temSaldo)
    alter = Inserir;
  else if (banco && !temSaldo)
    alter = Excluir;
  else if (banco)
    alter = Alterar;
  ds["TipoAlter"].setValue(alter);
  if (alter != Nenhuma) SetTemAlteracao(true);
}

void TnKuxDPImplantarSaldo::RemoverSaldo() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty() || ds["SaldoIncial"].isNull()) return;
  // The answer is the index of the button, so 0 is "Sim" and anything else leaves the row alone.
  if (Ndialogs::nMessageDlg(Vdconsts::text("KuxSImplantarRemover"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  ds.edit();
  ds["SaldoIncial"].clear();
  // The nature goes back to the group default, as on a freshly loaded row without an entry. The
  // post then marks the row Excluir if an entry is stored, or Nenhuma if the balance had only been
  // typed.
  ds["TipoMovimento"].setValue(NaturezaPadrao(ds["Classificacao"].asString(), false));
  ds.post();
}

void TnKuxDPImplantarSaldo::EditarSaldo() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  if (ds["Tipo"].asString().trimmed() == QLatin1String("S")) throw Error(Vdconsts::text("KuxSImplantarSintetica"));
  const QString atual = ds["SaldoIncial"].isNull()
                            ? QString()
                            : FormatarDecimal(ds["SaldoIncial"].asDecimal(), QStringLiteral("#,##0.00"));
  const std::optional<QString> texto = Dialogs::current().InputQuery(
      QStringLiteral("Saldo Inicial"),
      QStringLiteral("Saldo inicial da conta %1:").arg(ds["Descricao"].asString().simplified()), atual);
  // No value means the question was cancelled and nothing changes. Blank text is a real answer: it
  // empties the balance, which on a stored row becomes a deletion.
  if (!texto) return;
  std::optional<Decimal> saldo;
  if (!texto->trimmed().isEmpty()) {
    saldo = Decimal::tryParseBr(texto->trimmed());
    if (!saldo) throw Error(QStringLiteral("Saldo Inicial: \"%1\" não é um valor válido.").arg(texto->trimmed()));
  }
  ds.edit();
  if (saldo)
    ds["SaldoIncial"].setValue(saldo->toVariant());
  else
    ds["SaldoIncial"].clear();
  // AntesGravarLinha may refuse the post, for a negative value or a missing nature. Cancelling
  // first puts the row back to its former values and out of edit state, and the error still
  // reaches the user.
  try {
    ds.post();
  } catch (...) {
    ds.cancel();
    throw;
  }
}

bool TnKuxDPImplantarSaldo::DefinirNaturezaPorTecla(int key) {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return false;
  // Stays null for Backspace, which clears the nature. On a row with a balance the post then
  // refuses it, because a balance needs a nature.
  QVariant natureza;
  if (key == Qt::Key_D)
    natureza = 1;
  else if (key == Qt::Key_C)
    natureza = -1;
  else if (key != Qt::Key_Backspace)
    return false;
  // When the row is already being edited, only the field is set and the post is left to whoever
  // opened the edit. Otherwise this method opens, posts and, on failure, cancels its own edit.
  const bool editando = ds.state() != DataSetState::Browse;
  if (!editando) ds.edit();
  ds["TipoMovimento"].setValue(natureza);
  if (!editando) {
    try {
      ds.post();
    } catch (...) {
      ds.cancel();
      throw;
    }
  }
  return true;
}

void TnKuxDPImplantarSaldo::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  // Only Ctrl, Shift and Alt are kept. Qt flags the Enter key of the numeric pad with
  // KeypadModifier, and without this mask it would not compare equal to NoModifier.
  const auto mods = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
    RemoverSaldo();
    key = 0;
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
    EditarSaldo();
    key = 0;
  } else if (mods == Qt::NoModifier && DefinirNaturezaPorTecla(key)) {
    key = 0;
  }
}

TnDMPowerParamGrid::EstiloCelula TnKuxDPImplantarSaldo::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return e;
  if (ds.valueAt(linha, ds["TipoAlter"].index()).toInt() > 0) e.texto = 0x008000;
  if (ds.valueAt(linha, ds["Tipo"].index()).toString().trimmed() == QLatin1String("S")) e.fundo = 0xDADADA;
  return e;
}

// Every line is read and checked before the grid is touched: a bad line
// leaves the grid, and the table, as they were.
void TnKuxDPImplantarSaldo::AplicarArquivo(const QString& arquivo) {
  Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
  struct Linha {
    int conta;
    std::optional<Decimal> saldo;
    QVariant natureza;
  };
  std::vector<Linha> linhas;
  QStringList campos;
  Dataset& ds = nClientDataSet;
  while (leitor.next(campos)) {
    const QString linha = QStringLiteral("Linha %1").arg(leitor.linha());
    if (campos.size() != 3)
      throw Error(QStringLiteral("%1: esperados 3 campos (conta;saldo;natureza), encontrados %2.")
                      .arg(linha)
                      .arg(campos.size()));
    bool ok = false;
    const int conta = campos.at(0).trimmed().toInt(&ok);
    if (!ok || !ds.FindKey({conta}))
      throw Error(QStringLiteral("%1, campo Conta: \"%2\" não é uma conta do plano.").arg(linha, campos.at(0)));
    if (ds["Tipo"].asString().trimmed() == QLatin1String("S"))
      throw Error(QStringLiteral("%1, campo Conta: %2").arg(linha, Vdconsts::text("KuxSImplantarSintetica")));
    Linha l{conta, std::nullopt, {}};
    const QString saldo = campos.at(1).trimmed();
    if (!saldo.isEmpty()) {
      l.saldo = Decimal::tryParseBr(saldo);
      if (!l.saldo || *l.saldo < Decimal(0))
        throw Error(QStringLiteral("%1, campo Saldo Inicial: \"%2\" não é um valor válido.").arg(linha, saldo));
    }
    const QString natureza = campos.at(2).trimmed().toUpper();
    if (natureza == QLatin1String("D") || natureza == QLatin1String("1"))
      l.natureza = 1;
    else if (natureza == QLatin1String("C") || natureza == QLatin1String("-1"))
      l.natureza = -1;
    else if (!natureza.isEmpty() || (l.saldo && !l.saldo->isZero()))
      throw Error(QStringLiteral("%1, campo Natureza Saldo: \"%2\" não é D (débito) nem C (crédito).")
                      .arg(linha, campos.at(2)));
    linhas.push_back(l);
  }
  // Controls are enabled here, so each post marks its row as typing would. A line "101;1.500,00;D"
  // on an account without an entry stores 1500.00 and nature 1 and ends as Inserir. Lines are
  // applied in file order, so for a repeated account the last balance stands. An empty nature
  // keeps the one already in the row.
  for (const Linha& l : linhas) {
    ds.FindKey({l.conta});
    ds.edit();
    if (l.saldo)
      ds["SaldoIncial"].setValue(QVariant::fromValue(*l.saldo));
    else
      ds["SaldoIncial"].clear();
    if (!l.natureza.isNull()) ds["TipoMovimento"].setValue(l.natureza);
    ds.post();
  }
}

void TnKuxDPImplantarSaldo::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  // Closes an edit still open so that AntesGravarLinha marks that row too. If it refuses the row,
  // the exception leaves before anything is written.
  if (ds.state() != DataSetState::Browse) ds.post();
  DataImplantacao();
  TnDMConexao& con = nDMConexao();

  // Filled at the first marked row that has a currency, so a save without currency accounts never
  // queries the quotations. A quotation of zero does not count as one.
  std::optional<QSet<int>> cotadas;
  QStringList contasRecusadas, moedasRecusadas;
  kux::TnContas contas;
  QList<int> linhas;  // the grid row (1-based) of each entry in `contas`
  const TnLinhasEmEdicao edicao(ds);
  for (ds.first(); !ds.eof(); ds.next()) {
    const int alter = static_cast<int>(ds["TipoAlter"].asInteger());
    if (alter <= Nenhuma || ds["Tipo"].asString().trimmed() == QLatin1String("S")) continue;
    if (!ds["CodigoMoeda"].isNull()) {
      if (!cotadas) {
        cotadas.emplace();
        QSqlQuery q = con.ExecuteQuery(
            QStringLiteral("select CODIGOMOEDA from KUXCOTACAO where DATACOTACAO = ? and VALORCOTACAO <> 0"),
            {FDataImplantacao});
        while (q.next()) cotadas->insert(q.value(0).toInt());
      }
      if (!cotadas->contains(static_cast<int>(ds["CodigoMoeda"].asInteger()))) {
        contasRecusadas << ds["Codigo"].asString();
        const QString moeda = ds["CodigoMoeda"].asString() + QStringLiteral(" - ") + ds["DesrMoeda"].asString();
        if (!moedasRecusadas.contains(moeda)) moedasRecusadas << moeda;
        // Skipping the row keeps it out of contas, so its TipoAlter is not cleared below and the
        // next save tries it again.
        continue;
      }
    }
    auto c = std::make_unique<kux::TConta>();
    c->CodigoEscrit = FCodigoEscrit;
    c->CodigoCaixa = static_cast<int>(ds["CodigoCaixa"].asInteger());
    c->DataCaixa = FDataImplantacao;
    c->CodigoConta = static_cast<int>(ds["Codigo"].asInteger());
    c->ValorConta = ds["SaldoIncial"].isNull() ? Decimal(0) : ds["SaldoIncial"].asDecimal();
    c->TipoMovimento =
        ds["TipoMovimento"].isNull() ? kux::MovDebito : static_cast<int>(ds["TipoMovimento"].asInteger());
    c->OrigemLctoCaixa = OrigemImplantacao;
    c->HistoricoCaixa = Vdconsts::text("KuxSImplantarHistorico");
    c->TipoAlter = static_cast<kux::TTipoAlteracao>(alter);
    contas.Add(std::move(c));
    linhas << ds.recNo();
  }
  bool gravou = true;
  if (contas.Count() > 0) {
    try {
      contas.SalvarNoDB(con);
    } catch (const Error& e) {
      // Nothing was written: every row keeps its mark, to be saved again.
      Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
      gravou = false;
    }
  }
  if (gravou) {
    // Relies on linhas and contas having the same length and order. AntesGravarLinha must not run
    // on these posts: it would turn the Nenhuma of a row just saved with a balance back into
    // Alterar.
    for (int i = 0; i < contas.Count(); ++i) {
      ds.setRecNo(linhas.at(i));
      const kux::TConta& c = contas[i];
      ds.edit();
      if (c.TipoAlter == kux::TTipoAlteracao::taExcluir) {
        ds["DadoBanco"].setValue(0);
        ds["CodigoCaixa"].clear();
      } else {
        ds["DadoBanco"].setValue(1);
        // Read from the entity after the save, so that a later change or deletion of this row in
        // the same session refers to its entry.
        ds["CodigoCaixa"].setValue(c.CodigoCaixa);
      }
      ds["TipoAlter"].setValue(int(Nenhuma));
      ds.post();
    }
    if (contas.Count() > 0) Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSImplantarGravado"));
  }
  // The flag first follows the result of the save and is then raised again if rows were refused
  // for lack of a quotation, since these are still pending even when the others were written.
  SetTemAlteracao(!gravou);
  if (!contasRecusadas.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("KuxSImplantarSemCotacao", contasRecusadas.join(QStringLiteral("; ")),
                                                  FDataImplantacao.toString(QStringLiteral("dd/MM/yyyy")),
                                                  moedasRecusadas.join(QStringLiteral("; "))));
    SetTemAlteracao(true);
  }
}

void TnKuxDPImplantarSaldo::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  Dataset& ds = nClientDataSet;
  // The open edit is dropped before Carregar empties and refills the dataset. The reload discards
  // every typed balance and pending mark.
  if (ds.active() && ds.state() != DataSetState::Browse) ds.cancel();
  Carregar();
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPImplantarSaldo",
    .kind = "DP",
    .create = fabrica<TnKuxDPImplantarSaldo>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05,
               .caption = "Implantar Saldos",
               .index = 3,
               .shortCut = "Shift+Alt+S",
               .separador = true,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
