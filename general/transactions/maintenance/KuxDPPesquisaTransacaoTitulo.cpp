/*
 * Collects the search parameters, runs up to four SQL searches and keeps the result in two
 * in-memory datasets joined by a text key, Chave. Executar first copies the parameters into fields
 * through lerFiltros; a given transaction number then bypasses the search and goes straight to
 * AbrirManutencaoTransacao. Otherwise pesquisarTitulos empties and refills both datasets through
 * acrescentar, and filtrarDetalhe narrows the lower one to the upper row's key whenever the cursor
 * moves. Opening a transaction writes its number, purpose and date into hidden parameters before
 * the work area is called with this tab. ImprimirResultado reads the same two datasets, so it
 * reflects the last search.
 */
#include "KuxDPPesquisaTransacaoTitulo.h"
#include "../../accounts/KuxPkPbMenus.h"
#include "../KuxDPAreaTrabalho.h"

#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

// 1 and 2 are tested and everything else falls through to "Total"; a null status arrives as 0
// through toInt and so also reads "Total".
QString situacaoReceber(int status) {
  return status == 1 ? QStringLiteral("Aberto") : status == 2 ? QStringLiteral("Parcial") : QStringLiteral("Total");
}

// Any other state of a payable reads as open.
QString situacaoPagar(int situacao) {
  // Both ends of the range count: 2 and 5 take their text from the shared list, while 1, 6 and a
  // null state (0 after toInt) do not.
  return situacao >= 2 && situacao <= 5 ? kux::TKuxListDescricao::PegarSituacaoDoc(situacao) : QStringLiteral("Aberto");
}

// These numbers serve as the ticks of pTipoTitulo, as the Tipo stored in the rows and as the pick
// list of the upper grid. pesquisarTitulos compares against the literals "1", "2" and "3", so a
// renumbering has to change both places.
const char* const kOperacoes = "Recebimento=1;Pagamento=2;Movimentação=3";

}  // namespace

// Both datasets are created here, before any search, because the form binds its lower grid to
// nCdsDetail and the scroll handler reads both.
TnKuxDPPesquisaTransacaoTitulo::TnKuxDPPesquisaTransacaoTitulo(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  nClientDataSet.setFieldDefs({
      {.name = "Tipo", .type = FieldType::Integer, .label = "Tipo"},
      {.name = "Documento", .type = FieldType::String, .size = 20, .label = "Documento"},
      {.name = "Parcela", .type = FieldType::String, .size = 20, .label = "Parcela"},
      {.name = "Valor", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
      {.name = "Vencimento", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "Situacao", .type = FieldType::String, .size = 20, .label = "Situação"},
      {.name = "CodigoPessoaFin", .type = FieldType::Integer, .label = "Cliente/Fornecedor"},
      {.name = "Nome", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      // Each upper row's own key: the lower rows of one instalment or one
      // movement never show under another.
      {.name = "Chave", .type = FieldType::String, .size = 60, .visible = false},
  });
  // The rows are query results that a search throws away and refills; nothing here writes them
  // back, so no change log is wanted.
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
  nCdsDetail.setFieldDefs({
      {.name = "Tipo", .type = FieldType::Integer, .visible = false},
      {.name = "Documento", .type = FieldType::String, .size = 20, .visible = false},
      {.name = "Chave", .type = FieldType::String, .size = 60, .visible = false},
      {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação"},
      {.name = "DataAcerto", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoOperacao", .type = FieldType::Integer, .label = "Tipo"},
      {.name = "FinalidadeAcerto", .type = FieldType::Integer, .label = "Operação", .visible = false},
      {.name = "ValorAcerto", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
  });
  nCdsDetail.setLogChanges(false);
  nCdsDetail.createDataSet();
  // The lambda reads FChaveAtual at the moment a record is tested. Changing that field does not
  // refilter by itself, which is why filtrarDetalhe switches the filter off and on.
  nCdsDetail.setOnFilterRecord(
      [this](const Dataset& d) { return d.field(QStringLiteral("Chave")).asString() == FChaveAtual; });
  nCdsDetail.setFiltered(true);
  // Appending rows also moves the cursor, so this handler relies on FPreenchendo to stay idle
  // during a search.
  nClientDataSet.events.AfterScroll.connect([this](Dataset&) { filtrarDetalhe(); });
  // Executar brings this page to the front and the form looks it up to place the second grid, both
  // through PaginaGrade.
  SetPaginaGrade(CriarTab(QStringLiteral("Transações")));
  // The names must match the fields defined above; Chave is left out because it links the two
  // datasets and means nothing to the user.
  ColunasGrade = {
      {.name = "Tipo", .type = FieldType::Integer, .label = "Tipo", .pickList = kOperacoes},
      {.name = "Documento", .type = FieldType::String, .label = "Documento"},
      {.name = "Parcela", .type = FieldType::String, .label = "Parcela"},
      {.name = "Valor", .type = FieldType::Decimal, .label = "Valor", .displayFormat = "#,##0.00"},
      {.name = "Vencimento", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "Situacao", .type = FieldType::String, .label = "Situação"},
      {.name = "CodigoPessoaFin", .type = FieldType::Integer, .label = "Cliente/Fornecedor"},
      {.name = "Nome", .type = FieldType::String, .label = "Nome / Razão Social"},
  };
}

// TipoOperacao shows TIPOACERTO, a different column from FINALIDADEACERTO. The latter stays in the
// dataset without a grid column because SelecionarTransacao needs it for the hand-over.
QList<ColumnDef> TnKuxDPPesquisaTransacaoTitulo::ColunasDetalhe() const {
  return {
      {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação"},
      {.name = "DataAcerto", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoOperacao",
       .label = "Tipo",
       .pickList = "Transação=1;Negociação=2;Integração Locação=5;Integração Venda=6;Recebimento Faturamento=7;"
                   "Integração Incorporação=8"},
      {.name = "ValorAcerto", .type = FieldType::Decimal, .label = "Valor", .displayFormat = "#,##0.00"},
  };
}

// The aliases are looked up again as plain strings in lerFiltros and AbrirManutencaoTransacao, so
// a renamed alias must change there too. The filters of the "Transação" group go into the head
// shared by the searches; those of the other groups go into the searches of their own kind.
void TnKuxDPPesquisaTransacaoTitulo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  AddParamEscritorio(params, 5);
  // With nothing ticked the search covers all three kinds, the same as with everything ticked.
  params.AddParam({.alias = "pTipoTitulo",
                   .caption = "Tipo",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 10,
                   .list = kOperacoes});
  // A number above zero here makes Executar ignore the other filters except the office.
  params.AddParam({.alias = "pCodigoTransacao",
                   .caption = "Transação",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 12,
                   .group = "Transação",
                   .dictionary = "CodigoAcerto",
                   .hint = "Informe a Transação"});
  params.AddParam({.alias = "pDataAcerto",
                   .caption = "Data",
                   .kind = TnTipoParam::ntpData,
                   .position = 15,
                   .group = "Transação",
                   .dictionary = "DicData",
                   .hint = "Informe a Data da Transação"});
  // Compared for equality with VALORACERTO, the amount of the transaction, not with the amount of
  // the title.
  params.AddParam({.alias = "pValorAcerto",
                   .caption = "Valor",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 20,
                   .group = "Transação",
                   .dictionary = "DicValor",
                   .hint = "Informe o Valor Total da Transação"});
  params.AddParam({.alias = "pCodigoPagarCab",
                   .caption = "Chave Conta Pagar",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 25,
                   .group = "Pagamento"});
  params.AddParam({.alias = "pCodigoPagar",
                   .caption = "Parcela",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 30,
                   .group = "Pagamento"});
  params.AddParam({.alias = "pDataVctoCP",
                   .caption = "Data Vencimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 35,
                   .group = "Pagamento",
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pNumeroDctoCr", .caption = "Documento", .position = 40, .group = "Recebimento"});
  params.AddParam({.alias = "pSerieNS", .caption = "Série", .position = 45, .group = "Recebimento"});
  params.AddParam({.alias = "pNumeroNS",
                   .caption = "Número",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 50,
                   .group = "Recebimento"});
  params.AddParam({.alias = "pDataVctoCR",
                   .caption = "Data Vencimento",
                   .kind = TnTipoParam::ntpData,
                   .position = 55,
                   .group = "Recebimento",
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 60,
                   .group = "Movimentação",
                   .dictionary = "CODIGOCONTA"});
  // The hand-over to the work area.
  params.AddParam({.alias = "pCodigoAcerto", .kind = TnTipoParam::ntpInteiro, .position = 90, .visible = false});
  // Hidden, and filled by AbrirManutencaoTransacao. The hand-over number has its own alias,
  // pCodigoAcerto, so opening a row does not put a number into pCodigoTransacao, which would turn
  // the next search into a direct opening.
  params.AddParam({.alias = "pFinalidadeAcerto", .kind = TnTipoParam::ntpInteiro, .position = 91, .visible = false});
  params.AddParam({.alias = "pDataOper", .kind = TnTipoParam::ntpData, .position = 92, .visible = false});
}

// Blank text means "no filter" throughout: numbers become 0 through toInt, texts stay empty and
// dates are tested with isValid before use. Text that is not an integer, or is too large for int,
// also ends up as 0.
void TnKuxDPPesquisaTransacaoTitulo::lerFiltros() {
  // Kept beyond the search: the rows found belong to this office, and AbrirManutencaoTransacao
  // uses the field again.
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FCodigoTransacao = Param(QStringLiteral("pCodigoTransacao")).GetAsString().trimmed().toInt();
  // Ticking receivables and movements gives "1;3", which pesquisarTitulos splits again.
  FTipos = Param(QStringLiteral("pTipoTitulo")).valoresMarcados().join(u';');
  FDataAcerto = kux::DataDoParametro(Param(QStringLiteral("pDataAcerto")));
  // Serves to tell a blank amount from a typed zero; the number itself is read from the parameter
  // when the SQL is built.
  FValor = Param(QStringLiteral("pValorAcerto")).GetAsString().trimmed();
  FCodigoPagarCab = Param(QStringLiteral("pCodigoPagarCab")).GetAsString().trimmed().toInt();
  FCodigoPagar = Param(QStringLiteral("pCodigoPagar")).GetAsString().trimmed().toInt();
  FDataVctoCP = kux::DataDoParametro(Param(QStringLiteral("pDataVctoCP")));
  FNumeroDctoCr = Param(QStringLiteral("pNumeroDctoCr")).GetAsString().trimmed();
  FSerieNS = Param(QStringLiteral("pSerieNS")).GetAsString().trimmed();
  FNumeroNS = Param(QStringLiteral("pNumeroNS")).GetAsString().trimmed().toInt();
  FDataVctoCR = kux::DataDoParametro(Param(QStringLiteral("pDataVctoCR")));
  FCodigoConta = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
}

void TnKuxDPPesquisaTransacaoTitulo::Executar() {
  TnDMPowerParamTab::Executar();
  lerFiltros();
  if (FCodigoTransacao > 0) {
    // The hand-over needs the purpose and the date besides the number. The office is part of the
    // condition, so a number that exists in another office counts as not found.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral(
            "select FINALIDADEACERTO, DATAACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
        {FEscrit, FCodigoTransacao});
    if (!q.next()) {
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("A transação Nº %1 não foi encontrada neste escritório.").arg(FCodigoTransacao));
      // Leaves before pesquisarTitulos, so the grids keep the rows of the previous search.
      return;
    }
    // A null purpose or date becomes 0 or an invalid date here, and the called method refuses both
    // with a message.
    AbrirManutencaoTransacao(FCodigoTransacao, q.value(0).toInt(), q.value(1).toDate());
    return;
  }
  pesquisarTitulos();
  SetActivePageIndexExecute(PaginaGrade());
  // Asked after pesquisarTitulos has returned, when its scope guard has already restored the
  // cursor and the controls.
  if (nClientDataSet.isEmpty()) Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhum título foi encontrado."));
}

// Turns one query row into one lower row, plus an upper row when a new title starts. A title
// settled by transactions 12 and 15 arrives as two query rows and yields one upper and two lower
// rows with the same key. q must stand on a valid record, and col is the index of its first
// transaction column.
void TnKuxDPPesquisaTransacaoTitulo::acrescentar(int tipo, const QString& chave, const QString& documento,
                                                 const QString& parcela, const QVariant& valor,
                                                 const QVariant& vencimento, const QString& situacao,
                                                 const QVariant& pessoa, const QVariant& nome, const QSqlQuery& q,
                                                 int col) {
  // The key is compared with the previous one alone, so the rows of one title must arrive next to
  // each other. The searches guarantee that by ordering on the title before the transaction;
  // another order would repeat titles in the upper grid.
  if (chave != FUltimaChave) {
    nClientDataSet.append();
    nClientDataSet[QStringLiteral("Tipo")].setValue(tipo);
    nClientDataSet[QStringLiteral("Documento")].setValue(documento);
    nClientDataSet[QStringLiteral("Parcela")].setValue(parcela);
    nClientDataSet[QStringLiteral("Valor")].setValue(valor);
    nClientDataSet[QStringLiteral("Vencimento")].setValue(vencimento);
    nClientDataSet[QStringLiteral("Situacao")].setValue(situacao);
    nClientDataSet[QStringLiteral("CodigoPessoaFin")].setValue(pessoa);
    nClientDataSet[QStringLiteral("Nome")].setValue(nome);
    nClientDataSet[QStringLiteral("Chave")].setValue(chave);
    nClientDataSet.post();
    FUltimaChave = chave;
  }
  // Runs for every query row, including the one that has just opened a title. The offsets 0 to 4
  // follow the head of the select: number, date, type, purpose, amount.
  nCdsDetail.append();
  nCdsDetail[QStringLiteral("Tipo")].setValue(tipo);
  nCdsDetail[QStringLiteral("Documento")].setValue(documento);
  nCdsDetail[QStringLiteral("Chave")].setValue(chave);
  nCdsDetail[QStringLiteral("CodigoAcerto")].setValue(q.value(col));
  nCdsDetail[QStringLiteral("DataAcerto")].setValue(q.value(col + 1));
  nCdsDetail[QStringLiteral("TipoOperacao")].setValue(q.value(col + 2));
  nCdsDetail[QStringLiteral("FinalidadeAcerto")].setValue(q.value(col + 3));
  nCdsDetail[QStringLiteral("ValorAcerto")].setValue(q.value(col + 4));
  nCdsDetail.post();
}

// Runs the searches one after another into the same two datasets, so the upper grid shows
// receivables, invoices, payables and movements in that order.
void TnKuxDPPesquisaTransacaoTitulo::pesquisarTitulos() {
  TnDMConexao& con = nDMConexao();
  const bool todos = FTipos.isEmpty();
  const QStringList tipos = FTipos.split(u';', Qt::SkipEmptyParts);
  // The common head: the transaction's columns first, the title's after them.
  const auto consultar = [&](const QString& colunas, const QString& juncoes, QStringList conds, QVariantList binds,
                             const QString& ordem) {
    // Both fragments go in as text: colunas must start with a comma or be empty, and its first
    // column gets index 5. distinct folds rows that the joins repeat with equal values.
    QString sql = QStringLiteral(
                      "select distinct AC.CODIGOACERTO, AC.DATAACERTO, AC.TIPOACERTO, AC.FINALIDADEACERTO,"
                      " AC.VALORACERTO%1 from KUXACERTO AC %2 where AC.CODIGOESCRIT = ?")
                      .arg(colunas, juncoes);
    // Placeholders are matched by position: office, date, amount, then the title's own binds.
    // Conditions must be added in that same order, and juncoes must hold no placeholder because it
    // stands before the office's.
    QVariantList todosBinds{FEscrit};
    if (FDataAcerto.isValid()) {
      sql += QStringLiteral(" and AC.DATAACERTO = ?");
      todosBinds << FDataAcerto;
    }
    if (!FValor.isEmpty()) {
      sql += QStringLiteral(" and AC.VALORACERTO = ?");
      // Binds the parameter's decimal value rather than the typed text held in FValor.
      todosBinds << Param(QStringLiteral("pValorAcerto")).GetAsDecimal().toVariant();
    }
    for (const QString& c : conds) sql += QStringLiteral(" and ") + c;
    // Comes after the optional date and amount, just as conds follows them in the SQL.
    todosBinds << binds;
    return con.ExecuteQuery(sql + QStringLiteral(" order by ") + ordem, todosBinds);
  };

  // Keeps the grids from following the cursor through every append.
  nClientDataSet.disableControls();
  nCdsDetail.disableControls();
  // While this is set, filtrarDetalhe returns at once, so the lower dataset is not refiltered for
  // each title added.
  FPreenchendo = true;
  // A guard, so that a failing query also restores flag and controls. The flag is cleared first,
  // since filtrarDetalhe would otherwise do nothing; the direct call sets the key even when no
  // title was found.
  const auto fim = qScopeGuard([this] {
    FPreenchendo = false;
    nClientDataSet.first();
    filtrarDetalhe();
    nCdsDetail.enableControls();
    nClientDataSet.enableControls();
  });
  nClientDataSet.emptyDataSet();
  nCdsDetail.emptyDataSet();
  // Without this, a new search whose first title equals the last one of the previous search would
  // add lower rows with no upper row to show them.
  FUltimaChave.clear();

  // A database without the table skips this search instead of failing on the SQL; the invoice
  // search below has the same test.
  if ((todos || tipos.contains(QStringLiteral("1"))) && TabelaExiste(con, QStringLiteral("CONTARECEBER"))) {
    QStringList c;
    QVariantList b;
    if (!FNumeroDctoCr.isEmpty()) {
      c << QStringLiteral("AR.NUMERODCTOCR = ?");
      b << FNumeroDctoCr;
    }
    if (!FSerieNS.isEmpty()) {
      c << QStringLiteral("CR.SERIENS = ?");
      b << FSerieNS;
    }
    if (FNumeroNS > 0) {
      c << QStringLiteral("CR.NUMERONS = ?");
      b << FNumeroNS;
    }
    if (FDataVctoCR.isValid()) {
      c << QStringLiteral("CR.DATAVCTOCR = ?");
      b << FDataVctoCR;
    }
    // After the five head columns come 5 document, 6 amount, 7 due date, 8 status, 9 customer and
    // 10 name; the loop reads them by these numbers, so a new column belongs at the end.
    QSqlQuery q = consultar(
        QStringLiteral(", AR.NUMERODCTOCR, CR.VALORCR, CR.DATAVCTOCR, CR.STATUSCR, CR.CODIGOCLIENTE, PF.NOME"),
        QStringLiteral("join KUXACERTOCXFINCR AR on AR.CODIGOESCRIT = AC.CODIGOESCRIT and AR.CODIGOACERTO ="
                       " AC.CODIGOACERTO join CONTARECEBER CR on CR.CODIGOESCRIT = AC.CODIGOESCRIT and"
                       " CR.NUMERODCTOCR = AR.NUMERODCTOCR join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN ="
                       " CR.CODIGOCLIENTE"),
        c, b, QStringLiteral("AR.NUMERODCTOCR, AC.CODIGOACERTO"));
    while (q.next()) {
      // The trimmed document forms the key: document 500 gives "1|500". Its parcel is the constant
      // "1/1".
      const QString doc = q.value(5).toString().trimmed();
      acrescentar(1, QStringLiteral("1|") + doc, doc, QStringLiteral("1/1"), q.value(6), q.value(7),
                  situacaoReceber(q.value(8).toInt()), q.value(9), q.value(10), q, 0);
    }
  }
  // Invoices share tick 1 with the receivables and land under the same Tipo.
  if ((todos || tipos.contains(QStringLiteral("1"))) && TabelaExiste(con, QStringLiteral("SERVICONOTA"))) {
    QStringList c;
    QVariantList b;
    if (!FSerieNS.isEmpty()) {
      c << QStringLiteral("AR.SERIENS = ?");
      b << FSerieNS;
    }
    if (FNumeroNS > 0) {
      c << QStringLiteral("AR.NUMERONS = ?");
      b << FNumeroNS;
    }
    // The receivable's due date stands for the invoice's issue date.
    if (FDataVctoCR.isValid()) {
      c << QStringLiteral("CR.DATAEMISSAONS = ?");
      b << FDataVctoCR;
    }
    // The order by uses position 6, the first column after the five of the head, which is the
    // document built from series and number: series A and number 12 give A12. A column added to
    // the head would shift that position.
    QSqlQuery q = consultar(
        QStringLiteral(", trim(AR.SERIENS) || cast(AR.NUMERONS as varchar(20)) NRDOCUMENTO, CR.VALORBRUTO,"
                       " CR.DATAEMISSAONS, CR.CANCELADANS, CR.CODIGOCLIENTE, PF.NOME"),
        QStringLiteral("join KUXACERTOCXFINSERVICONOTA AR on AR.CODIGOESCRIT = AC.CODIGOESCRIT and AR.CODIGOACERTO ="
                       " AC.CODIGOACERTO join SERVICONOTA CR on CR.CODIGOESCRIT = AC.CODIGOESCRIT and CR.SERIENS ="
                       " AR.SERIENS and CR.NUMERONS = AR.NUMERONS join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN ="
                       " CR.CODIGOCLIENTE"),
        c, b, QStringLiteral("6, AC.CODIGOACERTO"));
    while (q.next()) {
      const QString doc = q.value(5).toString().trimmed();
      // The extra "NF|" keeps an invoice apart from a receivable whose document has the same text:
      // A12 gives "1|NF|A12" here and "1|A12" above.
      acrescentar(1, QStringLiteral("1|NF|") + doc, doc, QStringLiteral("1/1"), q.value(6), q.value(7),
                  QStringLiteral("Quitado"), q.value(9), q.value(10), q, 0);
    }
  }
  if (todos || tipos.contains(QStringLiteral("2"))) {
    QStringList c;
    QVariantList b;
    if (FCodigoPagarCab > 0) {
      c << QStringLiteral("AP.CODIGOPAGARCAB = ?");
      b << FCodigoPagarCab;
    }
    if (FCodigoPagar > 0) {
      c << QStringLiteral("PA.CODIGOPAGAR = ?");
      b << FCodigoPagar;
    }
    if (FDataVctoCP.isValid()) {
      c << QStringLiteral("PA.DATAVENCIMENTOPAG = ?");
      b << FDataVctoCP;
    }
    // The title's columns run from 5 (CODIGOPAGARCAB) to 13 (NOME). The person is a left join, so
    // an instalment whose person has no match still appears, with an empty name.
    QSqlQuery q = consultar(
        QStringLiteral(", AP.CODIGOPAGARCAB, PA.CODIGOPAGAR, PA.PARCELAPAG, CA.PARCELASCAB, PA.VALORPAG,"
                       " PA.DATAVENCIMENTOPAG, PA.SITUACAOPAG, CA.CODIGOPESSOAFIN, PF.NOME"),
        QStringLiteral("join KUXACERTOCP AP on AP.CODIGOESCRIT = AC.CODIGOESCRIT and AP.CODIGOACERTO = AC.CODIGOACERTO"
                       " join KUXCONTAPAGAR PA on PA.CODIGOESCRIT = AC.CODIGOESCRIT and PA.CODIGOPAGARCAB ="
                       " AP.CODIGOPAGARCAB and PA.CODIGOPAGAR = AP.CODIGOPAGAR join KUXCONTAPAGARCAB CA on"
                       " CA.CODIGOESCRIT = AC.CODIGOESCRIT and CA.CODIGOPAGARCAB = AP.CODIGOPAGARCAB left join"
                       " PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN"),
        c, b, QStringLiteral("AP.CODIGOPAGARCAB, PA.CODIGOPAGAR, AC.CODIGOACERTO"));
    while (q.next()) {
      const QString cab = q.value(5).toString(), parcela = q.value(6).toString();
      // Header 80, instalment code 2, PARCELAPAG null and PARCELASCAB null give the key "2|80|2"
      // and the parcel "2/?"; with PARCELAPAG 1 and PARCELASCAB 5 the parcel reads "1/5".
      const QString parcelas = q.value(8).isNull() ? QStringLiteral("?") : q.value(8).toString();
      const QString numero = q.value(7).isNull() ? parcela : q.value(7).toString();
      acrescentar(2, QStringLiteral("2|%1|%2").arg(cab, parcela), cab, numero + u'/' + parcelas, q.value(9),
                  q.value(10), situacaoPagar(q.value(11).toInt()), q.value(12), q.value(13), q, 0);
    }
  }
  if (todos || tipos.contains(QStringLiteral("3"))) {
    // Purpose 3 restricts this search to movements; a receipt or payment that also touched a cash
    // account stays out.
    QStringList c{QStringLiteral("AC.FINALIDADEACERTO = 3")};
    // The account choice enters as a finished SQL condition from FilterInterval, so it has no
    // bind.
    if (!FCodigoConta.isEmpty()) c << FilterInterval(QStringLiteral("CX.CODIGOCONTA"), FCodigoConta, tiNumeric, false);
    // No column of the joined tables is selected, so a movement with two cash lines differs in
    // nothing and distinct leaves one row.
    QSqlQuery q = consultar(QString(),
                            QStringLiteral("join KUXACERTOCX AX on AX.CODIGOESCRIT = AC.CODIGOESCRIT and"
                                           " AX.CODIGOACERTO = AC.CODIGOACERTO join KUXCAIXA CX on CX.CODIGOESCRIT ="
                                           " AC.CODIGOESCRIT and CX.CODIGOCAIXA = AX.CODIGOCAIXA"),
                            c, {}, QStringLiteral("AC.CODIGOACERTO"));
    // A movement has no title of its own: its upper row is keyed by the transaction number, takes
    // the transaction's amount and date as Valor and Vencimento, and gets a single lower row.
    while (q.next())
      acrescentar(3, QStringLiteral("3|") + q.value(0).toString(), QString(), QString(), q.value(4), q.value(1),
                  QString(), {}, {}, q, 0);
  }
}

void TnKuxDPPesquisaTransacaoTitulo::filtrarDetalhe() {
  if (FPreenchendo) return;
  // With no upper row the key becomes a control character. Real keys start with "1|", "2|" or
  // "3|", so nothing matches and the lower grid stays empty.
  FChaveAtual = nClientDataSet.isEmpty() ? QStringLiteral("\x01") : nClientDataSet[QStringLiteral("Chave")].asString();
  // Off and on again so that the records are tested against the new key.
  nCdsDetail.setFiltered(false);
  nCdsDetail.setFiltered(true);
  nCdsDetail.first();
}

void TnKuxDPPesquisaTransacaoTitulo::SelecionarTransacao() {
  // The filter is on, so this asks whether the title under the cursor has transactions, not
  // whether the search found any.
  if (nCdsDetail.isEmpty()) {
    Dialogs::current().nShowMessage(QStringLiteral("Nenhuma transação foi encontrada para o título selecionado."));
    return;
  }
  AbrirManutencaoTransacao(static_cast<int>(nCdsDetail[QStringLiteral("CodigoAcerto")].asInteger()),
                           static_cast<int>(nCdsDetail[QStringLiteral("FinalidadeAcerto")].asInteger()),
                           nCdsDetail[QStringLiteral("DataAcerto")].asDate());
}

bool TnKuxDPPesquisaTransacaoTitulo::AbrirManutencaoTransacao(int acerto, int finalidade, const QDate& data) {
  // Zero and an invalid date are what null columns turn into on the way here, so incomplete
  // records stop before the parameters are touched.
  if (acerto <= 0 || finalidade <= 0 || !data.isValid()) {
    Dialogs::current().nShowMessage(QStringLiteral("A transação Nº %1 não foi encontrada.").arg(acerto));
    return false;
  }
  {
    // Lives for this block, covering the four writes and ending before the work area is created.
    ParametrosSemEventos semEventos(npqPowerParam);
    // Written back from the last search: the office parameter may have been edited since, while
    // the transaction still belongs to the searched office.
    Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FEscrit);
    Param(QStringLiteral("pCodigoAcerto")).SetAsInteger(acerto);
    Param(QStringLiteral("pFinalidadeAcerto")).SetAsInteger(finalidade);
    // Passed as day-first text: 5 March 2024 becomes "05/03/2024".
    Param(QStringLiteral("pDataOper")).SetAsString(data.toString(QStringLiteral("dd/MM/yyyy")));
  }
  // The work area's "actManutencaoTransacao".
  auto* area = dynamic_cast<TnKuxDPAreaTrabalho*>(&CriarDM(QStringLiteral("TnKuxDPAreaTrabalho")));
  if (!area) return false;
  // The work area receives this tab itself, so the hidden parameters must already be filled at
  // this point.
  area->CriarDetalheTransacaoAutoEditar(*this);
  return true;
}

void TnKuxDPPesquisaTransacaoTitulo::ConfigurarDBGrid() {
  // Cleared first so that a repeated configuration does not add the action twice.
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Selecionar"), QStringLiteral("Selecionar"), QStringLiteral("Ctrl+Return"),
                [this] { SelecionarTransacao(); }});
}

QString TnKuxDPPesquisaTransacaoTitulo::ImprimirResultado() {
  // Without results no report is requested and the caller gets an empty string.
  if (nClientDataSet.isEmpty()) return {};
  ReportRequest r;
  r.name = QStringLiteral("nKuxRRPesquisaTransacaoTitulo");
  r.tables << TabelaDoDataset(
      nClientDataSet, QStringLiteral("Pesquisa de Transações por Título"), {}, {},
      {"Tipo", "Documento", "Parcela", "Valor", "Vencimento", "Situacao", "CodigoPessoaFin", "Nome"});
  // Every transaction found, beside its title.
  Dataset todas;
  todas.setFieldDefs(
      {{.name = "Documento", .type = FieldType::String, .size = 40, .label = "Título"},
       {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação"},
       {.name = "DataAcerto", .type = FieldType::Date, .label = "Data"},
       {.name = "ValorAcerto", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"}});
  QHash<QString, QString> titulos;  // key -> "document parcel" as the upper grid shows it
  // Moving through the upper rows fires AfterScroll, and filtrarDetalhe switches the lower filter
  // on each time. This walk must therefore finish before the filter is taken off below. Document
  // 80 with parcel 1/5 is stored as "80 1/5", a movement as "Movimentação".
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
    const QString documento = nClientDataSet[QStringLiteral("Documento")].asString();
    const QString parcela = nClientDataSet[QStringLiteral("Parcela")].asString();
    titulos.insert(nClientDataSet[QStringLiteral("Chave")].asString(),
                   documento.isEmpty() ? QStringLiteral("Movimentação")
                                       : (parcela.isEmpty() ? documento : documento + u' ' + parcela));
  }
  // Leaves the upper cursor on the first title, and again triggers the filter, so it too must
  // precede the unfiltered walk.
  nClientDataSet.first();
  QList<QVariantList> linhas;
  const auto ultimo = nCdsDetail.filtered();
  // With the filter on, the report would list the transactions of one title alone.
  nCdsDetail.setFiltered(false);
  for (nCdsDetail.first(); !nCdsDetail.eof(); nCdsDetail.next())
    linhas.append({titulos.value(nCdsDetail[QStringLiteral("Chave")].asString()),
                   nCdsDetail[QStringLiteral("CodigoAcerto")].value(), nCdsDetail[QStringLiteral("DataAcerto")].value(),
                   nCdsDetail[QStringLiteral("ValorAcerto")].value()});
  // Restored before printing, so the lower grid shows one title's transactions again.
  nCdsDetail.setFiltered(ultimo);
  todas.load(todas.fieldDefs(), linhas);
  r.tables << TabelaDoDataset(todas, QStringLiteral("Transações"));
  return ReportService::current().print(r);
}

// Registration happens while static objects are constructed, so no call to it appears. The name is
// the text by which the class is created, and verificaSelecao repeats what PegarVerificaSelecao
// returns.
static const ClassRegistrar registro{{
    .name = "TnKuxDPPesquisaTransacaoTitulo",
    .kind = "DP",
    .create = fabrica<TnKuxDPPesquisaTransacaoTitulo>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02_AreaDeTrabalho_Transacao,
               .caption = "Pesquisa de Transações por Título",
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCONTA",
}};
