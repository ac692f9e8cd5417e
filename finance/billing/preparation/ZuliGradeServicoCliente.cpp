/*
 * Keeps a grid of services beside a copy of the values as loaded, and finds what to save by
 * comparing the two. Carregar fills both from the subclass's stored values and the service
 * register; edits, Ctrl+Del and file lines change the grid alone. Saving hands the differing rows
 * to the subclass inside one transaction and then loads again, which makes the saved values the
 * new basis for comparison. Loading runs with the controls disabled, and the dataset's handlers
 * use that state to tell it from the user's work.
 */
#include "ZuliGradeServicoCliente.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>

#include <QScopeGuard>
#include <algorithm>

using namespace platform;

namespace {

// Empty text or "12a" gives -1, the value FCodigoCliente also starts with, instead of an error;
// ValidarDado then reports the client as not registered.
int codigoDoTexto(const QString& texto) {
  bool ok = false;
  const int n = texto.trimmed().toInt(&ok);
  return ok ? n : -1;
}

}  // namespace

TZuliGradeServicoCliente::TZuliGradeServicoCliente(QObject* parent) : TnDMPowerParamTab(parent) {
  // Loading only reads; the save opens its own transaction.
  FNaoCriarTrans = true;
}

void TZuliGradeServicoCliente::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = QStringLiteral("pCodigoCliente"),
                   .caption = QStringLiteral("Cliente"),
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .dictionary = QStringLiteral("CODIGOCLIENTE"),
                   .lookupClass = QStringLiteral("TZuliDCCliente"),
                   .required = true});
  // Headless only: the file whose lines are typed into the grid and saved.
  params.AddParam({.alias = QStringLiteral("pArquivo"),
                   .caption = QStringLiteral("Arquivo"),
                   .kind = TnTipoParam::ntpOculto,
                   .position = 1,
                   .visible = false});
}

void TZuliGradeServicoCliente::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetMsgExibir(true);
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  // Asked here and not in the constructor, where the subclass's override could not be reached yet.
  // The name is kept because the rest of the class finds the value column by it.
  const ColumnDef valor = ColunaValor();
  FNomeValor = valor.name;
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
      {.name = valor.name,
       .type = valor.type,
       .precision = valor.precision,
       .scale = valor.scale,
       .label = valor.label},
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setIndexFieldNames(QStringLiteral("CODIGOSERVICOESCRIT"));
  // The rows are the office's services: none leaves the grid.
  nClientDataSet.events.BeforeDelete.connect([](Dataset& ds) {
    // Disabled controls mean the class itself is refilling the grid; at other times the delete is
    // aborted without a message.
    if (!ds.controlsDisabled()) throw EAbort();
  });
  nClientDataSet[FNomeValor].onChange.connect([this](Field&) {
    // Carregar also sets values, but with the controls disabled, so a load does not mark the page
    // as changed.
    if (!nClientDataSet.controlsDisabled()) SetTemAlteracao(true);
  });
  ColunasGrade = {
      {.name = QStringLiteral("CODIGOSERVICOESCRIT"), .type = FieldType::SmallInt, .label = QStringLiteral("Serviço")},
      {.name = QStringLiteral("DESCRSERVICOESCRIT"),
       .type = FieldType::String,
       .size = 50,
       .label = QStringLiteral("Descrição")},
      valor,
  };
  SetPaginaGrade(CriarTab(TituloPagina()));
  AddAcaoGrade({CaptionExcluir(), QStringLiteral("Retira o valor do serviço"), QStringLiteral("Ctrl+Del"),
                [this] { LimparLinha(); }});
  LinhaDestacada = [this](int linha) { return LinhaAlterada(linha); };
}

void TZuliGradeServicoCliente::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  const int cliente = codigoDoTexto(Param("pCodigoCliente").GetAsString());
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CLIENTE"), QStringLiteral("CODIGOCLIENTE"),
                                        QStringLiteral("CODIGOCLIENTE = ?"), {cliente}))
    throw EnParam(QStringLiteral("pCodigoCliente"),
                  QStringLiteral("Cliente %1 não cadastrado.").arg(Param("pCodigoCliente").GetAsString().trimmed()));
}

void TZuliGradeServicoCliente::Executar() {
  TnDMPowerParamTab::Executar();
  Carregar();
  const QString arquivo = Param("pArquivo").GetAsString().trimmed();
  if (arquivo.isEmpty()) return;
  // The file goes through the same save as the button, so its rows are compared with the loaded
  // values too, and a line that repeats the stored value writes nothing.
  AplicarArquivo(arquivo);
  actGravarExecute();
}

void TZuliGradeServicoCliente::Carregar() {
  FCodigoCliente = codigoDoTexto(Param("pCodigoCliente").GetAsString());
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  // The guard also runs when a query below throws, so the controls do not stay disabled. Clearing
  // the change mark comes last, after the rows are in.
  const auto fim = qScopeGuard([this, &ds] {
    ds.first();
    ds.enableControls();
    SetTemAlteracao(false);
  });
  ds.emptyDataSet();
  FCarregado = CarregarValores(FCodigoCliente);
  std::unique_ptr<Dataset> servicos = nDMConexao().ExecuteQueryView(
      QStringLiteral("select CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT order by 1"));
  // Taken before empty values are added to FCarregado, so it holds just the client's stored
  // services. With 2 and 9 stored and 1, 2 and 3 registered, the loop strikes out 2 and leaves 9
  // for the second loop.
  QList<int> codigos = FCarregado.keys();
  for (servicos->first(); !servicos->eof(); servicos->next()) {
    const int servico = static_cast<int>(servicos->field(0).asInteger());
    ds.append();
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds["DESCRSERVICOESCRIT"].setValue(servicos->field(1).value());
    // The empty value is recorded as loaded, so an untouched row compares equal and a price typed
    // later is seen as a change from empty.
    if (!FCarregado.contains(servico)) FCarregado.insert(servico, ValorVazio());
    ds[FNomeValor].setValue(FCarregado.value(servico));
    ds.post();
    codigos.removeAll(servico);
  }
  // A value of a service no longer registered keeps its row, without a description.
  for (int servico : codigos) {
    ds.append();
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds[FNomeValor].setValue(FCarregado.value(servico));
    ds.post();
  }
  ds.mergeChangeLog();
}

bool TZuliGradeServicoCliente::LinhaAlterada(int linha) const {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return false;
  // Cells are read by row number, so painting a row does not depend on the dataset's current
  // record.
  const int servico = ds.valueAt(linha, ds["CODIGOSERVICOESCRIT"].index()).toInt();
  return !Iguais(ds.valueAt(linha, ds[FNomeValor].index()), FCarregado.value(servico));
}

std::vector<TZuliGradeServicoCliente::Alteracao> TZuliGradeServicoCliente::Alteracoes() const {
  std::vector<Alteracao> alteracoes;
  const Dataset& ds = nClientDataSet;
  if (!ds.active()) return alteracoes;
  for (int linha = 0; linha < ds.recordCount(); ++linha) {
    const int servico = ds.valueAt(linha, ds["CODIGOSERVICOESCRIT"].index()).toInt();
    const QVariant agora = ds.valueAt(linha, ds[FNomeValor].index());
    const QVariant antes = FCarregado.value(servico);
    if (!Iguais(agora, antes)) alteracoes.push_back({servico, antes, agora});
  }
  std::sort(alteracoes.begin(), alteracoes.end(),
            [](const Alteracao& a, const Alteracao& b) { return a.servico < b.servico; });
  return alteracoes;
}

void TZuliGradeServicoCliente::LimparLinha() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  ds.edit();
  ds[FNomeValor].setValue(ValorVazio());
  ds.post();
  // The row counts as touched even if it was already empty; Alteracoes still compares values, so
  // such a row writes nothing.
  SetTemAlteracao(true);
}

void TZuliGradeServicoCliente::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  // The modifiers must be exactly Ctrl: Ctrl+Shift+Del does not match. Setting key to 0 leaves the
  // caller no key to act on.
  if (key == Qt::Key_Delete && (modifiers & Qt::KeyboardModifierMask) == Qt::ControlModifier) {
    LimparLinha();
    key = 0;
  }
}

void TZuliGradeServicoCliente::nDBGridDblClick() {
  // A double click is handled as Enter. The handler takes the key by reference, hence the local
  // variable.
  int tecla = Qt::Key_Return;
  nDBGridKeyDown(tecla, Qt::NoModifier);
}

// Every line is read and checked before the grid is touched: a bad line
// leaves the grid, and the table, as they were.
void TZuliGradeServicoCliente::AplicarArquivo(const QString& arquivo) {
  Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
  std::vector<std::pair<int, QVariant>> valores;
  QStringList campos;
  while (leitor.next(campos)) {
    const QString linha = QStringLiteral("Linha %1").arg(leitor.linha());
    if (campos.size() != 2)
      throw Error(
          QStringLiteral("%1: esperados 2 campos (serviço;valor), encontrados %2.").arg(linha).arg(campos.size()));
    bool ok = false;
    const int servico = campos.at(0).trimmed().toInt(&ok);
    // The search is made in the grid, so a stored service that is no longer registered, which has
    // a row there, is accepted too.
    if (!ok || !nClientDataSet.FindKey({servico}))
      throw Error(QStringLiteral("%1, campo Serviço: \"%2\" não é um serviço cadastrado.").arg(linha, campos.at(0)));
    try {
      valores.emplace_back(servico, LerValor(campos.at(1)));
    } catch (const Error& e) {
      throw Error(
          QStringLiteral("%1, campo %2: %3").arg(linha, nClientDataSet[FNomeValor].def().displayLabel(), e.mensagem()));
    }
  }
  // Lines are applied in file order, so when a service appears twice its last value stays.
  for (const auto& [servico, valor] : valores) {
    nClientDataSet.FindKey({servico});
    nClientDataSet.edit();
    nClientDataSet[FNomeValor].setValue(valor);
    nClientDataSet.post();
  }
  SetTemAlteracao(true);
}

void TZuliGradeServicoCliente::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  if (!nClientDataSet.active()) return;
  const std::vector<Alteracao> alteracoes = Alteracoes();
  TnDMConexao& con = nDMConexao();
  try {
    // An Error thrown while writing leaves this block before commit, and the handler returns
    // before Carregar, which would replace the clerk's edits with the stored values.
    TransactionGuard transacao(con);
    GravarAlteracoes(FCodigoCliente, alteracoes);
    transacao.commit();
  } catch (const Error& e) {
    // The clerk's edits stay in the grid, to be saved again or cancelled.
    Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
    return;
  }
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  // Loads before DepoisGravar, so a subclass's follow-up finds the grid already showing what was
  // committed.
  Carregar();
  DepoisGravar();
}

void TZuliGradeServicoCliente::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  // Loading again is what discards the edits; without changes there is nothing to undo and no
  // query is made.
  if (nClientDataSet.active() && GetTemAlteracao()) Carregar();
}
