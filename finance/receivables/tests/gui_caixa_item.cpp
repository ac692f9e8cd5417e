// The cash items offscreen under the cash-entry register, on the demo rows:
// the two bottom panes, the values rows, the check list of the client's
// instalments, the "Informações complementares" dialog and ALT+I with its
// grid. Pictures are left in the build folder.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

#include "ZuliDMCaixaItem.h"
#include "qtprint.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

QStringList Linhas(QListWidget* l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

TEST(FormCaixaItem, PanesValuesTheDialogAndTheAdvancePayment) {
  test::EntrarComoAdministrador();
  TnDMConexao& con = test::AbrirBancoDemo();
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto restaurar = qScopeGuard([] {
    UiService::install(nullptr);
    DestruirDM("TZuliDMContaRecebida", "_CaixaItem");
    DestruirDM("TZuliDPCaixaItemPgtoAntecip");
  });
  // An advance of the office the client may reimburse through ALT+I.
  con.ExecuteDirect(
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
      " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, SITANTECIPACAO, SEQLCTO, CODIGOUSUARIO,"
      " DATAHORALCTO, ORIGEMDADO) select 1, CODIGOCAIXACLIENTE, 1, '2024-03-01', 90, 1, 40, 40, 'Itens de Caixa', 3, 2,"
      " 1, current_timestamp, 1 from (select CODIGOCLIENTE as CODIGOCAIXACLIENTE from CAIXA where CODIGOESCRIT = 1 and"
      " SEQLCTO = 1)");
  DMPtr<TnDMClientDataSet> caixa = CriarDMNovoAs<TnDMClientDataSet>("TZuliDMCaixa");
  caixa->Abrir();
  ASSERT_TRUE(caixa->LocalizarChave({1, 1}));
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*caixa));
  form->resize(1300, 850);
  form->show();
  QApplication::processEvents();
  // The items' page, beside the cash entry's own fields.
  auto* paginas = form->findChild<QTabWidget*>("pgcDetalhes");
  ASSERT_TRUE(paginas);
  for (int i = 0; i < paginas->count(); ++i)
    if (paginas->tabText(i) == "Itens do Caixa") paginas->setCurrentIndex(i);
  QApplication::processEvents();

  auto* contas = form->findChild<QWidget*>("pnlContas");
  auto* itens = form->findChild<QWidget*>("pnlItens");
  auto* lista = form->findChild<QListWidget*>("chkContas");
  ASSERT_TRUE(contas && itens && lista);
  // Three quarters and one quarter of the bottom pane.
  EXPECT_NEAR(double(itens->width()) / (itens->width() + contas->width()), 0.75, 0.05);
  EXPECT_EQ(form->findChild<QLabel*>("lblValor0")->text(), "320,00");
  EXPECT_EQ(form->findChild<QLabel*>("lblValor2")->text(), "320,00");
  EXPECT_TRUE(form->findChild<QLabel*>("lblValor2")->styleSheet().contains("red"));
  EXPECT_EQ(form->findChild<QLabel*>("lblTitulo")->text(), "Contas a Receber do Cliente");
  const QStringList antes = Linhas(lista);
  ASSERT_EQ(antes.size(), 3) << antes.join("\n").toStdString();
  EXPECT_TRUE(antes[0].endsWith("120,00 *")) << antes[0].toStdString();  // 2-1, partly received by the demo
  test::Fotografar(*form, "caixa_item");

  // Ticking 2-2 asks how much; 300,00 of its 320,00 keeps it with a " *".
  lista->item(1)->setCheckState(Qt::Checked);
  bool viuDialogo = false;
  QTimer::singleShot(0, [&viuDialogo] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == "FrmInformacoesComplementares") {
        viuDialogo = true;
        EXPECT_EQ(d->windowTitle(), "Informações complementares");
        EXPECT_EQ(d->findChild<QLineEdit*>("edValor")->text(), "320,00");
        EXPECT_FALSE(d->findChild<QLineEdit*>("edCaixaConta")->isEnabled());
        EXPECT_TRUE(d->findChild<QLabel*>("mmoNota")->text().contains("Recebimento Shift+Ctrl+R"));
        test::Fotografar(*d, "caixa_item_informacoes");
        d->findChild<QLineEdit*>("edValor")->setText("300,00");
        d->accept();
      }
  });
  QApplication::processEvents();
  EXPECT_TRUE(viuDialogo);
  EXPECT_TRUE(Linhas(lista)[1].endsWith("20,00 *")) << Linhas(lista)[1].toStdString();
  EXPECT_EQ(form->findChild<QLabel*>("lblValor2")->text(), "20,00");

  // ALT+I lists the office's advance to the client.
  QAction* pgto = nullptr;
  for (QAction* a : form->findChildren<QAction*>())
    if (a->objectName() == "ServicoVarPgtoAntecip") pgto = a;
  ASSERT_NE(pgto, nullptr);
  EXPECT_EQ(pgto->shortcut().toString(), "Alt+I");
  pgto->trigger();
  QApplication::processEvents();
  QDialog* processo = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d != form.get() && d->isVisible()) processo = d;
  ASSERT_NE(processo, nullptr);
  test::Fotografar(*processo, "caixa_item_pgto_antecipacao");
  processo->close();
}

}  // namespace
