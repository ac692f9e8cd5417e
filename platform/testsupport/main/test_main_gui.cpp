// GUI test binaries run inside a QApplication (offscreen platform under CTest).
#include <platform/dialogs.h>

#include <QApplication>
#include <gtest/gtest.h>

#include "isolamento.h"

int main(int argc, char** argv) {
  platform::test::IsolarInstalacao();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // A scripted dialog's unexpected question fails the running test.
  platform::ScriptedDialogs::setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  return RUN_ALL_TESTS();
}
