/*
 * Lists an office's cheques in a grid, lets the user mark rows with a new status and saves the
 * marked ones together. Executar copies the parameters into fields and CarregarListas fills the
 * cheque and history datasets from them. Marking a row, directly or through the detail dialog,
 * puts a TnCheque into the shared TCompensacaoCheque batch and its hash into the row, and
 * actGravarExecute saves that batch and moves the rows to their new status. A row is marked when
 * STATUSTROCA is not null; that field, HASHCODE, the batch and FQtdMarcados have to change
 * together. The dialog class works on the batch's ChequeAtual, which must be set before Preencher
 * and Gravar.
 */
#include "KuxDPCompensacaoCheque.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

using namespace platform;
using kux::TCompensacaoCheque;
using kux::TKuxMensagens;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

// One list serves the filters, the grid's columns and the dialog's combos. PalavraStatus indexes
// its words by the same numbers, so a change here needs one there.
const QString kListaStatus =
    QStringLiteral("Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6");

// The empty word at index 0 keeps the array aligned with the codes: 3 gives "devolvido". A code
// outside 1 to 6 gives a null string instead of reading past the array.
QString PalavraStatus(int status) {
  static const char* const palavras[] = {"",          "recebido", "compensado", "devolvido", "reapresentado",
                                         "repassado", "emitido"};
  return status >= 1 && status <= 6 ? QString::fromLatin1(palavras[status]) : QString();
}

// Empty or malformed text gives an invalid date, which CarregarCheques treats as no limit on that
// side.
QDate LerData(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TnKuxDPCompensacaoCheque::TnKuxDPCompensacaoCheque(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;
  // Cells are not typed into; rows change through MarcarLinha and Detalhamento, which also keep
  // the batch in step.
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  SetActionGravar(true);
  SetActionCancelar(true);
  // HASHCODE is hidden because it only links a row to its cheque in the batch, with 0 for none.
  // STATUSATUAL is the status in the database and STATUSTROCA the one chosen for the change, null
  // while the row is unmarked.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCHEQUE", .type = FieldType::Integer, .label = "Cheque"},
      {.name = "CODIGOBANCO", .type = FieldType::Integer, .label = "Banco"},
      {.name = "CODIGOAGENCIA", .type = FieldType::Integer, .label = "Agência"},
      {.name = "NRCONTABANC", .type = FieldType::String, .size = 15, .label = "Nº Conta"},
      {.name = "DIGCONTABANC", .type = FieldType::String, .size = 10, .label = "Dig"},
      {.name = "NUMEROCHEQUE", .type = FieldType::Integer, .label = "Nº Cheque"},
      {.name = "VALORCHEQUE", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
      {.name = "DATAEMISSAO", .type = FieldType::Date, .label = "Emissão"},
      {.name = "DATAPREVISAO", .type = FieldType::Date, .label = "Previsão"},
      {.name = "NOMINAL", .type = FieldType::String, .size = 100, .label = "Nominal"},
      {.name = "STATUSATUAL", .type = FieldType::Integer, .label = "Status Atual"},
      {.name = "STATUSTROCA", .type = FieldType::Integer, .label = "Status Troca"},
      {.name = "DATATROCA", .type = FieldType::Date, .visible = false},
      {.name = "HISTORICO", .type = FieldType::String, .size = 100, .visible = false},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .visible = false},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  // Holds the history of all the office's cheques at once; CODIGOCHEQUE tells which cheque a line
  // belongs to.
  CdsDetalhe.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCHEQUE", .type = FieldType::Integer, .visible = false},
      {.name = "STATUS", .type = FieldType::Integer, .label = "Status Atual"},
      {.name = "DATA", .type = FieldType::Date, .label = "Data"},
      {.name = "HISTORICO", .type = FieldType::String, .size = 100, .label = "Histórico"},
      {.name = "NOMEPESSOA", .type = FieldType::String, .size = 100, .label = "Nome do Cliente/Fornecedor"},
  });
  CdsDetalhe.createDataSet();
  ColunasGrade = {{.name = "CODIGOCHEQUE", .label = "Cheque"},
                  {.name = "CODIGOBANCO", .label = "Banco"},
                  {.name = "CODIGOAGENCIA", .label = "Agência"},
                  {.name = "NRCONTABANC", .label = "Nº Conta"},
                  {.name = "DIGCONTABANC", .label = "Dig"},
                  {.name = "NUMEROCHEQUE", .label = "Nº Cheque"},
                  {.name = "VALORCHEQUE", .type = FieldType::Decimal, .scale = 2, .label = "Valor"},
                  {.name = "DATAEMISSAO", .type = FieldType::Date, .label = "Emissão"},
                  {.name = "DATAPREVISAO", .type = FieldType::Date, .label = "Previsão"},
                  {.name = "NOMINAL", .label = "Nominal"},
                  {.name = "STATUSATUAL", .label = "Status Atual", .pickList = kListaStatus},
                  {.name = "STATUSTROCA", .label = "Status Troca", .pickList = kListaStatus}};
  // Reads the value by row index, so painting does not move the dataset's cursor.
  // PegarEstiloCelula uses the same test, and the two should stay alike.
  LinhaDestacada = [this](int linha) {
    return !nClientDataSet.valueAt(linha, nClientDataSet.field(QStringLiteral("STATUSTROCA")).index()).isNull();
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Cheques")));
  ConfigurarDBGrid();
}

void TnKuxDPCompensacaoCheque::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  // The office is asked for, and required, only when the product is 0. For the others the field is
  // hidden, and Executar falls back to the active office when it holds no positive code.
  const bool produto0 = Session::current().PegarProduto() == 0;
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .group = "Filtros",
                   .dictionary = "CODIGOESCRIT",
                   .required = produto0,
                   .visible = produto0});
  params.AddParam({.alias = "pTipoCheque",
                   .caption = "Tipo de Cheque",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 1,
                   .group = "Filtros",
                   .list = "Próprio=1;Terceiros=2",
                   .required = true,
                   .hint = "Selecione o tipo de emissão de cheque (Próprio/Terceiros)."});
  // Optional: with nothing ticked, CarregarCheques adds no status condition and lists all of them.
  params.AddParam({.alias = "pStatusSelecao",
                   .caption = "Status Atual",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 2,
                   .group = "Filtros",
                   .list = kListaStatus,
                   .hint = "Selecione os cheques por status que você desejas pesquisar."});
  params.AddParam({.alias = "pStatusTroca",
                   .caption = "Status da Troca",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 3,
                   .group = "Filtros",
                   .list = kListaStatus,
                   .required = true,
                   .hint = "Selecione o status para troca dos cheques selecionados."});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 4,
                   .group = "Data Previsão",
                   .dictionary = "DICDATA",
                   .hint = "Selecione a data inicial para filtrar a previsão dos cheques."});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 5,
                   .group = "Data Previsão",
                   .dictionary = "DICDATA",
                   .hint = "Selecione a data final para filtrar a previsão dos cheques."});
}

QString TnKuxDPCompensacaoCheque::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : QString();
}

// The parameters are kept in fields because actCancelarExecute calls CarregarListas again later
// and must get the same selection, not whatever the parameters hold by then.
void TnKuxDPCompensacaoCheque::Executar() {
  TnDMPowerParamTab::Executar();
  // toInt gives 0 for empty or non-numeric text, which leads to the fallback below.
  FCodigoEscrit = Param(QStringLiteral("pCODIGOESCRIT")).GetAsString().trimmed().toInt();
  // Left empty, the office is the one the module's selection holds.
  if (FCodigoEscrit <= 0) FCodigoEscrit = gCodigoEscritAtiva();
  FTipoCheque = Param(QStringLiteral("pTipoCheque")).GetAsString().trimmed().toInt();
  FStatusTroca = Param(QStringLiteral("pStatusTroca")).GetAsString().trimmed().toInt();
  FStatusSelecao = Param(QStringLiteral("pStatusSelecao")).GetAsString().trimmed();
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsString().trimmed();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsString().trimmed();
  CarregarListas();
  SetActivePageIndexExecute(PaginaGrade());
}

// Starts over: marks, count and batch are dropped before the rows are read. The batch is a
// singleton, so cheques left in it would still be saved later although no row holds their hash any
// more.
void TnKuxDPCompensacaoCheque::CarregarListas() {
  FQtdMarcados = 0;
  TCompensacaoCheque::GetInstance().Clear();
  nClientDataSet.emptyDataSet();
  CdsDetalhe.emptyDataSet();
  SetTemAlteracao(false);
  // A failing query is shown, never taken for "no cheques".
  CarregarCheques();
  CarregarHistorico();
}

// Builds the query in pieces, and the bind list has to follow the order of the question marks:
// office, cheque type, then the dates. The status filter goes into the SQL as text and adds no
// bind.
void TnKuxDPCompensacaoCheque::CarregarCheques() {
  const bool proprio = FTipoCheque == 1;
  QString sql = QStringLiteral(
                    "select CHE.CODIGOESCRIT, CHE.CODIGOCHEQUE, CHE.CODIGOBANCO, CHE.CODIGOAGENCIABANC,"
                    " %1.NRCONTABANC, %1.DGCONTABANC, CHE.NUMEROCHEQUE, cast(CHE.VALOR as varchar(40)),"
                    " CHE.DATAEMISSAO, CHE.DATAPREVISAO, CHE.NOMINAL, CHE.STATUSCHEQUE, CURRENT_DATE AS DATAHOJE"
                    " from KUXCHEQUE CHE")
                    .arg(proprio ? QStringLiteral("PCB") : QStringLiteral("CHE"));
  // An own cheque is listed only on one of the office's bank accounts.
  if (proprio)
    sql += QStringLiteral(
        " inner join PESSOAFINANCEIRO PES on PES.CODIGOPESSOAFIN = CHE.CODIGOESCRIT"
        " inner join PESSOACONTABANC PCB on PCB.CODIGOPESSOAFIN = PES.CODIGOPESSOAFIN"
        " and PCB.CODIGOCONTABANC = CHE.CODIGOCONTABANC");
  sql += QStringLiteral(" where CHE.CODIGOESCRIT = ? and CHE.TIPOCHEQUE = ?");
  QVariantList binds{FCodigoEscrit, FTipoCheque};
  if (!FStatusSelecao.isEmpty())
    sql += FilterInterval(QStringLiteral("CHE.STATUSCHEQUE"), FStatusSelecao, tiNumeric, true);
  // Each date limits its own side and both limits are inclusive. With 01/03/2025 as the start and
  // no end, the condition is DATAPREVISAO >= that day; with neither date there is no condition.
  const QDate inicio = LerData(FDataInicial), fim = LerData(FDataFinal);
  if (inicio.isValid() && fim.isValid()) {
    sql += QStringLiteral(" and CHE.DATAPREVISAO between ? and ?");
    binds << inicio << fim;
  } else if (inicio.isValid()) {
    sql += QStringLiteral(" and CHE.DATAPREVISAO >= ?");
    binds << inicio;
  } else if (fim.isValid()) {
    sql += QStringLiteral(" and CHE.DATAPREVISAO <= ?");
    binds << fim;
  }
  sql += QStringLiteral(" order by CHE.CODIGOESCRIT, CHE.CODIGOCHEQUE");
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  Dataset& ds = nClientDataSet;
  // The query has already run here, so an error it throws leaves the controls enabled.
  ds.disableControls();
  // The destructor returns to the first row and enables the controls even if filling a row throws.
  struct Fim {
    Dataset& ds;
    ~Fim() {
      ds.first();
      ds.enableControls();
    }
  } fim_{ds};
  while (q.next()) {
    ds.append();
    // The office is taken from the field, as the where clause already fixes it; the values below
    // are read by column position, so a change to the select list shifts them.
    ds["CodigoEscrit"].setValue(FCodigoEscrit);
    ds["CODIGOCHEQUE"].setValue(q.value(1));
    ds["CODIGOBANCO"].setValue(q.value(2));
    ds["CODIGOAGENCIA"].setValue(q.value(3));
    ds["NRCONTABANC"].setValue(q.value(4));
    ds["DIGCONTABANC"].setValue(q.value(5));
    ds["NUMEROCHEQUE"].setValue(q.value(6));
    // The query casts the amount to text, and it is parsed straight into a Decimal here.
    ds["VALORCHEQUE"].setValue(Decimal::fromVariant(q.value(7)).toVariant());
    ds["DATAEMISSAO"].setValue(q.value(8));
    ds["DATAPREVISAO"].setValue(q.value(9));
    ds["NOMINAL"].setValue(q.value(10));
    ds["STATUSATUAL"].setValue(q.value(11));
    // Column 12 is the database server's current date. STATUSTROCA is not set, so each row starts
    // unmarked.
    ds["DATATROCA"].setValue(q.value(12));
    ds["CODIGOPESSOAFIN"].setValue(FCodigoEscrit);
    ds["HASHCODE"].setValue(0);  // no batch cheque has hash 0
    ds.post();
  }
}

// Also called alone after a save, to show the details just written without reloading the cheques.
// It filters by office only, so it includes cheques the grid's filters leave out.
void TnKuxDPCompensacaoCheque::CarregarHistorico() {
  CdsDetalhe.emptyDataSet();
  // SEQCHEQUEDET is selected although it is not read below: with distinct, a sort column has to be
  // in the select list, and it keeps details apart that are otherwise equal.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select distinct CHD.CODIGOESCRIT, CHD.CODIGOCHEQUE, CHD.STATUSCHEQUE, CHD.DATADETALHE,"
                     " CHD.HISTORICODETALHE, CHD.CODIGOPESSOAFIN, PES.NOME, CHD.SEQCHEQUEDET from CHEQUEDETALHE CHD"
                     " left outer join PESSOAFINANCEIRO PES on PES.CODIGOPESSOAFIN = CHD.CODIGOPESSOAFIN"
                     " where CHD.CODIGOESCRIT = ? order by CHD.CODIGOCHEQUE, CHD.SEQCHEQUEDET"),
      {FCodigoEscrit});
  while (q.next()) {
    CdsDetalhe.append();
    CdsDetalhe["CodigoEscrit"].setValue(q.value(0));
    CdsDetalhe["CODIGOCHEQUE"].setValue(q.value(1));
    CdsDetalhe["STATUS"].setValue(q.value(2));
    CdsDetalhe["DATA"].setValue(q.value(3));
    CdsDetalhe["HISTORICO"].setValue(q.value(4));
    // The left join keeps details without a person, whose name stays null. A code without a
    // matching person shows as the code and the dash alone, such as "7 - ".
    if (!q.value(5).isNull())
      CdsDetalhe["NOMEPESSOA"].setValue(QStringLiteral("%1 - %2").arg(q.value(5).toString(), q.value(6).toString()));
    CdsDetalhe.post();
  }
  CdsDetalhe.first();
}

// Builds a new cheque from the current row; the caller owns it until it is moved into the batch.
// The batch's copy is separate from the row, so later changes to one have to be carried to the
// other.
std::unique_ptr<kux::TnCheque> TnKuxDPCompensacaoCheque::ChequeDaLinha() const {
  const Dataset& ds = nClientDataSet;
  auto ch = std::make_unique<kux::TnCheque>();
  ch->CodigoEscrit = FCodigoEscrit;
  ch->CodigoCheque = static_cast<int>(ds["CODIGOCHEQUE"].asInteger());
  ch->CodigoBanco = static_cast<int>(ds["CODIGOBANCO"].asInteger());
  ch->CodigoAgenciaBanc = static_cast<int>(ds["CODIGOAGENCIA"].asInteger());
  ch->NumeroCheque = static_cast<int>(ds["NUMEROCHEQUE"].asInteger());
  ch->NrContaBanc = ds["NRCONTABANC"].asString();
  ch->DgContaBanco = ds["DIGCONTABANC"].asString();
  ch->DataEmissao = ds["DATAEMISSAO"].asDate();
  ch->DataPrevisao = ds["DATAPREVISAO"].asDate();
  ch->Nominal = ds["NOMINAL"].asString();
  ch->Valor = ds["VALORCHEQUE"].asDecimal();
  // The names cross here: the cheque's StatusCheque is the new status, from STATUSTROCA, and
  // StatusAtual the one it has now.
  ch->StatusCheque = static_cast<int>(ds["STATUSTROCA"].asInteger());
  ch->StatusAtual = static_cast<int>(ds["STATUSATUAL"].asInteger());
  // The office stands in as the person until the dialog sets another one.
  ch->CodigoPessoaFin = FCodigoEscrit;
  ch->Inserido = false;
  ch->TipoCheque = FTipoCheque;
  // Default history text: new status 2 and issue date 05/03/2025 give "Cheque compensado na data
  // 05/03/2025".
  ch->Historico = QStringLiteral("Cheque %1 na data %2")
                      .arg(PalavraStatus(ch->StatusCheque), ch->DataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
  return ch;
}

// Brings the batch in line with the current row. It writes HASHCODE, so the row must be in edit
// mode and not yet posted; the caller handles the count of marks.
void TnKuxDPCompensacaoCheque::AntesPostar() {
  Dataset& ds = nClientDataSet;
  TCompensacaoCheque& lote = TCompensacaoCheque::GetInstance();
  if (ds["STATUSTROCA"].isNull()) {
    // An unmarked row takes its cheque out of the batch, and the hash goes back to 0 so that the
    // row no longer points to it.
    lote.DelCheque(static_cast<int>(ds["HASHCODE"].asInteger()));
    ds["HASHCODE"].setValue(0);
    return;
  }
  auto ch = ChequeDaLinha();
  // The hash is read before the move, after which `ch` is null.
  ds["HASHCODE"].setValue(ch->HashCode);
  lote.AddCheque(std::move(ch));
}

// Toggles the mark of the current row. With new status 2, a row at status 1 gets STATUSTROCA 2, a
// second call clears it, and a row already at 2 is refused. `unica` chooses how: a single row
// throws, while a run over many adds a message and lets the loop go on.
void TnKuxDPCompensacaoCheque::MarcarLinha(bool unica) {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  ds.edit();
  if (!ds["STATUSTROCA"].isNull()) {
    ds["STATUSTROCA"].clear();
    --FQtdMarcados;
  } else if (ds["STATUSATUAL"].asInteger() != FStatusTroca) {
    ds["STATUSTROCA"].setValue(FStatusTroca);
    ++FQtdMarcados;
  } else {
    // The edit is undone before the throw or return, so the refused row is not left in edit mode.
    ds.cancel();
    if (unica) throw Error(TKuxMensagens::StatusNaoPodeSerIgual());
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Não foi possível selecionar o cheque Nº %1. Motivo: %2")
                                       .arg(ds["CODIGOCHEQUE"].asString(), TKuxMensagens::StatusNaoPodeSerIgual()));
    return;
  }
  // Must come between the status change and the post: it reads the new STATUSTROCA and writes
  // HASHCODE into the same edit.
  AntesPostar();
  ds.post();
  // Pending changes exist exactly while at least one row is marked, which is also what
  // actCancelarExecute asks about.
  SetTemAlteracao(FQtdMarcados >= 1);
}

void TnKuxDPCompensacaoCheque::SelecionarTodos() {
  if (!PodeSelecionar()) return;
  // Cleared first, so the list shows only the refusals of this run.
  LimparMsgLista();
  Dataset& ds = nClientDataSet;
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(ds.recordCount(), QStringLiteral("Selecionando cheques..."));
  ds.disableControls();
  // Restores the cursor, the controls and the progress display on each way out, including an
  // exception in the loop.
  struct Fim {
    Dataset& ds;
    TnFraProgresso& p;
    ~Fim() {
      ds.first();
      ds.enableControls();
      p.Ocultar();
    }
  } fim{ds, progresso};
  for (ds.first(); !ds.eof(); ds.next()) {
    progresso.IncProgressoTotal();
    MarcarLinha(false);
  }
}

// Opens the detail dialog for the current row. The dialog knows the batch's cheque and not the
// grid, so the row gets a cheque first, and `depois` carries the outcome back to the row at the
// end.
void TnKuxDPCompensacaoCheque::Detalhamento() {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  TCompensacaoCheque& lote = TCompensacaoCheque::GetInstance();
  if (ds["STATUSTROCA"].isNull()) {
    // An unmarked row gets its cheque now; the dialog's status marks it.
    ds.edit();
    auto ch = ChequeDaLinha();
    // Status 0 means not marked yet: the cheque is in the batch only so that the dialog can reach
    // it, and STATUSTROCA stays null.
    ch->StatusCheque = 0;
    ds["HASHCODE"].setValue(ch->HashCode);
    lote.AddCheque(std::move(ch));
    ds.post();
  }
  kux::TnCheque* cheque = lote.GetCheque(static_cast<int>(ds["HASHCODE"].asInteger()));
  // The batch keeps ownership; ChequeAtual is how Preencher, ValidarDado and Gravar find the
  // cheque, so it is set before the dialog is created.
  lote.ChequeAtual = cheque;
  if (!cheque) return;
  // Runs on each exit from here on, including when Gravar refuses the values and throws. The row,
  // the count and the pending flag then follow whatever status the cheque holds.
  struct Depois {
    TnKuxDPCompensacaoCheque& dp;
    kux::TnCheque& ch;
    ~Depois() {
      Dataset& ds = dp.nClientDataSet;
      const QVariant atual = ds["STATUSTROCA"].value();
      const bool marcado = !atual.isNull();
      // A null STATUSTROCA counts as 0. An unmarked row whose dialog chose 2 compares 2 with 0, so
      // the row gets 2 and the count rises by one. After a refusal an unmarked row compares 0 with
      // 0 and a row marked 2 compares 2 with 2, so neither changes.
      if (ch.StatusCheque != (marcado ? atual.toInt() : 0)) {
        ds.edit();
        if (ch.StatusCheque == 0) {
          ds["STATUSTROCA"].clear();
        } else {
          ds["STATUSTROCA"].setValue(ch.StatusCheque);
        }
        ds.post();
        // `marcado` is the state before the edit above. Going from one status to another changes
        // neither count, as the row was and stays marked.
        if (!marcado && ch.StatusCheque != 0) ++dp.FQtdMarcados;
        if (marcado && ch.StatusCheque == 0) --dp.FQtdMarcados;
        dp.SetTemAlteracao(dp.FQtdMarcados >= 1);
      }
      // A cheque the dialog left without a new status leaves the batch again.
      if (ch.StatusCheque == 0) {
        TCompensacaoCheque::GetInstance().DelCheque(ch.HashCode);
        ds.edit();
        ds["HASHCODE"].setValue(0);
        ds.post();
      }
    }
  } depois{*this, *cheque};
  auto& dialogo =
      CriarDMAs<TnKuxDPCompensacaoChequeDetalhamento>(QStringLiteral("TnKuxDPCompensacaoChequeDetalhamento"));
  dialogo.Param(QStringLiteral("pCodigoEscrit")).SetAsString(QString::number(FCodigoEscrit));
  // Fills the parameters from ChequeAtual before the dialog is shown.
  dialogo.Preencher();
  // Closing the dialog hands its values to the cheque when they pass its
  // checks; a refusal is shown and leaves the cheque as it was.
  ShowFormModal(dialogo, nullptr, 800, 600);
  dialogo.Gravar();
}

// Saves the whole batch, then brings the grid in line without querying the cheques again. Rows
// therefore stay listed even when their new status is outside the chosen filter.
void TnKuxDPCompensacaoCheque::actGravarExecute(QObject*) {
  TCompensacaoCheque& lote = TCompensacaoCheque::GetInstance();
  const bool salvo = lote.Salvar();
  LimparMsgLista();
  // A refused save keeps the marks and the batch as they were.
  if (!salvo) {
    // Only errors go to the message list, while the exception carries the batch's first message,
    // or a fixed text when it has none.
    for (const kux::TMensagem& m : lote.Mensagens())
      if (m.Tipo == TnTipoMensagem::ntMsgErro) Msg(m.Tipo, m.Mensagem);
    throw Error(lote.Mensagens().isEmpty() ? QStringLiteral("Os cheques não foram salvos.")
                                           : lote.Mensagens().front().Mensagem);
  }
  // Read before lote.Clear() empties the batch.
  const int salvos = lote.QtdDetalhesSalvos();
  const QString confirmacao =
      QStringLiteral("Processo realizado com sucesso. Foram salvos %1 detalhes de cheque.").arg(salvos);
  Msg(TnTipoMensagem::ntMsgConfirmacao, confirmacao);
  // Without a screen no message box is opened; the confirmation is then only in the message list.
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) Dialogs::current().nShowMessage(confirmacao);
  lote.Clear();
  Dataset& ds = nClientDataSet;
  bool mudou = false;
  ds.disableControls();
  // Each marked row takes over what was saved: STATUSATUAL 1 with STATUSTROCA 2 becomes 2 and
  // null, and the hash returns to 0 because the batch is empty.
  for (ds.first(); !ds.eof(); ds.next()) {
    if (ds["STATUSTROCA"].isNull()) continue;
    ds.edit();
    ds["STATUSATUAL"].setValue(ds["STATUSTROCA"].value());
    ds["STATUSTROCA"].clear();
    ds["HASHCODE"].setValue(0);
    ds.post();
    mudou = true;
  }
  ds.first();
  ds.enableControls();
  CarregarHistorico();
  FQtdMarcados = 0;
  // Observers are told only when at least one row changed, and after the history has been
  // reloaded.
  if (mudou) {
    if (!FSujeito) FSujeito = std::make_unique<TnSujeitoCheque>(FCodigoEscrit);
    NotificarObservadores(*FSujeito);
  }
  SetTemAlteracao(false);
}

// The answer is the index of the button: 0 is "Sim" and saves. Any other answer drops the marks
// and reloads the list with the stored filters.
void TnKuxDPCompensacaoCheque::actCancelarExecute(QObject*) {
  if (!GetTemAlteracao()) return;
  const int r = Dialogs::current().nMessageDlg(QStringLiteral("Existem alterações pendentes. Deseja gravar as mesmas?"),
                                               DlgKind::Confirmation, {"Sim", "Não"});
  if (r == 0) {
    actGravarExecute();
    return;
  }
  CarregarListas();
}

// The run without a screen: it marks the rows, asks for confirmation and saves. It works on the
// rows in the dataset, so Executar has to have loaded them.
void TnKuxDPCompensacaoCheque::ConcluirSemTela() {
  SelecionarTodos();
  // Nothing to change is a warning and a normal end, not an error.
  if (FQtdMarcados == 0) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhum cheque a trocar de status."));
    return;
  }
  const int r =
      Dialogs::current().nMessageDlg(QStringLiteral("Confirma a troca de status de %1 cheque(s)?").arg(FQtdMarcados),
                                     DlgKind::Confirmation, {"Sim", "Não"});
  if (r != 0) {
    // The batch is shared beyond this object, so a cancelled run empties it before throwing;
    // otherwise its cheques would wait there for the next save.
    TCompensacaoCheque::GetInstance().Clear();
    throw Error(QStringLiteral("Troca de status cancelada: nada foi salvo."));
  }
  actGravarExecute();
}

void TnKuxDPCompensacaoCheque::ConfigurarDBGrid() {
  // Clearing first keeps a repeated call from adding the same actions twice.
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Selecionar todos."), QStringLiteral("Selecionar todos."), QStringLiteral("Ctrl+Ins"),
                [this] { SelecionarTodos(); }});
  AddAcaoGrade({QStringLiteral("Detalhamento"), QStringLiteral("Detalhamento"), QStringLiteral("F6"),
                [this] { Detalhamento(); }});
}

// Return and the keypad's Enter mark the row unless Ctrl is held. `key` is a reference, and
// setting it to 0 tells the caller that the key has been used.
void TnKuxDPCompensacaoCheque::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & Qt::ControlModifier)) {
    key = 0;
    MarcarLinha(true);
  }
}

void TnKuxDPCompensacaoCheque::nDBGridDblClick() { MarcarLinha(true); }

TnKuxDPCompensacaoCheque::EstiloCelula TnKuxDPCompensacaoCheque::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  if (!nClientDataSet.valueAt(linha, nClientDataSet.field(QStringLiteral("STATUSTROCA")).index()).isNull())
    e.texto = 0x008000;
  return e;
}

// ---------------------------------------------------------------- detail

TnKuxDPCompensacaoChequeDetalhamento::TnKuxDPCompensacaoChequeDetalhamento(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
}

void TnKuxDPCompensacaoChequeDetalhamento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpInteiro, .required = true, .visible = false});
  // Counted up by the lambda and by the parameters after it, so the order on screen is the order
  // of the code and a new parameter needs no renumbering.
  int pos = 1;
  // Adds a field that is only shown. Gravar does not copy these back to the cheque; it takes the
  // four parameters of the "Detalhe" group.
  const auto leitura = [&](const char* alias, const char* caption, TnTipoParam tipo = TnTipoParam::ntpTexto,
                           const char* dic = "") {
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .kind = tipo,
                     .position = pos++,
                     .group = "Cheque",
                     .dictionary = dic,
                     .readOnly = true});
  };
  leitura("pCheque", "Código Cheque", TnTipoParam::ntpInteiro);
  leitura("pCodigoBanco", "Banco", TnTipoParam::ntpInteiro);
  leitura("pCodigoAgencia", "Agência", TnTipoParam::ntpInteiro);
  leitura("pNrConta", "Nº Conta");
  leitura("pNrCheque", "Nº Cheque", TnTipoParam::ntpInteiro);
  leitura("pValorCheque", "Valor", TnTipoParam::ntpDecimal, "DICVALOR");
  leitura("pDtEmissao", "Emissão", TnTipoParam::ntpData, "DICDATA");
  leitura("pDtPrevisao", "Previsão", TnTipoParam::ntpData, "DICDATA");
  leitura("pNominal", "Nominal");
  params.AddParam({.alias = "pStatusCheque",
                   .caption = "Status Atual",
                   .kind = TnTipoParam::ntpCombo,
                   .position = pos++,
                   .group = "Cheque",
                   .list = kListaStatus,
                   .readOnly = true});
  params.AddParam({.alias = "pStatusTroca",
                   .caption = "Status Troca",
                   .kind = TnTipoParam::ntpCombo,
                   .position = pos++,
                   .group = "Detalhe",
                   .list = kListaStatus,
                   .required = true});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente/Fornecedor",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = pos++,
                   .group = "Detalhe",
                   .dictionary = "CODIGOPESSOAFIN",
                   .required = true});
  params.AddParam({.alias = "pDataDetalhe",
                   .caption = "Data",
                   .kind = TnTipoParam::ntpData,
                   .position = pos++,
                   .group = "Detalhe",
                   .dictionary = "DICDATA",
                   .required = true});
  // The limit of 100 matches the cut in Gravar and the size of HISTORICO in both datasets.
  params.AddParam({.alias = "pHistorico",
                   .caption = "Histórico",
                   .kind = TnTipoParam::ntpTexto,
                   .position = pos++,
                   .group = "Detalhe",
                   .required = true,
                   .maxLength = 100});
}

// Copies the batch's current cheque into the parameters. Without a current cheque they stay as
// they are.
void TnKuxDPCompensacaoChequeDetalhamento::Preencher() {
  const kux::TnCheque* ch = TCompensacaoCheque::GetInstance().ChequeAtual;
  if (!ch) return;
  const auto definir = [this](const char* alias, const QString& v) { Param(QLatin1String(alias)).SetAsString(v); };
  const QString data = QStringLiteral("dd/MM/yyyy");
  definir("pCheque", QString::number(ch->CodigoCheque));
  definir("pCodigoBanco", QString::number(ch->CodigoBanco));
  definir("pCodigoAgencia", QString::number(ch->CodigoAgenciaBanc));
  // The digit is added only when there is one: "12345" and "6" give "12345/6", a blank digit gives
  // "12345".
  definir("pNrConta", ch->DgContaBanco.trimmed().isEmpty() ? ch->NrContaBanc
                                                           : ch->NrContaBanc + QLatin1Char('/') + ch->DgContaBanco);
  definir("pNrCheque", QString::number(ch->NumeroCheque));
  definir("pValorCheque", FormatarDecimal(ch->Valor));
  definir("pDtEmissao", ch->DataEmissao.toString(data));
  definir("pDtPrevisao", ch->DataPrevisao.toString(data));
  definir("pNominal", ch->Nominal);
  definir("pStatusCheque", QString::number(ch->StatusAtual));
  // Status 0 is shown as an empty choice, since 0 is not in the list and this parameter is
  // required.
  definir("pStatusTroca", ch->StatusCheque ? QString::number(ch->StatusCheque) : QString());
  definir("pCodigoPessoaFin", QString::number(ch->CodigoPessoaFin));
  // A date entered in an earlier visit to the dialog wins; until then the issue date is proposed.
  definir("pDataDetalhe", (ch->DataDetalhe.isValid() ? ch->DataDetalhe : ch->DataEmissao).toString(data));
  definir("pHistorico", ch->Historico);
}

// Adds two checks to those of the base class: the person must exist, and the new status must
// differ from the current one. Each error names its parameter.
void TnKuxDPCompensacaoChequeDetalhamento::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  const kux::TnCheque* ch = TCompensacaoCheque::GetInstance().ChequeAtual;
  const QString pessoa = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed();
  if (!pessoa.isEmpty() &&
      !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"),
                                        QStringLiteral("CODIGOPESSOAFIN = ?"), {pessoa.toLongLong()}))
    throw EnParam(QStringLiteral("pCodigoPessoaFin"), TKuxMensagens::ClienteFornecedorNaoLocalizada());
  // Choosing 2 for a cheque already at 2 is refused, the same rule MarcarLinha applies in the
  // grid. Without a current cheque there is nothing to compare.
  if (ch && Param(QStringLiteral("pStatusTroca")).GetAsString().trimmed().toInt() == ch->StatusAtual)
    throw EnParam(QStringLiteral("pStatusTroca"), TKuxMensagens::StatusNaoPodeSerIgual());
}

// Validates before the first assignment, so a refusal leaves the cheque untouched. The grid's row
// is not changed here; Detalhamento does that from the cheque's new status.
void TnKuxDPCompensacaoChequeDetalhamento::Gravar() {
  ValidarDado();
  kux::TnCheque* ch = TCompensacaoCheque::GetInstance().ChequeAtual;
  if (!ch) return;
  ch->StatusCheque = Param(QStringLiteral("pStatusTroca")).GetAsString().trimmed().toInt();
  ch->CodigoPessoaFin = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed().toInt();
  ch->DataDetalhe = Param(QStringLiteral("pDataDetalhe")).GetAsDate();
  ch->Historico = Param(QStringLiteral("pHistorico")).GetAsString().trimmed().left(100);
  ch->Detalhado = true;
}

// Running the dialog saves as well. Detalhamento calls Gravar again after it closes; with the same
// parameters the repeat leaves the cheque the same.
void TnKuxDPCompensacaoChequeDetalhamento::Executar() {
  TnDMPowerParam::Executar();
  Gravar();
}

// A static object, so the class is registered when the library loads, before anything can ask for
// it by name.
static const ClassRegistrar registro{{
    .name = "TnKuxDPCompensacaoCheque",
    .kind = "DP",
    .create = fabrica<TnKuxDPCompensacaoCheque>,
    .menus = {{.category = "02 Movimentos\\Área de Trabalho",
               .caption = "Compensação de Cheques",
               .index = 20,
               .separador = true,
               .criarMenu = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
// Registered apart from the menu entry above and tied to its class by name. Detalhamento creates
// the dialog by the same text, so the two names must match.
static const ClassRegistrar registroDetalhe(ClasseOculta("TnKuxDPCompensacaoChequeDetalhamento", "DP",
                                                         fabrica<TnKuxDPCompensacaoChequeDetalhamento>,
                                                         {.caption = "Detalhamento",
                                                          .index = 3,
                                                          .separador = true,
                                                          .criarMenu = false,
                                                          .controlaDireito = false,
                                                          .modules = {Modulo::Zuli, Modulo::nKux}},
                                                         QStringLiteral("TnKuxDPCompensacaoCheque")));
