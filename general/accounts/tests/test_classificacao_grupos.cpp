/*
 * Checks the rules for the masks, natures and types of the nine classification groups, in the
 * settings of the chart of accounts and of the cost centres. The tests set fields on a data module
 * with no screen, so they call the exit handler of group 1's mask themselves; it fills the other
 * groups. Posting then checks the masks, and ApplyUpdates writes the row to the database. A mask
 * can be edited until an account or centre exists at the root of its group.
 */
#include "fixture_contas.h"

#include "KuxDMKuxCfgCentroCusto.h"
#include "KuxDMKuxCfgConta.h"

#include <platform/messages.h>
#include <platform/registry.h>

using namespace platform;

class GruposClassificacao : public ContasTeste {};

TEST_F(GruposClassificacao, LeavingGroup1MaskFillsTheOtherGroups) {
  auto cfg = CriarDMNovoAs<TnKuxDMKUXCFGCONTA>("TnKuxDMKuxCfgConta");
  cfg->Abrir();
  ASSERT_EQ(cfg->nClientDataSet.state(), DataSetState::Insert);  // an empty table opens on its one row
  EXPECT_FALSE(cfg->AcoesForm().enabled(TnActBtnForm::Inserir));
  EXPECT_FALSE(cfg->AcoesForm().enabled(TnActBtnForm::Excluir));
  Dataset& ds = cfg->nClientDataSet;
  ds.field("MASCGRUPO1").setValue("9.99.999");
  cfg->nClientDataSetMASCGRUPO1DefIntExit();
  // Natures alternate from 1 in the odd groups to -1 in the even ones; types run 1, 2 and then 3
  // for the rest. Group 4 therefore gets -1 and 3.
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(ds.field(QString("MASCGRUPO%1").arg(n)).asString(), "9.99.999") << n;
    EXPECT_EQ(ds.field(QString("NATURGRUPO%1").arg(n)).asInteger(), n % 2 ? 1 : -1) << n;
    EXPECT_EQ(ds.field(QString("TIPOGRUPO%1").arg(n)).asInteger(), n <= 2 ? n : 3) << n;
  }
  ds.post();
  EXPECT_EQ(cfg->ApplyUpdates(0), 0);
  // Joins three columns to check the stored row in one query: code 1, mask 9.99.999 and type 3
  // read as 19.99.9993.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("KUXCFGCONTA", "CODIGOCFGCONTA || MASCGRUPO9 || TIPOGRUPO9", "").toString(),
            "19.99.9993");
}

TEST_F(GruposClassificacao, MaskOutsideTheGrammarRefusedInItsGroup) {
  struct Caso {
    int grupo;
    const char* mascara;
    const char* id;
  };
  // A lone "9" has no level below the group and gets the same message as a group part of two
  // positions. An empty part, in the middle or at the end, gets the format message.
  const Caso casos[] = {
      {1, "9", "SekoSValidarPrimDigClassificacao"},
      {3, "99.99", "SekoSValidarPrimDigClassificacao"},  // group part of two positions
      {2, "9..99", "SekoSFormatoMascGrupoInvalido"},
      {9, "9.", "SekoSFormatoMascGrupoInvalido"},
  };
  for (const Caso& c : casos) {
    auto cfg = CriarDMNovoAs<TnKuxDMKUXCFGCONTA>("TnKuxDMKUXCFGCONTA");
    cfg->Abrir();
    // Every group first gets a valid mask, so the one changed next is the only cause of a refusal.
    cfg->nClientDataSet.field("MASCGRUPO1").setValue("9.99");
    cfg->nClientDataSetMASCGRUPO1DefIntExit();
    const QString campo = QString("MASCGRUPO%1").arg(c.grupo);
    cfg->nClientDataSet.field(campo).setValue(c.mascara);
    EXPECT_EQ(recusa([&] { cfg->nClientDataSet.post(); }),
              std::make_pair(campo, Vdconsts::text(c.id, QString::number(c.grupo))))
        << c.mascara;
  }
  auto cfg = CriarDMNovoAs<TnKuxDMKUXCFGCONTA>("TnKuxDMKUXCFGCONTA");
  cfg->Abrir();
  cfg->nClientDataSetMASCGRUPO1DefIntExit();  // empty mask laid over every group
  EXPECT_EQ(cfg->nClientDataSet.field("MASCGRUPO5").asString(), "");
  // All nine masks are empty, and the refusal names the first group.
  EXPECT_EQ(recusa([&] { cfg->nClientDataSet.post(); }).first, "MASCGRUPO1");
}

TEST_F(GruposClassificacao, MaskFrozenWhenTheGroupRootExists) {
  configurarMascaras();
  // An account "1" is the root of group 1. It freezes that group's mask but neither its nature nor
  // the mask of group 2.
  conta(1, 1, "1");
  auto cfg = CriarDMNovoAs<TnKuxDMKUXCFGCONTA>("TnKuxDMKUXCFGCONTA");
  cfg->Abrir();
  ASSERT_EQ(cfg->nClientDataSet.state(), DataSetState::Browse);
  EXPECT_FALSE(cfg->EdEnabledField(cfg->nClientDataSet.field("MASCGRUPO1")));
  EXPECT_TRUE(cfg->EdEnabledField(cfg->nClientDataSet.field("MASCGRUPO2")));
  EXPECT_TRUE(cfg->EdEnabledField(cfg->nClientDataSet.field("NATURGRUPO1")));

  centro(1, 1, "2");
  auto custo = CriarDMNovoAs<TnKuxDMKuxCfgCentroCusto>("TnKuxDMKuxCfgCentroCusto");
  custo->Abrir();
  // Account "1" does not count here: the cost centres look at their own roots, and centre "2"
  // freezes group 2.
  EXPECT_TRUE(custo->EdEnabledField(custo->nClientDataSet.field("MASCGRUPO1")));
  EXPECT_FALSE(custo->EdEnabledField(custo->nClientDataSet.field("MASCGRUPO2")));
}

TEST_F(GruposClassificacao, CostCentreKeepsTheNatureOfGroup1) {
  auto cfg = CriarDMNovoAs<TnKuxDMKuxCfgCentroCusto>("TnKuxDMKuxCfgCentroCusto");
  cfg->Abrir();
  Dataset& ds = cfg->nClientDataSet;
  // Set before the handler runs, to show that it keeps this value and gives group 2 the same -1,
  // while group 3 gets 1.
  ds.field("NATURGRUPO1").setValue(-1);
  ds.field("MASCGRUPO1").setValue("9.99");
  cfg->nClientDataSetMASCGRUPO1DefIntExit();
  EXPECT_EQ(ds.field("NATURGRUPO1").asInteger(), -1);
  EXPECT_EQ(ds.field("NATURGRUPO2").asInteger(), -1);
  EXPECT_EQ(ds.field("NATURGRUPO3").asInteger(), 1);
  EXPECT_EQ(ds.field("MASCGRUPO9").asString(), "9.99");
  EXPECT_EQ(ds.findField("TIPOGRUPO1"), nullptr);
  ds.post();
  EXPECT_EQ(cfg->ApplyUpdates(0), 0);
}

// The texts the chart of accounts raises join the catalogue with its library.
TEST(MensagensContas, IdentifiersHaveTexts) {
  for (const char* id :
       {"SekoSFaltaConfigCentroCusto", "SekoSFormatoMascGrupoInvalido", "SekoSValidarPrimDigClassificacao"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}
