/*
 * Computes account balances in memory from three reads: the accounts, the totals of the period
 * and, on request, the totals before it. Executar drives it all: the parameters are copied into
 * fields, the reads are matched by office and account while one chart per office is filled, and
 * the charts are then flattened into the grid that the report prints. FCodigoEscrit and FPlano are
 * shared working state: they name the office and chart being handled, so the account step depends
 * on the chart loop having set them first. Warnings about currency quotations gather along the way
 * and are published at the end, when the parameters may also be cleared.
 */
#include "KuxDPGerarSaldoContaIndividual.h"
#include "KuxPkPbMenus.h"
#include "KuxPlanoContas.h"

#include <platform/finance/functions.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/parametros_periodo.h>

using namespace platform;
using platform::Nutil::RoundValor;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Totals per (office, account): by the entries of the day balances or, when
// origins are left out, by the entries themselves.
struct Totais {
  QString sql;
  QVariantList binds;
};

}  // namespace

// Fixes the grid's layout once; later runs empty it and fill it again. The field names are a
// contract with GravarPlanos, which writes them, with the sort set in Executar and with the column
// list of ImprimirResultado, so a rename has to reach all of them.
TnKuxDPGerarSaldoContaIndividual::TnKuxDPGerarSaldoContaIndividual(QObject* parent) : TnDMPowerParamGrid(parent) {
  // Nothing is written.
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // Money columns share one shape. The scale of 2 matches the rounding to 2 places that
  // GravarPlanos applies before writing.
  const auto dinheiro = [](const char* nome, const char* titulo) {
    return FieldDef{.name = QLatin1String(nome),
                    .type = FieldType::Decimal,
                    .precision = 18,
                    .scale = 2,
                    .label = QString::fromUtf8(titulo)};
  };
  // The sizes 30 and 500 of ClassifConta and DescrConta are repeated as cut lengths in
  // GravarPlanos; change them together.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .label = "Escritório"},
      {.name = "CodigoConta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "TipoConta", .type = FieldType::String, .size = 2, .label = "S/A"},
      {.name = "ClassifConta", .type = FieldType::String, .size = 30, .label = "Classificação", .visible = false},
      {.name = "DescrConta", .type = FieldType::String, .size = 500, .label = "Classificação / Descrição"},
      {.name = "NaturSaldo", .type = FieldType::SmallInt, .label = "Natureza", .visible = false},
      dinheiro("SaldoAnterior", "Saldo Anterior"),
      dinheiro("ValorDebito", "Débitos"),
      dinheiro("ValorCredito", "Créditos"),
      dinheiro("Saldo", "Saldo"),
      dinheiro("Movimento", "Movimento"),
  });
  nClientDataSet.createDataSet();
}

void TnKuxDPGerarSaldoContaIndividual::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pQuebra",
                   .caption = "Quebra",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 0,
                   .list = "Consolidado=1;Um plano por escritório=2",
                   .defaultValue = "1",
                   .hint = "Consolidado: os escritórios somados; um plano por escritório: cada um à parte"});
  params.AddParam({.alias = "pCODIGOESCRIT",
                   .caption = "Escritórios",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 5,
                   .dictionary = "CODIGOESCRIT"});
  // Both dates are optional, and each missing one leaves its side of the period open. Without a
  // start date there is nothing earlier to total, so a requested previous balance finds no rows.
  AddParamsPeriodo(params, 10, 15, {.obrigatorio = false});
  params.AddParam({.alias = "pGerarSaldoAnterior",
                   .caption = "Gerar saldo anterior das contas",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 20,
                   .dictionary = "DICSIMNAO"});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Contas",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 25,
                   .dictionary = "CODIGOCONTA"});
  params.AddParam({.alias = "pOmitirContaContabil",
                   .caption = "Omitir Contas Contábeis",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 27,
                   .dictionary = "CODIGOCONTA",
                   .hint = "Campo usado para escolher quais contas não quer que apareça no relatório"});
  params.AddParam(
      {.alias = "pClassifConta", .caption = "Classificação", .position = 30, .lookupClass = "nKuxDCKUXCONTA"});
  params.AddParam({.alias = "pOrigemLctoCaixa",
                   .caption = "Origens omitidas",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 35});
  // The two hidden parameters are for calling code: pMsgErro carries the warnings out, joined by
  // line breaks, and pEhRelMovCaixa comes in as "1" to leave out accounts whose MODALIDADECONTA is
  // 0.
  params.AddParam({.alias = "pMsgErro", .position = 40, .visible = false});
  params.AddParam({.alias = "pEhRelMovCaixa", .position = 45, .visible = false});
  params.AddParam({.alias = "pImpContaSaldoZero",
                   .caption = "Imprimir Contas com Saldo Zero",
                   .kind = TnTipoParam::ntpCheck,
                   .position = 50,
                   .dictionary = "DICSIMNAO",
                   .defaultValue = "1"});
  params.Param(QStringLiteral("pImpContaSaldoZero")).SetAsString(QStringLiteral("1"));
}

// Takes a snapshot of the parameters, so the rest of the run works on fields and is not disturbed
// when Encerrar clears the parameters. Flags count as set only when their text is exactly "1".
void TnKuxDPGerarSaldoContaIndividual::LerParametros() {
  FDataInicial = kux::DataDoParametro(Param(QStringLiteral("pDataInicial")));
  FDataFinal = kux::DataDoParametro(Param(QStringLiteral("pDataFinal")));
  FGerarSaldoAnterior = Param(QStringLiteral("pGerarSaldoAnterior")).GetAsString().trimmed() == QLatin1String("1");
  FImprimirSaldoZero = Param(QStringLiteral("pImpContaSaldoZero")).GetAsString().trimmed() == QLatin1String("1");
  FEhRelMovCaixa = Param(QStringLiteral("pEhRelMovCaixa")).GetAsString().trimmed() == QLatin1String("1");
  const QString quebra = Param(QStringLiteral("pQuebra")).GetAsString().trimmed();
  // Text that is not a number, or is empty, becomes 0 here, which ValidarDado then refuses.
  FQuebra = quebra.toInt();
  FEscritorios = Param(QStringLiteral("pCODIGOESCRIT")).GetAsString().trimmed();
  FCodigoConta = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
  FOmitirCodigoConta = Param(QStringLiteral("pOmitirContaContabil")).GetAsString().trimmed();
  FOrigemLctoCaixa = Param(QStringLiteral("pOrigemLctoCaixa")).GetAsString().trimmed();
  FClassifConta = Param(QStringLiteral("pClassifConta")).GetAsString().trimmed();
}

// Refreshes the fields before checking them, so the checks and the computation see the same
// values. Errors are raised against the parameter concerned.
void TnKuxDPGerarSaldoContaIndividual::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  LerParametros();
  if (FQuebra != 1 && FQuebra != 2)
    throw EnParam(QStringLiteral("pQuebra"),
                  QStringLiteral("Quebra inválida: informe 1 (consolidado) ou 2 (um plano por escritório)."));
  // Compared only when both dates are given; equal dates are accepted and mean a period of one
  // day.
  if (FDataInicial.isValid() && FDataFinal.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial informada é maior que data final, verifique!"));
  // Lists that are not codes and ranges are refused before anything is computed.
  for (const char* alias : {"pCODIGOESCRIT", "pCodigoConta", "pOmitirContaContabil", "pOrigemLctoCaixa"}) {
    const TnpqParamItem& p = Param(QLatin1String(alias));
    // A trial run: the filter is built on the dummy column X and thrown away, just to provoke the
    // parsing error. The error is raised again with the parameter's alias and title, so the user
    // learns which list is wrong.
    try {
      FilterInterval(QStringLiteral("X"), p.GetAsString(), tiNumeric, false);
    } catch (const Error& e) {
      throw EnParam(p.alias(), QStringLiteral("%1: %2").arg(p.titulo(), e.mensagem()));
    }
  }
}

// The order matters: validation fills the fields that the queries use, the totals are read before
// the charts are built, the charts are complete before they are written, and Encerrar comes last
// because it may clear the parameters.
void TnKuxDPGerarSaldoContaIndividual::Executar() {
  TnDMPowerParamGrid::Executar();
  // A caller that drives the process by name calls Executar alone: the
  // parameters are read and checked at every run, whichever way it started.
  ValidarDado();
  nClientDataSet.disableControls();
  // The sort is dropped while rows are appended and set again once the grid is full.
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();
  // Clearing FPlanos destroys the charts of the previous run. FPlano is a plain pointer into that
  // list, so it is reset along with it.
  FPlanos.clear();
  FPlano = nullptr;
  FAvisos.clear();
  FCodigoEscrit = 0;
  TnDMConexao& con = nDMConexao();

  auto cdsContas = LerContas(con);
  QStringList periodo;
  QVariantList bPeriodo;
  if (FDataInicial.isValid()) {
    // The prefix CA must match the table alias used in LerTotais, where both the day balances and
    // the entries are named CA.
    periodo << QStringLiteral("CA.DATACAIXA >= ?");
    bPeriodo << FDataInicial;
  }
  if (FDataFinal.isValid()) {
    periodo << QStringLiteral("CA.DATACAIXA <= ?");
    bPeriodo << FDataFinal;
  }
  auto cdsValores = LerTotais(con, periodo.join(QStringLiteral(" and ")), bPeriodo);
  std::unique_ptr<Dataset> cdsAnteriores;
  // The previous balance stops strictly before the start date, so no day counts twice: with a
  // start of 01/03, the day 01/03 belongs to the period alone. With no start date, the condition 1
  // = 0 gives an empty result of the same shape. When the balance was not requested the pointer
  // stays null, which ProcessarConta tests.
  if (FGerarSaldoAnterior)
    cdsAnteriores = FDataInicial.isValid() ? LerTotais(con, QStringLiteral("CA.DATACAIXA < ?"), {FDataInicial})
                                           : LerTotais(con, QStringLiteral("1 = 0"), {});

  MontarPlanos(con, *cdsContas, *cdsValores, cdsAnteriores.get());
  GravarPlanos();
  nClientDataSet.setIndexFieldNames(QStringLiteral("DescrConta;CodigoConta;CodigoEscrit"));
  nClientDataSet.first();
  nClientDataSet.enableControls();
  Encerrar();
}

// Accounts: the analytic ones with their currency's latest quotation up to the end date.
std::unique_ptr<Dataset> TnKuxDPGerarSaldoContaIndividual::LerContas(TnDMConexao& con) const {
  // Values are bound by position, so they must be appended in the order in which their question
  // marks appear in the text: the quotation date inside the subselect, then the account filters,
  // then the classifications.
  QVariantList bContas;
  // The left joins keep accounts without a currency or quotation, whose quotation columns come
  // back null. The subselect picks the latest date per currency: with quotations on 10/03 and
  // 20/03 and an end date of 15/03, the one of 10/03 is used. A second quotation row on that same
  // date would return the account twice.
  QString contas = QStringLiteral(
      "select CO.CODIGOCONTA, CO.CLASSIFCONTA, CO.DESCRCONTA, CO.CODIGOMOEDA, CO.MODALIDADECONTA, MO.NOMEMOEDA,"
      " CT.DATACOTACAO, CT.VALORCOTACAO, CO.CODIGOESCRITORIO from KUXCONTA CO"
      " left join KUXMOEDA MO on MO.CODIGOMOEDA = CO.CODIGOMOEDA and CO.MODALIDADECONTA = 5"
      " left join KUXCOTACAO CT on CT.CODIGOMOEDA = MO.CODIGOMOEDA and CT.DATACOTACAO = (select max(CT2.DATACOTACAO)"
      " from KUXCOTACAO CT2 where CT2.CODIGOMOEDA = CT.CODIGOMOEDA");
  // This condition belongs inside the subselect, which is still open here and is closed by the
  // parenthesis added next. Without an end date the latest quotation on record applies.
  if (FDataFinal.isValid()) {
    contas += QStringLiteral(" and CT2.DATACOTACAO <= ?");
    bContas << FDataFinal;
  }
  contas += QStringLiteral(") where CO.TIPOCONTA = 2");
  if (FEhRelMovCaixa) contas += QStringLiteral(" and CO.MODALIDADECONTA <> 0");
  if (!FCodigoConta.isEmpty())
    contas += QStringLiteral(" and ") + kux::MontarFiltroContasPorTipo(FCodigoConta, "CO", bContas);
  if (!FOmitirCodigoConta.isEmpty())
    contas += QStringLiteral(" and ") + kux::MontarFiltroOmitirContasPorTipo(FOmitirCodigoConta, "CO", bContas);
  // Each part is a prefix: "1.1;2" keeps accounts whose classification starts with 1.1 or with 2.
  // The parts are joined by "or" inside parentheses so that they do not loosen the other
  // conditions. The typed text is escaped, so a % or _ in it is matched literally.
  QStringList classifs;
  for (const QString& c : FClassifConta.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (!c.trimmed().isEmpty()) {
      classifs << QStringLiteral("(CO.CLASSIFCONTA like ? escape '\\')");
      bContas << EscaparLike(c.trimmed()) + QLatin1Char('%');
    }
  if (!classifs.isEmpty()) contas += QStringLiteral(" and (") + classifs.join(QStringLiteral(" or ")) + u')';
  contas += QStringLiteral(" order by CO.CLASSIFCONTA, CO.CODIGOCONTA");
  return con.ExecuteQueryView(contas, bContas);
}

// Totals of a date range per (office, account).
std::unique_ptr<Dataset> TnKuxDPGerarSaldoContaIndividual::LerTotais(TnDMConexao& con, const QString& condicaoData,
                                                                     const QVariantList& bData) const {
  // When consolidated, the constant 0 replaces the office, so the grouping folds the offices into
  // one row per account under office 0. That is the same 0 MontarPlanos uses as the office of the
  // consolidated chart, which lets the lookup find it.
  const QString colunaEscrit = FQuebra == 1 ? QStringLiteral("0") : QStringLiteral("CA.CODIGOESCRIT");
  QStringList cond;
  QVariantList binds;
  if (!FEscritorios.isEmpty())
    cond << FilterInterval(QStringLiteral("CA.CODIGOESCRIT"), FEscritorios, tiNumeric, false);
  if (!condicaoData.isEmpty()) {
    cond << condicaoData;
    binds << bData;
  }
  QString origem;
  if (!FOrigemLctoCaixa.isEmpty())
    cond << QStringLiteral("not (%1)")
                .arg(FilterInterval(QStringLiteral("CA.ORIGEMLCTOCAIXA"), FOrigemLctoCaixa, tiNumeric, false));
  const QString where = cond.isEmpty() ? QString() : QStringLiteral(" where ") + cond.join(QStringLiteral(" and "));
  // The day balances know no origin: leaving one out reads the entries.
  const QString interno =
      FOrigemLctoCaixa.isEmpty()
          ? QStringLiteral("select %1 CODIGOESCRIT, CA.CODIGOCONTA, CA.VALORDEB, CA.VALORCRED from KUXCONTASALDO CA%2")
                .arg(colunaEscrit, where)
          : QStringLiteral(
                "select %1 CODIGOESCRIT, CA.CODIGOCONTA,"
                " case when CA.TIPOMOVCAIXA = 1 then CA.VALORCAIXA else 0 end VALORDEB,"
                " case when CA.TIPOMOVCAIXA = -1 then CA.VALORCAIXA else 0 end VALORCRED"
                " from KUXCAIXA CA%2")
                .arg(colunaEscrit, where);
  // Both inner queries deliver the same four columns, so the summing is shared. Reading the
  // entries, TIPOMOVCAIXA 1 feeds the debit and -1 the credit: entries of 100 and 50 with 1 and of
  // 30 with -1 give a debit of 150 and a credit of 30.
  auto ds =
      con.ExecuteQueryView(QStringLiteral("select CODIGOESCRIT, CODIGOCONTA, sum(VALORDEB) VALORDEB,"
                                          " sum(VALORCRED) VALORCRED from (%1) TAB"
                                          " group by CODIGOESCRIT, CODIGOCONTA order by CODIGOESCRIT, CODIGOCONTA")
                               .arg(interno),
                           binds);
  // ProcessarConta looks rows up by office and account through this index; the fields and their
  // order must match the key it passes.
  ds->setIndexFieldNames(QStringLiteral("CODIGOESCRIT;CODIGOCONTA"));
  return ds;
}

// One chart per office asked for (one, office 0, when consolidated), each
// fed with the accounts it holds.
void TnKuxDPGerarSaldoContaIndividual::MontarPlanos(TnDMConexao& con, Dataset& cdsContas, const Dataset& cdsValores,
                                                    const Dataset* cdsAnteriores) {
  // The whole chart of accounts is read once, without the user's account filters, and serves as
  // the skeleton of every chart built below.
  auto plano = con.ExecuteQueryView(QStringLiteral(
      "select CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, CODIGOESCRITORIO from KUXCONTA order by CLASSIFCONTA"));
  const QVariantList naturezas = kux::NaturezasDosGrupos(con);
  QList<int> escritorios{0};
  // The offices come from their own table, not from the totals, so an office without movement in
  // the period still gets a chart.
  if (FQuebra == 2) {
    escritorios.clear();
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select CODIGOESCRIT from ESCRITORIO%1 order by CODIGOESCRIT")
            .arg(FEscritorios.isEmpty() ? QString()
                                        : QStringLiteral(" where ") + FilterInterval(QStringLiteral("CODIGOESCRIT"),
                                                                                     FEscritorios, tiNumeric, false)));
    while (q.next()) escritorios << q.value(0).toInt();
  }
  for (int escritorio : escritorios) {
    // Must be set before the accounts are processed: it is both the lookup key for the totals and
    // the office the ownership test below compares with.
    FCodigoEscrit = escritorio;
    FPlanos.push_back(kux::TnPlanoContas::NovoPlanoConta(escritorio, *plano));
    // The pointer stays valid while FPlanos grows, because the list moves the owning pointers and
    // not the charts themselves.
    FPlano = FPlanos.back().get();
    for (cdsContas.first(); !cdsContas.eof(); cdsContas.next()) {
      const int dono = static_cast<int>(cdsContas.field(QStringLiteral("CODIGOESCRITORIO")).asInteger());
      // An account with owner 0 enters each chart and one with an owner enters that office's
      // chart; the consolidated chart takes them all. An account of office 2 is skipped for office
      // 1, used for office 2 and used when consolidated.
      if (dono == 0 || dono == FCodigoEscrit || FCodigoEscrit == 0)
        ProcessarConta(cdsContas, cdsValores, cdsAnteriores, naturezas);
    }
  }
  FPlano = nullptr;
}

void TnKuxDPGerarSaldoContaIndividual::GravarPlanos() {
  // Writes an account and then its children, depth first, so a parent is appended before what lies
  // under it. It is held in a std::function because the lambda calls itself by name.
  std::function<void(const kux::TnItemPlanoConta&)> gravar = [&](const kux::TnItemPlanoConta& i) {
    nClientDataSet.append();
    nClientDataSet[QStringLiteral("CodigoEscrit")].setValue(FCodigoEscrit);
    nClientDataSet[QStringLiteral("CodigoConta")].setValue(i.CodigoConta);
    nClientDataSet[QStringLiteral("TipoConta")].setValue(i.TipoConta);
    nClientDataSet[QStringLiteral("ClassifConta")].setValue(i.ClassifConta.left(30));
    nClientDataSet[QStringLiteral("DescrConta")].setValue(i.DescrConta.left(500));
    nClientDataSet[QStringLiteral("NaturSaldo")].setValue(i.NaturSaldo);
    nClientDataSet[QStringLiteral("SaldoAnterior")].setValue(RoundValor(i.SaldoAnterior, 2).toVariant());
    nClientDataSet[QStringLiteral("ValorDebito")].setValue(RoundValor(i.ValorDebito, 2).toVariant());
    nClientDataSet[QStringLiteral("ValorCredito")].setValue(RoundValor(i.ValorCredito, 2).toVariant());
    nClientDataSet[QStringLiteral("Saldo")].setValue(RoundValor(i.Saldo, 2).toVariant());
    nClientDataSet[QStringLiteral("Movimento")].setValue(RoundValor(i.Movimento, 2).toVariant());
    nClientDataSet.post();
    for (const kux::TnItemPlanoConta* f : i.Filhos) gravar(*f);
  };
  for (const auto& p : FPlanos) {
    // FCodigoEscrit is reused here as the office stamped on the rows, since the chart items are
    // written without one of their own.
    FCodigoEscrit = p->CodigoEscrit();
    for (const kux::TnItemPlanoConta* raiz : p->Raizes()) gravar(*raiz);
  }
}

// What the report names, and the parameters left for the next caller.
void TnKuxDPGerarSaldoContaIndividual::Encerrar() {
  // The heading is rebuilt from the fields, not the parameters, so it still describes this run
  // after the reset below. An invalid date formats as empty text, so a missing start leaves its
  // place in the period line blank.
  FCabecalho.clear();
  if (FDataInicial.isValid() || FDataFinal.isValid())
    FCabecalho << QStringLiteral("Período: %1 a %2")
                      .arg(FDataInicial.toString(kFormatoData), FDataFinal.toString(kFormatoData));
  FCabecalho << (FQuebra == 1 ? QStringLiteral("Consolidado") : QStringLiteral("Por escritório"));
  for (const QString& a : FAvisos) Msg(TnTipoMensagem::ntMsgAviso, a);

  // Callers set every parameter before each run; the warnings stay in Avisos().
  // The clerk's form, opened from the menu, keeps what was typed for the next run.
  Param(QStringLiteral("pMsgErro")).SetAsString(FAvisos.join(QStringLiteral("\r\n")));
  // Past this point the warnings in pMsgErro are wiped too, so a caller of such a run has to read
  // Avisos(). Parameters outside the list below keep their values until they are set again.
  if (action()) return;
  for (const char* alias : {"pGerarSaldoAnterior", "pOrigemLctoCaixa", "pCODIGOESCRIT", "pClassifConta", "pCodigoConta",
                            "pDataInicial", "pDataFinal", "pMsgErro", "pEhRelMovCaixa"})
    Param(QLatin1String(alias)).Clear();
}

// Takes the account on which the cursor of contas stands and adds it to the current chart. Amounts
// are converted first and signed afterwards, so the debits, credits and balances of a currency
// account are all in the converted value.
void TnKuxDPGerarSaldoContaIndividual::ProcessarConta(const Dataset& contas, const Dataset& totais,
                                                      const Dataset* anteriores, const QVariantList& naturezas) {
  const int conta = static_cast<int>(contas.field(QStringLiteral("CODIGOCONTA")).asInteger());
  const QString classif = contas.field(QStringLiteral("CLASSIFCONTA")).asString().trimmed();
  // The group is the first character of the classification: "1.1.01" gives group 1 and reads
  // position 0 of naturezas. An empty classification gives 0 and a non-digit gives -1; both fail
  // the test below, as does a group beyond the list, and the account is treated as of credit
  // nature.
  const int grupo = classif.isEmpty() ? 0 : classif.at(0).digitValue();
  const int natureza = grupo >= 1 && naturezas.value(grupo - 1).toInt() == 1 ? 1 : -1;

  // A currency account is converted by its currency's latest quotation up to
  // the end date, the previous balance and the period alike; with none, it
  // is left in its currency and said so, never multiplied by 0.
  const bool emMoeda = contas.field(QStringLiteral("MODALIDADECONTA")).asInteger() == 5 &&
                       contas.field(QStringLiteral("CODIGOMOEDA")).asInteger() != 0;
  const bool temCotacao = emMoeda && !contas.field(QStringLiteral("VALORCOTACAO")).isNull();
  // Without a quotation the factor is 1, which leaves the amount as it is. With one, 100.00 at
  // 5.1234 becomes 512.34.
  const Decimal cotacao = temCotacao ? contas.field(QStringLiteral("VALORCOTACAO")).asDecimal() : Decimal(1);
  const auto converter = [&](const Decimal& v) { return RoundValor(v * cotacao, 2); };

  // The lookup moves the dataset's cursor, hence the cast away from const; the data is not
  // changed. When no row is found, the two amounts are left untouched.
  const auto procurar = [&](const Dataset& ds, Decimal& deb, Decimal& cred) {
    auto& d = const_cast<Dataset&>(ds);
    if (d.FindKey({FCodigoEscrit, conta})) {
      deb = converter(d.field(QStringLiteral("VALORDEB")).asDecimal());
      cred = converter(d.field(QStringLiteral("VALORCRED")).asDecimal());
      return true;
    }
    return false;
  };
  Decimal saldoAnterior;
  if (anteriores) {
    Decimal deb, cred;
    // The sign follows the nature of the group: a debit of 150 and a credit of 30 give 120 for
    // nature 1 and -120 otherwise. The movement of the period below uses the same rule.
    if (procurar(*anteriores, deb, cred)) saldoAnterior = natureza == 1 ? deb - cred : cred - deb;
  }
  Decimal debito, credito;
  // The result is ignored on purpose of the flow: an account without entries in the period can
  // still be listed for its previous balance, or as a zero account.
  procurar(totais, debito, credito);
  const Decimal movimento = natureza == 1 ? debito - credito : credito - debito;
  // Debit and credit are tested apart, not their difference: an account with 100 on each side has
  // no movement but is still listed. An account left out here also returns before the currency
  // warnings, so it raises none.
  if (!FImprimirSaldoZero && debito.isZero() && credito.isZero() && saldoAnterior.isZero()) return;
  FPlano->AdicionarValor(conta, classif, movimento, saldoAnterior, debito, credito, natureza);

  if (!emMoeda || !FDataFinal.isValid()) return;
  const QString moeda = contas.field(QStringLiteral("CODIGOMOEDA")).asString();
  const QString nome = contas.field(QStringLiteral("NOMEMOEDA")).asString();
  // Three outcomes: no quotation at all, one from an earlier day, or one from the end date itself,
  // which needs no warning. With an end date of 31/03 and a quotation of 28/03, the text names
  // both days.
  const QString aviso =
      !temCotacao
          ? QStringLiteral("Não encontrada cotação para a moeda %1 - %2 até a data de %3. Conta %4 não convertida.")
                .arg(moeda, nome, FDataFinal.toString(kFormatoData), QString::number(conta))
      : contas.field(QStringLiteral("DATACOTACAO")).asDate() != FDataFinal
          ? QStringLiteral(
                "Não encontrada cotação para a moeda %1 - %2, na data de %3 . Conversão realizada "
                "conforme cotação da data de %4")
                .arg(moeda, nome, FDataFinal.toString(kFormatoData),
                     contas.field(QStringLiteral("DATACOTACAO")).asDate().toString(kFormatoData))
          : QString();
  // Repeated texts are dropped. Several accounts in one currency share the text about an earlier
  // quotation, and the same account may come up again in the chart of another office.
  if (!aviso.isEmpty() && !FAvisos.contains(aviso)) FAvisos << aviso;
}

// Prints the rows and heading left by the last run and computes nothing, so Executar has to come
// first. The report shows a subset of the grid; Movimento, for one, stays out.
QString TnKuxDPGerarSaldoContaIndividual::ImprimirResultado() {
  ReportRequest r;
  r.name = QStringLiteral("TnKuxDPGerarSaldoContaIndividual");
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Saldo Individual de Contas"), {}, {},
                                  {"CodigoEscrit", "CodigoConta", "TipoConta", "DescrConta", "SaldoAnterior",
                                   "ValorDebito", "ValorCredito", "Saldo"});
  t.header = FCabecalho;
  r.tables << t;
  return ReportService::current().print(r);
}

// Registers the process under its class name together with the function that creates it, so it can
// be started by name as well as from a menu. The two menu entries belong to different modules.
static const ClassRegistrar registro{{
    .name = "TnKuxDPGerarSaldoContaIndividual",
    .kind = "DP",
    .create = fabrica<TnKuxDPGerarSaldoContaIndividual>,
    .menus = {{.caption = "Gera saldo individual de contas",
               .index = 3,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}},
              // The general financial module's clerk reads the balances beside the ledger.
              {.category = KuxPkPbMenu::Consultas04,
               .caption = "Saldos de Contas Contábeis",
               .index = 16,
               .controlaDireito = false,
               .modules = {Modulo::nKux}}},
    // Run by the ledger (and the zeroing): whoever may read the ledger may compute its balances.
    .dono = "TnKuxDPConsultaConta",
}};
