// The finance program's entry: the runner takes over.
#include <platform/program.h>
#include <platform/runner.h>

#include <platform/gui/TnAplicacao.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "ZuliBibliotecas.h"
#include "ZuliDesktop.h"

// A wrong command line is reported without a window too.
static bool ehHeadless(const QStringList& args) {
  try {
    return platform::ParseProgramOptions(args).headless();
  } catch (const platform::EUsoInvalido&) {
    return true;
  }
}

// What the runner reports on standard error before the desktop shows is kept
// aside, echoed as it came, and told in a window too when the desktop's own
// (a database that did not open) has not told it: a program started from an
// icon has no terminal.
class ErrosDeInicio {
 public:
  void Capturar() {
    if (!FArquivo.open()) return;
    std::fflush(stderr);
    FSalvo = ::dup(STDERR_FILENO);
    if (FSalvo >= 0 && ::dup2(FArquivo.handle(), STDERR_FILENO) < 0) {
      ::close(FSalvo);
      FSalvo = -1;
    }
  }
  // Gives standard error back and answers what was written meanwhile.
  QString Soltar() {
    if (FSalvo < 0) return {};
    std::fflush(stderr);
    ::dup2(FSalvo, STDERR_FILENO);
    ::close(FSalvo);
    FSalvo = -1;
    FArquivo.seek(0);
    const QByteArray texto = FArquivo.readAll();
    std::fwrite(texto.constData(), 1, static_cast<size_t>(texto.size()), stderr);
    std::fflush(stderr);
    return QString::fromUtf8(texto);
  }

 private:
  QTemporaryFile FArquivo;
  int FSalvo = -1;
};

// The user's part of the text: log lines ("zuli.db: ...") and Qt's own notes stay out.
static QString ParaOUsuario(const QString& texto) {
  static const QRegularExpression log(QStringLiteral("^([a-z_]+\\.)+[a-z_]+: |^QStandardPaths:|^qt\\."));
  QStringList linhas;
  for (const QString& l : texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!l.contains(log)) linhas << l.trimmed();
  return linhas.join(QLatin1Char('\n')).trimmed();
}

int main(int argc, char** argv) {
  // Before any thread starts, so that every thread leaves the signals to it.
  platform::InstalarInterrupcao();
  platform::NomearFusoHorario();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  // Headless runs still print reports, which need fonts: a GUI application
  // on the offscreen platform, never a window.
  std::unique_ptr<QCoreApplication> app;
  const bool headless = ehHeadless(args);
  if (headless) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<platform::TnAplicacao>(argc, argv);
  }
  QCoreApplication::setApplicationName(QStringLiteral("zuli"));
  platform::PrepararMotorEmbutido();

  ErrosDeInicio erros;
  if (!headless) erros.Capturar();
  RegistrarDesktop([&erros] { erros.Soltar(); });
  platform::ProjectRunner runner;
  platform::ProgramDescription programa{QStringLiteral("FIN - Tarvelo"), platform::Modulo::Zuli,
                                        zuli::BibliotecasDoPrograma(), zuli::PastaDasBibliotecas()};
#ifdef ZULI_PROGRAMA_DE_TESTE
  programa.bibliotecasDeTeste = true;
#endif
  const int rc = runner.ExecutarProjeto(programa, args);
  const QString texto = ParaOUsuario(erros.Soltar());
  // Offscreen (tests, scripts) there is nobody to close the window.
  const QString plataforma = QGuiApplication::platformName();
  if (!headless && rc != 0 && !texto.isEmpty() && !runner.falhaMostrada() && plataforma != QLatin1String("offscreen") &&
      plataforma != QLatin1String("minimal"))
    QMessageBox::critical(nullptr, QStringLiteral("FIN - Tarvelo"), texto);
  return rc;
}
