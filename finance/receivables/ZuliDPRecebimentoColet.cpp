/*
 * Lists the receivables still open in a due-date range and writes one receipt for each row left
 * marked. Listar reads the parameters, queries the open balances and fills the list with all rows
 * marked; the user then changes marks by key, double click or the grid action. actGravarExecute
 * turns the marked rows into receipts through a TZuliDMContaRecebida register, inside one
 * transaction, and lists again afterwards. The account, plan and note are kept in members by
 * Listar, so a save uses the values of the last listing and has to come after one. FGravados holds
 * the receipts of the last save and stays empty when it fails.
 */
#include "ZuliDPRecebimentoColet.h"

#include <platform/linhas_em_edicao.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QScopeGuard>
#include <QSqlQuery>

#include "ZuliDMContaRecebida.h"
#include "ZuliPkMenus.h"

using namespace platform;

namespace {

// Shown in place of the raw database text when a save hits an existing key. It is a plain UTF-8
// literal, so it has to go through QString::fromUtf8 to keep its accents.
const char* const kDuplicado =
    "Já existe Recebimento cadastrado para o respectivo Escritório/Número Documento/Sequência!";

// Reads a whole number strictly: " 12 " gives 12, while an empty text or "1,5" throws with the
// parameter's alias and title. Without the check toInt would quietly yield 0 and the receipts
// would carry account 0.
int inteiroDoParametro(const TnpqParamItem& p) {
  bool ok = false;
  const QString texto = p.GetAsString().trimmed();
  const int n = texto.toInt(&ok);
  if (!ok) throw EnParam(p.alias(), QStringLiteral("%1: \"%2\" não é um número inteiro.").arg(p.titulo(), texto));
  return n;
}

}  // namespace

TZuliDPRecebimentoColet::TZuliDPRecebimentoColet(QObject* parent) : TnDMPowerParamTab(parent) {
  // Listing only reads; the save opens its own transaction.
  FNaoCriarTrans = true;
}

// The aliases are the keys Listar looks the values up by, so renaming one means changing both
// places.
void TZuliDPRecebimentoColet::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = "pDataInicialVcto",
                   .caption = "Data Inicial Vencimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 0,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "pDataFinalVcto",
                   .caption = "Data Final Vencimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOESCRIT"});
  params.AddParam({.alias = "pCodigoContaCaixa",
                   .caption = "Conta Caixa",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 3,
                   .dictionary = "CODIGOCAIXACONTA",
                   .required = true});
  params.AddParam({.alias = "pCodigoCaixaPlano",
                   .caption = "Plano de Contas",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 4,
                   .dictionary = "CodigoCaixaPlano",
                   .required = true});
  // Optional. When filled, this date replaces the due date in each listed row, and so becomes the
  // receipt date; when empty, each receipt is dated on its own due date.
  params.AddParam({.alias = "pRecebimento",
                   .caption = "Data Recebimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 5,
                   .dictionary = "DICDATA"});
  params.AddParam({.alias = "pObservacao", .caption = "Observação", .kind = TnTipoParam::ntpTexto, .position = 6});
  // The number after each equals sign is what the switch in Listar compares; a new option needs a
  // case there, or it falls back to due-date order.
  params.AddParam({.alias = "pOrdenar",
                   .caption = "Ordenar",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 7,
                   .list = "Vencimento=1;Razão Social=2;Cliente=3",
                   .required = true,
                   .defaultValue = "1"});
}

void TZuliDPRecebimentoColet::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetActionCancelar(true);
  SetDBGridOrdenar(false);
  SetDBGridReadOnly(true);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  SetMsgExibir(true);
  // Baixar is the hidden mark, 1 or 0, that the save reads; BaixarTxt shows the same state as Sim
  // or Não, hence size 3. Listar, Marcar and the save find these fields by name.
  nClientDataSet.setFieldDefs({
      {.name = "Baixar", .type = FieldType::SmallInt, .visible = false},
      {.name = "BaixarTxt", .type = FieldType::String, .size = 3, .label = "Baixar"},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "NumeroDcto", .type = FieldType::String, .size = 20, .label = "Número Documento"},
      {.name = "CodigoCliente", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "RazaoSocial", .type = FieldType::String, .size = 50, .label = "Razão Social"},
      {.name = "Valor", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
      {.name = "DataVcto", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "CodigoCaixaConta", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoCaixaPlano", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  SetPaginaGrade(CriarTab(QStringLiteral("Recebimentos")));
  AddAcaoGrade(
      {QStringLiteral("Alterar baixa"), QStringLiteral("Marca todas as linhas para Sim ou para Não"),
       QStringLiteral("Ctrl+Ins"), [this] {
         const QStringList itens{QStringLiteral("Marcar todas para Sim"), QStringLiteral("Marcar todas para Não")};
         QString escolha;
         // Closing the box without a choice leaves the marks as they are.
         if (!Dialogs::current().nInputQueryListBox(QStringLiteral("Alterar baixa"), itens, escolha)) return;
         if (escolha == itens.at(0)) MarcarTodas(true);
         if (escolha == itens.at(1)) MarcarTodas(false);
       }});
  LinhaDestacada = [this](int linha) { return LinhaAlterada(linha); };
}

void TZuliDPRecebimentoColet::Executar() {
  TnDMPowerParamTab::Executar();
  Listar();
  // With no state handler attached, listing and saving happen in one run. An empty list gives the
  // warning, then the save returns early and the loop below prints nothing.
  if (FGravarAoExecutar && !OnEstadoAlterado) {
    if (nClientDataSet.isEmpty())
      Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma conta a receber em aberto no período."));
    actGravarExecute();
    for (const QString& r : FGravados) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Recebimento ") + r);
  }
}

// Rebuilds the list from the database, so marks changed by hand are lost and each row comes back
// as Sim. Runs on execution, after a save and on a cancel that has a sender.
void TZuliDPRecebimentoColet::Listar() {
  FDataInicialVcto = Param("pDataInicialVcto").GetAsDate();
  FDataFinalVcto = Param("pDataFinalVcto").GetAsDate();
  FRecebimento = Param("pRecebimento").GetAsDate();
  if (!FDataInicialVcto.isValid())
    throw EnParam(QStringLiteral("pDataInicialVcto"), QStringLiteral("Informe a Data Inicial Vencimento."));
  if (!FDataFinalVcto.isValid())
    throw EnParam(QStringLiteral("pDataFinalVcto"), QStringLiteral("Informe a Data Final Vencimento."));
  FObservacao = Param("pObservacao").GetAsString().trimmed();
  FCodigoCaixaConta = inteiroDoParametro(Param("pCodigoContaCaixa"));
  FCodigoCaixaPlano = inteiroDoParametro(Param("pCodigoCaixaPlano"));

  // The two dates come first because their placeholders stand first in the text; the office filter
  // is appended after them and gets the same list.
  QVariantList binds{FDataInicialVcto, FDataFinalVcto};
  // The open balance is the value less receipts and discounts: 100.00 with one receipt of 60.00
  // and a discount of 10.00 leaves 30.00. The inner coalesces keep a receipt whose discount is
  // null in the sum; the outer one gives 0 when there are no receipts, where a null would wipe out
  // the balance. A null status is read as 0, otherwise the comparison would drop the row.
  QString sql = QStringLiteral(
      "select cr.CODIGOESCRIT, cr.NUMERODCTOCR, cr.DATAVCTOCR, cr.CODIGOCLIENTE, cl.RAZAOSOCIALCLIENTE,"
      " cr.VALORCR - coalesce((select sum(coalesce(cb.VALORRCTOCR, 0) + coalesce(cb.DESCONTORCTOCR, 0))"
      " from CONTARECEBIDA cb where cb.CODIGOESCRIT = cr.CODIGOESCRIT and cb.NUMERODCTOCR = cr.NUMERODCTOCR), 0)"
      " as ABERTO from CONTARECEBER cr join CLIENTE cl on cl.CODIGOCLIENTE = cr.CODIGOCLIENTE"
      " where cr.DATAVCTOCR >= ? and cr.DATAVCTOCR <= ? and coalesce(cr.STATUSCR, 0) <> 3");
  sql += Nutilinclusao::FilterInterval(QStringLiteral("cr.CODIGOESCRIT"), Param("pCodigoEscrit").GetAsString(),
                                       Nutilinclusao::tiNumeric, true, &binds);
  bool ok = false;
  // Order by counts the selected columns from 1: 2 is the document, 3 the due date, 4 the client
  // code, 5 the client name. Text that is not a number converts to 0 and takes the default, as
  // does option 1.
  switch (Param("pOrdenar").GetAsString().trimmed().toInt(&ok)) {
    case 2:
      sql += QStringLiteral(" order by 5 desc, 3 desc, 2 desc");
      break;
    case 3:
      sql += QStringLiteral(" order by 4 desc, 3 desc, 2 desc");
      break;
    default:
      sql += QStringLiteral(" order by 3 desc, 4 desc, 2 desc");
      break;
  }
  Dataset& ds = nClientDataSet;
  const TnLinhasEmEdicao edicao(ds);
  ds.emptyDataSet();
  // Each field found once: the list holds a row per open receivable.
  Field &baixar = ds["Baixar"], &baixarTxt = ds["BaixarTxt"], &escrit = ds["CodigoEscrit"], &numero = ds["NumeroDcto"],
        &cliente = ds["CodigoCliente"], &razao = ds["RazaoSocial"], &valor = ds["Valor"], &vencimento = ds["DataVcto"];
  const QVariant sim = QStringLiteral("Sim");
  // Read as it comes: a dataset of the whole selection would be copied into the list once more.
  nDMConexao().LerSelecao(sql, binds, [&](QSqlQuery& q) {
    while (q.next()) {
      // Here columns count from 0, so 5 is the balance, the sixth column selected.
      const Decimal aberto = Decimal::fromVariant(q.value(5));
      // A receivable closed by receipts and discounts, or over-received, has nothing to receive.
      if (aberto <= Decimal()) continue;
      ds.append();
      baixar.setValue(1);
      baixarTxt.setValue(sim);
      escrit.setValue(q.value(0));
      numero.setValue(q.value(1));
      cliente.setValue(q.value(3));
      razao.setValue(q.value(4));
      valor.setValue(aberto.toVariant());
      // The column labelled Vencimento holds the future receipt date: a document due on the 10th,
      // listed with a receipt date of the 15th, shows the 15th.
      vencimento.setValue(FRecebimento.isValid() ? QVariant(FRecebimento) : q.value(2));
      ds.post();
    }
  });
  // Makes the loaded rows the baseline, so that a later cancelUpdates undoes the marks and not the
  // load.
  ds.mergeChangeLog();
  // A fresh list already counts as a pending change, since its rows are marked and can be saved at
  // once; an empty one leaves nothing to save or cancel.
  SetTemAlteracao(!ds.isEmpty());
}

// Tells the grid which rows to highlight: those whose mark differs from the loaded 1. Rows run
// from 0 to the record count less one; anything outside is simply not highlighted.
bool TZuliDPRecebimentoColet::LinhaAlterada(int linha) const {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return false;
  // Every row is loaded marked.
  return ds.valueAt(linha, ds["Baixar"].index()).toInt() != 1;
}

// Changes the current row only, so the caller must make sure there is one. Both mark fields are
// set together; otherwise the grid would show one state and the save follow the other.
void TZuliDPRecebimentoColet::Marcar(int baixar) {
  Dataset& ds = nClientDataSet;
  ds.edit();
  ds["Baixar"].setValue(baixar);
  ds["BaixarTxt"].setValue(baixar == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
  ds.post();
  SetTemAlteracao(true);
}

void TZuliDPRecebimentoColet::MarcarTodas(bool baixar) {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  GetProgresso().ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Atualizando..."));
  const TnLinhasEmEdicao edicao(ds);
  for (ds.first(); !ds.eof(); ds.next()) {
    Marcar(baixar ? 1 : 0);
    GetProgresso().IncProgressoTotal();
  }
  SetTemAlteracao(true);
}

void TZuliDPRecebimentoColet::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  // The key goes by reference, so the switch below sees whatever value the base leaves in it.
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  switch (key) {
    case Qt::Key_S:
      Marcar(1);
      break;
    case Qt::Key_N:
      Marcar(0);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter flips the mark: 1 becomes 0, anything else becomes 1.
      Marcar(ds["Baixar"].asInteger() == 1 ? 0 : 1);
      break;
    default:
      break;
  }
}

void TZuliDPRecebimentoColet::nDBGridDblClick() {
  // A named variable is needed because the key handler takes the key by non-const reference. A
  // double click therefore flips the mark just as Enter does.
  int tecla = Qt::Key_Return;
  nDBGridKeyDown(tecla, Qt::NoModifier);
}

// Puts a multi-line error on one line, skipping blank lines: "a", an empty line and "b" become "a
// - b". A text of blanks only shows no message.
void TZuliDPRecebimentoColet::DoReconcileErrorRecebimentoColet(const QString& erro) {
  QStringList linhas;
  for (const QString& l : erro.split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) linhas << l;
  if (!linhas.isEmpty()) Msg(TnTipoMensagem::ntMsgErro, linhas.join(QStringLiteral(" - ")));
}

void TZuliDPRecebimentoColet::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  FGravados.clear();
  Dataset& lista = nClientDataSet;
  if (!lista.active() || lista.isEmpty()) return;
  // An edit still open on the current row is dropped before the list is walked.
  if (lista.state() != DataSetState::Browse) lista.cancel();

  // A register of this save alone: it holds only the receipts appended here.
  DMPtr<TZuliDMContaRecebida> registro = CriarDMNovoAs<TZuliDMContaRecebida>(QStringLiteral("TZuliDMContaRecebida"));
  if (!registro) throw Error(QStringLiteral("Cadastro de recebimentos indisponível."));
  TZuliDMContaRecebida& dm = *registro;
  dm.SetIntegrarTransacao(false);
  dm.SetInserirLctoCaixa(false);
  dm.SetImportacao(true);
  dm.SetPodeConfigurarVisual(false);
  dm.SetPerfCadNaoTrazNadaManual(2);
  // Many rows in one go: the links each row finds are read once for the save.
  dm.SetImportacaoEmLote(true);
  dm.SetRecebimentosEmLote(true);
  // All or nothing: the first receipt that fails undoes the save.
  dm.nDataSetProvider.abortarNaPrimeiraFalha = true;
  QStringList errosGravacao;
  // The handler already in place still runs first, but its choice of action is overridden with
  // Abort. The error list is captured by reference, so the handler is valid only during this call.
  auto anterior = dm.nDataSetProvider.OnReconcileError;
  dm.nDataSetProvider.OnReconcileError = [this, anterior, &errosGravacao](const Delta& d, const QString& erro,
                                                                          UpdateKind k, ReconcileAction& acao) {
    if (anterior) anterior(d, erro, k, acao);
    errosGravacao << erro;
    DoReconcileErrorRecebimentoColet(erro);
    acao = ReconcileAction::Abort;
  };
  if (!dm.nClientDataSet.active()) dm.Abrir();
  // Clears pending rows, so that ApplyUpdates sends just the receipts appended below.
  dm.nClientDataSet.cancelUpdates();

  TnDMConexao& con = nDMConexao();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(lista.recordCount(), QStringLiteral("Gravando recebimentos..."));
  lista.disableControls();
  bool gravou = false;
  QStringList gravados;
  // Runs on every exit from here on. It is declared outside the try, so the transaction guard is
  // already gone when Listar queries again: after a commit, documents received in full no longer
  // appear; after a failure they are listed again.
  const auto fim = qScopeGuard([&] {
    lista.enableControls();
    if (!gravou) FGravados.clear();
    Listar();
  });
  try {
    TransactionGuard transacao(con);
    Dataset& rec = dm.nClientDataSet;
    // Each field found once: a save may hold thousands of rows.
    const Field &lBaixar = lista["Baixar"], &lEscrit = lista["CodigoEscrit"], &lNumero = lista["NumeroDcto"],
                &lVencimento = lista["DataVcto"], &lValor = lista["Valor"];
    QList<QPair<int, QString>> documentos;
    // A first pass gathers the marked documents, because the register reads their receivables
    // together before any receipt is posted.
    for (lista.first(); !lista.eof(); lista.next())
      if (lBaixar.asInteger() != 0) documentos << qMakePair(static_cast<int>(lEscrit.asInteger()), lNumero.asString());
    dm.LerContasDoLote(documentos);
    Field &escritorio = rec["CODIGOESCRIT"], &numero = rec["NUMERODCTOCR"], &sequencia = rec["SEQCR"],
          &data = rec["DATARCTOCR"], &valor = rec["VALORRCTOCR"], &observacao = rec["OBSERVRCTO"],
          &origem = rec["ORIGEMDADO"], &caixaConta = rec["CODIGOCAIXACONTA"], &plano = rec["CODIGOCAIXAPLANOCR"];
    for (lista.first(); !lista.eof(); lista.next()) {
      // Counted before the skip, since the total is the whole list: with 10 rows and 4 unmarked,
      // the bar still reaches 10.
      progresso.IncProgressoTotal();
      if (lBaixar.asInteger() == 0) continue;
      const int escrit = static_cast<int>(lEscrit.asInteger());
      const QString documento = lNumero.asString();
      const QVariant aReceber = lValor.value();
      rec.append();
      escritorio.setValue(escrit);
      numero.setValue(documento);
      // The register numbers the receipt: the receivable's next sequence.
      sequencia.clear();
      data.setValue(lVencimento.value());
      valor.setValue(aReceber);
      if (FObservacao.isEmpty())
        observacao.clear();
      else
        observacao.setValue(FObservacao);
      // The register stamps the writer and the moment.
      origem.setValue(1);
      caixaConta.setValue(FCodigoCaixaConta);
      plano.setValue(FCodigoCaixaPlano);
      try {
        rec.post();
      } catch (...) {
        // Drops the half-filled row, then rethrows the same exception object, so the outer catch
        // can still recognise an Error and take its message.
        rec.cancel();
        throw;
      }
      // Has to be read after the post: the field was cleared above and the register fills it in.
      const qint64 seq = sequencia.asInteger();
      gravados << QStringLiteral("%1|%2|%3|%4")
                      .arg(escrit)
                      .arg(documento)
                      .arg(seq)
                      .arg(FormatarDecimal(Decimal::fromVariant(aReceber)));
    }
    // Any failed row throws, which skips the commit. The first collected error explains the cause;
    // the general text serves when none was collected.
    if (dm.ApplyUpdates(-1) > 0)
      throw Error(errosGravacao.isEmpty() ? QStringLiteral("Recebimentos não gravados.") : errosGravacao.first());
    transacao.commit();
    // Set only once the commit has returned. If the commit throws, it stays false and the guard
    // empties FGravados.
    gravou = true;
    FGravados = gravados;
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
  } catch (const std::exception& e) {
    // Std exceptions end here as a message and are not passed on; a caller tells a failed save by
    // the empty FGravados.
    if (dm.nClientDataSet.active()) dm.nClientDataSet.cancelUpdates();
    QString texto;
    if (const auto* erro = dynamic_cast<const Error*>(&e))
      texto = erro->mensagem();
    else
      texto = QString::fromUtf8(e.what());
    // A duplicate key is recognised by text alone: "key violation" in any case and position, or
    // the Portuguese sentence at the very start with its exact case. Rewording either at its
    // source would bring the raw text back to the user.
    const bool duplicado = texto.toUpper().contains(QLatin1String("KEY VIOLATION")) ||
                           texto.startsWith(QStringLiteral("Já existe um registro"));
    Msg(TnTipoMensagem::ntMsgErro, duplicado ? QString::fromUtf8(kDuplicado) : texto);
  }
}

void TZuliDPRecebimentoColet::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  if (nClientDataSet.active() && GetTemAlteracao()) {
    nClientDataSet.cancelUpdates();
    // Called without a sender, it only undoes the marks; with one, it also reads the list again
    // from the database.
    if (sender) Listar();
  }
}

// Built during static initialisation, which registers the class by name together with its factory
// and menu entry.
static const ClassRegistrar registro{{
    .name = "TZuliDPRecebimentoColet",
    .kind = "DP",
    .create = fabrica<TZuliDPRecebimentoColet>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Recebimento Coletivo",
               .index = 21,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
