// The municipality register offscreen: the secondary code some NFS-e systems
// ask for is on the form with its caption and the row's value; a picture of
// the form is left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>

#include <QLabel>
#include <QLineEdit>

#include "HiroDMMunicipio.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormMunicipio, SecondaryCodeIsShownWithItsCaption) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (?, ?)", {1058, "BRASIL"});
  con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values (?, ?, ?)", {"GO", "GOIAS", 1058});
  con.ExecuteDirect(
      "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
      " SISTEMANFSE, CODIGOSECUND) values (?, ?, ?, ?, ?, ?, ?, ?)",
      {"GO", 9373, 1, "GOIANIA", 5208707, 9373, 56, "25300"});
  THiroDMMunicipio dm;
  dm.Abrir();
  ASSERT_TRUE(dm.LocalizarChave({"GO", 9373}));
  TnFrmCadastro form(dm);
  form.resize(900, 600);
  form.show();
  TnCampoControle* codigo = form.controle("CODIGOSECUND");
  ASSERT_NE(codigo, nullptr);
  ASSERT_NE(codigo->rotulo(), nullptr);
  EXPECT_TRUE(codigo->rotulo()->text().contains("Código Secundário")) << codigo->rotulo()->text().toStdString();
  EXPECT_TRUE(codigo->rotulo()->isVisible());
  auto* texto = qobject_cast<QLineEdit*>(codigo->foco());
  ASSERT_NE(texto, nullptr);
  EXPECT_TRUE(texto->isVisible());
  EXPECT_EQ(texto->text(), "25300");
  EXPECT_TRUE(test::Fotografar(form, "municipio"));
}

}  // namespace
