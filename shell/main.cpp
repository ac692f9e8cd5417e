// The finance program's entry: the runner takes over.
#include <platform/runner.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

#include "ZuliDesktop.h"

static bool ehHeadless(const QStringList& args) {
  for (const QString& a : args)
    if (a == QLatin1String("--list") || a == QLatin1String("--run") || a == QLatin1String("--import") ||
        a == QLatin1String("--export") || a == QLatin1String("--demo"))
      return true;
  return false;
}

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  std::unique_ptr<QCoreApplication> app;
  if (ehHeadless(args))
    app = std::make_unique<QCoreApplication>(argc, argv);
  else
    app = std::make_unique<QApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("zuli"));

  RegistrarDesktop();
  platform::ProjectRunner runner;
  return runner.ExecutarProjeto({QStringLiteral("FIN - Tarvelo"), 7}, args);
}
