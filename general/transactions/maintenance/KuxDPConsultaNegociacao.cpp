/*
 * Lists the negotiations of one office within a period, one row each, with the first and last due
 * dates of the receivable created by it. Executar checks the parameters, builds the query from the
 * filters given and loads the grid. It also keeps the office and the dates in members:
 * AbrirNegociacao needs the office to open the current row's negotiation in the work area, and
 * ImprimirResultado prints the dates. Both work on the loaded grid, so they do nothing until a run
 * has found rows.
 */
#include "KuxDPConsultaNegociacao.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/ui_service.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");

// A value typed as text; 0 when it is not a number, as the check reads it.
Decimal valor(TnpqParamItem& p) {
  // An empty field and a text such as "abc" both give zero, and Executar adds no condition for
  // zero. Negative numbers do come through and are refused there.
  if (p.isEmpty()) return {};
  try {
    return p.GetAsDecimal();
  } catch (const EnParam&) {
    return {};
  }
}

}  // namespace

TnKuxDPConsultaNegociacao::TnKuxDPConsultaNegociacao(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // The field order differs from the order of the select in Executar, which rearranges the columns
  // when it builds the rows.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoNegociacao", .type = FieldType::Integer, .label = "Negociação"},
      {.name = "CodigoCliente", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "NomeCliente", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "DataNegociacao", .type = FieldType::Date, .label = "Data"},
      {.name = "ValorNegociacao", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Total Negociado"},
      {.name = "QtdParcelaGerar", .type = FieldType::SmallInt, .label = "Qtd Parcelas"},
      {.name = "PrimeiroVctoNegociado", .type = FieldType::Date, .label = "Primeiro Vcto"},
      {.name = "UltimoVctoNegociado", .type = FieldType::Date, .label = "Último Vcto"},
      {.name = "CodigoReceberNovo", .type = FieldType::Integer, .label = "Novo Conta Receber"},
      {.name = "CodigoConta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DescriConta", .type = FieldType::String, .size = 100, .label = "Descrição"},
  });
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
}

void TnKuxDPConsultaNegociacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  // Hidden from the user; a caller can set it, and Executar takes the selected office when it is
  // 0.
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 5,
                   .dictionary = "CODIGOESCRIT",
                   .visible = false});
  AddParamsPeriodo(params, 10, 15);
  // Typed as text: a value that is not a number reaches the checks of the run.
  params.AddParam({.alias = "pValorMinimo", .caption = "Valor Mínimo", .position = 20});
  params.AddParam({.alias = "pValorMaximo", .caption = "Valor Máximo", .position = 25});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente/Fornecedor",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 30});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 35,
                   .dictionary = "CODIGOCONTA"});
  // The default is 1, and Executar treats any value other than 2 or 3 as that same order.
  params.AddParam({.alias = "pOrdenar",
                   .caption = "Ordenar",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 40,
                   .list = "Negociação=1;Data=2;Cliente=3",
                   .required = true,
                   .defaultValue = "1"});
}

void TnKuxDPConsultaNegociacao::Executar() {
  TnDMPowerParamGrid::Executar();
  // Emptied before the checks, so a run refused for its parameters leaves an empty grid and not
  // the rows of an earlier search.
  nClientDataSet.emptyDataSet();
  nClientDataSet.disableControls();
  // Set before the first check can throw, so the grid does not stay disabled after a refused run.
  const auto fim = qScopeGuard([this] { nClientDataSet.enableControls(); });
  // Kept for AbrirNegociacao: the grid has no office column, and the codes in it belong to this
  // office.
  FEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  if (FEscrit == 0) FEscrit = TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  // Equal dates pass, and the query includes both ends, so a single day can be searched.
  if (FDataInicial.isValid() && FDataFinal.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("Data final não pode ser menor que a inicial, verifique!"));
  const Decimal minimo = valor(Param(QStringLiteral("pValorMinimo")));
  const Decimal maximo = valor(Param(QStringLiteral("pValorMaximo")));
  if (minimo < Decimal())
    throw EnParam(QStringLiteral("pValorMinimo"), QStringLiteral("Valor mínimo é inválido, verifique!"));
  if (maximo < Decimal())
    throw EnParam(QStringLiteral("pValorMaximo"), QStringLiteral("Valor máximo é inválido, verifique!"));
  // Zero means no limit, so the pair is compared only when both are above it: 500 and 200 is
  // refused, while 500 with an empty maximum passes.
  if (minimo > Decimal() && maximo > Decimal() && minimo > maximo)
    throw EnParam(QStringLiteral("pValorMaximo"),
                  QStringLiteral("Valor máximo não pode ser menor que o mínimo, verifique!"));
  const QString contas = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
  const QString pessoas = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed();
  const int ordem = static_cast<int>(Param(QStringLiteral("pOrdenar")).GetAsInteger());

  // The joins are inner, so a negotiation appears only if its client, its account and at least one
  // instalment of the new receivable exist. Instalments due on 10 January, 10 February and 10
  // March fold into one row with the first and last of those dates. The number of instalments is
  // read from PARCELAS, not counted from that join.
  QString sql = QStringLiteral(
      "select NE.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, NE.CODIGOPESSOAFIN, PF.NOME, NE.PARCELAS,"
      " NE.CODIGORECEBERCAB, NE.CODIGOCONTA, CO.CLASSIFCONTA || ' . ' || CO.DESCRCONTA DESCRCONTA,"
      " min(PA.DATAVENCIMENTOREC) PRIMEIROVCTO, max(PA.DATAVENCIMENTOREC) ULTIMOVCTO"
      " from KUXACERTONEGOCIACAO NE join KUXACERTO AC on AC.CODIGOESCRIT = NE.CODIGOESCRIT and AC.CODIGOACERTO ="
      " NE.CODIGOACERTO join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = NE.CODIGOPESSOAFIN join KUXCONTA CO on"
      " CO.CODIGOCONTA = NE.CODIGOCONTA join KUXCONTARECEBER PA on PA.CODIGOESCRIT = NE.CODIGOESCRIT and"
      " PA.CODIGORECEBERCAB = NE.CODIGORECEBERCAB where NE.CODIGOESCRIT = ? and AC.DATAACERTO between ? and ?");
  // The values are bound by position: office, start, end, and then the limits in the order their
  // conditions are added. FilterInterval is given no binds, so it can follow them.
  QVariantList binds{FEscrit, FDataInicial, FDataFinal};
  if (minimo > Decimal()) {
    sql += QStringLiteral(" and AC.VALORACERTO >= ?");
    binds << minimo.toVariant();
  }
  if (maximo > Decimal()) {
    sql += QStringLiteral(" and AC.VALORACERTO <= ?");
    binds << maximo.toVariant();
  }
  sql += FilterInterval(QStringLiteral("NE.CODIGOCONTA"), contas, tiNumeric, true);
  sql += FilterInterval(QStringLiteral("NE.CODIGOPESSOAFIN"), pessoas, tiNumeric, true);
  // Each selected column outside min and max must be repeated here. The account description is
  // built from two columns, so both are grouped.
  sql += QStringLiteral(
      " group by NE.CODIGOACERTO, AC.DATAACERTO, AC.VALORACERTO, NE.CODIGOPESSOAFIN, PF.NOME, NE.PARCELAS,"
      " NE.CODIGORECEBERCAB, NE.CODIGOCONTA, CO.CLASSIFCONTA, CO.DESCRCONTA order by ");
  // The negotiation code comes last in the first two orders, so rows with the same date or client
  // keep a fixed sequence.
  sql += ordem == 2   ? QStringLiteral("AC.DATAACERTO, NE.CODIGOACERTO")
         : ordem == 3 ? QStringLiteral("NE.CODIGOPESSOAFIN, NE.CODIGOACERTO")
                      : QStringLiteral("NE.CODIGOACERTO");
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  QList<QVariantList> linhas;
  // Moves the columns from select order to field order: client code and name (3, 4) go before date
  // and value (1, 2), and the two due dates (9, 10) before the receivable and account. The account
  // text is cut to the 100 characters of its field.
  while (q.next())
    linhas.append({q.value(0), q.value(3), q.value(4), q.value(1), q.value(2), q.value(5), q.value(9), q.value(10),
                   q.value(6), q.value(7), q.value(8).toString().left(100)});
  nClientDataSet.load(nClientDataSet.fieldDefs(), linhas);
  nClientDataSet.first();
  // An empty result is not an error: the run ends normally with a notice.
  if (linhas.isEmpty())
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhuma negociação foi encontrada no período."));
}

// Opens the current row's negotiation on the work area's own page, in a fixed order: create the
// work area, press its negotiation button, fill the page, run it, and show the window last.
void TnKuxDPConsultaNegociacao::AbrirNegociacao() {
  if (nClientDataSet.isEmpty()) return;
  const qint64 negociacao = nClientDataSet[QStringLiteral("CodigoNegociacao")].asInteger();
  if (negociacao == 0) return;
  const QString area = QStringLiteral("TnKuxDPAreaTrabalho"), pagina = QStringLiteral("TnKuxDPNegociacao");
  // Both classes are looked up before anything is created, so an installation without one of them
  // gets a message and no half-opened work area.
  if (!FindClassInfo(area) || !FindClassInfo(pagina)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("A negociação %1 não pode ser aberta: a página de negociação não está disponível nesta "
                       "instalação.")
            .arg(negociacao));
    return;
  }
  DataModule& mesa = CriarDM(area);
  // The method is found by name at run time, so renaming ClicarBotao or the button would still
  // compile and only stop working here.
  QMetaObject::invokeMethod(&mesa, "ClicarBotao", Q_ARG(QString, QStringLiteral("btnExNegociacao")));
  auto& neg = CriarDMAs<TnDMPowerParam>(pagina, QStringLiteral("DPAreaTrabalho"));
  // Sets a parameter only if the page has it; an alias it does not know is passed over without an
  // error.
  const auto definir = [&neg](const char* alias, const QString& v) {
    if (TnpqParamItem* p = neg.npqPowerParam.ParamUnCheck(QLatin1String(alias))) p->SetAsString(v);
  };
  definir("pCODIGOESCRIT", QString::number(FEscrit));
  definir("pCodigoAcerto", QString::number(negociacao));
  // The date is handed over as text in day/month/year form, because definir writes every parameter
  // as a string.
  definir("pDataOper", nClientDataSet[QStringLiteral("DataNegociacao")].asDate().toString(kData));
  definir("pCodigoPessoaFin", nClientDataSet[QStringLiteral("CodigoCliente")].asString());
  neg.Executar();
  // With the headless interface the negotiation is still loaded by Executar above, but no modal
  // window is opened that would wait for a user.
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(mesa);
}

// Prints the loaded rows without a new query. The period comes from the members set by the last
// run, so it matches the rows even if the parameters were edited afterwards.
QString TnKuxDPConsultaNegociacao::ImprimirResultado() {
  if (nClientDataSet.isEmpty()) return {};
  ReportRequest r;
  r.name = QStringLiteral("nKuxRRConsultaNegociacao");
  r.params = {{QStringLiteral("pDataInicial"), FDataInicial.toString(kData)},
              {QStringLiteral("pDataFinal"), FDataFinal.toString(kData)}};
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Consulta Negociações"), {"ValorNegociacao"},
                                  {{"ValorNegociacao", "#,##0.00"}});
  t.header << QStringLiteral("Período: %1 a %2").arg(FDataInicial.toString(kData), FDataFinal.toString(kData));
  r.tables << t;
  return ReportService::current().print(r);
}

// Constructed during static initialization, which registers the page and its menu entry without an
// explicit call.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConsultaNegociacao",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaNegociacao>,
    .menus = {{.category = KuxPkPbMenu::Consultas04,
               .caption = "Consulta Negociações",
               .index = 205,
               .modules = {Modulo::nKux}}},
}};
