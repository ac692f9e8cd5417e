#include <QCoreApplication>
#include <gtest/gtest.h>

// The test main runs every case inside a Qt application.
TEST(TestMain, RunsInsideQtApplication) { EXPECT_NE(QCoreApplication::instance(), nullptr); }
