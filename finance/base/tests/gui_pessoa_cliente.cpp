// The person register offscreen on the demo: its "Cliente" tab holds the
// client's finance data with the cost-centre and segment tabs, the key hidden.
#include <gtest/gtest.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QDialog>
#include <QTabWidget>
#include <QWidget>

#include <platform/gui/TnDesktopUi.h>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

QStringList Abas(const QTabWidget& t) {
  QStringList l;
  for (int i = 0; i < t.count(); ++i) l << t.tabText(i).remove(QLatin1Char('&'));
  return l;
}

TEST(FormPessoaCliente, ThePersonRegisterShowsTheClientWithItsTwoTabs) {
  test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  UiService::install(std::make_unique<TnDesktopUi>());
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo("TDabuDMPESSOA")));
  ASSERT_TRUE(form);
  form->resize(1000, 720);
  form->show();
  auto* paginas = form->findChild<QTabWidget*>(QStringLiteral("pgcDetalhes"));
  ASSERT_TRUE(paginas);
  const int cliente = Abas(*paginas).indexOf(QStringLiteral("Cliente"));
  ASSERT_GE(cliente, 0) << paginas->count() << " " << Abas(*paginas).join(", ").toStdString();
  paginas->setCurrentIndex(cliente);
  QWidget* pagina = paginas->widget(cliente);
  auto* internas = pagina->findChild<QTabWidget*>(QStringLiteral("pgcDetalhes"));
  ASSERT_TRUE(internas);
  EXPECT_EQ(Abas(*internas), (QStringList{"Centros de Custo", "Segmentos"}));
  auto* chave = pagina->findChild<QWidget*>(QStringLiteral("edCODIGOPESSOAFIN"));
  EXPECT_TRUE(!chave || !chave->isVisible());
  EXPECT_TRUE(test::Fotografar(*form, "pessoa_cliente"));
  form.reset();
  UiService::install(nullptr);
}

}  // namespace
