// Every test binary runs inside a Qt application, as the program does.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "isolamento.h"

int main(int argc, char** argv) {
  platform::test::IsolarInstalacao();
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
