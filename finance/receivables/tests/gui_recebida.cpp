// The receipts form offscreen on the demo rows: the panel about the
// receivable, the red notice, the credit fields only with a credit and the
// cash-entry key only under the suite's cash control of type 2. Pictures are
// left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/ui_service.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include "ZuliDMContaRecebida.h"
#include "qtprint.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

std::unique_ptr<QDialog> Abrir(TZuliDMContaRecebida& dm) {
  dm.setIdentity("TZuliDMContaRecebida", {}, nullptr);  // the form is found by the class's name
  dm.Abrir();
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(dm));
  form->resize(1100, 780);
  form->show();
  return form;
}

TEST(FormsRecebida, PanelNoticeAndTheFieldsThatFollowTheReceipt) {
  test::EntrarComoAdministrador();
  TnDMConexao& con = test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] { UiService::install(nullptr); });
  {
    TZuliDMContaRecebida dm;
    auto form = Abrir(dm);
    auto* cadastro = dynamic_cast<TnFrmCadastro*>(form.get());
    ASSERT_NE(cadastro, nullptr);
    ASSERT_EQ(dm.nClientDataSet.recordCount(), 2);  // the demo's partial receipt and its integrated one
    ASSERT_TRUE(dm.LocalizarChave({1, "2-1", 1}));
    ASSERT_NE(form->findChild<QLabel*>("lblInformacao"), nullptr);
    EXPECT_EQ(form->findChild<QLabel*>("lblInformacao")->text(), "Informações do Documento: 2-1");
    const QStringList esperados{"330,00", "210,00", "31/01/2024", "10/02/2024", "Parcial"};
    for (int i = 0; i < esperados.size(); ++i)
      EXPECT_EQ(form->findChild<QLineEdit*>(QString("edInfo%1").arg(i))->text(), esperados[i]) << i;
    EXPECT_EQ(form->findChild<QLabel*>("LabelDataAdm")->text(), TZuliDMContaRecebida::AvisoSemIntegracao());
    EXPECT_FALSE(cadastro->controle("CODIGOSERVICOESCRITDEV")->editor()->isEnabled());
    EXPECT_FALSE(cadastro->controle("DATADEVVALOR")->editor()->isEnabled());
    EXPECT_TRUE(cadastro->controle("CHAVERELACCAIXA")->editor()->isHidden());
    test::Fotografar(*form, "conta_recebida");

    // Paying beyond the open value brings the credit's fields.
    // Typed as a user types: into the controls, each sent on leaving it.
    Dataset& ds = dm.nClientDataSet;
    cadastro->Incluir();
    const auto digitar = [&](const char* campo, const char* texto) {
      auto* ed = qobject_cast<QLineEdit*>(cadastro->controle(campo)->foco());
      ASSERT_NE(ed, nullptr) << campo;
      ed->setText(texto);
      emit ed->editingFinished();
    };
    digitar("CODIGOESCRIT", "1");
    digitar("NUMERODCTOCR", "2-2");
    EXPECT_EQ(ds["VALORRCTOCR"].asDecimal(), Decimal::fromString("320.00"));
    digitar("VALORRCTOCR", "330,00");
    EXPECT_EQ(ds["VALORDEVOLVER"].asDecimal(), Decimal::fromString("10.00"));
    EXPECT_TRUE(cadastro->controle("CODIGOSERVICOESCRITDEV")->editor()->isEnabled());
    EXPECT_TRUE(cadastro->controle("DATADEVVALOR")->editor()->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("lblInformacao")->text(), "Informações do Documento: 2-2");
    test::Fotografar(*form, "conta_recebida_credito");
    ds.cancel();
  }
  con.ExecuteDirect("update OPCAOSISTEMA set TIPOCONTROLECAIXA = 2");
  const auto voltar = qScopeGuard([&] { con.ExecuteDirect("update OPCAOSISTEMA set TIPOCONTROLECAIXA = 1"); });
  TZuliDMContaRecebida dm;
  auto form = Abrir(dm);
  EXPECT_FALSE(dynamic_cast<TnFrmCadastro*>(form.get())->controle("CHAVERELACCAIXA")->editor()->isHidden());
}

}  // namespace
