/*
 * Lists open receivables that carry a NOSSONUMERO and strips that number and the barcode from the
 * ones the user marks; the CONTARECEBER rows themselves stay. Parameters are read into member
 * fields, which shape the query that fills nClientDataSet, and the marks live only in that
 * dataset's EXCLUIR column. Whatever changes marks in bulk or from the keyboard ends in
 * AtualizarGravar, which derives the pending-change flag from the marks. Saving copies the marked
 * rows, updates the database in one transaction, and only after the commit drops them from the
 * grid and reports them through FExcluidos.
 */
#include "ZuliDPExcluirBoletos.h"

#include "ZuliPkMenus.h"

#include <platform/linhas_em_edicao.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

using namespace platform;

namespace {

const QString Excluir = QStringLiteral("EXCLUIR");

// The receivable's columns, in the grid and in its rows, before the deletion mark.
const QList<ColumnDef>& ColunasTitulo() {
  // Shared by the dataset's field definitions and the grid's columns, so a column added here
  // reaches both. It must also join the select and the copy list in CarregarDadosGrid, or it stays
  // empty.
  static const QList<ColumnDef> colunas{
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 20, .label = "Documento"},
      {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "SERIENS", .type = FieldType::String, .size = 15, .label = "Série"},
      {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número Nota"},
      {.name = "DATAEMISSAOCR", .type = FieldType::Date, .label = "Emissão"},
      {.name = "DATAVCTOCR", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "VALORCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor (R$)"},
      {.name = "NOSSONUMERO", .type = FieldType::String, .size = 20, .label = "Nosso Número"},
  };
  return colunas;
}

// Copy of what the updates need from a marked row, taken before the transaction starts so that the
// database work doesn't depend on the grid's cursor. A protocolo of zero or less means the boleto
// is on no protocol.
struct Removido {
  int escrit;
  QString documento;
  qint64 protocolo;
  int item;
};

}  // namespace

TZuliDPExcluirBoletos::TZuliDPExcluirBoletos(QObject* parent) : TnDMPowerParamTab(parent) {
  // Loading only reads; the save opens its own transaction.
  FNaoCriarTrans = true;
}

// Declares both filter groups up front; AjustarFiltro then enables one and clears the other. The
// closing call is needed because the observer reacts only to later changes, and the default "1"
// must already leave the invoice fields disabled.
void TZuliDPExcluirBoletos::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  AddParamEscritorio(params, 10);
  params.AddParam({.alias = "pCodigoCaixaConta",
                   .caption = "Conta Caixa",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 20,
                   .dictionary = "CODIGOCAIXACONTA",
                   .lookupClass = "TZuliDCCaixaConta"});
  params.AddParam({.alias = "pFiltrar",
                   .caption = "Filtrar Por",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 30,
                   .list = "Documento=1;Número da Nota=2",
                   .defaultValue = "1"});
  params.AddParam(
      {.alias = "pNumeroDcto", .caption = "Documento", .position = 40, .dictionary = "NUMERODCTOCR", .maxLength = 20});
  params.AddParam({.alias = "pSerieNS", .caption = "Série", .position = 50, .dictionary = "SERIENS", .maxLength = 4});
  params.AddParam({.alias = "pNumeroNSInicial",
                   .caption = "Número Nota Inicial",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 60,
                   .dictionary = "NUMERONS"});
  params.AddParam({.alias = "pNumeroNSFinal",
                   .caption = "Número Nota Final",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 70,
                   .dictionary = "NUMERONS"});
  // A value set without its control (headless, a saved layout) switches the filter too.
  params.addObserver([this](TnpqParamItem& item) {
    if (item.alias().compare(QLatin1String("pFiltrar"), Qt::CaseInsensitive) == 0) AjustarFiltro();
  });
  AjustarFiltro();
}

// Builds an empty dataset before any load, so the grid and its actions have something to work on.
// The grid is read-only: marks change through Enter, double click or the actions registered here.
void TZuliDPExcluirBoletos::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetActionCancelar(true);
  SetMsgExibir(true);
  SetDBGridReadOnly(true);
  SetDBGridConfirmaExclusao(false);
  QList<FieldDef> campos;
  for (const ColumnDef& c : ColunasTitulo())
    campos << FieldDef{
        .name = c.name, .type = c.type, .size = c.size, .precision = c.precision, .scale = c.scale, .label = c.label};
  // The two protocol fields exist in the dataset but not in ColunasGrade: they are hidden from the
  // user, yet the confirmation question and the save read them.
  campos += QList<FieldDef>{
      {.name = Excluir, .type = FieldType::Integer, .label = "Excluir?"},
      {.name = "CODIGOPROTOCOLO", .type = FieldType::LargeInt, .label = "Protocolo", .visible = false},
      {.name = "SEQITEMPRO", .type = FieldType::Integer, .label = "Item Protocolo", .visible = false},
  };
  nClientDataSet.setFieldDefs(campos);
  nClientDataSet.createDataSet();
  ColunasGrade = ColunasTitulo();
  // The mark is stored as 0 or 1 and shown as Não or Sim through the pick list; code compares the
  // number, never the text.
  ColunasGrade << ColumnDef{
      .name = Excluir, .type = FieldType::Integer, .label = "Excluir?", .pickList = "Não=0;Sim=1"};
  SetPaginaGrade(CriarTab(QStringLiteral("Boletos")));
  AddAcaoGrade({QStringLiteral("MarcarTodas"), QStringLiteral("Marcar todos os boletos para exclusão"),
                QStringLiteral("Ctrl+Ins"), [this] { SetarFlagExcluir(1); }});
  AddAcaoGrade({QStringLiteral("Inverter Seleção"), {}, {}, [this] { MudarFlagExclusaoRegistroGridTodas(); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Sim"), {}, {}, [this] { SetarFlagExcluir(1); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Não"), {}, {}, [this] { SetarFlagExcluir(0); }});
  // Every row was loaded unmarked: a marked one is a change.
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    return ds.active() && linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds[Excluir].index()).toInt() != 0;
  };
  SetTemAlteracao(false);
}

// The whole row changes colour, since the column name is ignored. Rows without a mark keep the
// default style.
TnDMPowerParamGrid::EstiloCelula TZuliDPExcluirBoletos::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  if (LinhaDestacada && LinhaDestacada(linha)) e.texto = 0x008000;
  return e;
}

// Makes the chosen filter's fields enabled and required, and disables and empties the other
// group's, so a value left over from the other filter can't remain. Both the observer and
// npqPowerParamParamChange lead here, so one change may call it twice; the second call finds
// nothing to do.
void TZuliDPExcluirBoletos::AjustarFiltro() {
  const TnpqParamItem* f = npqPowerParam.ParamUnCheck(QStringLiteral("pFiltrar"));
  // The final-number parameter is the last one added, so its presence shows that the whole set
  // exists and the Param lookups below will find their items.
  if (!f || !npqPowerParam.ParamUnCheck(QStringLiteral("pNumeroNSFinal"))) return;
  const bool porDocumento = f->GetAsString().trimmed() != QLatin1String("2");
  // FPorDocumento starts empty, and an empty optional equals neither true nor false, so the first
  // call always applies the state. FAjustando stops re-entry while the changes below may
  // themselves raise parameter notifications.
  if (FAjustando || porDocumento == FPorDocumento) return;
  FAjustando = true;
  const auto fim = qScopeGuard([this] { FAjustando = false; });
  FPorDocumento = porDocumento;
  TnpqParamItem& dcto = Param(QStringLiteral("pNumeroDcto"));
  dcto.SetEnabled(porDocumento);
  dcto.SetRequired(porDocumento);
  if (!porDocumento) dcto.Clear();
  for (const char* alias : {"pSerieNS", "pNumeroNSInicial", "pNumeroNSFinal"}) {
    TnpqParamItem& p = Param(QLatin1String(alias));
    p.SetEnabled(!porDocumento);
    p.SetRequired(!porDocumento);
    if (porDocumento) p.Clear();
  }
}

void TZuliDPExcluirBoletos::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParamTab::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pFiltrar"), Qt::CaseInsensitive) == 0) AjustarFiltro();
}

// Reloads the fields from the parameters first, so the checks see current values. Each error names
// its parameter, tying the message to the field to correct.
void TZuliDPExcluirBoletos::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  CarregarParametros();
  if (FFiltrar == 1 && FNumeroDcto.isEmpty())
    throw EnParam(QStringLiteral("pNumeroDcto"), Vdconsts::text("ZuliSExcluirBoletosDocumento"));
  // The numbers use -1 for "not filled in", so only negatives are refused and an invoice number of
  // 0 passes. The order of the two ends isn't checked: 20 to 10 simply lists nothing.
  if (FFiltrar != 1) {
    if (FSerieNS.isEmpty())
      throw EnParam(QStringLiteral("pSerieNS"), Vdconsts::text("ZuliSExcluirBoletosNota", QStringLiteral("Série")));
    if (FNumeroNSInicial < 0)
      throw EnParam(QStringLiteral("pNumeroNSInicial"),
                    Vdconsts::text("ZuliSExcluirBoletosNota", QStringLiteral("Número Nota Inicial")));
    if (FNumeroNSFinal < 0)
      throw EnParam(QStringLiteral("pNumeroNSFinal"),
                    Vdconsts::text("ZuliSExcluirBoletosNota", QStringLiteral("Número Nota Final")));
  }
}

// Parameters that are absent, blank or not numeric become -1, except the filter, which falls back
// to 1 (by document). For example, " 12 " is trimmed and gives 12, while "" fails to convert and
// gives -1.
void TZuliDPExcluirBoletos::CarregarParametros() {
  FCodigoCaixaConta = FNumeroNSInicial = FNumeroNSFinal = -1;
  FNumeroDcto.clear();
  FSerieNS.clear();
  const auto texto = [this](const char* a) {
    const TnpqParamItem* i = npqPowerParam.ParamUnCheck(QLatin1String(a));
    return i ? i->GetAsString().trimmed() : QString();
  };
  const auto inteiro = [&](const char* a, int padrao) {
    bool ok = false;
    const int v = texto(a).toInt(&ok);
    return ok ? v : padrao;
  };
  FCodigoEscrit = inteiro("pCodigoEscrit", -1);
  FFiltrar = inteiro("pFiltrar", 1);
  FCodigoCaixaConta = inteiro("pCodigoCaixaConta", -1);
  FNumeroDcto = texto("pNumeroDcto");
  FSerieNS = texto("pSerieNS");
  FNumeroNSInicial = inteiro("pNumeroNSInicial", -1);
  FNumeroNSFinal = inteiro("pNumeroNSFinal", -1);
}

// Fields are read again here, so the query doesn't rely on an earlier ValidarDado. Freshly loaded
// rows are unmarked, hence no pending change.
void TZuliDPExcluirBoletos::Executar() {
  TnDMPowerParamTab::Executar();
  CarregarParametros();
  CarregarDadosGrid();
  SetTemAlteracao(false);
}

// Replaces the grid's content with the receivables that match the loaded fields.
void TZuliDPExcluirBoletos::CarregarDadosGrid() {
  QString sql = QStringLiteral(
      "select CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
      " STATUSCR, NOSSONUMERO, CODIGOPROTOCOLO, SEQITEMPRO from CONTARECEBER"
      " where CODIGOESCRIT = ? and STATUSCR = 1 and NUMERODCTOCR is not null and NOSSONUMERO is not null");
  // Binds must be added in the same order as their question marks. Office 3 with no account,
  // series "A" and invoices 10 to 20 gives 3, "A", 10, 20; with account 7 the 7 goes second. Both
  // ends of the range are included.
  QVariantList binds{FCodigoEscrit};
  if (FCodigoCaixaConta != -1) {
    sql += QStringLiteral(" and CODIGOCAIXACONTA = ?");
    binds << FCodigoCaixaConta;
  }
  if (FFiltrar == 1) {
    sql += QStringLiteral(" and NUMERODCTOCR = ?");
    binds << FNumeroDcto;
  } else {
    sql += QStringLiteral(" and SERIENS = ? and NUMERONS between ? and ?");
    binds << FSerieNS << FNumeroNSInicial << FNumeroNSFinal;
  }
  sql += QStringLiteral(" order by CODIGOESCRIT, NUMERODCTOCR");
  Dataset& ds = nClientDataSet;
  ds.disableControls();
  // Runs on every way out, so a failing query can't leave the grid's controls disabled.
  const auto reabilitar = qScopeGuard([&ds] { ds.enableControls(); });
  ds.emptyDataSet();
  const auto q = nDMConexao().ExecuteQueryView(sql, binds);
  TnFraProgresso& progresso = GetProgresso();
  if (!q->isEmpty()) progresso.ConfigurarProgressoTotal(q->recordCount(), QStringLiteral("Carregando Boletos..."));
  for (q->first(); !q->eof(); q->next()) {
    ds.append();
    for (const char* c : {"CODIGOESCRIT", "NUMERODCTOCR", "CODIGOCLIENTE", "SERIENS", "NUMERONS", "DATAEMISSAOCR",
                          "DATAVCTOCR", "VALORCR", "NOSSONUMERO", "CODIGOPROTOCOLO", "SEQITEMPRO"})
      ds[QLatin1String(c)].setValue(q->field(QLatin1String(c)).value());
    ds[Excluir].setValue(0);
    ds.post();
    progresso.IncProgressoTotal();
  }
  // Makes the loaded rows the baseline, so they don't count as inserted records; only later marks
  // are changes.
  ds.mergeChangeLog();
  ds.first();
}

// Asks about the current row only when it has a protocol code above zero. The dialog's result is
// the index of the button, so 0 is "Sim" and anything else refuses the mark.
bool TZuliDPExcluirBoletos::ValidarTemProtocoloPodeExcluir() {
  const Dataset& ds = nClientDataSet;
  if (ds[QStringLiteral("CODIGOPROTOCOLO")].asInteger() <= 0) return true;
  return Ndialogs::nMessageDlg(
             Vdconsts::text("ZuliSExcluirBoletosProtocolo", ds[QStringLiteral("NUMERODCTOCR")].asString().trimmed()),
             DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0;
}

// Works on the current row and asks only when setting a mark, never when clearing one. It leaves
// the pending-change flag alone, so callers must run AtualizarGravar afterwards; that lets the
// invert action do it once for the whole grid.
void TZuliDPExcluirBoletos::MudarFlagExclusaoRegistroGrid() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const bool marcada = ds[Excluir].asInteger() == 1;
  if (!marcada && !ValidarTemProtocoloPodeExcluir()) return;
  ds.edit();
  ds[Excluir].setValue(marcada ? 0 : 1);
  ds.post();
}

// The step must leave the cursor on its row, because the loop advances from wherever the cursor
// stands. The guard returns to the starting row and enables the controls even if a step throws.
void TZuliDPExcluirBoletos::PercorrerLinhas(const std::function<void()>& passo) {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  const int atual = ds.recNo();
  ds.disableControls();
  const auto restaurar = qScopeGuard([&ds, atual] {
    // Record numbers count from 1, so the position is restored only if it still lies between 1 and
    // the row count.
    if (atual > 0 && atual <= ds.recordCount()) ds.setRecNo(atual);
    ds.enableControls();
  });
  for (ds.first(); !ds.eof(); ds.next()) passo();
}

void TZuliDPExcluirBoletos::MudarFlagExclusaoRegistroGridTodas() {
  PercorrerLinhas([this] { MudarFlagExclusaoRegistroGrid(); });
  AtualizarGravar();
}

// A protocolled row whose question is answered "Não" keeps its 0 while the loop goes on, so "mark
// all" may leave some rows unmarked.
void TZuliDPExcluirBoletos::SetarFlagExcluir(int excluir) {
  Dataset& ds = nClientDataSet;
  PercorrerLinhas([&] {
    // Skipping rows that already hold the value also avoids asking again about a protocolled
    // boleto that was confirmed earlier.
    if (ds[Excluir].asInteger() == excluir) return;
    if (excluir == 1 && !ValidarTemProtocoloPodeExcluir()) return;
    ds.edit();
    ds[Excluir].setValue(excluir);
    ds.post();
  });
  AtualizarGravar();
}

// Recomputes the flag from the marks instead of tracking each change, so marking a row and
// unmarking it ends with nothing to save. Reading by row index leaves the cursor where it is.
void TZuliDPExcluirBoletos::AtualizarGravar() {
  bool marcada = false;
  const Dataset& ds = nClientDataSet;
  if (ds.active())
    for (int i = 0; i < ds.recordCount() && !marcada; ++i) marcada = ds.valueAt(i, ds[Excluir].index()).toInt() == 1;
  SetTemAlteracao(marcada);
}

// The base class sees the key first, and nothing is toggled unless it is still Enter afterwards.
// Zeroing the key marks it as handled.
void TZuliDPExcluirBoletos::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  MudarFlagExclusaoRegistroGrid();
  AtualizarGravar();
  key = 0;
}

// Goes through the Enter path, so a double click gets the same protocol question and flag update.
void TZuliDPExcluirBoletos::nDBGridDblClick() {
  int key = Qt::Key_Return;
  nDBGridKeyDown(key, Qt::NoModifier);
}

// All of the marked rows or none: a failure leaves the database and the grid as they were.
void TZuliDPExcluirBoletos::ExcluirBoletosSelecionados() {
  Dataset& ds = nClientDataSet;
  QList<Removido> removidos;
  for (int i = 0; i < ds.recordCount(); ++i)
    if (ds.valueAt(i, ds[Excluir].index()).toInt() == 1)
      removidos << Removido{ds.valueAt(i, ds[QStringLiteral("CODIGOESCRIT")].index()).toInt(),
                            ds.valueAt(i, ds[QStringLiteral("NUMERODCTOCR")].index()).toString(),
                            ds.valueAt(i, ds[QStringLiteral("CODIGOPROTOCOLO")].index()).toLongLong(),
                            ds.valueAt(i, ds[QStringLiteral("SEQITEMPRO")].index()).toInt()};
  // Cleared before the early return and before any update, so an empty or failed save never
  // reports documents from the previous one.
  FExcluidos.clear();
  if (removidos.isEmpty()) return;
  TnDMConexao& con = nDMConexao();
  con.StartTransaction(1, true, false);
  try {
    for (const Removido& r : removidos) {
      // A protocolled boleto needs two updates: the receivable loses its link to the protocol as
      // well as its number and barcode, and the protocol item is kept but flagged as cancelled.
      // Otherwise the number and barcode are enough.
      if (r.protocolo > 0) {
        con.ExecuteDirect(
            QStringLiteral("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null, CODIGOPROTOCOLO = null,"
                           " SEQITEMPRO = null where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
            {r.escrit, r.documento});
        con.ExecuteDirect(
            QStringLiteral("update PROTOCOLOITEM set CANCELADO = 1 where CODIGOPROTOCOLO = ? and SEQITEMPRO = ?"),
            {r.protocolo, r.item});
      } else {
        con.ExecuteDirect(QStringLiteral("update CONTARECEBER set NOSSONUMERO = null, CODIGOBARRA = null"
                                         " where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                          {r.escrit, r.documento});
      }
    }
    con.Commit(1);
  } catch (...) {
    // Undoes every row's updates, including those that had succeeded, and passes the error on to
    // actGravarExecute. The grid hasn't been touched yet, so the marks survive for another try.
    con.RollBack(1);
    throw;
  }
  const TnLinhasEmEdicao edicao(ds);
  // Removing a row puts the next one under the cursor, so the loop advances only past rows it
  // keeps; advancing after a removal would skip a marked neighbour.
  for (ds.first(); !ds.eof();) {
    if (ds[Excluir].asInteger() == 1) {
      FExcluidos << ds[QStringLiteral("NUMERODCTOCR")].asString().trimmed();
      ds.remove();
    } else {
      ds.next();
    }
  }
}

// A platform Error is logged, shown and absorbed here, with the marks left in place; other
// exception types propagate. After success the marked rows are gone, so the last AtualizarGravar
// turns the pending-change flag off.
void TZuliDPExcluirBoletos::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  try {
    ExcluirBoletosSelecionados();
  } catch (const Error& e) {
    const QString texto = Vdconsts::text("ZuliSExcluirBoletosFalhou", e.mensagem());
    Msg(TnTipoMensagem::ntMsgErro, texto);
    Ndialogs::nShowMessage(texto);
    AtualizarGravar();
    return;
  }
  for (const QString& doc : FExcluidos)
    Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSExcluirBoletosExcluido", doc));
  AtualizarGravar();
}

void TZuliDPExcluirBoletos::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  // A row still being edited is dropped first, since clearing the marks moves through the dataset
  // and edits rows itself.
  if (nClientDataSet.active() && nClientDataSet.state() != DataSetState::Browse) nClientDataSet.cancel();
  SetarFlagExcluir(0);
  SetTemAlteracao(false);
}

// Without a screen every listed boleto is marked (the protocol question
// answered on the command line) and saved.
void TZuliDPExcluirBoletos::ConcluirSemTela() {
  SetarFlagExcluir(1);
  // The flag is still off when no boleto was listed or when every protocol question was refused; a
  // warning is then logged and no save is attempted.
  if (!GetTemAlteracao()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSExcluirBoletosNenhum"));
    return;
  }
  actGravarExecute();
}

// Constructed during static initialisation, so the class is registered by name, with its factory
// and menu entry, without an explicit call.
static const ClassRegistrar registro{{
    .name = "TZuliDPExcluirBoletos",
    .kind = "DP",
    .create = fabrica<TZuliDPExcluirBoletos>,
    .menus = {{.category = ZuliPkMenu::Movimentos00_Financeiro00,
               .caption = "Excluir Boletos",
               .index = 23,
               .modules = {Modulo::Zuli}}},
}};
