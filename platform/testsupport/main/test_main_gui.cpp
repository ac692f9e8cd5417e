// GUI test binaries run inside a QApplication (offscreen platform under CTest).
#include <platform/dialogs.h>

#include <platform/gui/TnAplicacao.h>

#include <gtest/gtest.h>

#include "isolamento.h"
#include "test_database.h"

int main(int argc, char** argv) {
  platform::test::IsolarInstalacao();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::TnAplicacao app(argc, argv);
  // An error that leaves a form's event handler fails the running test.
  platform::TnAplicacao::SetAoEscapar(
      [](const QString& m) { ADD_FAILURE() << "error escaped an event handler: " << m.toStdString(); });
  ::testing::InitGoogleTest(&argc, argv);
  platform::test::InstalarRelatorio();
  // A scripted dialog's unexpected question fails the running test.
  platform::ScriptedDialogs::setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  platform::test::MarcarEsquemaDoBinario();
  return RUN_ALL_TESTS();
}
