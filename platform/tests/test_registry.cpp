#include <platform/actions.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Contadores {
  int criados = 0;
  int destruidos = 0;
  int atualizados = 0;
};
Contadores g;

class TTesteDM : public DataModule {
 public:
  void DataModuleCreate() override { ++g.criados; }
  void DataModuleDestroy() override { ++g.destruidos; }
  void Refresh() override { ++g.atualizados; }
};
class TOutroDM : public DataModule {};

const ClassRegistrar regRps{{.name = "TZuliDPGerarArqRpsObj", .kind = "DP", .create = fabrica<TOutroDM>}};
const ClassRegistrar regConta{{.name = "TnKuxDCKUXCONTA", .kind = "DC", .create = fabrica<TOutroDM>}};
const ClassRegistrar regLista{{.name = "TnKuxDPListaPlanoConta", .kind = "DP", .create = fabrica<TOutroDM>}};
const ClassRegistrar regTeste{{.name = "TTesteDM", .kind = "DM", .create = fabrica<TTesteDM>}};

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { g = {}; }
  void TearDown() override { DestruirTodosDM(); }
};

}  // namespace

TEST_F(Registry, LooksUpNamesWithoutRegardToCase) {
  const struct {
    const char* asked;
    const char* registered;
  } cases[] = {
      {"TZuliDPGerarArqRPSObj", "TZuliDPGerarArqRpsObj"},
      {"TnKuxDCKuxConta", "TnKuxDCKUXCONTA"},
      {"ttestedm", "TTesteDM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(CriarDMNovo(c.asked)->className(), QString(c.registered));
    EXPECT_EQ(CriarDM(c.asked).className(), QString(c.registered));
  }
}

TEST_F(Registry, HeldInstancePerNameAndSuffix) {
  bool created = false;
  Action acao{.Name = "actTTesteDM"};
  DataModule& a = CriarDM("TTesteDM", &acao, "Rps", &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(a.action(), &acao);
  EXPECT_EQ(&CriarDM("ttestedm", nullptr, "RPS", &created), &a);
  EXPECT_FALSE(created);
  DataModule& b = CriarDM("TTesteDM", nullptr, "Processo", &created);
  EXPECT_TRUE(created);
  EXPECT_NE(&a, &b);
  EXPECT_NE(&CriarDM("TTesteDM"), &a);
  EXPECT_EQ(g.criados, 3);

  auto novo = CriarDMNovo("TTesteDM");
  EXPECT_NE(novo.get(), &a);
  novo.reset();
  EXPECT_EQ(g.destruidos, 1);  // caller-owned ones go through DataModuleDestroy too
}

TEST_F(Registry, InstanceNameIsClassLessTPlusSuffix) {
  EXPECT_EQ(FindGlobalDataModule("NKUXDPLISTAPLANOCONTACONTAPAG"), nullptr);  // finding never creates
  DataModule& dm = CriarDM("TnKuxDPListaPlanoConta", nullptr, "ContaPag");
  EXPECT_EQ(dm.instanceName().toUpper(), QString("NKUXDPLISTAPLANOCONTACONTAPAG"));
  EXPECT_EQ(FindGlobalDataModule("NKUXDPLISTAPLANOCONTACONTAPAG"), &dm);
  EXPECT_EQ(FindGlobalDataModule("nKuxDPListaPlanoConta"), nullptr);
}

TEST_F(Registry, UnknownNamesRaise) {
  try {
    CriarDMNovo("TNaoExiste");
    FAIL();
  } catch (const EClasseNaoRegistrada& e) {
    EXPECT_EQ(e.mensagem(), QString("Classe TNaoExiste não registrada."));
  }
  EXPECT_THROW(CriarDM("TNaoExiste"), EClasseNaoRegistrada);
  EXPECT_EQ(PrepararDM("TNaoExiste"), nullptr);
  EXPECT_EQ(PrepararDM("TTesteDM"), &CriarDM("TTesteDM"));
  EXPECT_THROW(CriarDMAs<TTesteDM>("TOutroInexistente"), EClasseNaoRegistrada);
  EXPECT_THROW(CriarDMAs<TTesteDM>("TnKuxDCKuxConta"), Error);  // registered, but of another type
  EXPECT_NO_THROW(CriarDMAs<TTesteDM>("TTesteDM"));
}

TEST_F(Registry, DestroyingHeldInstances) {
  DestruirDM("TTesteDM", "NaoMantido");  // not held: nothing happens
  DataModule* a = &CriarDM("TTesteDM", nullptr, "A");
  DestruirDM("ttestedm", "a");
  EXPECT_EQ(g.destruidos, 1);
  EXPECT_EQ(FindGlobalDataModule("TesteDMA"), nullptr);
  bool created = false;
  CriarDM("TTesteDM", nullptr, "A", &created);
  EXPECT_TRUE(created);

  a = &CriarDM("TTesteDM", nullptr, "B");
  DestruirDMDefinitivo(a);
  EXPECT_EQ(g.destruidos, 2);
  EXPECT_EQ(FindGlobalDataModule("TesteDMB"), nullptr);
}

TEST_F(Registry, AtualizarDMRefreshesEveryLiveInstance) {
  AtualizarDM("TTesteDM");  // none open
  AtualizarDM("TNaoExiste");
  EXPECT_EQ(g.atualizados, 0);

  CriarDM("TTesteDM", nullptr, "A");
  CriarDM("TTesteDM", nullptr, "B");
  auto proprio = CriarDMNovo("TTesteDM");
  AtualizarDM("ttestedm", {}, 0);
  EXPECT_EQ(g.atualizados, 3);

  proprio.reset();
  AtualizarDM("TTesteDM");
  EXPECT_EQ(g.atualizados, 5);
  AtualizarDM("TTesteDM", "b");
  EXPECT_EQ(g.atualizados, 6);
}
