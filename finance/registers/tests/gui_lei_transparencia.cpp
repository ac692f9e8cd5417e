// The transparency texts' form offscreen: the tag chooser's button.
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>

#include <QAction>
#include <QLineEdit>

#include "ZuliDMLeiTransparencia.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormLeiTransparencia, DictionaryButtonAppendsTheChosenTagIntoTheEditor) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  con.ExecuteDirect("delete from LEITRANSPARENCIA");
  // The text ends with a space, so the expected result also shows that the tag is appended without
  // trimming it.
  con.ExecuteDirect("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (1, 'Tributos aprox. R$ ')");
  TZuliDMLeiTransparencia dm;
  TnFrmCadastro form(dm);
  form.show();
  QAction* botao = form.acao("actDicionarios");
  ASSERT_NE(botao, nullptr);
  {
    // The scripted answer must be in place before the trigger, which runs the button's handler at
    // once. The block ends the guard's life before the checks.
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Dicionários", "Valor R$ Federal [ValorFederal]");
    DialogsGuard guarda(std::move(roteiro));
    botao->trigger();
  }
  auto* descr = qobject_cast<QLineEdit*>(form.controle("DESCRLEITRANSP")->foco());
  ASSERT_NE(descr, nullptr);
  // Only the bracketed part of the chosen line reaches the editor, not its description.
  EXPECT_EQ(descr->text(), "Tributos aprox. R$ [ValorFederal]");
  // The record is left in edit, not posted.
  EXPECT_EQ(dm.nClientDataSet.state(), DataSetState::Edit);
}

}  // namespace
