// The finance program's entry: the runner takes over.
#include <platform/program.h>
#include <platform/runner.h>

#include <QApplication>
#include <QGuiApplication>
#include <memory>

#include "ZuliDesktop.h"

// A wrong command line is reported without a window too.
static bool ehHeadless(const QStringList& args) {
  try {
    return platform::ParseProgramOptions(args).headless();
  } catch (const platform::EUsoInvalido&) {
    return true;
  }
}

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread leaves the signals to it.
  platform::InstalarInterrupcao();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  // Headless runs still print reports, which need fonts: a GUI application
  // on the offscreen platform, never a window.
  std::unique_ptr<QCoreApplication> app;
  if (ehHeadless(args)) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("zuli"));
  platform::PrepararMotorEmbutido();

  RegistrarDesktop();
  platform::ProjectRunner runner;
  return runner.ExecutarProjeto({QStringLiteral("FIN - Tarvelo"), platform::Modulo::Zuli}, args);
}
