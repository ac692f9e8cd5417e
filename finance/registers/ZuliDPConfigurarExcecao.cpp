/*
 * Lets the user edit, service by service, the base rule of one tax exception and saves only the
 * differences. Executar loads through Carregar, which fills the grid dataset and keeps the rules
 * as read in FCarregado; edits touch only the dataset and the altered flag. actGravarExecute
 * compares the two to decide what to delete, update or insert. A successful save, or a cancel with
 * changes pending, goes back through Carregar, so grid and baseline are renewed together.
 * Throughout, a null rule means the service has none, which is not the same as 0.
 */
#include "ZuliDPConfigurarExcecao.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/registry.h>

#include <QScopeGuard>
#include <QVector>

using namespace platform;

namespace {

// Empty or non-numeric text gives -1: " 12 " reads as 12, "12a" as -1.
int codigoDoTexto(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : -1;
}

// A pending write for one service; base holds the new, non-null rule.
struct Regra {
  int servico;
  QVariant base;
};

}  // namespace

TZuliDPConfigurarExcecao::TZuliDPConfigurarExcecao(ConfigExcecao config, QObject* parent)
    : TnDMPowerParamTab(parent), FConfig(std::move(config)) {
  const QString& s = FConfig.sigla;
  // For sigla ISS these become pCodigoExcecaoISS, EXCECAOISS, EXCECAOISSSERVICOESCRIT,
  // CODIGOEXCECAOISS and BASEISS. Table and column names cannot be bound, so they enter the SQL as
  // text and sigla has to match the database's naming.
  FAlias = QStringLiteral("pCodigoExcecao") + s;
  FTabela = QStringLiteral("EXCECAO") + s;
  FTabelaLista = FTabela + QStringLiteral("SERVICOESCRIT");
  FColunaCodigo = QStringLiteral("CODIGOEXCECAO") + s;
  FColunaBase = QStringLiteral("BASE") + s;
  FNaoCriarTrans = true;  // loading only reads; the save opens its own transaction
}

void TZuliDPConfigurarExcecao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = FAlias,
                   .caption = QStringLiteral("Exceção ") + FConfig.sigla,
                   .kind = TnTipoParam::ntpTexto,
                   .position = 0,
                   .dictionary = FColunaCodigo,
                   .lookupClass = QStringLiteral("TZuliDCExcecao") + FConfig.sigla,
                   .required = true});
}

void TZuliDPConfigurarExcecao::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  nClientDataSet.setFieldDefs({
      {.name = QStringLiteral("CODIGOSERVICOESCRIT"),
       .type = FieldType::SmallInt,
       .label = QStringLiteral("Serviço"),
       .readOnly = true},
      {.name = QStringLiteral("DESCRSERVICOESCRIT"),
       .type = FieldType::String,
       .size = 50,
       .label = QStringLiteral("Descrição"),
       .readOnly = true},
      {.name = FColunaBase, .type = FieldType::SmallInt, .label = QStringLiteral("Base ") + FConfig.sigla},
  });
  nClientDataSet.createDataSet();
  // Carregar's FindKey searches by this index. Since it does not include the base column, marking
  // rows never reorders them during a loop.
  nClientDataSet.setIndexFieldNames(QStringLiteral("CODIGOSERVICOESCRIT"));
  // Rows are the office's services: none is deleted from the grid.
  nClientDataSet.events.BeforeDelete.connect([](Dataset& ds) {
    // Deletions pass only while controls are disabled, the state Carregar sets before it empties
    // the dataset.
    if (!ds.controlsDisabled()) throw EAbort();
  });
  // Fires on a change to the base column, including those made by code; Carregar and
  // actLimparConfiguracoes therefore set the flag themselves afterwards.
  nClientDataSet[FColunaBase].onChange.connect([this](Field&) { SetTemAlteracao(true); });
  ColunasGrade = {
      {.name = QStringLiteral("CODIGOSERVICOESCRIT"), .type = FieldType::SmallInt, .label = QStringLiteral("Serviço")},
      {.name = QStringLiteral("DESCRSERVICOESCRIT"),
       .type = FieldType::String,
       .size = 50,
       .label = QStringLiteral("Descrição")},
      {.name = FColunaBase,
       .type = FieldType::SmallInt,
       .label = QStringLiteral("Base ") + FConfig.sigla,
       .pickList = FConfig.lista},
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Configurar Exceções ") + FConfig.sigla));
  const QString& sigla = FConfig.sigla;
  AddAcaoGrade({QStringLiteral("Marcar todas para Ignorar"),
                QStringLiteral("Alterar Base %1 do serviço").arg(sigla),
                {},
                [this] { ConfigurarMarcarTodas(0); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Somar"), QStringLiteral("Alterar Base %1 do serviço").arg(sigla),
                QStringLiteral("Ctrl+Ins"), [this] { ConfigurarMarcarTodas(1); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Diminuir"),
                QStringLiteral("Alterar Base %1 do serviço").arg(sigla),
                {},
                [this] { ConfigurarMarcarTodas(-1); }});
  // LimparTodas is -2, outside the rules -1, 0 and 1, so the same method can tell clearing from
  // marking with 0.
  AddAcaoGrade({QStringLiteral("Limpar todas as Configurações"),
                QStringLiteral("Limpa configuração da Base %1").arg(sigla),
                {},
                [this] { ConfigurarMarcarTodas(LimparTodas); }});
  AddAcaoGrade(
      {QStringLiteral("Limpar Configuração"), QStringLiteral("Limpa configuração da Base %1").arg(sigla), {}, [this] {
         actLimparConfiguracoes();
       }});
  // Works on a row number and reads the values by index, so that testing a row other than the
  // current one does not move the cursor. LinhaAlterada makes the same test for the current row.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return false;
    const int servico = ds.valueAt(linha, ds["CODIGOSERVICOESCRIT"].index()).toInt();
    return Alterada(ds.valueAt(linha, ds[FColunaBase].index()), FCarregado.value(servico));
  };
}

// Nulls are tested first because toInt() turns null into 0: null against 0 counts as a change,
// while null against null and 1 against 1 do not.
bool TZuliDPConfigurarExcecao::Alterada(const QVariant& agora, const QVariant& antes) {
  if (agora.isNull()) return !antes.isNull();
  return antes.isNull() || antes.toInt() != agora.toInt();
}

void TZuliDPConfigurarExcecao::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  FCodigoExcecao = codigoDoTexto(Param(FAlias).GetAsString());
  // The code is looked up by itself, so a null result means no such exception. Unreadable text
  // arrives here as -1 and goes through the same check.
  if (nDMSQLDataSet()
          .PegarValorCampo(FTabela, FColunaCodigo, FColunaCodigo + QStringLiteral(" = ?"), {FCodigoExcecao})
          .isNull())
    throw EnParam(FAlias, QStringLiteral("Código da Exceção %1 inválido!").arg(FConfig.sigla));
}

void TZuliDPConfigurarExcecao::Executar() {
  TnDMPowerParamTab::Executar();
  Carregar();
}

void TZuliDPConfigurarExcecao::Carregar() {
  FCodigoExcecao = codigoDoTexto(Param(FAlias).GetAsString());
  Dataset& ds = nClientDataSet;
  // Controls stay disabled for the whole refill, and the scope guard enables them again even if a
  // query throws.
  ds.disableControls();
  const auto reabilitar = qScopeGuard([&ds] { ds.enableControls(); });
  ds.emptyDataSet();
  FCarregado.clear();
  std::unique_ptr<Dataset> servicos = nDMConexao().ExecuteQueryView(
      QStringLiteral("select CodigoServicoEscrit, DescrServicoEscrit from ServicoEscrit  order by 1"));
  std::unique_ptr<Dataset> lista =
      nDMConexao().ExecuteQueryView(QStringLiteral("select CodigoServicoEscrit, %1 from %2 where %3 = ?  order by 1")
                                        .arg(FColunaBase, FTabelaLista, FColunaCodigo),
                                    {FCodigoExcecao});
  // The exception's own rows go in first, each with its rule; the catalogue pass below then adds
  // descriptions and the services without a rule.
  for (lista->first(); !lista->eof(); lista->next()) {
    const int servico = static_cast<int>(lista->field(0).asInteger());
    ds.append();
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds[FColunaBase].setValue(lista->field(1).value());
    ds.post();
    FCarregado.insert(servico, lista->field(1).value());
  }
  // A listed service that left the catalogue keeps its row, without a description.
  for (servicos->first(); !servicos->eof(); servicos->next()) {
    const QVariant codigo = servicos->field(0).value();
    // A service already listed only gains its description; any other gets a new row with no rule,
    // recorded as null in the baseline.
    if (ds.FindKey({codigo})) {
      ds.edit();
    } else {
      ds.append();
      ds["CODIGOSERVICOESCRIT"].setValue(codigo);
      FCarregado.insert(codigo.toInt(), QVariant());
    }
    ds["DESCRSERVICOESCRIT"].setValue(servicos->field(1).value());
    ds.post();
  }
  // The loaded rows become the dataset's unmodified state instead of a log of pending inserts.
  ds.mergeChangeLog();
  ds.first();
  // Has to come last: filling the base column above fires onChange, which raises the flag.
  SetTemAlteracao(false);
}

// A service missing from FCarregado gives a null QVariant, the same as one loaded without a rule.
QVariant TZuliDPConfigurarExcecao::Carregado() const {
  return FCarregado.value(static_cast<int>(nClientDataSet["CODIGOSERVICOESCRIT"].asInteger()));
}

bool TZuliDPConfigurarExcecao::LinhaAlterada() const {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return false;
  return Alterada(nClientDataSet[FColunaBase].value(), Carregado());
}

// Sets the flag even when the row already had this rule; the save compares values, so such a row
// still causes no write.
void TZuliDPConfigurarExcecao::MarcarLinha(int valor) {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  ds.edit();
  ds[FColunaBase].setValue(valor);
  ds.post();
  SetTemAlteracao(true);
}

void TZuliDPConfigurarExcecao::ConfigurarMarcarTodas(int valor) {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  SetTemAlteracao(true);
  ds.disableControls();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Atualizando..."));
  // On leaving, normally or by exception, the cursor returns to the first row before the controls
  // are enabled.
  const auto restaurar = qScopeGuard([&ds] {
    ds.first();
    ds.enableControls();
  });
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    if (valor == LimparTodas)
      ds[FColunaBase].clear();
    else
      ds[FColunaBase].setValue(valor);
    ds.post();
    progresso.IncProgressoTotal();
  }
}

void TZuliDPConfigurarExcecao::actLimparConfiguracoes() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty() || ds.controlsDisabled()) return;
  // Judged by the loaded rule, not by the one now in the grid: a row loaded empty gives false.
  const bool tinha = !Carregado().isNull();
  // Read before the clear, because clear() fires onChange and would raise the flag regardless.
  const bool alterada = GetTemAlteracao();
  ds.edit();
  ds[FColunaBase].clear();
  ds.post();
  // Clearing a row that had no rule changes nothing.
  SetTemAlteracao(alterada || tinha);
}

void TZuliDPConfigurarExcecao::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  // Setting key to 0 marks it as handled, here and after a mark below.
  if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier)) {
    actLimparConfiguracoes();
    key = 0;
    return;
  }
  // Other Ctrl or Alt combinations are left alone, so Ctrl+S does not mark the row as Soma.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return;
  // 2 stands for "no rule key pressed"; it cannot clash with the rules 1, -1 and 0.
  int valor = 2;
  if (key == Qt::Key_S) valor = 1;
  if (key == Qt::Key_D) valor = -1;
  if (key == Qt::Key_I) valor = 0;
  if (valor == 2) return;
  MarcarLinha(valor);
  key = 0;
}

// The grid's rows against the rules as loaded: deletes, updates and inserts,
// written together or not at all. A failure keeps the grid as edited.
void TZuliDPConfigurarExcecao::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  QVector<int> excluir;
  QVector<Regra> alterar, incluir;
  {
    // The scan walks a cloned cursor, leaving the grid's current row where the user has it.
    std::unique_ptr<Dataset> linhas = ds.cloneCursor();
    for (linhas->first(); !linhas->eof(); linhas->next()) {
      const int servico = static_cast<int>((*linhas)["CODIGOSERVICOESCRIT"].asInteger());
      const QVariant agora = (*linhas)[FColunaBase].value();
      const QVariant antes = FCarregado.value(servico);
      // Loaded 1 and now null is a delete; loaded 1 and now -1 an update; loaded null and now 0 an
      // insert, as Ignora is a stored rule. Equal values fall through, so a service lands in at
      // most one list.
      if (agora.isNull() && !antes.isNull())
        excluir << servico;
      else if (!agora.isNull() && !antes.isNull() && agora.toInt() != antes.toInt())
        alterar << Regra{servico, agora};
      else if (!agora.isNull() && antes.isNull())
        incluir << Regra{servico, agora};
    }
  }
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(excluir.size() + alterar.size() + incluir.size(),
                                     QStringLiteral("Atualizando..."));
  TnDMConexao& con = nDMConexao();
  try {
    // The base class opens no transaction, because FNaoCriarTrans is set. The 1 passed here is the
    // one given to Commit and RollBack.
    con.StartTransaction(1, true, false);
    for (int servico : excluir) {
      con.ExecuteDirect(
          QStringLiteral("delete  From %1\nWHERE %2 = ? and CODIGOSERVICOESCRIT = ?").arg(FTabelaLista, FColunaCodigo),
          {FCodigoExcecao, servico});
      progresso.IncProgressoTotal();
    }
    for (const Regra& r : alterar) {
      con.ExecuteDirect(QStringLiteral("update %1 set %2 = ? WHERE %3 = ? and CODIGOSERVICOESCRIT = ?")
                            .arg(FTabelaLista, FColunaBase, FColunaCodigo),
                        {r.base, FCodigoExcecao, r.servico});
      progresso.IncProgressoTotal();
    }
    for (const Regra& r : incluir) {
      con.ExecuteDirect(QStringLiteral("insert into %1(%2, CODIGOSERVICOESCRIT, %3) values(?, ?, ?)")
                            .arg(FTabelaLista, FColunaCodigo, FColunaBase),
                        {FCodigoExcecao, r.servico, r.base});
      progresso.IncProgressoTotal();
    }
    con.Commit(1);
  } catch (const Error& e) {
    // Returning without Carregar leaves FCarregado as it was, so a second attempt works out the
    // same differences again.
    con.RollBack(1);
    Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
    Ndialogs::nShowMessage(QStringLiteral("As alterações não foram gravadas: ") + e.mensagem());
    return;
  }
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  // Renews the baseline after the commit. Without it, the next save would insert again the
  // services just inserted.
  Carregar();
  AtualizarDM(QStringLiteral("TZuliDMExcecao%1ServicoEscrit").arg(FConfig.sigla), {}, 0);
}

void TZuliDPConfigurarExcecao::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  // Edits are dropped by reading the database again; with nothing altered the query is spared.
  if (nClientDataSet.active() && GetTemAlteracao()) Carregar();
}
