/*
 * Checks the transparency-law texts on a test database: the kind the lookup gives each text, and
 * the chooser that adds a tag to the text on screen. SetUp empties the table and textos() fills it
 * with codes counted from 1; a module sees those rows once it is opened again. Dialogs are
 * scripted, so the chooser runs without a user.
 */
#include <gtest/gtest.h>
#include <platform/dialogs.h>

#include "ZuliDCLeiTransparenciaTipo.h"
#include "ZuliDMLeiTransparencia.h"
#include "test_database.h"

using namespace platform;

namespace {

class LeiTransparencia : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    FConexao->ExecuteDirect("delete from LEITRANSPARENCIA");
  }
  void textos(std::initializer_list<const char*> lista) {
    int codigo = 0;
    for (const char* d : lista)
      FConexao->ExecuteDirect("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (?, ?)",
                              {++codigo, d});
  }
};

TEST_F(LeiTransparencia, KindIsZeroForAnyBracketAndOneForPlainText) {
  textos({"x", "[Fonte]", "]"});
  TZuliDCLeiTransparenciaTipo dc;
  dc.Abrir();
  QList<int> tipos;
  for (dc.nClientDataSet.first(); !dc.nClientDataSet.eof(); dc.nClientDataSet.next())
    tipos << dc.nClientDataSet["TIPO"].asInteger();
  EXPECT_EQ(tipos, (QList<int>{1, 0, 0}));
  EXPECT_FALSE(Tela(dc.nClientDataSet["TIPO"]).visible());
}

TEST_F(LeiTransparencia, ChooserAppendsTheTagToTheShownTextAndNeedsARow) {
  TZuliDMLeiTransparencia dm;
  dm.Abrir();
  {
    DialogsGuard guarda(std::make_unique<ScriptedDialogs>());  // empty register: nothing is asked
    dm.nClientDataSetDESCRLEITRANSPDefIntButtonClick();
  }
  textos({"Tributos aprox. R$ "});
  // Opened again, because the first Abrir() read an empty table.
  dm.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Dicionários", "Valor R$ Federal [ValorFederal]");
  DialogsGuard guarda(std::move(roteiro));
  dm.nClientDataSetDESCRLEITRANSPDefIntButtonClick();
  // The chooser only edits the row; saving it is a separate step.
  EXPECT_EQ(dm.nClientDataSet.state(), DataSetState::Edit);
  EXPECT_EQ(dm.nClientDataSet["DESCRLEITRANSP"].asString(), "Tributos aprox. R$ [ValorFederal]");
  EXPECT_EQ(TZuliDMLeiTransparencia::Dicionarios().size(), 11);
}

}  // namespace
