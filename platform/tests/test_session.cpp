#include <platform/actions.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/menu.h>
#include <platform/module_slots.h>
#include <platform/registry.h>
#include <platform/session.h>

#include "envguard.h"
#include "qtprint.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class SessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::AbrirBancoTeste(true);
    if (!Session::temUsuarios()) {
      FAdmin = Session::criarPrimeiroAdministrador("admin", "s3nha-do-admin");
      FMaria = Session::criarUsuario("maria", "segredo 'da' Maria", false);
    }
  }
  void TearDown() override { Session::current().logout(); }

  static inline int FAdmin = 0;
  static inline int FMaria = 0;
};

}  // namespace

TEST_F(SessionTest, FirstAdministratorOnlyOnAnEmptyDatabase) {
  EXPECT_TRUE(Session::temUsuarios());
  EXPECT_THROW(Session::criarPrimeiroAdministrador("outro", "x"), Error);
  EXPECT_THROW(Session::criarUsuario("MARIA", "x", false), Error);  // names are unique without regard to case
  EXPECT_THROW(Session::criarUsuario("joao", "", false), Error);    // no account without a password
  const QString hash =
      nDMSQLDataSet().PegarValorCampo("USUARIO", "SENHAHASH", "CODIGOUSUARIO = ?", {FAdmin}).toString();
  EXPECT_FALSE(hash.contains("s3nha"));
}

TEST_F(SessionTest, LoginRefusesWithOneNeutralMessage) {
  Session& s = Session::current();
  s.login("MARIA", "segredo 'da' Maria");
  EXPECT_EQ(s.codigoUsuario(), FMaria);
  EXPECT_EQ(s.nomeUsuario(), QString("maria"));
  EXPECT_EQ(nDMConexao().codigoUsuario(), FMaria);

  const int inativo = Session::criarUsuario("inativo", "abc", false);
  nDMConexao().ExecuteDirect("update USUARIO set ATIVO = '0' where CODIGOUSUARIO = ?", {inativo});
  const struct {
    const char* usuario;
    const char* senha;
  } recusas[] = {
      {"maria", "errada"}, {"ninguem", "segredo 'da' Maria"}, {"maria' or '1'='1", "x"}, {"inativo", "abc"},
      {"maria", ""},
  };
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.usuario);
    try {
      s.login(r.usuario, r.senha);
      ADD_FAILURE() << "login aceito";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), QString("Usuário ou senha inválidos."));
    }
    EXPECT_FALSE(s.logado());
    EXPECT_EQ(nDMConexao().codigoUsuario(), 0);
  }
}

TEST_F(SessionTest, LoginRehashesAPasswordOfFewerRounds) {
  const int antigo = Session::criarUsuario("antigo", "velha", false);  // the tests' lowered count
  auto hash = [antigo] {
    return nDMSQLDataSet().PegarValorCampo("USUARIO", "SENHAHASH", "CODIGOUSUARIO = ?", {antigo}).toString();
  };
  ASSERT_FALSE(hash().startsWith("pbkdf2-sha256$600000$"));
  test::EnvGuard padrao("ZULI_PASSWORD_ITERATIONS", "");
  Session::current().login("antigo", "velha");
  EXPECT_TRUE(hash().startsWith("pbkdf2-sha256$600000$")) << hash().toStdString();
  Session::current().login("antigo", "velha");
  EXPECT_EQ(Session::current().codigoUsuario(), antigo);
}

TEST_F(SessionTest, RightsGrantOnEightAndAdministratorsHoldAll) {
  Session& s = Session::current();
  EXPECT_TRUE(s.PegarDireito("dirLctoFatur").isNull());  // nobody logged in
  Session::definirDireito(FMaria, "dirLctoFatur", '8');
  Session::definirDireito(FMaria, "dirValorServVariavel", '5');
  Session::definirDireito(FMaria, "dirValorServVariavel", '4');  // replaces
  s.login("maria", "segredo 'da' Maria");
  const struct {
    const char* direito;
    QChar nivel;
    bool tem;
  } cases[] = {
      {"dirLctoFatur", '8', true},
      {"DIRLCTOFATUR", '8', true},
      {"dirValorServVariavel", '4', false},
      {"dirRecebimentoLeitura", '0', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direito);
    EXPECT_EQ(s.PegarDireito(c.direito), c.nivel);
    EXPECT_EQ(s.temDireito(c.direito), c.tem);
  }
  s.login("admin", "s3nha-do-admin");
  EXPECT_TRUE(s.temDireito("dirRecebimentoLeitura"));
  EXPECT_EQ(s.PegarModuloAtual(), 7);
}

TEST_F(SessionTest, MenuRunsOnlyWhatTheUserMayRun) {
  Session::current();  // fills the menu hooks
  MenuModel menu;
  int executadas = 0;
  menu.actions().add(
      {.Name = "actTZuliDMContaReceber", .Caption = "Contas a Receber", .OnExecute = [&](Action&) { ++executadas; }});
  EXPECT_THROW(menu.execute("actTZuliDMContaReceber"), Error);
  Session::current().login("maria", "segredo 'da' Maria");
  EXPECT_THROW(menu.execute("actTZuliDMContaReceber"), Error);
  Session::definirDireito(FMaria, "actTZuliDMContaReceber", '8');
  EXPECT_TRUE(menu.execute("actTZuliDMContaReceber"));
  EXPECT_EQ(executadas, 1);
}

TEST(Selection, ConditionForBindsEveryValue) {
  TnDMSelecao sel;
  sel.nSelecao.add("CodigoEscrit", QMetaType::fromType<int>(), 3);
  sel.nSelecao.add("DataVctoCR_MAIORIGUAL", QMetaType::fromType<QDate>(), QDate(2024, 1, 1));
  sel.nSelecao.add("DataVctoCR_MENORIGUAL", QMetaType::fromType<QDate>());
  sel.nSelecao.add("CodigoEscritorio_ISNULL", QMetaType::fromType<int>());
  sel.nSelecao.add("CodigoCliente", QMetaType::fromType<int>());
  sel.nSelecao.add("Serie", QMetaType::fromType<QString>(), "A' or '1'='1");
  const struct {
    const char* verifica;
    const char* condicao;
    QVariantList binds;
  } cases[] = {
      {"CodigoEscrit", "CODIGOESCRIT = ?", {3}},
      {"codigoescrit;DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL",
       "CODIGOESCRIT = ? and DATAVCTOCR >= ?",
       {3, QDate(2024, 1, 1)}},  // an open upper bound adds nothing
      {"CodigoEscritorio_ISNULL", "", {}},
      {"CodigoCliente", "CODIGOCLIENTE is null", {}},
      {"Serie", "SERIE = ?", {"A' or '1'='1"}},
      {"NaoExiste;", "", {}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verifica);
    QVariantList binds;
    EXPECT_EQ(sel.conditionFor(c.verifica, binds), QString(c.condicao));
    EXPECT_EQ(binds, c.binds);
  }
  sel.nSelecao.setValue("CodigoEscritorio_ISNULL", 9);
  QVariantList binds;
  EXPECT_EQ(sel.conditionFor("CodigoEscritorio_ISNULL", binds), QString("CODIGOESCRITORIO = ?"));
}

TEST(Selection, ConfirmationWritesTheExternalValues) {
  TnDMSelecao sel;
  sel.nSelecao.add("CodigoEscrit", QMetaType::fromType<int>());
  sel.nSelecao.add("DataMovFin_MAIORIGUAL", QMetaType::fromType<QDate>());
  sel.nSelecao.add("DataMovFin_MENORIGUAL", QMetaType::fromType<QDate>());

  auto script = std::make_unique<ScriptedDialogs>();
  script->expect("CodigoEscrit", "3").expect("DataMovFin_MAIORIGUAL", "01/01/2024").expectCancel("CodigoEscrit");
  DialogsGuard guard(std::move(script));

  EXPECT_TRUE(sel.ShowSelecionar({"codigoescrit", "DataMovFin_MAIORIGUAL", "NaoExiste"}));
  EXPECT_EQ(sel.PegarValor("CodigoEscrit"), QVariant(3));
  ExternalValues& ev = nDMDBXDataModel();
  EXPECT_EQ(ev.ExternalVar("gCodigoEscrit"), QString("3"));
  EXPECT_EQ(ev.ExternalVar("PCODIGOESCRIT"), QString("3"));
  EXPECT_EQ(ev.ExternalVar("pCodigoEscrit_Pad"), QString("3"));
  EXPECT_EQ(ev.ExternalVar("gCodigoEscritAtiva"), QString("3"));
  EXPECT_EQ(ev.ExternalVar("gDataMovFin_MAIORIGUAL"), QString("01/01/2024"));
  EXPECT_EQ(ev.ExternalVar("gDataMovFin_MENORIGUAL"), QString(""));
  EXPECT_EQ(ev.ExternalVar("gDesconhecido"), QString(""));
  EXPECT_EQ(gCodigoEscritAtiva(), 3);

  EXPECT_FALSE(sel.ShowSelecionar({"CodigoEscrit"}));  // cancelled: nothing changes
  EXPECT_EQ(sel.PegarValor("CodigoEscrit"), QVariant(3));

  ev.set("gCodigoEscritAtiva", "abc");
  EXPECT_EQ(gCodigoEscritAtiva(), 0);
}

TEST(Selection, SelectionOfAModuleComesFromItsSlot) {
  struct TZuliDMSelecaoTeste : TnDMSelecao {
    TZuliDMSelecaoTeste() { nSelecao.add("CodigoEscrit", QMetaType::fromType<int>()); }
  };
  const SelecaoClassRegistrar slot(7, fabrica<TZuliDMSelecaoTeste>);
  TnSelecao::reset();
  EXPECT_TRUE(TnSelecao::GetParams(7).has("CODIGOESCRIT"));
  EXPECT_EQ(&TnSelecao::GetParams(), &TnSelecao::GetParams(7));  // 0: the running program's module
  EXPECT_FALSE(TnSelecao::GetParams(51).has("CodigoEscrit"));
  TnSelecao::reset();
}

TEST(Selection, PeriodCheckRefusesDatesOutsideThePeriod) {
  CarregarDataPeridoAtivo({}, {});
  EXPECT_NO_THROW(Zulisfuncoes_u::VerificarPeriodoSelecionado(QDate(1990, 1, 1)));  // no period, no check
  CarregarDataPeridoAtivo(QDate(2024, 1, 1), QDate(2024, 1, 31));
  EXPECT_EQ(Ntipos::gDataInicialAtivo(), QDate(2024, 1, 1));
  for (const QDate& d : {QDate(2024, 1, 1), QDate(2024, 1, 31)})
    EXPECT_NO_THROW(Zulisfuncoes_u::VerificarPeriodoSelecionado(d));
  try {
    Zulisfuncoes_u::VerificarPeriodoSelecionado(QDate(2024, 2, 1));
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), QString("A data deve estar dentro do período selecionado: de 01/01/2024 a 31/01/2024."));
  }
  EXPECT_THROW(Zulisfuncoes_u::VerificarPeriodoSelecionado(QDate(2023, 12, 31)), Error);
  CarregarDataPeridoAtivo({}, {});
}
