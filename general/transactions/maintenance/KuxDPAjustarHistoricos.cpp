/*
 * Lists one office's transactions that have accounting entries and reworks those entries in two
 * passes per transaction. Executar fills the grid and fixes FEscrit; the grid actions then collect
 * transaction codes from the rows and hand them to ajustar, so Executar has to run first. For each
 * code, refazerContabilizacao and ajustarHistorico each call aplicarAjuste with different flags
 * and record the outcome in the shared lists. relatar prints four of those lists, and
 * FListaTransacoesAjustadas decides which rows leave the grid.
 */
#include "KuxDPAjustarHistoricos.h"
#include "../../accounts/KuxPkPbMenus.h"
#include "../KuxDPTransacao.h"

#include <platform/finance/functions.h>
#include <platform/actions.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

// Carries the debug line written when a pass fails; Qt logging rules can switch it by this name.
Q_LOGGING_CATEGORY(lcAjuste, "zuli.kux.ajustehist")

const QString kPagina = QStringLiteral("TnKuxDPTransacao");
// Passed wherever the page is created or destroyed here. CriarDM and DestruirDM must get the same
// suffix, or the page created would not be the one destroyed.
const QString kSufixo = QStringLiteral("ajustehist");

}  // namespace

TnKuxDPAjustarHistoricos::TnKuxDPAjustarHistoricos(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetMsgTreeExibir(true);
  // Executar loads rows by position into these fields, so their order must match the first five
  // columns of its select.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação"},
      {.name = "Data", .type = FieldType::Date, .label = "Data"},
      {.name = "Valor", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor (R$)"},
      {.name = "Operacao", .type = FieldType::SmallInt, .visible = false},
  });
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
}

// aplicarAjuste already destroys the page after each pass; this call covers the end of the object
// itself. The class lookup comes first because the transaction page may not be registered in this
// installation.
TnKuxDPAjustarHistoricos::~TnKuxDPAjustarHistoricos() {
  if (FindClassInfo(kPagina)) DestruirDM(kPagina, kSufixo);
}

// Resolved from the executable's folder, not the working directory, so the way the program is
// started does not change the answer.
QString TnKuxDPAjustarHistoricos::ArquivoMarcador() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("habilitar_ajuste_historicos.txt"));
}

// Evaluated again on each call, so adding or removing the marker file takes effect without a
// restart for whoever asks here.
bool TnKuxDPAjustarHistoricos::Habilitado() {
  return QFileInfo::exists(ArquivoMarcador()) && Session::current().modulos().count(Modulo::nKux) > 0;
}

// An empty text means the screen is available; otherwise the text is the reason to show.
QString TnKuxDPAjustarHistoricos::MotivoSemTela() const {
  if (Habilitado()) return {};
  return QStringLiteral("O ajuste de históricos de transações não está habilitado nesta instalação.");
}

void TnKuxDPAjustarHistoricos::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  AddParamEscritorio(params, 0);
  params.AddParam({.alias = "pCodigoAcerto",
                   .caption = "Transação",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 1,
                   .dictionary = "CODIGOACERTO"});
  // The period is optional here because a transaction code alone is enough. Executar makes the
  // check that at least one of the three is given.
  AddParamsPeriodo(params, 2, 3, {.obrigatorio = false});
}

// Called at the start of Executar and of ajustar, so the lists describe one run only and a code
// adjusted earlier cannot remove a row in a later run.
void TnKuxDPAjustarHistoricos::limparListas() {
  FListaTransacoesAjustadas.clear();
  FListaSucessoRefazerContab.clear();
  FListaErrosRefazerContab.clear();
  FListaSucessoAjustarHist.clear();
  FListaErrosAjustarHist.clear();
}

void TnKuxDPAjustarHistoricos::Executar() {
  TnDMPowerParamGrid::Executar();
  limparListas();
  // Kept as a member because aplicarAjuste needs it later: the codes in the grid belong to this
  // office even if the parameter is edited after the list was loaded.
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  const QString acertos = Param(QStringLiteral("pCodigoAcerto")).GetAsString().trimmed();
  const QDate inicio = kux::DataDoParametro(Param(QStringLiteral("pDataInicial"))),
              fim = kux::DataDoParametro(Param(QStringLiteral("pDataFinal")));
  // One of the three is enough, so a start date alone is accepted. The throw comes before the
  // dataset is touched, and a refused run leaves the previous rows in the grid.
  if (acertos.isEmpty() && !inicio.isValid() && !fim.isValid())
    throw Error(
        QStringLiteral("Informe pelo menos um dos seguintes parâmetros: Data Inicial, Data Final ou Transação"));
  nClientDataSet.disableControls();
  // Re-enables the grid on every exit, including the early return for an empty list and an
  // exception from the query.
  const auto reabilitar = qScopeGuard([this] { nClientDataSet.enableControls(); });
  nClientDataSet.emptyDataSet();
  // The inner joins drop transactions without accounting entries, and the grouping folds the rest
  // to one row each: a transaction with three entries gives one row with C = 3. C itself is not
  // read below.
  QString sql = QStringLiteral(
      "select AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, AC.FINALIDADEACERTO, count(1) C"
      " from KUXLCTOCTB LC join KUXACERTOCTB ACT on ACT.CODIGOESCRIT = LC.CODIGOESCRIT and ACT.KUXCHAVELCTOCTB ="
      " LC.KUXCHAVELCTOCTB join KUXACERTO AC on AC.CODIGOESCRIT = ACT.CODIGOESCRIT and ACT.CODIGOACERTO ="
      " AC.CODIGOACERTO where LC.CODIGOESCRIT = ?");
  // Binds are positional, so each condition added with a question mark must append its value at
  // the same point. FilterInterval adds text only and leaves the binds as they are.
  QVariantList binds{FEscrit};
  sql += FilterInterval(QStringLiteral("AC.CODIGOACERTO"), acertos, tiNumeric, true);
  if (inicio.isValid()) {
    sql += QStringLiteral(" and AC.DATAACERTO >= ?");
    binds << inicio;
  }
  if (fim.isValid()) {
    sql += QStringLiteral(" and AC.DATAACERTO <= ?");
    binds << fim;
  }
  // Newest transactions come first, and the code settles the order within a day. AjustarTodas
  // works through them in this order.
  sql += QStringLiteral(
      " group by AC.CODIGOESCRIT, ACT.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, AC.FINALIDADEACERTO"
      " order by AC.DATAACERTO desc, ACT.CODIGOACERTO");
  QList<QVariantList> linhas;
  {
    // The rows are copied out and the query goes out of scope before the dataset is loaded.
    QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
    while (q.next()) linhas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
  }
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(static_cast<int>(linhas.size()), QStringLiteral("Carregando..."));
  nClientDataSet.load(nClientDataSet.fieldDefs(), linhas);
  nClientDataSet.first();
  progresso.Ocultar();
  LimparMsgTreeLista();
  if (nClientDataSet.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Sem transações para ajustar"));
    return;
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Total de transações para ajustar: %1").arg(nClientDataSet.recordCount()));
  MsgTree(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Para iniciar a manutenção, pressione o botão \"Ajustar todas as transações da lista\""));
}

// The old actions are cleared first, so configuring the grid again does not add them twice.
void TnKuxDPAjustarHistoricos::ConfigurarDBGrid() {
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Ajustar todas as transações da lista"),
                QStringLiteral("Ajustar todas as transações da lista"), QStringLiteral("Ctrl+Alt+I"),
                [this] { AjustarTodas(); }});
  AddAcaoGrade({QStringLiteral("Ajustar somente transações selecionadas"),
                QStringLiteral("Ajustar somente transações selecionadas"), QStringLiteral("Ctrl+Alt+E"), [this] {
                  // recNo counts from 1, as AjustarSelecionadas expects. Only the current row is
                  // passed.
                  if (!nClientDataSet.isEmpty()) AjustarSelecionadas({nClientDataSet.recNo()});
                }});
  AddAcaoGrade({QStringLiteral("Descartar Transações"), QStringLiteral("Descartar Transações"),
                QStringLiteral("Ctrl+Del"), [this] { DescartarTransacao(); }});
}

// Copies the codes out before any work starts, because ajustar removes rows from the same dataset
// it would otherwise be walking.
void TnKuxDPAjustarHistoricos::AjustarTodas() {
  QList<int> transacoes;
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next())
    transacoes << static_cast<int>(nClientDataSet[QStringLiteral("CodigoAcerto")].asInteger());
  if (transacoes.isEmpty()) return;
  ajustar(transacoes);
}

void TnKuxDPAjustarHistoricos::AjustarSelecionadas(const QList<int>& linhas) {
  QList<int> transacoes;
  for (int linha : linhas) {
    // Row numbers outside the list are skipped without a message. With five rows, {3, 99, 1}
    // yields the codes of rows 3 and 1, in that order.
    if (linha < 1 || linha > nClientDataSet.recordCount()) continue;
    nClientDataSet.setRecNo(linha);
    transacoes << static_cast<int>(nClientDataSet[QStringLiteral("CodigoAcerto")].asInteger());
  }
  if (transacoes.isEmpty()) return;
  ajustar(transacoes);
}

void TnKuxDPAjustarHistoricos::DescartarTransacao() {
  if (nClientDataSet.isEmpty()) return;
  // The answer is the index of the button pressed: 0 is "Sim", and any other value keeps the row.
  if (Dialogs::current().nMessageDlg(
          QStringLiteral("Tem certeza que deseja descartar a manutenção nas transações selecionadas?"),
          DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  // Takes the row out of this list only; no statement is sent to the database, so the next
  // Executar can list the transaction again.
  nClientDataSet.remove();
}

void TnKuxDPAjustarHistoricos::ajustar(const QList<int>& transacoes) {
  limparListas();
  nClientDataSet.disableControls();
  // Runs after the removal loop below, leaving the grid on its first remaining row with its
  // controls enabled.
  const auto fim = qScopeGuard([this] {
    nClientDataSet.first();
    nClientDataSet.enableControls();
  });
  // A transaction that fails with a standard exception does not stop the others, since both passes
  // catch it and return false.
  for (int codigo : transacoes) ajustarTransacao(codigo);
  relatar();
  // Adjusted rows leave the list; failed ones stay for another run.
  for (nClientDataSet.first(); !nClientDataSet.eof();) {
    // The loop advances only past a row it keeps. It relies on remove bringing the next row into
    // place; a call to next after it would skip that row.
    if (FListaTransacoesAjustadas.contains(
            static_cast<int>(nClientDataSet[QStringLiteral("CodigoAcerto")].asInteger())))
      nClientDataSet.remove();
    else
      nClientDataSet.next();
  }
}

// The short circuit keeps the order: the history pass runs only on accounting that was just
// redone. If the second pass fails, the first is not undone here, and the row stays so that
// another run repeats both.
void TnKuxDPAjustarHistoricos::ajustarTransacao(int codigo) {
  if (refazerContabilizacao(codigo) && ajustarHistorico(codigo)) FListaTransacoesAjustadas << codigo;
}

bool TnKuxDPAjustarHistoricos::refazerContabilizacao(int codigo) {
  try {
    aplicarAjuste(codigo, true, false, QString());
    FListaSucessoRefazerContab << QString::number(codigo);
    return true;
  } catch (const std::exception& e) {
    // Error carries its own message; other standard exceptions offer only what(), read here as
    // UTF-8.
    const auto* erro = dynamic_cast<const Error*>(&e);
    const QString texto = erro ? erro->mensagem() : QString::fromUtf8(e.what());
    qCDebug(lcAjuste).noquote() << QStringLiteral("transação - refazer - %1: %2").arg(codigo).arg(texto);
    FListaErrosRefazerContab << QStringLiteral("Transação %1: %2").arg(codigo).arg(texto);
    return false;
  }
}

// The second pass, with the flags reversed and Prefixo handed on. Its results go to their own
// lists, so a failure can be traced to the step it came from.
bool TnKuxDPAjustarHistoricos::ajustarHistorico(int codigo) {
  try {
    aplicarAjuste(codigo, false, true, Prefixo);
    FListaSucessoAjustarHist << QString::number(codigo);
    return true;
  } catch (const std::exception& e) {
    const auto* erro = dynamic_cast<const Error*>(&e);
    const QString texto = erro ? erro->mensagem() : QString::fromUtf8(e.what());
    qCDebug(lcAjuste).noquote() << QStringLiteral("transação - ajustar historico - %1: %2").arg(codigo).arg(texto);
    FListaErrosAjustarHist << QStringLiteral("Transação %1: %2").arg(codigo).arg(texto);
    return false;
  }
}

// Each call creates a fresh page, fills its four parameters and destroys it, so nothing set for
// one transaction or pass reaches the next.
void TnKuxDPAjustarHistoricos::aplicarAjuste(int codigo, bool refazer, bool ajustar, const QString& prefixo) {
  // The stored date and operation: a payment is loaded, and redone, as a payment.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select DATAACERTO, FINALIDADEACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
      {FEscrit, codigo});
  if (!q.next()) throw Error(kux::TKuxMensagens::TransacaoNaoLocalizada());
  if (!FindClassInfo(kPagina))
    throw Error(QStringLiteral("A página de transações não está disponível nesta instalação."));
  // Set up before the page is created, so the page is also destroyed when the cast below gives
  // null or RecriarContabilizacoes throws.
  const auto destruir = qScopeGuard([] { DestruirDM(kPagina, kSufixo); });
  auto* pagina = dynamic_cast<TnKuxDPTransacao*>(&CriarDM(kPagina, nullptr, kSufixo));
  if (!pagina) throw Error(QStringLiteral("A página de transações não está disponível nesta instalação."));
  {
    // The block ends semEventos before RecriarContabilizacoes is called, so it covers just the
    // four parameter writes.
    ParametrosSemEventos semEventos(pagina->npqPowerParam);
    pagina->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FEscrit);
    pagina->Param(QStringLiteral("pCodigoAcerto")).SetAsInteger(codigo);
    pagina->Param(QStringLiteral("pDataOper")).SetAsDate(q.value(0).toDate());
    pagina->Param(QStringLiteral("pTipoOper")).SetAsInteger(q.value(1).toInt());
  }
  pagina->RecriarContabilizacoes({.CodigoAcerto = codigo,
                                  .RefazerContabilizacao = refazer,
                                  .AjustarHistoricos = ajustar,
                                  .PrefixoComplemento = prefixo});
}

// Errors are listed before successes, and one transaction can appear under both. Of ten
// transactions, with one failing the first pass and two the second, the groups show 1 and 2
// errors, then 9 and 7 successes; three rows stay in the grid.
void TnKuxDPAjustarHistoricos::relatar() {
  LimparMsgTreeLista();
  const auto grupo = [this](const QStringList& lista, TnTipoMensagem tipo, const QString& texto,
                            TnTipoMensagem tipoFilho) {
    // An empty list prints no heading, so a run without failures shows no group with zero errors.
    if (lista.isEmpty()) return;
    MessageNode* no = MsgTree(tipo, QString::number(lista.size()) + texto);
    for (const QString& item : lista) MsgTree(tipoFilho, item, no);
  };
  grupo(FListaErrosRefazerContab, TnTipoMensagem::ntMsgErro,
        QStringLiteral(" transações apresentaram problemas ao refazer a contabilização"), TnTipoMensagem::ntMsgErro);
  grupo(FListaErrosAjustarHist, TnTipoMensagem::ntMsgErro,
        QStringLiteral(" transações apresentaram problemas ao redefinir os dados do histórico"),
        TnTipoMensagem::ntMsgErro);
  grupo(FListaSucessoRefazerContab, TnTipoMensagem::ntMsgConfirmacao,
        QStringLiteral(" transações tiveram a contabilização redefinida com sucesso"), TnTipoMensagem::ntMsgInformacao);
  grupo(FListaSucessoAjustarHist, TnTipoMensagem::ntMsgConfirmacao,
        QStringLiteral(" transações tiveram os dados do histórico ajustados com sucesso"),
        TnTipoMensagem::ntMsgInformacao);
}

namespace {

void GerarPrincAction(ActionList& lista, std::function<void(Action&)> handler, const ModuleSet& modulos) {
  // The same two conditions as Habilitado, but tested against the modules the caller passes in,
  // not those of the current session. Without both, no action is added.
  if (!modulos.count(Modulo::nKux) || !QFileInfo::exists(TnKuxDPAjustarHistoricos::ArquivoMarcador())) return;
  Action a;
  a.Name = QStringLiteral("actTnKuxDPAjustarHistoricos");
  a.Category = QString::fromUtf8(KuxPkPbMenu::Utilitarios05);
  a.Caption = QStringLiteral("Ajustar Históricos de Transações");
  a.Index = 1000;
  a.ImageIndex = 35;
  a.OnExecute = std::move(handler);
  lista.add(std::move(a));
}

// Constructed during static initialization, so the class and its action are registered without an
// explicit call.
const ClassRegistrar registro({
    .name = "TnKuxDPAjustarHistoricos",
    .kind = "DP",
    .create = fabrica<TnKuxDPAjustarHistoricos>,
    .gerarPrincAction = GerarPrincAction,
    .dono = "TnKuxDMKUXCONTA",
});

}  // namespace
