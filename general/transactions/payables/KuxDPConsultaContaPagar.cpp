/*
 * Lists payable instalments due between two dates in a read-only grid and prints them. ValidarDado
 * rejects bad parameters; Executar copies the accepted ones into the F members, builds one select
 * with positional binds and loads the result into nClientDataSet. ImprimirResultado runs no query
 * of its own: it takes the rows from that dataset and the filter values from those members, so it
 * depends on an earlier Executar.
 */
#include "KuxDPConsultaContaPagar.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QScopeGuard>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// One row of the query, with members in the order of its select list. Names follow the query and
// not the grid: DataLancamentoPagCab ends up in DataEmissao, ValorPagCab in ValorTotal, and
// ParcelaPag and QtdParc merge into DescrParc.
struct LinhaContaPagar {
  int CodigoEscrit = 0;
  QString NomeEscrit;
  int CodigoPagarCab = 0;
  QString DescrTipoDocCab;
  int CodigoFornec = 0;
  QString NomeFornec;
  int CodigoConta = 0;
  QString DescrConta;
  QDate DataLancamentoPagCab;
  Decimal ValorPagCab;
  int QtdParc = 0;
  int ParcelaPag = 0;
  QDate DataVencimentoPag;
  Decimal ValorPag;
};

}  // namespace

TnKuxDPConsultaContaPagar::TnKuxDPConsultaContaPagar(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // These names are the keys by which Executar fills the rows, the sort index is set and the
  // report picks its columns, so a renamed field must change in those places too.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "NomeEscrit", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "CodigoPagarCab", .type = FieldType::Integer, .label = "Chave Conta a Pagar"},
      {.name = "DescrTipoDocCab", .type = FieldType::String, .size = 100, .label = "Documento"},
      {.name = "CodigoFornec", .type = FieldType::Integer, .label = "Fornecedor"},
      {.name = "NomeFornec", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "DataEmissao", .type = FieldType::Date, .label = "Data Emissão"},
      {.name = "ValorTotal", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Total"},
      {.name = "CodigoConta", .type = FieldType::Integer, .label = "Plano Despesa"},
      {.name = "DescriConta", .type = FieldType::String, .size = 200, .label = "Descrição"},
      {.name = "DescrParc", .type = FieldType::String, .size = 20, .label = "Parcela"},
      {.name = "DataVctoParc", .type = FieldType::Date, .label = "Vencimento"},
      {.name = "ValorParc", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Parcela"},
  });
  nClientDataSet.createDataSet();
  // Rows are a throwaway copy of the query result, emptied on the next run, so there are no
  // changes worth tracking.
  nClientDataSet.setLogChanges(false);
}

void TnKuxDPConsultaContaPagar::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 5,
                   .group = "Data Vencimento Parcela",
                   .dictionary = "DicData",
                   .required = true});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 10,
                   .dictionary = "DicData",
                   .required = true});
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 15,
                   .group = "Filtros",
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  // Not required: left empty, it adds no condition in Executar and instalments of every supplier
  // are listed.
  params.AddParam({.alias = "pFornecedor",
                   .caption = "Fornecedor",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 20,
                   .dictionary = "CodigoPessoaFin"});
  // The text before the equals sign is shown and the number after it is the value. 1 makes
  // Executar add the first-instalment condition; the default 2 adds nothing.
  params.AddParam({.alias = "pDemonstrar",
                   .caption = "Demonstrar",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 25,
                   .list = "Primeira Parcela=1;Todas=2",
                   .required = true,
                   .defaultValue = "2"});
}

void TnKuxDPConsultaContaPagar::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  const QDate ini = Param(QStringLiteral("pDataInicial")).GetAsDate();
  const QDate fim = Param(QStringLiteral("pDataFinal")).GetAsDate();
  // Compared when both dates are valid, so an absent date does not raise this message. Equal dates
  // pass and give a one-day period.
  if (ini.isValid() && fim.isValid() && ini > fim)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial não pode ser maior que a data final. Verifique!"));
  // Checked as trimmed text: " 2 " passes, while "3" or an empty value is refused before Executar
  // converts it to a number.
  const QString demonstrar = Param(QStringLiteral("pDemonstrar")).GetAsString().trimmed();
  if (demonstrar != QLatin1String("1") && demonstrar != QLatin1String("2"))
    throw EnParam(QStringLiteral("pDemonstrar"),
                  QStringLiteral("Parâmetro \"Demonstrar\": informe 1 (Primeira Parcela) ou 2 (Todas)."));
}

void TnKuxDPConsultaContaPagar::Executar() {
  TnDMPowerParamGrid::Executar();
  // Kept in members because the printout happens later: it then names the filters the rows were
  // read with, not whatever the parameters hold by that time.
  FDataIni = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFim = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FCodigoEscrit = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed();
  FFornecedor = Param(QStringLiteral("pFornecedor")).GetAsString().trimmed();
  FDemonstrar = static_cast<int>(Param(QStringLiteral("pDemonstrar")).GetAsInteger());

  // The column order is a contract with q.value(0) to q.value(13) below. The joins are inner, so
  // an instalment whose office, supplier or account has no matching row does not appear. The
  // header's value comes back on each of its instalments: a payable with three of them in the
  // period shows its total three times. Both ends of the period are included.
  QString sql = QStringLiteral(
      "select CA.CODIGOESCRIT, EC.NOME NOMEESCRIT, CA.CODIGOPAGARCAB, CA.DESCRTIPODOCCAB, CA.CODIGOPESSOAFIN"
      " CODIGOFORNEC, FO.NOME NOMEFORNEC, CA.CODIGOCONTA, CO.CLASSIFCONTA || ' ' || CO.DESCRCONTA DESCRCONTA,"
      " CA.DATALANCAMENTOPAGCAB, CA.VALORPAGCAB, CA.PARCELASCAB QTDPARC, PA.PARCELAPAG, PA.DATAVENCIMENTOPAG,"
      " PA.VALORPAG from KUXCONTAPAGARCAB CA join PESSOAFINANCEIRO EC on EC.CODIGOPESSOAFIN = CA.CODIGOESCRIT join"
      " PESSOAFINANCEIRO FO on FO.CODIGOPESSOAFIN = CA.CODIGOPESSOAFIN join KUXCONTA CO on CO.CODIGOCONTA ="
      " CA.CODIGOCONTA join KUXCONTAPAGAR PA on PA.CODIGOESCRIT = CA.CODIGOESCRIT and PA.CODIGOPAGARCAB ="
      " CA.CODIGOPAGARCAB where PA.DATAVENCIMENTOPAG between ? and ?");
  // Binds are positional, the two dates first. Conditions with values must be added to the text
  // and to this list in the same order, which is why the filter calls receive the list.
  QVariantList binds{FDataIni, FDataFim};
  if (!FCodigoEscrit.isEmpty())
    sql += FilterInterval(QStringLiteral("CA.CODIGOESCRIT"), FCodigoEscrit, tiNumeric, true, &binds);
  if (!FFornecedor.isEmpty())
    sql += FilterInterval(QStringLiteral("CA.CODIGOPESSOAFIN"), FFornecedor, tiNumeric, true, &binds);
  // "First" means the lowest CODIGOPAGAR under the header, not the earliest due date. The period
  // still applies on top: if the first instalment is due on 10/01 and the second on 10/02, a
  // February query shows nothing for that payable.
  if (FDemonstrar == 1)
    sql += QStringLiteral(
        " and PA.CODIGOPAGAR = (select min(PA2.CODIGOPAGAR) from KUXCONTAPAGAR PA2 where"
        " PA2.CODIGOESCRIT = CA.CODIGOESCRIT and PA2.CODIGOPAGARCAB = CA.CODIGOPAGARCAB)");
  sql += QStringLiteral(" order by CA.CODIGOESCRIT, PA.DATAVENCIMENTOPAG, CA.CODIGOPAGARCAB, PA.PARCELAPAG");

  nClientDataSet.disableControls();
  // Runs on every way out, including a failed query, so the grid gets its sort order back and its
  // controls are never left disabled.
  const auto fim = qScopeGuard([this] {
    nClientDataSet.setIndexFieldNames(QStringLiteral("CodigoEscrit;DataVctoParc"));
    nClientDataSet.first();
    nClientDataSet.enableControls();
  });
  // The index is dropped during the load, so rows stay in the order of the select instead of being
  // placed by key at each post; the guard sets it again.
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  while (q.next()) {
    LinhaContaPagar l;
    // A null number converts to 0 and a null text to an empty string, so such columns show those
    // values in the grid.
    l.CodigoEscrit = q.value(0).toInt();
    l.NomeEscrit = q.value(1).toString();
    l.CodigoPagarCab = q.value(2).toInt();
    l.DescrTipoDocCab = q.value(3).toString();
    l.CodigoFornec = q.value(4).toInt();
    l.NomeFornec = q.value(5).toString();
    l.CodigoConta = q.value(6).toInt();
    l.DescrConta = q.value(7).toString();
    l.DataLancamentoPagCab = q.value(8).toDate();
    l.ValorPagCab = Decimal::fromVariant(q.value(9));
    l.QtdParc = q.value(10).toInt();
    l.ParcelaPag = q.value(11).toInt();
    l.DataVencimentoPag = q.value(12).toDate();
    l.ValorPag = Decimal::fromVariant(q.value(13));
    Dataset& ds = nClientDataSet;
    ds.append();
    ds["CodigoEscrit"].setValue(l.CodigoEscrit);
    ds["NomeEscrit"].setValue(l.NomeEscrit);
    ds["CodigoPagarCab"].setValue(l.CodigoPagarCab);
    ds["DescrTipoDocCab"].setValue(l.DescrTipoDocCab);
    ds["CodigoFornec"].setValue(l.CodigoFornec);
    ds["NomeFornec"].setValue(l.NomeFornec);
    // A missing date is stored as an empty variant, so the field is null instead of holding an
    // invalid date.
    ds["DataEmissao"].setValue(l.DataLancamentoPagCab.isValid() ? QVariant(l.DataLancamentoPagCab) : QVariant());
    ds["ValorTotal"].setValue(l.ValorPagCab.toVariant());
    ds["CodigoConta"].setValue(l.CodigoConta);
    ds["DescriConta"].setValue(l.DescrConta);
    // The second instalment of three reads "2/3". The 3 is the count stored in the header, not the
    // number of rows found in the period.
    ds["DescrParc"].setValue(QStringLiteral("%1/%2").arg(l.ParcelaPag).arg(l.QtdParc));
    ds["DataVctoParc"].setValue(l.DataVencimentoPag.isValid() ? QVariant(l.DataVencimentoPag) : QVariant());
    ds["ValorParc"].setValue(l.ValorPag.toVariant());
    ds.post();
  }
}

QString TnKuxDPConsultaContaPagar::ImprimirResultado() {
  ReportRequest r;
  // On an empty list value(0) gives an empty name instead of failing.
  r.name = PegarRelatorios().value(0);
  r.params = {{QStringLiteral("pDataInicial"), FDataIni.toString(FormatoData)},
              {QStringLiteral("pDataFinal"), FDataFim.toString(FormatoData)},
              {QStringLiteral("pCodigoEscrit"), FCodigoEscrit},
              {QStringLiteral("pFornecedor"), FFornecedor},
              {QStringLiteral("pDemonstrar"), QString::number(FDemonstrar)}};
  // Eight of the thirteen grid columns are printed. ValorTotal stays out: it repeats on the
  // instalments of one payable, so a sum over it would count the same total more than once.
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Contas a Pagar"), {QStringLiteral("ValorParc")}, {},
                                  {"CodigoEscrit", "CodigoPagarCab", "NomeFornec", "DescrTipoDocCab", "DescriConta",
                                   "DescrParc", "DataVctoParc", "ValorParc"});
  // The header line reads, for example, "Vencimento: 01/03/2024 a 31/03/2024".
  t.header << QStringLiteral("Vencimento: %1 a %2").arg(FDataIni.toString(FormatoData), FDataFim.toString(FormatoData));
  r.tables << t;
  return ReportService::current().print(r);
}

// A static object at file scope, so registration happens during program start-up without any call
// to it.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConsultaContaPagar",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaContaPagar>,
    .menus = {{.category = "01 Consultas",
               .caption = "Contas a Pagar",
               .index = 210,
               .separador = true,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
