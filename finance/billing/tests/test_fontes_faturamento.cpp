// What the billing run reads: the filters, validity boundaries, unbilled
// variable services, the same-company pairs and the users' billing period.
#include "faturamento_fixture.h"

#include <platform/messages.h>

#include <QScopeGuard>

using namespace platform;
using namespace ZuliGerarNotaFiscal;
using zuli::test::Codigos;
using zuli::test::Pares;

namespace {

// Seeds services, contracts and billed months around the dates of the run, loads its sources
// through an Execucao and compares the client and service codes each data set holds. The tests
// that need only the clients call MontarFiltros and then CarregarClientes, in that order, instead
// of the whole load. The second fixture checks the billing window, where the answer depends on the
// user logged in to the shared session as well as on the office's dates.
class FontesFaturamento : public zuli::test::Faturamento {
 protected:
  void SetUp() override {
    Faturamento::SetUp();
    // The same day as the run's base date, so the fixed services below sit exactly on, just before
    // and just after the limits of their validity.
    const QDate base(2024, 3, 15);
    fixo(901, 91, base);                                 // starts on the base date: in
    fixo(902, 91, QDate(2024, 1, 1), base.addDays(-1));  // ended the day before: out
    fixo(903, 92, QDate(2023, 1, 1));                    // open: in
    fixo(904, 91, base.addDays(1));                      // starts after: out
    fixo(905, 92, QDate(2024, 1, 1), base);              // ends on the base date: in
    variavel(901, 91, QDate(2024, 3, 10));
    variavel(902, 91, QDate(2024, 3, 11), 7);  // already billed
    variavel(903, 92, QDate(2024, 4, 1));      // after the period
    // The last day of the movement period still counts, while 1 April above is already out.
    variavel(904, 92, QDate(2024, 3, 31));
    // Client 904 has no contract, yet its variable service is expected in the load; this stage
    // does not refuse a client for the missing contract.
    for (int c : {901, 902, 903, 905}) contrato(c);
    // March is the month of the base date, so 903/92 must show up as already billed. The February
    // row for 901/91 below belongs to another month and must not.
    FConexao->ExecuteDirect(
        "insert into SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " values (1, 903, 92, '2024-03-01')");
    FConexao->ExecuteDirect(
        "insert into SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " values (1, 901, 91, '2024-02-01')");
  }
};

// One filter combination with the codes expected in each source. Fixed, billed and variable
// services are written as "client/service".
struct Caso {
  const char* nome;
  const char* cliente;
  const char* servico;
  // False stands for a run for a report, which also reads variable services that were billed
  // before, such as 902/91.
  bool interativo;
  QStringList fixos, faturados, variaveis;
  QSet<int> contratos;
  QSet<int> clientes;      // empty: every client
  bool servicosRestritos;  // the office services follow the service filter
};

TEST_F(FontesFaturamento, LoadExactlyWhatTheFiltersAndThePeriodSelect) {
  // The cases differ in few things at a time, so a failure points at its filter. For instance
  // "901;903-905" leaves out 902 alone: 904 stays among the clients, but is missing from the
  // contracts because it has none.
  const Caso casos[] = {
      {"sem filtro",
       "",
       "",
       true,
       {"901/91", "903/92", "905/92"},
       {"903/92"},
       {"901/91", "904/92"},
       {901, 902, 903, 905},
       {},
       false},
      {"para relatório",
       "",
       "",
       false,
       {"901/91", "903/92", "905/92"},
       {"903/92"},
       {"901/91", "902/91", "904/92"},
       {901, 902, 903, 905},
       {},
       false},
      {"cliente 1;3-5",
       "901;903-905",
       "",
       true,
       {"901/91", "903/92", "905/92"},
       {"903/92"},
       {"901/91", "904/92"},
       {901, 903, 905},
       {901, 903, 904, 905},
       false},
      {"cliente 902", "902", "", false, {}, {}, {"902/91"}, {902}, {902}, false},
      {"serviço 92", "", "92", true, {"903/92", "905/92"}, {"903/92"}, {"904/92"}, {901, 902, 903, 905}, {}, true},
      {"cliente e serviço",
       "901-903",
       "91",
       false,
       {"901/91"},
       {},
       {"901/91", "902/91"},
       {901, 902, 903},
       {901, 902, 903},
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    zuli::test::Execucao s({{"pCliente", c.cliente}, {"pServico", c.servico}});
    // Written on the context before the load, so that a run for a report can be tried without
    // creating a report.
    s->p.interativo = c.interativo;
    ASSERT_TRUE(s.carregar());
    auto& f = s->fontes;
    EXPECT_EQ(Pares(f.servicosFixos.get(), "CODIGOCLIENTE", "CODIGOSERVICOESCRIT"), c.fixos);
    EXPECT_EQ(Pares(f.servicosFixosFaturados.get(), "CODIGOPESSOAFIN", "CODIGOSERVICOESCRIT"), c.faturados);
    EXPECT_EQ(Pares(f.servicosVariaveis.get(), "CODIGOCLIENTE", "CODIGOSERVICOESCRIT"), c.variaveis);
    EXPECT_EQ(Codigos(f.contratos.get(), "CODIGOCLIENTE"), c.contratos);
    const QSet<int> clientes = Codigos(f.clientes.get(), "CODIGOCLIENTE");
    // Without a filter the table may hold further clients, so two of them are looked up instead of
    // comparing the whole set.
    if (c.clientes.isEmpty())
      EXPECT_TRUE(clientes.contains(901) && clientes.contains(913));
    else
      EXPECT_EQ(clientes, c.clientes);
    const QSet<int> servicos = Codigos(f.servicosEscrit.get(), "CODIGOSERVICOESCRIT");
    // The filters in the table name one service at most, so a set of exactly one code shows that
    // the filter reached the office services.
    EXPECT_EQ(servicos.size() == 1, c.servicosRestritos);
    // The service list is never restricted.
    EXPECT_TRUE(Codigos(f.listaServicos.get(), "CODIGOSERVICOESCRIT").contains({91, 92, 93}));
    // Office 1 does not use the IBPT rates.
    EXPECT_FALSE(f.aliquotasIbpt);
  }
}

TEST_F(FontesFaturamento, DetailMode2OrdersVariableServicesByUnitValue) {
  FConexao->ExecuteDirect("delete from SERVICOVARIAVEL");
  // The later date is written first, so plain insertion order would not give the order by date
  // that mode 0 expects.
  variavel(901, 91, QDate(2024, 3, 2));
  variavel(901, 91, QDate(2024, 3, 1));
  FConexao->ExecuteDirect("update SERVICOVARIAVEL set VALORUNITSERVVAR = 10 where DATASERVVAR = '2024-03-02'");
  for (int modo : {0, 2}) {
    FConexao->ExecuteDirect("update CFGESCRITORIO set DETALHASERVICOSNF = ? where CODIGOESCRIT = 1", {modo});
    zuli::test::Execucao s;
    ASSERT_TRUE(s.carregar());
    Dataset& v = *s->fontes.servicosVariaveis;
    v.first();
    // In mode 0 the service of 1 March comes first. In mode 2 the unit value decides, and the
    // service of 2 March with its 10 takes the lead.
    EXPECT_EQ(v.field("DATASERVVAR").asDate(), modo == 2 ? QDate(2024, 3, 2) : QDate(2024, 3, 1)) << modo;
  }
  // The setting belongs to the office row and would change the order of variable services for
  // later tests.
  FConexao->ExecuteDirect("update CFGESCRITORIO set DETALHASERVICOSNF = 0 where CODIGOESCRIT = 1");
}

TEST_F(FontesFaturamento, NothingToBillWhenTheSwitchedOnSourcesAreEmpty) {
  // Variable services exist, but only fixed ones are asked for, and none is valid.
  FConexao->ExecuteDirect("delete from SERVICOFIXO");
  zuli::test::Execucao s({{"pGerarValoresServicoVariavel", "0"}, {"pHonorarioBalanco", "0"}});
  EXPECT_FALSE(s.carregar());
  // A source that is switched off is left null, not empty, and the contracts are not read either
  // once there is nothing to bill. Code that uses these sources must check them for null first.
  EXPECT_FALSE(s->fontes.servicosVariaveis);
  EXPECT_FALSE(s->fontes.contratos);
}

TEST_F(FontesFaturamento, WithheldTaxesModePairsTheCompaniesOfOneRoot) {
  // 911 and 912 share the root 12.345.678 and differ in the branch part, which makes them one
  // company.
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12.345.678/0001-90' where CODIGOCLIENTE = 911");
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12.345.678/0002-71' where CODIGOCLIENTE = 912");
  // 913 has the same leading digits but is registered as a person, so equal digits alone must not
  // pair it.
  FConexao->ExecuteDirect(
      "update CLIENTE set INSCRFEDERAL = '12.345.678/0003-52', TIPOINSCR = 1 where CODIGOCLIENTE = 913");
  for (int modo : {1, 2}) {
    FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = ?", {modo});
    zuli::test::Execucao s({{"pCliente", "910-913"}});
    // The pairs are built while the clients are loaded, and that load needs the filters first.
    MontarFiltros(s.ctx());
    CarregarClientes(s.ctx());
    const QStringList pares = Pares(&s.ds().matrizFilial, "ClienteOrigem", "ClienteOldFil");
    if (modo == 1) {
      EXPECT_TRUE(pares.isEmpty());
      continue;
    }
    // Each pair is stored in both directions, so a lookup can start from either company.
    EXPECT_TRUE(pares.contains("911/912")) << pares.join(' ').toStdString();
    EXPECT_TRUE(pares.contains("912/911")) << pares.join(' ').toStdString();
    for (const QString& p : pares) EXPECT_FALSE(p.endsWith("/913")) << p.toStdString();  // a CPF is no branch
    EXPECT_FALSE(pares.contains("910/911"));
  }
}

// The batches of a large office follow the order its invoices are numbered
// in: by code as ranges of codes, by name as sets of codes.
TEST_F(FontesFaturamento, BatchesFollowTheOrderTheInvoicesAreNumberedIn) {
  FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = 1");
  // Names are made to run against the codes: 910 becomes CLIENTE 1090 and 913 becomes CLIENTE
  // 1087, so sorting by name gives 913, 912, 911, 910.
  FConexao->ExecuteDirect(
      "update CLIENTE set RAZAOSOCIALCLIENTE = 'CLIENTE ' || (2000 - CODIGOCLIENTE)"
      " where CODIGOCLIENTE between 910 and 913");
  // A guard, because the ASSERT in the loop returns from the test at once and the names must be
  // put back even then.
  const auto restaurar = qScopeGuard([this] {
    FConexao->ExecuteDirect(
        "update CLIENTE set RAZAOSOCIALCLIENTE = 'CLIENTE ' || CODIGOCLIENTE where CODIGOCLIENTE between 910 and 913");
  });
  for (const char* ordenacao : {"1", "2"}) {
    SCOPED_TRACE(ordenacao);
    zuli::test::Execucao s({{"pCliente", "910-913"}, {"pOrdenacao", ordenacao}});
    MontarFiltros(s.ctx());
    CarregarClientes(s.ctx());
    EXPECT_TRUE(LotesDeClientes(s.ctx(), 4).empty());  // one batch is one pass
    const std::vector<QList<int>> lotes = LotesDeClientes(s.ctx(), 3);
    ASSERT_EQ(lotes.size(), 2u);
    // Four clients in batches of three give one full batch and one with the client left over, 913
    // by code or 910 by name.
    EXPECT_EQ(lotes[0], ordenacao[0] == '1' ? (QList<int>{910, 911, 912}) : (QList<int>{913, 912, 911}));
    EXPECT_EQ(lotes[1], ordenacao[0] == '1' ? QList<int>{913} : QList<int>{910});
  }
  // The range form writes only the first and last code, so it also covers 911, which is not in the
  // list. It therefore suits codes in ascending order only; the list form names each code in the
  // order given.
  EXPECT_EQ(FiltroLote("c", {910, 912}), " and c between 910 and 912\n");
  EXPECT_EQ(FiltroLote("c", {913, 911}, false), " and (c in (913,911))\n");
  // A list the database takes holds a thousand codes at most.
  QList<int> muitos;
  for (int c = 1; c <= 1500; ++c) muitos << c;
  const QString filtro = FiltroLote("c", muitos, false);
  // 1500 codes become a list of 1000 and one of 500, joined by "or" inside one pair of parentheses
  // so that the condition can follow other filters.
  EXPECT_EQ(filtro.count(" in ("), 2);
  EXPECT_TRUE(filtro.contains("999,1000) or c in (1001,")) << filtro.left(80).toStdString();
}

// Two users share the tests: "faturista" without the right to bill outside the window and
// "gerente" with it.
class PeriodoFaturamento : public zuli::test::Faturamento {
 protected:
  // The users are created once for the whole suite, after the base class has prepared the
  // database; their codes are static for that reason.
  static void SetUpTestSuite() {
    Faturamento::SetUpTestSuite();
    FUsuario = Session::criarUsuario("faturista", "Senha#123", false);
    FComDireito = Session::criarUsuario("gerente", "Senha#456", false);
    Session::definirDireito(FComDireito, "dirLctoFatur", QLatin1Char('8'));
  }
  void TearDown() override {
    // The session is global, so a user left logged in would decide the outcome of tests that
    // follow.
    Session::current().logout();
    Faturamento::TearDown();
  }
  // The refusal, or "" when the user may bill on the date.
  static QString validar(const QDate& emissao) {
    zuli::test::Execucao s({{"pDataEmissao", emissao.toString("dd/MM/yyyy")}});
    MontarFiltros(s.ctx());
    try {
      ValidarPeriodoFaturamento(s.ctx());
    } catch (const Error& e) {
      return e.mensagem();
    }
    return {};
  }
  static inline int FUsuario = 0, FComDireito = 0;
};

TEST_F(PeriodoFaturamento, UsersWithoutTheRightBillOnlyInsideTheOfficeWindow) {
  Session::current().login("faturista", "Senha#123");
  // An office without a window refuses the user; missing dates do not mean that everything is
  // open.
  EXPECT_EQ(validar(QDate(2024, 3, 15)), Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));

  FConexao->ExecuteDirect(
      "update ESCRITORIO set DATAINICIALFATUSU = '2024-03-01', DATAFINALFATUSU = '2024-03-31' where CODIGOESCRIT = 1");
  // Both ends belong to the window: 1 and 31 March pass, while the day before and the day after
  // are refused.
  EXPECT_EQ(validar(QDate(2024, 3, 1)), "");
  EXPECT_EQ(validar(QDate(2024, 3, 31)), "");
  const QString fora = Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", "01/03/2024", "31/03/2024");
  EXPECT_EQ(validar(QDate(2024, 2, 29)), fora);
  EXPECT_EQ(validar(QDate(2024, 4, 1)), fora);

  // Without an end the window has no upper limit.
  FConexao->ExecuteDirect("update ESCRITORIO set DATAFINALFATUSU = null where CODIGOESCRIT = 1");
  EXPECT_EQ(validar(QDate(2030, 1, 1)), "");
  // The start still holds when the end is missing, and the message then shows an empty text in its
  // place.
  EXPECT_EQ(validar(QDate(2024, 2, 29)), Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", "01/03/2024", ""));
}

TEST_F(PeriodoFaturamento, TheRightBillsOutsideTheWindow) {
  FConexao->ExecuteDirect(
      "update ESCRITORIO set DATAINICIALFATUSU = '2024-03-01', DATAFINALFATUSU = '2024-03-31' where CODIGOESCRIT = 1");
  Session::current().login("gerente", "Senha#456");
  // The date lies more than a year after the end of the window, and the right alone lets it pass.
  EXPECT_EQ(validar(QDate(2025, 6, 1)), "");
}

}  // namespace
