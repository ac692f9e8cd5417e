/*
 * Assigns an accounting table to each account for one type of posting, in an editable grid over
 * the chart of accounts. Loading puts the stored table in two columns, the editable one and the
 * original, and a difference between them shows a row as changed. The dataset's events tell the
 * user's posts from the code's own by whether controls are disabled, so loops that write rows must
 * disable them first. A table put on a synthetic account is passed down to the accounts below it.
 * Saving replaces all assignments of the loaded type in one transaction.
 */
#include "KuxDPConfigurarTabelasContabeis.h"
#include "KuxDMKuxContaTabelaCtb.h"
#include "KuxPkPbMenus.h"

#include <platform/linhas_em_edicao.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QScopeGuard>

using namespace platform;

namespace {

bool Sintetica(const Dataset& ds) { return ds["SA"].asString().trimmed() == QLatin1String("S"); }

// A blank table and 0 are the same thing to this code: no table.
int Tabela(const Field& f) { return f.isNull() ? 0 : static_cast<int>(f.asInteger()); }

}  // namespace

TnKuxDPConfigurarTabelasContabeis::TnKuxDPConfigurarTabelasContabeis(QObject* parent) : TnDMPowerParamTab(parent) {}

void TnKuxDPConfigurarTabelasContabeis::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = "pTipo",
                   .caption = "Tipo",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 0,
                   .dictionary = "TIPOCONTACTB",
                   .list = "Conta a Receber=0;Conta a Pagar=1;Recebimento=2;Pagamento=3;Movimentação=4",
                   .required = true});
}

void TnKuxDPConfigurarTabelasContabeis::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(false);
  // Sorting stays off because passing a table down relies on the rows being in classification
  // order.
  SetDBGridOrdenar(false);
  SetDBGridConfirmaExclusao(false);
  SetPesquisa(false);
  nClientDataSet.setFieldDefs({
      {.name = "CONTA", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "SA", .type = FieldType::String, .size = 2, .label = "S/A", .readOnly = true},
      {.name = "CLASSIFDESCR",
       .type = FieldType::String,
       .size = 200,
       .label = "Classificação / Descrição",
       .readOnly = true},
      {.name = "CODIGOTABELACTB", .type = FieldType::Integer, .label = "Tabela Contábil"},
      {.name = "CODIGOTABELACTBORIGINAL", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
  // The chart decides which rows exist: an insert by the user is silently aborted, while loading
  // appends with controls disabled and gets through.
  nClientDataSet.events.BeforeInsert.connect([](Dataset& ds) {
    if (!ds.controlsDisabled()) throw EAbort();
  });
  nClientDataSet.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
  // Only the user's own posts are checked here; values written by the loading and pass-down loops
  // are not.
  nClientDataSet.events.BeforePost.connect([this](Dataset& ds) {
    if (!ds.controlsDisabled()) AntesGravarLinha();
  });
  // Passing the table down posts more rows with controls disabled, which keeps this handler from
  // starting it again. The change flag is set by every post, even while loading, so code that
  // posts in bulk must reset it afterwards.
  nClientDataSet.events.AfterPost.connect([this](Dataset& ds) {
    if (!ds.controlsDisabled() && Sintetica(ds)) DescerTabela();
    SetTemAlteracao(true);
  });
  ColunasGrade = {
      {.name = "CONTA", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "SA", .type = FieldType::String, .size = 2, .label = "S/A", .readOnly = true},
      {.name = "CLASSIFDESCR",
       .type = FieldType::String,
       .size = 200,
       .label = "Classificação / Descrição",
       .readOnly = true},
      {.name = "CODIGOTABELACTB",
       .type = FieldType::Integer,
       .label = "Tabela Contábil",
       .dictionary = "CODIGOTABELACTB",
       .link = LinkDef{.lookupClass = "TnKuxDCTabelaCtb",
                       .keyFields = "CODIGOTABELACTB",
                       .resultField = "CODIGOTABELACTB",
                       .showDescription = true}},
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Configuração")));
  AddAcaoGrade({QStringLiteral("Limpar Tabela"), QStringLiteral("Tira a tabela contábil da conta"),
                QStringLiteral("Del"), [this] { LimparTabela(); }});
  AddAcaoGrade({QStringLiteral("Copiar Tabela"), QStringLiteral("Copia a tabela contábil da conta"),
                QStringLiteral("Ctrl+C"), [this] { Copiar(); }});
  AddAcaoGrade({QStringLiteral("Colar Tabela"), QStringLiteral("Põe a tabela copiada na conta"),
                QStringLiteral("Ctrl+V"), [this] { Colar(); }});
  // A null reads as 0 on both sides, so a row that never had a table does not count as changed.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    if (linha < 0 || linha >= ds.recordCount()) return false;
    return ds.valueAt(linha, ds["CODIGOTABELACTB"].index()).toInt() !=
           ds.valueAt(linha, ds["CODIGOTABELACTBORIGINAL"].index()).toInt();
  };
}

// The two marks are independent: a synthetic row gets a background, a changed row a text colour,
// and a row may have both.
TnDMPowerParamGrid::EstiloCelula TnKuxDPConfigurarTabelasContabeis::PegarEstiloCelula(int linha, const QString&) const {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return {};
  EstiloCelula e;
  if (ds.valueAt(linha, ds["SA"].index()).toString().trimmed() == QLatin1String("S")) e.fundo = 0xDADADA;
  if (ds.valueAt(linha, ds["CODIGOTABELACTB"].index()).toInt() !=
      ds.valueAt(linha, ds["CODIGOTABELACTBORIGINAL"].index()).toInt())
    e.texto = 0x008000;
  return e;
}

void TnKuxDPConfigurarTabelasContabeis::Executar() {
  TnDMPowerParamTab::Executar();
  Carregar();
}

void TnKuxDPConfigurarTabelasContabeis::Carregar() {
  // The type is kept from the moment of loading, so a save writes under the type the grid shows
  // even if the parameter has been altered since.
  FParTipo = static_cast<int>(Param("pTipo").GetAsString().trimmed().toInt());
  // A table copied under another type or before a reload cannot be pasted afterwards.
  FCodigoTabelaContabilCopiado.clear();
  // The type is tested in the join and not in a where clause, so accounts with no table for this
  // type are still listed, with a null table.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select C.CODIGOCONTA, C.CLASSIFCONTA, C.TIPOCONTA, C.DESCRCONTA, CT.CODIGOTABELACTB"
                     " from KUXCONTA C left join KUXCONTATABELACTB CT on CT.CODIGOCONTA = C.CODIGOCONTA"
                     " and CT.TIPOCONTACTB = ? order by C.CLASSIFCONTA, C.DESCRCONTA"),
      {FParTipo});
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  // The flag is cleared last, because each post of the loop below sets it.
  const auto fim = qScopeGuard([this, &ds] {
    ds.first();
    ds.enableControls();
    SetTemAlteracao(false);
  });
  ds.emptyDataSet();
  while (q.next()) {
    ds.append();
    ds["CONTA"].setValue(q.value(0));
    ds["SA"].setValue(q.value(2).toInt() == 1 ? QStringLiteral("S") : QString());
    ds["CLASSIFDESCR"].setValue(q.value(1).toString().trimmed() + QStringLiteral("   ") +
                                q.value(3).toString().trimmed());
    // Both columns get the same value, or both stay null, so a freshly loaded row shows as
    // unchanged.
    if (!q.value(4).isNull()) {
      ds["CODIGOTABELACTB"].setValue(q.value(4));
      ds["CODIGOTABELACTBORIGINAL"].setValue(q.value(4));
    }
    ds.post();
  }
}

void TnKuxDPConfigurarTabelasContabeis::AntesGravarLinha() {
  const Dataset& ds = nClientDataSet;
  // Outside an edit or insert there is no new value to check.
  if (ds.state() != DataSetState::Edit && ds.state() != DataSetState::Insert) return;
  kux::ChecarTabelaDoModulo(ds["CODIGOTABELACTB"].value(), QStringLiteral("CODIGOTABELACTB"));
}

// The synthetic row keeps nothing itself: its table goes to the rows below it.
void TnKuxDPConfigurarTabelasContabeis::DescerTabela() {
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  const auto fim = qScopeGuard([&ds] { ds.enableControls(); });
  // Read before the row is cleared, since the rows below still need it.
  const int tabela = Tabela(ds["CODIGOTABELACTB"]);
  ds.edit();
  ds["CODIGOTABELACTB"].clear();
  ds.post();
  // Stops at the next synthetic row of whatever level. With rows 1 (S), 1.1, 1.2 and 2 (S), table
  // 7 typed on 1 goes to 1.1 and 1.2 and leaves 2 alone.
  for (ds.next(); !ds.eof() && !Sintetica(ds); ds.next()) {
    ds.edit();
    // Clearing the synthetic row clears the accounts below it too.
    if (tabela > 0)
      ds["CODIGOTABELACTB"].setValue(tabela);
    else
      ds["CODIGOTABELACTB"].clear();
    ds.post();
  }
}

// Posting is what triggers the pass-down, so on a synthetic row this empties its whole group.
void TnKuxDPConfigurarTabelasContabeis::LimparTabela() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  // A row already being edited stays in that edit.
  if (ds.state() == DataSetState::Browse) ds.edit();
  ds["CODIGOTABELACTB"].clear();
  ds.post();
}

void TnKuxDPConfigurarTabelasContabeis::Copiar() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  if (ds.state() != DataSetState::Browse) ds.post();
  // A row without a table leaves the earlier copy in place.
  if (Tabela(ds["CODIGOTABELACTB"]) > 0) FCodigoTabelaContabilCopiado = ds["CODIGOTABELACTB"].asString();
}

void TnKuxDPConfigurarTabelasContabeis::Colar() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  if (ds.state() == DataSetState::Browse) ds.edit();
  if (FCodigoTabelaContabilCopiado.isEmpty()) return;
  ds["CODIGOTABELACTB"].setValue(FCodigoTabelaContabilCopiado.toInt());
  ds.post();
}

// Setting the key to 0 tells the caller it has been used. Delete together with Ctrl is left alone,
// so it does not clear the table.
void TnKuxDPConfigurarTabelasContabeis::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  if (key == Qt::Key_Delete && !ctrl) {
    LimparTabela();
    key = 0;
  } else if (ctrl && key == Qt::Key_C) {
    Copiar();
    key = 0;
  } else if (ctrl && key == Qt::Key_V) {
    Colar();
    key = 0;
  }
}

void TnKuxDPConfigurarTabelasContabeis::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  // The answer is the position of the button: 0 is "Sim", and anything else leaves the grid and
  // the database as they were.
  if (Ndialogs::nMessageDlg(QStringLiteral("Deseja aplicar as alterações?"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}, 0) != 0)
    return;
  Dataset& ds = nClientDataSet;
  // A value still being typed is posted first, so it goes through the module check and the
  // pass-down before rows are read.
  if (ds.state() != DataSetState::Browse) ds.post();
  TnDMConexao& con = nDMConexao();
  // Nothing of the grid changes until the database took it all.
  {
    TransactionGuard guarda(con);
    // Old assignments go first and the grid's are inserted anew, which also covers accounts whose
    // table was cleared. The guard matters here: a failed insert would otherwise leave the type
    // without its assignments.
    con.ExecuteDirect(QStringLiteral("delete from KUXCONTATABELACTB where TIPOCONTACTB = ?"), {FParTipo});
    GetProgresso().ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Atualizando Plano de Contas..."));
    for (int i = 0; i < ds.recordCount(); ++i) {
      // Rows without a table get no record; their absence is what loads as blank next time.
      const QVariant tabela = ds.valueAt(i, ds["CODIGOTABELACTB"].index());
      if (!tabela.isNull() && tabela.toInt() > 0)
        con.ExecuteDirect(QStringLiteral("insert into KUXCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB,"
                                         " CODIGOTABELACTB) values (?, ?, ?)"),
                          {ds.valueAt(i, ds["CONTA"].index()), FParTipo, tabela.toInt()});
      GetProgresso().IncProgressoTotal();
    }
    guarda.commit();
  }
  const TnLinhasEmEdicao edicao(ds);
  // The saved values become the new originals, so no row shows as changed. A blank is stored as 0,
  // which compares equal to null there.
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds["CODIGOTABELACTBORIGINAL"].setValue(Tabela(ds["CODIGOTABELACTB"]));
    ds.post();
  }
  // Has to follow the loop, whose posts each set the flag again.
  SetTemAlteracao(false);
}

void TnKuxDPConfigurarTabelasContabeis::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  // Discards the edits by reading the database again, for the type now in the parameter.
  Carregar();
}

// Zuli reaches the process through a different category from the other three modules.
static const ClassRegistrar registro({
    .name = "TnKuxDPConfigurarTabelasContabeis",
    .kind = "DP",
    .create = fabrica<TnKuxDPConfigurarTabelasContabeis>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
               .caption = "Configurar Tabelas Contábeis",
               .index = 11,
               .modules = {Modulo::nKux, Modulo::Lavo, Modulo::Wemo}},
              {.category = KuxPkPbMenu::Cadastros01_Contabilizacao70_Pagar10,
               .caption = "Configurar Tabelas Contábeis",
               .index = 10,
               .modules = {Modulo::Zuli}}},
});
