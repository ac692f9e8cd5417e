// GUI test binaries run inside a QApplication (offscreen platform under CTest).
#include <QApplication>
#include <gtest/gtest.h>

#include "isolamento.h"

int main(int argc, char** argv) {
  platform::test::IsolarInstalacao();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
