// The person register offscreen with a CNPJ whose first twelve places are
// letters: typed in lower case with no punctuation it is saved masked and
// upper-cased, letters kept, and the form shows it so; a wrong check digit is
// refused. A picture of the form is left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/registry.h>

#include <QLineEdit>
#include <QTest>

#include "HiroDMPessoa.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

QLineEdit* Editor(TnFrmCadastro& form, const char* campo) {
  TnCampoControle* c = form.controle(QString::fromLatin1(campo));
  return c ? qobject_cast<QLineEdit*>(c->foco()) : nullptr;
}

TEST(FormPessoa, ALetteredCnpjTypedOnTheFormIsSavedWithItsLetters) {
  test::AbrirBancoDemo();
  THiroDMPessoa dm;
  dm.Abrir();
  TnFrmCadastro form(dm);
  form.resize(1000, 700);
  form.show();
  form.Incluir();
  QLineEdit* nome = Editor(form, "NOMEPESSOA");
  QLineEdit* inscr = Editor(form, "INSCRFEDERAL");
  ASSERT_NE(nome, nullptr);
  ASSERT_NE(inscr, nullptr);
  dm.nClientDataSet["TIPOINSCR"].setValue(2);
  nome->setFocus();
  QTest::keyClicks(nome, "OMEGA ALFANUMERICA LTDA");
  // A wrong check digit is refused naming the number.
  inscr->setFocus();
  QTest::keyClicks(inscr, "12abc34501de36");
  EXPECT_FALSE(form.Gravar());
  inscr->selectAll();
  QTest::keyClick(inscr, Qt::Key_Delete);
  QTest::keyClicks(inscr, "12abc34501de35");
  ASSERT_TRUE(form.Gravar());
  // Saved masked and upper-cased, letters kept; the form shows the row as saved.
  EXPECT_EQ(inscr->text(), "12.ABC.345/01DE-35");
  EXPECT_TRUE(test::Fotografar(form, "pessoa_cnpj_alfanumerico"));
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("PESSOA", "INSCRFEDERAL", "NOMEPESSOA = ?", {"OMEGA ALFANUMERICA LTDA"})
                .toString(),
            "12.ABC.345/01DE-35");
}

}  // namespace
