/*
 * Checks the account lookups, the menu entries each module gets and the chart loaded for a demo.
 * The lookup tests build a small chart with conta, open a query module by its registered name and
 * compare the classifications it lists. The menu tests build a model per module set and look
 * actions up by name. The demo test loads its chart twice and then replays it account by account
 * through the classification rules.
 */
#include "fixture_contas.h"

#include "KuxDCKuxConta.h"
#include "KuxDCKuxContaMovCaixa.h"
#include "KuxDCKuxContaPlanoPadrao.h"
#include "KuxDMKuxConta.h"
#include "KuxDemoPlanoContas.h"

#include <platform/actions.h>
#include <platform/classification.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

class ConsultasContas : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    configurarMascaras();
  }
  // The list keeps the order of the query, so the comparisons check sorting as well as content.
  // The dataset is left past its last row.
  static QStringList classificacoes(TnDMClientDataSet& dm) {
    QStringList out;
    for (dm.nClientDataSet.first(); !dm.nClientDataSet.eof(); dm.nClientDataSet.next())
      out << dm.nClientDataSet.field("CLASSIFCONTA").asString();
    return out;
  }
};

TEST_F(ConsultasContas, CashMovementListsAccountsWithModalityAndTheirAncestors) {
  conta(1, 1, "1");
  conta(2, 1, "1.01");
  conta(3, 2, "1.01.001", 1);
  conta(4, 1, "1.02");
  conta(5, 2, "1.02.001", 0);  // no modality: never listed, nor its parent for it
  conta(6, 1, "2");
  conta(7, 1, "2.01");
  conta(8, 2, "2.01.001", 4);
  conta(9, 1, "3");
  conta(10, 1, "1.010");  // a sibling whose text starts like 1.01
  auto dc = CriarDMNovoAs<TnKuxDCKUXCONTAMovCaixa>("TnKuxDCKUXCONTAMovCaixa");
  dc->Abrir();
  // Accounts 3 and 8 have a modality, 1 and 4, and bring in their ancestors. Account 4 stays out
  // because its one child has none, and account 9 because it has no child.
  EXPECT_EQ(classificacoes(*dc), (QStringList{"1", "1.01", "1.01.001", "2", "2.01", "2.01.001"}));

  // The name is cased differently from the one used in the next test and yields the same class.
  // This lookup shows all ten accounts, so the narrowing above belongs to the cash query.
  auto todas = CriarDMNovoAs<TnKuxDCKUXCONTA>("TnKuxDCKuxConta");
  todas->Abrir();
  EXPECT_EQ(todas->nClientDataSet.recordCount(), 10);
}

TEST_F(ConsultasContas, CompositeKeepsTheMarkerAndShowsBlanks) {
  conta(1, 1, "1", 0, "Ativo");
  conta(2, 1, "1.01", 0, "Disponível");
  conta(3, 2, "1.01.001", 1, "Caixa");
  auto dc = CriarDMNovoAs<TnKuxDCKUXCONTA>("TnKuxDCKUXCONTA");
  dc->Abrir();
  Dataset& ds = dc->nClientDataSet;
  ASSERT_TRUE(dc->LocalizarChave({3}));
  EXPECT_EQ(ds.field("DESCRCONTA").asString(), "1.01.001  .  Caixa");
  // The value holds a dot between the blanks, and the displayed text replaces it with one more
  // blank, which gives five in a row.
  EXPECT_EQ(ds.field("DESCRCONTA").text(), "1.01.001     Caixa");
  // The type is displayed as "S" for a synthetic account and as nothing for an analytic one.
  EXPECT_EQ(ds.field("TIPOCONTA").text(), "");
  ASSERT_TRUE(dc->LocalizarChave({2}));
  EXPECT_EQ(ds.field("DESCRCONTA").text(), "1.01     Disponível");
  EXPECT_EQ(ds.field("TIPOCONTA").text(), "S");

  // A description changed in the register comes over with the composite rebuilt.
  auto dm = CriarDMNovoAs<TnKuxDMKUXCONTA>("TnKuxDMKUXCONTA");
  dm->AbrirCondicao({});
  ASSERT_TRUE(dm->LocalizarChave({3}));
  dm->nClientDataSet.edit();
  dm->nClientDataSet.field("DESCRCONTA").setValue("Caixa Geral");
  dm->nClientDataSet.post();
  // The new description was posted in the register's dataset but not sent to the database, so the
  // lookup must take it from there and rebuild its composite.
  dc->SincroCopiarDados(*dm);
  ASSERT_TRUE(dc->LocalizarChave({3}));
  EXPECT_EQ(ds.field("DESCRCONTA").asString(), "1.01.001  .  Caixa Geral");
  EXPECT_EQ(ds.field("DESCRCONTA").text(), "1.01.001     Caixa Geral");
}

TEST_F(ConsultasContas, StandardPlanLeavesOutOfficeAccounts) {
  conta(1, 1, "1");
  conta(2, 1, "1.01");
  // Makes account 2 specific to office 3, which takes it out of the standard plan.
  FConexao->ExecuteDirect("update KUXCONTA set EHPLANOESPEC = '1', CODIGOESCRITORIO = 3 where CODIGOCONTA = 2");
  auto dc = CriarDMNovoAs<TnKuxDCKuxContaPlanoPadrao>("TnKuxDCKuxContaPlanoPadrao");
  dc->Abrir();
  EXPECT_EQ(classificacoes(*dc), QStringList{"1"});
}

TEST_F(ConsultasContas, MenusPerModule) {
  struct Caso {
    ModuleSet modulos;
    QStringList esperadas;
  };
  const QStringList nossas{"TnKuxDMKUXCFGCONTA",
                           "TnKuxDMKuxCfgCentroCusto",
                           "TnKuxDMKUXCONTA",
                           "TnKuxDMKUXCENTROCUSTO",
                           "TnKuxDMKuxContaRateioAutor",
                           "TnKuxDMKuxContaCusto",
                           "TnKuxDMKUXCONTARATEIORESTR",
                           "TnKuxDCKUXCONTA",
                           "TnKuxDCKuxContaPlanoPadrao",
                           "TnKuxDCKUXCONTAMovCaixa",
                           "TnKuxDCKUXCENTROCUSTO"};
  // Expected names must follow the order of nossas, because the found ones are gathered in that
  // order. Module 51 has all eleven, 7 lacks the standard plan and 53 has seven.
  const Caso casos[] = {
      {{7},
       {"TnKuxDMKUXCFGCONTA", "TnKuxDMKuxCfgCentroCusto", "TnKuxDMKUXCONTA", "TnKuxDMKUXCENTROCUSTO",
        "TnKuxDMKuxContaRateioAutor", "TnKuxDMKuxContaCusto", "TnKuxDMKUXCONTARATEIORESTR", "TnKuxDCKUXCONTA",
        "TnKuxDCKUXCONTAMovCaixa", "TnKuxDCKUXCENTROCUSTO"}},
      {{51}, nossas},
      {{53},
       {"TnKuxDMKUXCONTA", "TnKuxDMKuxContaCusto", "TnKuxDMKUXCONTARATEIORESTR", "TnKuxDCKUXCONTA",
        "TnKuxDCKuxContaPlanoPadrao", "TnKuxDCKUXCONTAMovCaixa", "TnKuxDCKUXCENTROCUSTO"}},
  };
  for (const Caso& c : casos) {
    MenuModel menu;
    menu.build(c.modulos);
    QStringList achadas;
    for (const QString& n : nossas)
      if (menu.find("act" + n)) achadas << n;
    EXPECT_EQ(achadas, c.esperadas) << *c.modulos.begin();
  }
  MenuModel zuli;
  zuli.build({Modulo::Zuli});
  const Action* plano = zuli.find("actTnKuxDMKUXCONTA");
  // An ASSERT, since the pointer is used just below.
  ASSERT_NE(plano, nullptr);
  EXPECT_EQ(plano->Category, "01 Cadastros\\45 -Contas / Centro de Custos");
  EXPECT_EQ(plano->Index, 5);
  MenuModel kux;
  kux.build({51});
  EXPECT_TRUE(kux.find("actTnKuxDMKUXCONTA")->Separador);
  // The group has another number and title here than under Zuli, so the category depends on the
  // module.
  EXPECT_EQ(kux.find("actTnKuxDMKuxContaRateioAutor")->Category, "01 Cadastros\\30 Contas / Centro de Custos");
  // The action can be found in the model even though its CriarMenu is false.
  EXPECT_FALSE(kux.find("actTnKuxDMKuxContaCusto")->CriarMenu);
}

TEST_F(ConsultasContas, NamesAskedByOtherLibraries) {
  // These names are looked up as strings, so renaming a class would compile and fail only when it
  // is asked for.
  for (const char* nome : {"TnKuxDMKUXCFGCONTA", "TnKuxDMKUXCONTA", "TnKuxDMKuxConta", "TnKuxDCKuxConta",
                           "TnKuxDCKUXCENTROCUSTO", "TnKuxDMKuxContaCusto", "TnKuxDMKUXCONTARATEIORESTR"})
    EXPECT_NE(FindClassInfo(nome), nullptr) << nome;
}

TEST_F(ConsultasContas, DemoGetsACoherentPlan) {
  // SetUp has already stored masks; without them the demo has to bring its own.
  FConexao->ExecuteDirect("delete from KUXCFGCONTA");
  FConexao->ExecuteDirect("delete from KUXCFGCENTROCUSTO");
  TnKuxDemoPlanoContas::Carregar();
  TnKuxDemoPlanoContas::Carregar();  // a second run keeps what is there
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("KUXCFGCONTA", "CODIGOCFGCONTA", ""), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("KUXCFGCONTA", "TIPOGRUPO2", "").toInt(), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("KUXCENTROCUSTO", "CODIGOCENTROCUSTO", "TIPOCENTROCUSTO = 2"), 2);

  // Every account sits under a synthetic parent, as the register would have it.
  TnClassification arvore;
  arvore.CampoClassificacao = "CLASSIFCONTA";
  arvore.CampoTipo = "TIPOCONTA";
  arvore.CampoChave = "CODIGOCONTA";
  arvore.NomeTabela = "KUXCONTA";
  arvore.Ativar();
  // Reloaded on each turn with the accounts already seen, then asked whether the next may be
  // inserted. 1.01.001 passes only if its parent 1.01 came earlier.
  TnClassification vazia;
  QList<TnClassification::Linha> vistas;
  for (const auto& l : arvore.Imagem()) {
    vazia.CarregarImagem(vistas);
    EXPECT_NO_THROW(vazia.CheckInsert(l.classificacao, l.tipo, l.chave)) << l.classificacao.toStdString();
    // Added after the check, or the account would be tested against itself.
    vistas << l;
  }
  auto dc = CriarDMNovoAs<TnKuxDCKUXCONTAMovCaixa>("TnKuxDCKUXCONTAMovCaixa");
  dc->Abrir();
  // The demo chart has two accounts with a modality, 1.01.001 and 1.01.002, listed with their
  // ancestors.
  EXPECT_EQ(classificacoes(*dc), (QStringList{"1", "1.01", "1.01.001", "1.01.002"}));
}
