/*
 * Runs one query over the fixed services in force on the window's first day, then keeps the rows
 * whose adjustment date falls between the two dates given. ConfigurarParametros declares the
 * filters, Executar turns them into SQL and binds, and DataDoReajuste works out a due date when
 * the interval counts. The result stays in cdsDados, which a caller reads after Executar returns
 * and which the next run closes and rebuilds.
 */
#include "ZuliDPGerarDadosReajuste.h"

#include <platform/componente.h>
#include <platform/db.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// An empty or invalid date reads as day 0, as the adjustment's callers expect.
QDate lerData(const TnpqParamItem& item) {
  if (item.isEmpty()) return QDate(1899, 12, 30);
  // GetAsDate reports unreadable text by throwing EnParam, and that becomes day 0 as well. Other
  // exceptions still reach the caller.
  try {
    const QDate d = item.GetAsDate();
    return d.isValid() ? d : QDate(1899, 12, 30);
  } catch (const EnParam&) {
    return QDate(1899, 12, 30);
  }
}

// Text that is not a whole number, the empty text included, reads as 0. An option that was never
// filled therefore counts as off, since Executar compares each one with 1.
int lerInteiro(const TnpqParamItem& item) {
  bool ok = false;
  const int n = item.GetAsString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

TZuliDPGerarDadosReajuste::TZuliDPGerarDadosReajuste() {
  // Only reads: the caller writes in its own transaction.
  FNaoCriarTrans = true;
  // Publishes the member under the name callers look up. The wrapper is handed this object as its
  // parent, so no pointer to it is kept here.
  new TnComponenteDataset(this, QStringLiteral("cdsDados"), cdsDados);
}

void TZuliDPGerarDadosReajuste::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

void TZuliDPGerarDadosReajuste::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "CodigoEscrit",
                   .caption = "Escritório",
                   .kind = K::ntpMultiSelecao,
                   .position = 1,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEmpresa"});
  params.AddParam({.alias = "CodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  params.AddParam({.alias = "CodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 3,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
  params.AddParam({.alias = "Percentual",
                   .caption = "Percentual Reajuste",
                   .kind = K::ntpDecimal,
                   .position = 4,
                   .dictionary = "DICPERCENTUAL",
                   .required = true});
  params.AddParam({.alias = "DataIniReajuste",
                   .caption = "Data Inicial Reajuste",
                   .kind = K::ntpData,
                   .position = 5,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "DataFimReajuste",
                   .caption = "Data Final Reajuste",
                   .kind = K::ntpData,
                   .position = 6,
                   .dictionary = "DICDATA",
                   .required = true});
  params.AddParam({.alias = "ConsiderCliebaixa",
                   .caption = "Considerar Clientes Baixados",
                   .kind = K::ntpCheck,
                   .position = 7,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "0"});
  // This has no default, so left untouched it is empty, lerInteiro gives 0 and the interval is
  // ignored.
  params.AddParam({.alias = "ConsiderarTempoReajuste",
                   .caption = "Considerar Tempo Reajuste",
                   .kind = K::ntpCheck,
                   .position = 8,
                   .dictionary = "DICSIMNAO"});
  // Added last, yet its position 0 is lower than the 1 to 8 of the others. The list stores 0 or 1,
  // the value Executar tests.
  params.AddParam({.alias = "ReajustarServicosIndexadosMoeda",
                   .caption = "Reajustar também Serviços Indexados por Moeda",
                   .kind = K::ntpCombo,
                   .position = 0,
                   .list = "Não=0;Sim=1",
                   .defaultValue = "0"});
}

QDate TZuliDPGerarDadosReajuste::DataDoReajuste(const QDate& base, int meses) {
  // QDate::addMonths keeps the day when the month has it, else its last day.
  return base.addMonths(meses);
}

void TZuliDPGerarDadosReajuste::Executar() {
  TnDMPowerParam::Executar();
  const QDate inicio = lerData(Param("DataIniReajuste"));
  const QDate fim = lerData(Param("DataFimReajuste"));
  const bool comMoeda = lerInteiro(Param("ReajustarServicosIndexadosMoeda")) == 1;
  const bool comBaixados = lerInteiro(Param("ConsiderCliebaixa")) == 1;
  const bool pelotempo = lerInteiro(Param("ConsiderarTempoReajuste")) == 1;

  // The column order is a contract with the loop below, which reads by index: 0 to 9 are copied as
  // they stand, 3, 4 and 7 feed the due date, 10 and 11 are the two descriptions. A new column
  // belongs at the end, or those indexes must move with it.
  QString sql = QStringLiteral(
      "select sf.CODIGOESCRIT, sf.CODIGOCLIENTE, sf.CODIGOSERVICOESCRIT, sf.COMPETINICIALVALID, sf.TEMPOREAJUSTE,"
      " sf.VALORSERVICOFIXO, sf.CODIGOMOEDA, sf.COMPETULTIMOREAJUSTE, sf.VALORANTERIORSERVICO,"
      " sf.COMPETANTERIORULTIMOREAJUSTE, c.RAZAOSOCIALCLIENTE, se.DESCRSERVICOESCRIT"
      " from SERVICOFIXO sf"
      " join SERVICOCONTRATO sc on sc.CODIGOESCRIT = sf.CODIGOESCRIT and sc.CODIGOCLIENTE = sf.CODIGOCLIENTE"
      " join CLIENTE c on c.CODIGOCLIENTE = sc.CODIGOCLIENTE"
      " join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = sf.CODIGOSERVICOESCRIT"
      " where sf.COMPETINICIALVALID <= ? and (sf.COMPETFINALVALID >= ? or sf.COMPETFINALVALID is null)");
  // Both marks take the window's first day: a service must have begun by then and not have ended
  // before it. With a window from 01/03/2024, one that ended on 29/02/2024 is left out and one
  // that ends on 01/03/2024 stays.
  QVariantList binds{inicio, inicio};
  // Without the option only services with no currency remain; a null code and a code of 0 both
  // mean none.
  if (!comMoeda) sql += QStringLiteral(" and coalesce(sf.CODIGOMOEDA, 0) = 0");
  // The selections are read as codes and ranges of integers: nothing typed reaches the SQL text.
  using Nutilinclusao::FilterInterval;
  for (const auto& [alias, coluna] :
       {std::pair{"CodigoEscrit", "sf.CODIGOESCRIT"}, std::pair{"CodigoServicoEscrit", "sf.CODIGOSERVICOESCRIT"},
        std::pair{"CodigoCliente", "sf.CODIGOCLIENTE"}}) {
    const QString selecao = Param(QString::fromLatin1(alias)).GetAsString().trimmed();
    if (!selecao.isEmpty()) sql += FilterInterval(QString::fromLatin1(coluna), selecao, Nutilinclusao::tiNumeric, true);
  }
  if (!comBaixados) sql += QStringLiteral(" and sc.DATABAIXACLIENTE is null");
  sql += QStringLiteral(" order by 1, 2, 3");

  std::unique_ptr<Dataset> lista = Nutildb::ExecutarSQL(sql, binds);
  // Closing comes before the test for an empty result, so a second run that finds nothing does not
  // leave the rows of the first one open.
  if (cdsDados.active()) cdsDados.close();
  if (lista->isEmpty()) return;

  // The first ten fields repeat the query's first ten columns in the same order, which lets the
  // loop copy them by index. DataReajuste sits at index 10, so the two descriptions shift by one
  // against the query and are set by name.
  cdsDados.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer},
      {.name = "CodigoCliente", .type = FieldType::Integer},
      {.name = "CodigoServicoEscrit", .type = FieldType::Integer},
      {.name = "CompetInicialValid", .type = FieldType::Date},
      {.name = "TempoReajuste", .type = FieldType::Integer},
      {.name = "ValorServicoFixo", .type = FieldType::Decimal, .precision = 18, .scale = 6},
      {.name = "CodigoMoeda", .type = FieldType::Integer},
      {.name = "CompetUltimoReajuste", .type = FieldType::Date},
      {.name = "ValorAnteriorServico", .type = FieldType::Decimal, .precision = 18, .scale = 6},
      {.name = "CompetAnteriorUltimoReajuste", .type = FieldType::Date},
      {.name = "DataReajuste", .type = FieldType::Date},
      {.name = "RazaoSocialCliente", .type = FieldType::String, .size = 100},
      {.name = "DescrServicoEscrit", .type = FieldType::String, .size = 50},
  });
  cdsDados.createDataSet();
  const Dataset& l = *lista;
  // The query sorts ascending and the walk goes from last to first, which gives the descending
  // order that the header promises. The reference l follows the cursor of lista, so it reads the
  // current row at each turn.
  for (lista->last(); !lista->bof(); lista->prior()) {
    // Without the interval option every row falls due on the first day, so the window test below
    // drops rows only when the end date lies before the start.
    QDate vencimento = inicio;
    if (pelotempo) {
      const QVariant ultimo = l.field(7).value();
      // Counts from the last adjustment, or from the start of validity for a service never
      // adjusted. A last adjustment on 15/03/2023 with an interval of 12 gives 15/03/2024, which
      // is due in a window from 01/03/2024 to 31/03/2024.
      const QDate base = ultimo.isNull() ? l.field(3).asDate() : ultimo.toDate();
      vencimento = DataDoReajuste(base, static_cast<int>(l.field(4).asInteger()));
    }
    // Both ends are inclusive. A date already past is dropped too: one due on 15/02/2024 does not
    // appear in a window that opens on 01/03/2024.
    if (vencimento < inicio || vencimento > fim) continue;
    cdsDados.append();
    for (int i = 0; i < 10; ++i) cdsDados.field(i).setValue(l.field(i).value());
    // Must follow the copy loop, which has just written the raw value: a null currency becomes 0
    // here, so readers have one value for none.
    cdsDados["CodigoMoeda"].setValue(l.field(6).isNull() ? QVariant(0) : l.field(6).value());
    cdsDados["DataReajuste"].setValue(vencimento);
    cdsDados["RazaoSocialCliente"].setValue(l.field(10).value());
    cdsDados["DescrServicoEscrit"].setValue(l.field(11).value());
    cdsDados.post();
  }
  // Leaves the cursor on the first row for the reader. If the query found services but none was
  // due, the dataset is open with its fields and no rows.
  cdsDados.first();
}

static const ClassRegistrar registro(ClasseOculta(
    "TZuliDPGerarDadosReajuste", "DP", fabrica<TZuliDPGerarDadosReajuste>,
    {.category = {}, .caption = {}, .index = 11, .imageIndex = 0, .controlaDireito = false, .modules = {Modulo::Zuli}},
    "TZuliDPReajusteServicoFixo"));
