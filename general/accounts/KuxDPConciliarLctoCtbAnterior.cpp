/*
 * Lists the cash entries not yet reconciled up to a date, lets the user mark them and sets the
 * marked ones reconciled. Running validates the parameters, which also stores the filters, then
 * fills an in-memory dataset with every row unmarked. The mark lives in the Conciliar column and
 * FCountAlteracao counts the marked rows, so whatever changes one must change the other. That
 * count drives the pending-change flag and decides whether a save has work to do. Saving updates
 * the database first and only then removes rows from the grid.
 */
#include "KuxDPConciliarLctoCtbAnterior.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QScopeGuard>

using namespace platform;

TnKuxDPConciliarLctoCtbAnterior::TnKuxDPConciliarLctoCtbAnterior(QObject* parent) : TnDMPowerParamTab(parent) {
  // Listing only reads; the save writes in a transaction of its own.
  FNaoCriarTrans = true;
}

void TnKuxDPConciliarLctoCtbAnterior::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = "pDataConciliacao",
                   .caption = "Conciliar até Data",
                   .kind = TnTipoParam::ntpData,
                   .position = 0,
                   .dictionary = "DICDATA",
                   .required = true});
  // Not required: left blank, the entries of all accounts are listed.
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 5,
                   .dictionary = "CODIGOCONTA",
                   .lookupClass = "TnKuxDCKUXCONTA"});
}

void TnKuxDPConciliarLctoCtbAnterior::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(true);
  SetPesquisa(false);
  const QString escritorio =
      Session::current().PegarProduto() == 0 ? QStringLiteral("Escritório") : QStringLiteral("Empresa");
  // CodigoCaixa and Conciliar are kept here but not among the grid's columns: the first is part of
  // the key for the update, the second holds the mark.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = escritorio},
      {.name = "Nome", .type = FieldType::String, .size = 100, .label = "Nome"},
      {.name = "CodigoCaixa", .type = FieldType::Integer, .visible = false},
      {.name = "DataCaixa", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoMovCaixa", .type = FieldType::String, .size = 20, .label = "Movimento"},
      {.name = "Historico", .type = FieldType::String, .size = 500, .label = "Histórico"},
      {.name = "Valor", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
      {.name = "Conciliar", .type = FieldType::SmallInt, .visible = false},
  });
  // The save sends its own updates for the marked rows, so the dataset needs no log of changes.
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
  ColunasGrade = {
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = escritorio},
      {.name = "Nome", .type = FieldType::String, .size = 100, .label = "Nome"},
      {.name = "DataCaixa", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoMovCaixa", .type = FieldType::String, .size = 20, .label = "Movimento"},
      {.name = "Historico", .type = FieldType::String, .size = 500, .label = "Histórico"},
      {.name = "Valor",
       .type = FieldType::Decimal,
       .precision = 18,
       .scale = 2,
       .label = "Valor",
       .displayFormat = "#,##0.00"},
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Lançamentos")));
  AddAcaoGrade({QStringLiteral("Selecionar"), QStringLiteral("Marca ou desmarca o lançamento"),
                QStringLiteral("Ctrl+Return"), [this] { Selecionar(); }});
  AddAcaoGrade({QStringLiteral("Selecionar Todos"), QStringLiteral("Marca ou desmarca todos os lançamentos"),
                QStringLiteral("Ctrl+Ins"), [this] { SelecionarTodos(); }});
  // Reads the row by position, without moving the cursor, and answers false for a position outside
  // the data.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    return linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds["Conciliar"].index()).toInt() == 1;
  };
}

void TnKuxDPConciliarLctoCtbAnterior::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  TnpqParamItem& conta = Param("pCodigoConta");
  // Cleared first, so an account from an earlier run cannot filter this one when the parameter is
  // now blank.
  FCodigoConta = 0;
  if (!conta.isEmpty()) {
    bool ok = false;
    FCodigoConta = conta.GetAsString().trimmed().toInt(&ok);
    // Text that is not a whole number, such as "12a", is refused rather than read as 0, which
    // would list all accounts.
    if (!ok) throw EnParam(conta.alias(), QStringLiteral("Informe o código de uma conta em \"Conta\"."));
  }
  // Code 0 means no account filter, both here and in the query, so it is not looked up.
  if (FCodigoConta > 0) {
    const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                          QStringLiteral("CODIGOCONTA = ?"), {FCodigoConta});
    // A null type is taken as the account not existing, so this test must come before the type is
    // compared.
    if (tipo.isNull()) throw EnParam(conta.alias(), QStringLiteral("Conta %1 não cadastrada.").arg(FCodigoConta));
    if (tipo.toInt() == 1) throw EnParam(conta.alias(), Vdconsts::text("KuxSConciliarContaSintetica"));
  }
  FDataConciliacao = Param("pDataConciliacao").GetAsDate();
}

void TnKuxDPConciliarLctoCtbAnterior::Executar() {
  TnDMPowerParamTab::Executar();
  // Has to run before the query is built, as it sets the date and account used there.
  ValidarDado();
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  {
    // Runs at the end of this inner block, also when the query fails, so the grid is never left
    // frozen. The block closes before the headless step because the reset to zero would otherwise
    // wipe the marks made there.
    const auto fim = qScopeGuard([this, &ds] {
      ds.first();
      ds.enableControls();
      FCountAlteracao = 0;
      SetTemAlteracao(false);
    });
    ds.emptyDataSet();
    // Entries whose history code has no row are listed too, by their complement.
    QString sql = QStringLiteral(
        "select CX.CODIGOESCRIT, E.NOMEESCRIT, CX.CODIGOCAIXA, CX.DATACAIXA, CX.TIPOMOVCAIXA, HT.DESCRHISTCTB,"
        " CX.HISTORICOCAIXA, CX.VALORCAIXA from KUXCAIXA CX"
        " left join KUXHISTORICO HT on HT.CODIGOHISTCTB = CX.CODIGOHISTCTB"
        " left join ESCRITORIO E on E.CODIGOESCRIT = CX.CODIGOESCRIT"
        " where coalesce(CX.LCTOCONCICAIXA, 0) = 0 and CX.DATACAIXA <= ?");
    // The date's placeholder comes first in the text, so its value is bound first and the
    // account's after it.
    QVariantList binds{FDataConciliacao};
    if (FCodigoConta > 0) {
      sql += QStringLiteral(" and CX.CODIGOCONTA = ?");
      binds << FCodigoConta;
    }
    // Added last, since the optional account condition still belongs to the where clause.
    sql += QStringLiteral(" order by CX.CODIGOESCRIT, CX.DATACAIXA, CX.CODIGOCAIXA");
    QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
    if (PaginaGrade() >= 0) SetActivePageIndexExecute(PaginaGrade());
    while (q.next()) {
      ds.append();
      ds["CodigoEscrit"].setValue(q.value(0));
      ds["Nome"].setValue(q.value(1).toString().trimmed());
      ds["CodigoCaixa"].setValue(q.value(2));
      ds["DataCaixa"].setValue(q.value(3));
      // Only -1 is shown as credit; any other value, including null, reads as debit.
      ds["TipoMovCaixa"].setValue(q.value(4).toInt() == -1 ? QStringLiteral("Crédito") : QStringLiteral("Débito"));
      ds["Historico"].setValue(kux::MontarHistoricoCaixa(q.value(5).toString(), q.value(6).toString()));
      ds["Valor"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(7))));
      // Every row starts unmarked, which agrees with the count of zero set when loading ends.
      ds["Conciliar"].setValue(0);
      ds.post();
    }
  }
  // No screen follows a headless run: it reconciles every entry it listed.
  if (!OnEstadoAlterado && !ds.isEmpty()) {
    // This inverts marks, and as all rows have just been loaded unmarked, the result is that all
    // are marked: three entries give a count of 3, which lets the save go ahead.
    SelecionarTodos();
    actGravarExecute();
  }
}

// Flips the mark of the current row and moves the count by one with it. It needs a current row, so
// its callers first make sure the dataset is not empty.
void TnKuxDPConciliarLctoCtbAnterior::Alternar() {
  Dataset& ds = nClientDataSet;
  const bool marcado = ds["Conciliar"].asInteger() == 1;
  ds.edit();
  ds["Conciliar"].setValue(marcado ? 0 : 1);
  ds.post();
  FCountAlteracao += marcado ? -1 : 1;
}

// Brings the pending-change flag in line with the count, and calls the setter only when the flag
// really changes.
void TnKuxDPConciliarLctoCtbAnterior::AjustarAlteracao() {
  if (FCountAlteracao == 0 && GetTemAlteracao()) SetTemAlteracao(false);
  if (FCountAlteracao > 0 && !GetTemAlteracao()) SetTemAlteracao(true);
}

void TnKuxDPConciliarLctoCtbAnterior::Selecionar() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  Alternar();
  AjustarAlteracao();
}

void TnKuxDPConciliarLctoCtbAnterior::SelecionarTodos() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const int posicao = ds.recNo();
  ds.disableControls();
  // Each row is inverted on its own: of five rows with two marked, three end up marked and the
  // count goes from 2 to 3.
  for (ds.first(); !ds.eof(); ds.next()) Alternar();
  ds.setRecNo(posicao);
  ds.enableControls();
  AjustarAlteracao();
}

// Takes the marks off but keeps the list as loaded, without a new query.
void TnKuxDPConciliarLctoCtbAnterior::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const int posicao = ds.recNo();
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next())
    if (ds["Conciliar"].asInteger() == 1) {
      ds.edit();
      ds["Conciliar"].setValue(0);
      ds.post();
    }
  ds.setRecNo(posicao);
  ds.enableControls();
  FCountAlteracao = 0;
  SetTemAlteracao(false);
}

void TnKuxDPConciliarLctoCtbAnterior::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (!ds.active() || FCountAlteracao == 0) return;
  TnFraProgresso& progresso = GetProgresso();
  // The total is the number of marked rows, and the loop advances once for each of them, so the
  // bar ends full.
  progresso.ConfigurarProgressoTotal(FCountAlteracao, QStringLiteral("Gravando conciliação no banco de dados..."));
  progresso.MostrarSimples();
  const int posicao = ds.recNo();
  ds.disableControls();
  // Runs on every way out. The cursor goes back only if its position still exists: from row 5 of
  // 5, with two rows removed, three remain and it is left where it is.
  const auto fim = qScopeGuard([&] {
    if (posicao >= 1 && posicao <= ds.recordCount()) ds.setRecNo(posicao);
    ds.enableControls();
    progresso.Ocultar();
    AjustarAlteracao();
  });
  TnDMConexao& con = nDMConexao();
  int gravados = 0;
  try {
    // Without a commit the guard undoes the updates, so an error at the third entry also takes
    // back the first two.
    TransactionGuard transacao(con);
    for (ds.first(); !ds.eof(); ds.next()) {
      if (ds["Conciliar"].asInteger() != 1) continue;
      progresso.IncProgressoTotal(QStringLiteral("Gravando conciliação no banco de dados..."));
      // The entry's code is paired with its office, since the key used here is made of both.
      con.ExecuteDirect(
          QStringLiteral("update KUXCAIXA set LCTOCONCICAIXA = 1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
          {ds["CodigoEscrit"].value(), ds["CodigoCaixa"].value()});
      ++gravados;
    }
    transacao.commit();
  } catch (const Error& e) {
    // Nothing was written: the marked rows stay, to be saved again.
    Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
    // The count is untouched here, so the guard above keeps the change flag set and the save can
    // be repeated.
    return;
  }
  // Written: the reconciled rows leave the grid.
  ds.first();
  // Removing a row brings the following one into its place, so the cursor advances only past rows
  // that stay.
  while (!ds.eof()) {
    if (ds["Conciliar"].asInteger() == 1)
      ds.remove();
    else
      ds.next();
  }
  // Zeroed before the guard runs, which then finds no marks and clears the change flag.
  FCountAlteracao = 0;
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSConciliarGravado", gravados));
}

// Gives marked rows their own text colour, by the same test that highlights the line.
TnDMPowerParamGrid::EstiloCelula TnKuxDPConciliarLctoCtbAnterior::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  if (linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds["Conciliar"].index()).toInt() == 1)
    e.texto = 0x008000;
  return e;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPConciliarLctoCtbAnterior",
    .kind = "DP",
    .create = fabrica<TnKuxDPConciliarLctoCtbAnterior>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05,
               .caption = "Conciliar Lançamentos Contábeis Anteriores",
               .index = 4,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
