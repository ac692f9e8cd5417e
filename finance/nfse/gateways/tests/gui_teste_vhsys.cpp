// The developer check's parameter form offscreen, and its menu entry only
// beside the marker file.
#include <gtest/gtest.h>
#include <platform/actions.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../vhsys/ZuliDPTesteVHSys.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

// Checks first that the form can be built and drawn, then that the class offers its menu entry
// only with the marker file in the current folder.
TEST(FormTesteVHSys, FormETelaSoComOArquivoMarcador) {
  test::AbrirBancoTeste(true);
  TZuliDPTesteVHSys p;
  p.DataModuleCreate();
  std::unique_ptr<QDialog> dlg(TnDesktopUi::CriarForm(p));
  ASSERT_NE(dlg, nullptr);
  dlg->show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(*dlg, "TZuliDPTesteVHSys"));

  const ClassInfo* info = FindClassInfo(QStringLiteral("TZuliDPTesteVHSys"));
  ASSERT_NE(info, nullptr);
  QTemporaryDir pasta;
  const QString antes = QDir::currentPath();
  // The marker is looked for in the current folder, so an empty temporary one gives a known start.
  QDir::setCurrent(pasta.path());
  ActionList sem, com;
  info->gerarPrincAction(sem, {}, {Modulo::Zuli});
  // Created between the two calls, so the marker is the only difference between `sem` and `com`.
  QFile(QStringLiteral("habilitar.vhsys")).open(QIODevice::WriteOnly);
  info->gerarPrincAction(com, {}, {Modulo::Zuli});
  // Restored before the checks, because a failed ASSERT leaves the function at once.
  QDir::setCurrent(antes);
  EXPECT_EQ(sem.count(), 0);
  ASSERT_EQ(com.count(), 1);
  EXPECT_EQ(com.all()[0]->Category, "01 Utilitários");
  EXPECT_EQ(com.all()[0]->Caption, "template");
}
