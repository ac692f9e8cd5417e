/*
 * Lists stored transactions that match the parameter filters and deletes the marked ones. Executar
 * copies the parameters into the F fields, has MontarSQLTransacoes turn them into one statement
 * with bound values, and loads the result unmarked into nClientDataSet. Marking changes only the
 * ExluirTransacao column and the FMarcadas count; actGravarExecute later walks the rows and hands
 * the marked ones to kux::TTransacao. FExcluiveis and FMarcadas describe the loaded rows, so code
 * that adds, removes or marks rows must keep them in step, since they drive the toggle, the change
 * flag and the unattended run.
 */
#include "KuxDPExcluirTransacao.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/finance/functions.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

// Product 0 shows the office, series and number parameters and searches CONTARECEBER and
// SERVICONOTA; other products search KUXCONTARECEBER instead. Parameters, filters and statement
// must agree on this answer.
bool produto0() { return Session::current().PegarProduto() == 0; }

}  // namespace

TnKuxDPExcluirTransacao::TnKuxDPExcluirTransacao(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // The order of these fields is a contract with Executar, which fills the rows by position. A
  // field added or moved here needs the same change in the list built there.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação", .required = true},
      {.name = "DataAcerto", .type = FieldType::Date, .label = "Data", .required = true},
      {.name = "Finalidade", .type = FieldType::SmallInt, .label = "Finalidade", .required = true},
      {.name = "TipoOperacao", .type = FieldType::SmallInt, .label = "Tipo Operação", .required = true},
      {.name = "ValorAcerto",
       .type = FieldType::Decimal,
       .precision = 18,
       .scale = 2,
       .label = "Valor",
       .required = true},
      {.name = "CodigoUsuario", .type = FieldType::Integer, .label = "Usuário"},
      {.name = "DataAlteracao", .type = FieldType::DateTime, .label = "Última Alteração"},
      {.name = "OrigemDado", .type = FieldType::Integer, .label = "Origem Dado"},
      {.name = "ExluirTransacao", .type = FieldType::SmallInt, .label = "Excluir", .required = true},
  });
  // Removing a row from this data set deletes nothing stored; the deletion itself goes through
  // kux::TTransacao, so no log of grid changes is needed.
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
}

void TnKuxDPExcluirTransacao::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetActionCancelar(true);
  SetMsgTreeExibir(true);
  SetPaginaGrade(CriarTab(QStringLiteral("Transações (&2)")));
  // These columns are matched by name to the fields defined in the constructor. The pick lists
  // show captions for stored codes, so code that tests a row compares numbers: a row shown as
  // "Integração Locação" holds 5.
  ColunasGrade = {
      {.name = "CodigoAcerto", .type = FieldType::Integer, .label = "Transação"},
      {.name = "DataAcerto", .type = FieldType::Date, .label = "Data"},
      {.name = "Finalidade",
       .type = FieldType::SmallInt,
       .label = "Finalidade",
       .pickList = "Transação=1;Negociação=2;Integração Locação=5;"
                   "Integração Venda=6;Recebimento Faturamento=7;"
                   "Integração Incorporação=8"},
      {.name = "TipoOperacao",
       .type = FieldType::SmallInt,
       .label = "Tipo Operação",
       .pickList = "Recebimento=1;Pagamento=2;Movimentação=3"},
      {.name = "ValorAcerto", .type = FieldType::Decimal, .label = "Valor", .displayFormat = "#,##0.00"},
      {.name = "CodigoUsuario", .type = FieldType::Integer, .label = "Usuário"},
      {.name = "DataAlteracao",
       .type = FieldType::DateTime,
       .label = "Última Alteração",
       .displayFormat = "dd/MM/yyyy hh:mm:ss"},
      {.name = "OrigemDado",
       .type = FieldType::Integer,
       .label = "Origem Dado",
       .pickList = "Automático=1;Digitado=2;Importado=3"},
      {.name = "ExluirTransacao", .type = FieldType::SmallInt, .label = "Excluir", .pickList = "Sim=1;Não=0"},
  };
  SetTemAlteracao(false);
}

// Declares the filters that lerFiltros reads back by alias, so an alias must be changed in both
// places. The title filters start disabled and are opened by npqPowerParamParamChange once an
// operation is marked.
void TnKuxDPExcluirTransacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  const bool p0 = produto0();
  // When this parameter is hidden, it is expected to read as 0 and lerFiltros takes the office
  // from the current selection.
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 5,
                   .dictionary = "CodigoEscrit",
                   .required = p0,
                   .visible = p0});
  params.AddParam({.alias = "pOperacao",
                   .caption = "Tipo Operação",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 10,
                   .list = "Recebimento=1;Pagamento=2;Movimentação=3",
                   .required = true});
  params.AddParam({.alias = "pFinalidade",
                   .caption = "Finalidade",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 15,
                   .list = "Transação=1;Negociação=2;Integração Locação=5;Integração Venda=6;"
                           "Recebimento Faturamento=7;Integração Incorporação=8"});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Período",
                   .kind = TnTipoParam::ntpData,
                   .position = 20,
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Período Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 25,
                   .dictionary = "DicData"});
  params.AddParam({.alias = "pValor",
                   .caption = "Valor R$",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 30,
                   .dictionary = "DicValor"});
  params.AddParam({.alias = "pCodigoAcerto",
                   .caption = "Transação",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 35,
                   .lookupClass = "TnKuxDCKuxAcerto"});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 40,
                   .dictionary = "CODIGOCONTA"});
  params.AddParam({.alias = "pCodigoUsuario",
                   .caption = "Usuário",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 45,
                   .dictionary = "CODIGOUSUARIO"});
  params.AddParam({.alias = "pOrigemDadoCL",
                   .caption = "Origem Dado",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 50,
                   .list = "Automático=1;Digitado=2;Importado=3"});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Fornecedores/Clientes",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 55,
                   .group = "Recebimento/Pagamento",
                   .enabled = false});
  params.AddParam({.alias = "pCodigoPagarCab",
                   .caption = "Chave Conta Pagar",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 60,
                   .group = "Recebimento/Pagamento",
                   .enabled = false});
  // The kind follows the column compared later: with product 0 the text is matched to
  // NUMERODCTOCR, otherwise it is converted to an integer for CODIGORECEBERCAB.
  params.AddParam({.alias = "pContaReceber",
                   .caption = "Conta Receber",
                   .kind = p0 ? TnTipoParam::ntpTexto : TnTipoParam::ntpInteiro,
                   .position = 65,
                   .group = "Recebimento/Pagamento",
                   .dictionary = p0 ? "NumeroDctoCR" : "CodigoReceberCab",
                   .enabled = false});
  params.AddParam({.alias = "pSerieNS",
                   .caption = "Série",
                   .position = 70,
                   .group = "Recebimento/Pagamento",
                   .visible = p0,
                   .enabled = false});
  params.AddParam({.alias = "pNumeroNS",
                   .caption = "Número",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 75,
                   .group = "Recebimento/Pagamento",
                   .visible = p0,
                   .enabled = false});
}

// Opens or closes the title filters to suit the marked operations. With only Pagamento (2) marked,
// the person and the payable key are open, while receivable, series and number are closed and
// emptied. Changes to other parameters return at once, so clearing a field here cannot start the
// work again.
void TnKuxDPExcluirTransacao::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pOperacao"), Qt::CaseInsensitive) != 0) return;
  const QStringList ops = item.valoresMarcados();
  const bool receb = ops.contains(QStringLiteral("1")), pag = ops.contains(QStringLiteral("2"));
  const auto habilitar = [this](const char* alias, bool v) {
    TnpqParamItem& p = Param(QLatin1String(alias));
    p.SetEnabled(v);
    // Clearing matters as much as disabling: lerFiltros reads the values without asking whether a
    // parameter is enabled, so a leftover value would still narrow the search.
    if (!v) p.Clear();
  };
  habilitar("pCodigoPessoaFin", receb || pag);
  habilitar("pCodigoPagarCab", pag);
  habilitar("pContaReceber", receb);
  habilitar("pSerieNS", produto0() && receb);
  habilitar("pNumeroNS", produto0() && receb);
}

// Takes a snapshot of the parameters, which MontarSQLTransacoes and excluirTransacaoAtual then
// use. An empty text, a zero number, an invalid date or an empty FValor means that filter adds no
// condition.
void TnKuxDPExcluirTransacao::lerFiltros() {
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  if (FEscrit == 0) FEscrit = TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
  // Marked codes are joined with semicolons, so Recebimento and Pagamento together give "1;2", the
  // form passed on to FilterInterval.
  FOperacao = Param(QStringLiteral("pOperacao")).valoresMarcados().join(u';');
  FFinalidade = Param(QStringLiteral("pFinalidade")).valoresMarcados().join(u';');
  FOrigemDado = Param(QStringLiteral("pOrigemDadoCL")).valoresMarcados().join(u';');
  FCodigoAcerto = Param(QStringLiteral("pCodigoAcerto")).GetAsString().trimmed();
  FCodigoConta = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
  FCodigoPessoaFin = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed();
  FCodigoUsuario = Param(QStringLiteral("pCodigoUsuario")).GetAsString().trimmed();
  FContaReceber = Param(QStringLiteral("pContaReceber")).GetAsString().trimmed();
  FDataInicial = kux::DataDoParametro(Param(QStringLiteral("pDataInicial")));
  FDataFinal = kux::DataDoParametro(Param(QStringLiteral("pDataFinal")));
  FValor.reset();
  if (!Param(QStringLiteral("pValor")).isEmpty()) {
    try {
      const Decimal v = Param(QStringLiteral("pValor")).GetAsDecimal();
      // A negative value, or one that raises EnParam, leaves FValor empty and adds no condition.
      // Zero is kept and finds transactions whose value is exactly 0, which is why the field is
      // optional rather than using 0 for "no filter".
      if (v >= Decimal()) FValor = v.toVariant();
    } catch (const EnParam&) {
    }
  }
  // toInt gives 0 for empty or non-numeric text, and 0 counts as no payable key.
  FCodigoPagarCab = Param(QStringLiteral("pCodigoPagarCab")).GetAsString().trimmed().toInt();
  FSerieNS = produto0() ? Param(QStringLiteral("pSerieNS")).GetAsString().trimmed() : QString();
  FNumeroNS = produto0() ? Param(QStringLiteral("pNumeroNS")).GetAsString().trimmed().toInt() : 0;
}

// Builds the statement from the stored filters without touching the database. The placeholders are
// positional, so each value must be added to binds in the order its question mark appears in the
// final text: title subquery first, then office, value and dates. FilterInterval conditions are
// written into the text and add nothing to binds here.
TnKuxDPExcluirTransacao::Consulta TnKuxDPExcluirTransacao::MontarSQLTransacoes() const {
  const bool p0 = produto0();
  const bool receber = !FContaReceber.isEmpty() || !FSerieNS.isEmpty() || FNumeroNS > 0;
  const bool pagar = FCodigoPagarCab > 0;
  const bool pessoa = !FCodigoPessoaFin.isEmpty();
  Consulta c;
  // The distinct is needed because the joins below can match one transaction several times, for
  // example when it has two movements on the chosen accounts; without it the transaction would be
  // listed and counted twice.
  c.sql = QStringLiteral(
      "select distinct AC.CODIGOACERTO, AC.DATAACERTO, AC.TIPOACERTO, AC.FINALIDADEACERTO, AC.VALORACERTO,"
      " AC.CODIGOUSUARIO, AC.DATAHORAALTERACAO, AC.ORIGEMDADO from KUXACERTO AC ");
  if (!FCodigoConta.isEmpty())
    c.sql += QStringLiteral(
                 "join KUXACERTOCX CX on CX.CODIGOESCRIT = AC.CODIGOESCRIT and CX.CODIGOACERTO ="
                 " AC.CODIGOACERTO") +
             FilterInterval(QStringLiteral("CX.CODIGOCONTA"), FCodigoConta, tiNumeric, true) + u' ';
  // Title and person filters become a derived table PE of transaction keys, and the inner join
  // keeps only the transactions found in it. At least one part is always added when this block is
  // entered, so the join never wraps an empty list.
  if (pagar || receber || pessoa) {
    QStringList partes;
    // A person alone may be on either side, so both the payables part here and the receivables
    // part below are built. A payable key restricts the search to this part.
    if (pagar || pessoa) {
      QString p = QStringLiteral(
          "select distinct AP.CODIGOESCRIT, AP.CODIGOACERTO, CP.CODIGOPESSOAFIN from KUXACERTOCP AP join"
          " KUXCONTAPAGAR CP on CP.CODIGOESCRIT = AP.CODIGOESCRIT and CP.CODIGOPAGARCAB = AP.CODIGOPAGARCAB and"
          " CP.CODIGOPAGAR = AP.CODIGOPAGAR where AP.CODIGOESCRIT = ?");
      c.binds << FEscrit;
      if (pagar) {
        p += QStringLiteral(" and AP.CODIGOPAGARCAB = ?");
        c.binds << FCodigoPagarCab;
      }
      partes << p;
    }
    if (!pagar && (receber || pessoa)) {
      if (p0) {
        // The finance module's receivables, and the invoices received in cash.
        QString cond = QStringLiteral(" where CR.CODIGOESCRIT = ?");
        // The condition text is used twice, once per half of the union, so its values are
        // collected apart and added twice. CR stands for CONTARECEBER in the first half and
        // SERVICONOTA in the second. For series "A" and number 10 without a person, binds ends up
        // as office, "A", 10, office, "A", 10, and then the office of the outer where.
        QVariantList bindsCond{FEscrit};
        if (!FSerieNS.isEmpty()) {
          cond += QStringLiteral(" and CR.SERIENS = ?");
          bindsCond << FSerieNS;
        }
        if (FNumeroNS > 0) {
          cond += QStringLiteral(" and CR.NUMERONS = ?");
          bindsCond << FNumeroNS;
        }
        QString r = QStringLiteral(
                        "select distinct AR.CODIGOESCRIT, AR.CODIGOACERTO, CR.CODIGOCLIENTE from KUXACERTOCXFINCR AR"
                        " join CONTARECEBER CR on CR.CODIGOESCRIT = AR.CODIGOESCRIT and CR.NUMERODCTOCR ="
                        " AR.NUMERODCTOCR") +
                    cond;
        c.binds << bindsCond;
        if (!FContaReceber.isEmpty()) {
          r += QStringLiteral(" and CR.NUMERODCTOCR = ?");
          // This value has to go in between the two sets of condition values, because its
          // placeholder closes the first half of the union.
          c.binds << FContaReceber;
        }
        r += QStringLiteral(
                 " union all select distinct VI.CODIGOESCRIT, VI.CODIGOACERTO, CR.CODIGOCLIENTE from"
                 " KUXACERTOCXFINSERVICONOTA VI join SERVICONOTA CR on CR.CODIGOESCRIT = VI.CODIGOESCRIT and"
                 " CR.SERIENS = VI.SERIENS and CR.NUMERONS = VI.NUMERONS") +
             cond;
        c.binds << bindsCond;
        partes << r;
      } else {
        QString r = QStringLiteral(
            "select distinct AR.CODIGOESCRIT, AR.CODIGOACERTO, CR.CODIGOPESSOAFIN from KUXACERTOCR AR join"
            " KUXCONTARECEBER CR on CR.CODIGOESCRIT = AR.CODIGOESCRIT and CR.CODIGORECEBERCAB = AR.CODIGORECEBERCAB"
            " and CR.CODIGORECEBER = AR.CODIGORECEBER where AR.CODIGOESCRIT = ?");
        c.binds << FEscrit;
        if (!FContaReceber.isEmpty()) {
          r += QStringLiteral(" and AR.CODIGORECEBERCAB = ?");
          c.binds << FContaReceber.trimmed().toInt();
        }
        partes << r;
      }
    }
    // A union takes its column names from its first select. Whenever a person is given, the
    // payables part comes first and names the third column CODIGOPESSOAFIN, so the client codes of
    // the product 0 receivables are reached under that name too. Reordering the parts would break
    // the person filter below.
    c.sql += QStringLiteral("join (") + partes.join(QStringLiteral(" union all ")) +
             QStringLiteral(") PE on AC.CODIGOESCRIT = PE.CODIGOESCRIT and AC.CODIGOACERTO = PE.CODIGOACERTO ");
  }
  c.sql += QStringLiteral("where AC.CODIGOESCRIT = ?");
  c.binds << FEscrit;
  // The names cross here on purpose of the data: the operation codes (1 to 3) are compared with
  // FINALIDADEACERTO and the purpose codes (1, 2, 5 to 8) with TIPOACERTO. Executar loads the grid
  // fields with the same crossing.
  c.sql += FilterInterval(QStringLiteral("AC.FINALIDADEACERTO"), FOperacao, tiNumeric, true);
  c.sql += FilterInterval(QStringLiteral("AC.TIPOACERTO"), FFinalidade, tiNumeric, true);
  c.sql += FilterInterval(QStringLiteral("AC.CODIGOACERTO"), FCodigoAcerto, tiNumeric, true);
  c.sql += FilterInterval(QStringLiteral("AC.CODIGOUSUARIO"), FCodigoUsuario, tiNumeric, true);
  c.sql += FilterInterval(QStringLiteral("AC.ORIGEMDADO"), FOrigemDado, tiNumeric, true);
  // Applied outside the subquery, so one condition covers both payables and receivables. PE exists
  // whenever a person is given, because the person alone is enough to build it.
  if (pessoa) c.sql += FilterInterval(QStringLiteral("PE.CODIGOPESSOAFIN"), FCodigoPessoaFin, tiNumeric, true);
  if (FValor) {
    c.sql += QStringLiteral(" and AC.VALORACERTO = ?");
    c.binds << *FValor;
  }
  // Each date is tested on its own, so a single one gives a period open at the other end. Both
  // limits are included.
  if (FDataInicial.isValid()) {
    c.sql += QStringLiteral(" and AC.DATAACERTO >= ?");
    c.binds << FDataInicial;
  }
  if (FDataFinal.isValid()) {
    c.sql += QStringLiteral(" and AC.DATAACERTO <= ?");
    c.binds << FDataFinal;
  }
  c.sql += QStringLiteral(" order by AC.CODIGOACERTO");
  return c;
}

// Reads the filters, runs the statement and replaces the rows in the grid. The date order is
// checked only when both dates are valid; equal dates pass and give a one-day period.
void TnKuxDPExcluirTransacao::Executar() {
  TnDMPowerParamTab::Executar();
  lerFiltros();
  if (FDataInicial.isValid() && FDataFinal.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("A Data Final não pode inferior a Data Inicial, verifique!"));
  nClientDataSet.emptyDataSet();
  nClientDataSet.disableControls();
  // Runs on every exit from here on, including a failing query, so the controls are enabled again
  // and no mark count survives from the rows just emptied.
  const auto fim = qScopeGuard([this] {
    FMarcadas = 0;
    SetTemAlteracao(false);
    nClientDataSet.enableControls();
  });
  FExcluiveis = 0;
  const Consulta c = MontarSQLTransacoes();
  QSqlQuery q = nDMConexao().ExecuteQuery(c.sql, c.binds);
  QList<QVariantList> linhas;
  while (q.next()) {
    const int tipo = q.value(2).toInt();
    // Values follow the constructor's field order. Column 2, TIPOACERTO, goes into Finalidade and
    // column 3, FINALIDADEACERTO, into TipoOperacao; the closing 0 leaves the row unmarked.
    linhas.append({q.value(0), q.value(1), tipo, q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), 0});
    // Counted while loading, since integration rows are listed too: rows of kinds 1, 5 and 7 give
    // FExcluiveis = 2.
    if (PodeExcluir(tipo)) ++FExcluiveis;
  }
  nClientDataSet.load(nClientDataSet.fieldDefs(), linhas);
  nClientDataSet.first();
  SetActivePageIndexExecute(PaginaGrade());
}

bool TnKuxDPExcluirTransacao::linhaExcluivel() const {
  return PodeExcluir(static_cast<int>(nClientDataSet[QStringLiteral("Finalidade")].asInteger()));
}

// Sets or clears the mark on the current row and keeps FMarcadas and the change flag in step with
// it. Marks should be changed through here, as writing the field directly would leave the count
// wrong.
void TnKuxDPExcluirTransacao::definirMarca(bool marcar) {
  if (!linhaExcluivel()) {
    // The message appears only while the controls are enabled, so a pass over many rows does not
    // stop at a dialog.
    if (!nClientDataSet.controlsDisabled())
      Dialogs::current().nShowMessage(QStringLiteral(
          "Transações de integração não podem ser excluídas, essa operação deve ser feita no módulo de origem da "
          "mesma!"));
    return;
  }
  // The right is asked for before the row is edited, so if this raises an exception the mark and
  // the count stay as they were.
  kux::ValidarUsuarioTemDireito(3, static_cast<int>(nClientDataSet[QStringLiteral("TipoOperacao")].asInteger()));
  // The former state is needed because a repeated request must not count twice: marking a row that
  // is already marked leaves FMarcadas unchanged.
  const bool estava = nClientDataSet[QStringLiteral("ExluirTransacao")].asInteger() == 1;
  nClientDataSet.edit();
  nClientDataSet[QStringLiteral("ExluirTransacao")].setValue(marcar ? 1 : 0);
  nClientDataSet.post();
  if (marcar && !estava) ++FMarcadas;
  if (!marcar && estava) --FMarcadas;
  SetTemAlteracao(FMarcadas > 0);
}

void TnKuxDPExcluirTransacao::Selecionar() {
  if (nClientDataSet.isEmpty()) return;
  definirMarca(nClientDataSet[QStringLiteral("ExluirTransacao")].asInteger() != 1);
}

// Walks the rows with the controls disabled and applies definirMarca to those that can be deleted.
// The guard puts the cursor back on the clerk's row before the controls are enabled, also when
// definirMarca raises an exception; rows handled before that keep their new mark.
void TnKuxDPExcluirTransacao::marcarTodos(bool marcar) {
  if (nClientDataSet.isEmpty()) return;
  const int linha = nClientDataSet.recNo();
  nClientDataSet.disableControls();
  const auto fim = qScopeGuard([this, linha] {
    nClientDataSet.setRecNo(linha);
    nClientDataSet.enableControls();
  });
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next())
    if (linhaExcluivel()) definirMarca(marcar);
}

// With 2 of 3 deletable rows marked, the call marks the third; with 3 of 3 it clears them. With no
// deletable row both counts are 0, and the second test turns that into a marking pass that changes
// nothing.
void TnKuxDPExcluirTransacao::SelecionarTodos() { marcarTodos(FMarcadas != FExcluiveis || FExcluiveis == 0); }

// Deletes the transaction of the current row and reports the outcome in the message tree. It
// returns true only when the deletion succeeded, and leaves the row itself to the caller, which
// removes it or keeps it marked.
bool TnKuxDPExcluirTransacao::excluirTransacaoAtual() {
  const int numero = static_cast<int>(nClientDataSet[QStringLiteral("CodigoAcerto")].asInteger());
  const QString erro = QStringLiteral("Erro ao tentar remover a transação Nº %1").arg(numero);
  kux::TTransacao t(nDMConexao());
  t.Clear();
  t.CodigoEscrit = FEscrit;
  t.CodigoTransacao = numero;
  // TipoOperacao holds FINALIDADEACERTO, so it is the field that supplies the entity's Finalidade;
  // the grid field named Finalidade holds the kind tested by PodeExcluir.
  t.Finalidade = static_cast<kux::TFinalidadeAcerto>(nClientDataSet[QStringLiteral("TipoOperacao")].asInteger());
  t.CancelarCheques = true;
  // The same checks the transaction page makes before it deletes one.
  t.ValidarDeletar();
  // The validation reports through Mensagens, so any message there stops Deletar from being
  // called.
  bool removida = t.Mensagens().isEmpty() && t.Deletar();
  if (removida) {
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            QStringLiteral("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(numero));
    return true;
  }
  // The error naming the transaction becomes the parent node, and the entity's non-blank messages
  // are hung below it as the reasons.
  MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, erro);
  for (const auto& m : t.Mensagens())
    if (!m.Mensagem.trimmed().isEmpty()) MsgTree(TnTipoMensagem::ntMsgErro, m.Mensagem, no);
  return false;
}

// Deletes the marked rows one at a time, so a refused transaction does not stop the following
// ones. FMarcadas starts again from 0 and counts the refusals: with 3 marked and 1 refused, two
// rows leave the grid, the third stays marked, and the change flag stays on for another attempt.
void TnKuxDPExcluirTransacao::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  FMarcadas = 0;
  nClientDataSet.disableControls();
  const auto fim = qScopeGuard([this] {
    nClientDataSet.enableControls();
    SetTemAlteracao(FMarcadas > 0);
  });
  nClientDataSet.first();
  while (!nClientDataSet.eof()) {
    // The kind is tested again at this last step, so an integration row is passed over even if its
    // mark were set.
    if (nClientDataSet[QStringLiteral("ExluirTransacao")].asInteger() != 1 || !linhaExcluivel()) {
      nClientDataSet.next();
      continue;
    }
    if (excluirTransacaoAtual()) {
      // There is no next() in this branch: the loop relies on the removal bringing the following
      // row under the cursor, and a further step would skip that row.
      nClientDataSet.remove();
      --FExcluiveis;
    } else {
      ++FMarcadas;
      nClientDataSet.next();
    }
  }
}

// Clears the marks and keeps the listed rows. FExcluiveis is left alone because the number of
// deletable rows does not change.
void TnKuxDPExcluirTransacao::actCancelarExecute(QObject* sender) {
  TnDMPowerParamTab::actCancelarExecute(sender);
  nClientDataSet.disableControls();
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
    if (nClientDataSet[QStringLiteral("ExluirTransacao")].asInteger() == 0) continue;
    nClientDataSet.edit();
    nClientDataSet[QStringLiteral("ExluirTransacao")].setValue(0);
    nClientDataSet.post();
  }
  nClientDataSet.first();
  nClientDataSet.enableControls();
  FMarcadas = 0;
  SetTemAlteracao(false);
}

// Clearing the actions first keeps a repeated call from adding the two entries again.
void TnKuxDPExcluirTransacao::ConfigurarDBGrid() {
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Selecionar"), QStringLiteral("Selecionar transação para exclusão"),
                QStringLiteral("Ctrl+Return"), [this] { Selecionar(); }});
  AddAcaoGrade({QStringLiteral("Selecionar Todos"), QStringLiteral("Selecionar todas as transação para exclusão"),
                QStringLiteral("Ctrl+Ins"), [this] { SelecionarTodos(); }});
}

// Colours the whole row, whichever column is asked for. It reads by row number and field index
// instead of through the current record, so painting does not move the cursor that marking and
// saving depend on.
TnKuxDPExcluirTransacao::EstiloCelula TnKuxDPExcluirTransacao::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const int marca = nClientDataSet.field(QStringLiteral("ExluirTransacao")).index();
  const int tipo = nClientDataSet.field(QStringLiteral("Finalidade")).index();
  if (!PodeExcluir(nClientDataSet.valueAt(linha, tipo).toInt()))
    e.fundo = 0xD3D3D3;  // grey: integration, never deleted here
  else if (nClientDataSet.valueAt(linha, marca).toInt() == 1)
    e.fundo = 0x90EE90;  // green: marked
  return e;
}

// Runs the deletion without the page, using the rows and the FExcluiveis count left by Executar,
// which must come first. It marks through marcarTodos and saves through actGravarExecute, so the
// same checks apply as on screen.
void TnKuxDPExcluirTransacao::ConcluirSemTela() {
  if (FExcluiveis == 0) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma transação que possa ser excluída foi encontrada."));
    return;
  }
  const QString pergunta = FExcluiveis == 1 ? QStringLiteral("Excluir a transação listada?")
                                            : QStringLiteral("Excluir as %1 transações listadas?").arg(FExcluiveis);
  // The answer is the position in the button list, so 0 is "Sim"; any other result ends here
  // before a row is marked.
  if (Dialogs::current().nMessageDlg(pergunta, DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) !=
      0) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma transação foi excluída."));
    return;
  }
  marcarTodos(true);
  actGravarExecute();
  // After the save FMarcadas holds the refused rows only, so it serves directly as the number of
  // failures.
  if (FMarcadas > 0)
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("%1 transação(ões) não foram excluídas.").arg(FMarcadas));
}

// Constructing this static object registers the class with its factory and menu data, so no
// explicit call is needed. The selection it names, CodigoEscrit, is the same one
// PegarVerificaSelecao returns.
static const ClassRegistrar registro{{
    .name = "TnKuxDPExcluirTransacao",
    .kind = "DP",
    .create = fabrica<TnKuxDPExcluirTransacao>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02_AreaDeTrabalho_Transacao,
               .caption = "Exclusão",
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
