// The configuration forms offscreen: secrets masked in the editor and the
// grid; a picture of each form is left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnGradeDados.h>
#include <platform/session.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>

#include "ZuliDMCFGNFSE.h"
#include "ZuliDMCfgEscritorio.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(FormsConfiguracao, NfsePasswordIsMaskedAndBothFormsOpen) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  con.ExecuteDirect(
      "insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) values (1, 'Homologação', '2',"
      " 'URLAmbiente=https://homologacao.nfse.local/ws')");
  SelectionParams& s = TnSelecao::GetParams();
  if (!s.has("CodigoEscrit")) s.add("CodigoEscrit", QMetaType::fromType<int>());
  s.setValue("CodigoEscrit", 1);
  {
    TZuliDMCFGNFSE dm;
    dm.Abrir();
    ASSERT_TRUE(dm.LocalizarChave({1}));
    dm.nClientDataSet.edit();
    dm.nClientDataSet["SENHA"].setValue("segredo");
    dm.nClientDataSet.post();
    ASSERT_EQ(dm.ApplyUpdates(0), 0);
    TnFrmCadastro form(dm);
    form.resize(900, 600);
    form.show();
    auto* senha = qobject_cast<QLineEdit*>(form.controle("SENHA")->foco());
    ASSERT_NE(senha, nullptr);
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    QAbstractItemModel* modelo = form.grdDados()->model();
    for (int c = 0; c < modelo->columnCount(); ++c) EXPECT_NE(modelo->index(0, c).data().toString(), "segredo");
    test::Fotografar(form, "cfgnfse");
  }
  TZuliDMCfgEscritorio cfg;
  cfg.Abrir();
  TnFrmCadastro form(cfg);
  form.resize(1000, 700);
  form.show();
  test::Fotografar(form, "cfgescritorio");
}

}  // namespace
