#pragma once
// Test processes keep settings, key file and data folder in a folder of their
// own ($ZULI_TEST_DIR, else a temporary one), never in the user's.
#include <platform/crypto.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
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
  // Reports a test prints without naming a folder stay in the test's folder,
  // not in the machine's temporary one.
  if (qEnvironmentVariableIsEmpty("ZULI_REPORT_DIR"))
    qputenv("ZULI_REPORT_DIR", QFile::encodeName(QDir(pasta).filePath(QStringLiteral("relatorios"))));
  // Saved parameter files live in the configuration folder: one per process too.
  qputenv(
      "XDG_CONFIG_HOME",
      QFile::encodeName(QDir(pasta).filePath(QStringLiteral("xdgconfig/%1").arg(QCoreApplication::applicationPid()))));
}

// CTest takes a test whose output shows "[  SKIPPED ]" as skipped, whatever
// its exit code, and Google Test prints that also for the tests of a suite
// whose set-up failed: such a run would not show as failed. This printer
// says those tests failed, and leaves the skipped list out of a failed run.
class RelatorioDaExecucao : public ::testing::EmptyTestEventListener {
 public:
  explicit RelatorioDaExecucao(::testing::TestEventListener* padrao) : FPadrao(padrao) {}

  void OnTestProgramStart(const ::testing::UnitTest& u) override { FPadrao->OnTestProgramStart(u); }
  void OnTestIterationStart(const ::testing::UnitTest& u, int i) override { FPadrao->OnTestIterationStart(u, i); }
  void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override { FPadrao->OnEnvironmentsSetUpStart(u); }
  void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override { FPadrao->OnEnvironmentsSetUpEnd(u); }
  void OnTestSuiteStart(const ::testing::TestSuite& s) override { FPadrao->OnTestSuiteStart(s); }
  void OnTestStart(const ::testing::TestInfo& t) override { FPadrao->OnTestStart(t); }
  void OnTestPartResult(const ::testing::TestPartResult& r) override { FPadrao->OnTestPartResult(r); }
  void OnTestEnd(const ::testing::TestInfo& t) override {
    const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    if (t.result()->Skipped() && suite && suite->ad_hoc_test_result().Failed()) {
      std::printf("[  FAILED  ] %s.%s: a preparação da suíte falhou e o teste não rodou\n", t.test_suite_name(),
                  t.name());
      std::fflush(stdout);
      return;
    }
    FPadrao->OnTestEnd(t);
  }
  void OnTestSuiteEnd(const ::testing::TestSuite& s) override { FPadrao->OnTestSuiteEnd(s); }
  void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override { FPadrao->OnEnvironmentsTearDownStart(u); }
  void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override { FPadrao->OnEnvironmentsTearDownEnd(u); }
  void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override {
    if (!u.Failed() || u.skipped_test_count() == 0) {
      FPadrao->OnTestIterationEnd(u, i);
      return;
    }
    std::printf("[==========] %d test(s) ran.\n", u.test_to_run_count());
    for (int s = 0; s < u.total_test_suite_count(); ++s) {
      const ::testing::TestSuite* suite = u.GetTestSuite(s);
      if (suite->ad_hoc_test_result().Failed())
        std::printf("[  FAILED  ] %s: SetUpTestSuite or TearDownTestSuite\n", suite->name());
      for (int t = 0; t < suite->total_test_count(); ++t)
        if (suite->GetTestInfo(t)->result()->Failed())
          std::printf("[  FAILED  ] %s.%s\n", suite->name(), suite->GetTestInfo(t)->name());
    }
    std::fflush(stdout);
  }
  void OnTestProgramEnd(const ::testing::UnitTest& u) override { FPadrao->OnTestProgramEnd(u); }

 private:
  std::unique_ptr<::testing::TestEventListener> FPadrao;
};

// After InitGoogleTest: puts the printer above in place of the default one.
inline void InstalarRelatorio() {
  ::testing::TestEventListeners& ouvintes = ::testing::UnitTest::GetInstance()->listeners();
  ::testing::TestEventListener* padrao = ouvintes.Release(ouvintes.default_result_printer());
  if (padrao) ouvintes.Append(new RelatorioDaExecucao(padrao));
}

}  // namespace platform::test
