#pragma once
// Test processes keep settings, key file and data folder in a folder of their
// own ($ZULI_TEST_DIR, else a temporary one), never in the user's.
#include <platform/crypto.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace platform::test {

inline void IsolarInstalacao() {
  QString pasta = qEnvironmentVariable("ZULI_TEST_DIR");
  if (pasta.isEmpty()) {
    static QTemporaryDir temporaria;
    pasta = temporaria.path();
  }
  if (qEnvironmentVariableIsEmpty("ZULI_SETTINGS"))
    qputenv("ZULI_SETTINGS", QFile::encodeName(QDir(pasta).filePath(QStringLiteral("config/zuli.ini"))));
  // 600,000 PBKDF2 rounds per user made or logged in would slow every test;
  // the rehash test sets its own count.
  if (qEnvironmentVariableIsEmpty("ZULI_PASSWORD_ITERATIONS")) qputenv("ZULI_PASSWORD_ITERATIONS", "1000");
  platform::AceitarIteracoesDeTeste();
  // The tests of one binary run as parallel processes: each keeps its own data
  // folder, so files of fixed name (logs, temp files) never cross.
  qputenv("XDG_DATA_HOME",
          QFile::encodeName(QDir(pasta).filePath(QStringLiteral("data/%1").arg(QCoreApplication::applicationPid()))));
  // Saved parameter files live in the configuration folder: one per process too.
  qputenv(
      "XDG_CONFIG_HOME",
      QFile::encodeName(QDir(pasta).filePath(QStringLiteral("xdgconfig/%1").arg(QCoreApplication::applicationPid()))));
}

// CTest reports a test as skipped when the output shows this mark. Google
// Test prints "[  SKIPPED ]" also for the tests of a suite whose set-up
// failed, so the mark goes out only when the run itself passed.
inline constexpr const char* MarcaTestePulado = "ZULI-TESTE-PULADO";

inline int ResultadoDaExecucao(int codigo) {
  if (codigo == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
    std::printf("%s\n", MarcaTestePulado);
    std::fflush(stdout);
  }
  return codigo;
}

}  // namespace platform::test
