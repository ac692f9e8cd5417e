// Every test binary runs inside a Qt application, as the program does.
#include <platform/dialogs.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "isolamento.h"
#include "test_database.h"

int main(int argc, char** argv) {
  platform::test::IsolarInstalacao();
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  platform::test::InstalarRelatorio();
  // A scripted dialog's unexpected question fails the running test.
  platform::ScriptedDialogs::setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  platform::test::MarcarEsquemaDoBinario();
  return RUN_ALL_TESTS();
}
