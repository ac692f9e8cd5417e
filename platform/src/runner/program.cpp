#include <platform/program.h>

#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <ibase.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace platform {

Q_LOGGING_CATEGORY(lcProgram, "zuli.program")

static std::atomic<int> GSinal{0};

bool Interrompido() { return GSinal.load() != 0; }

void NomearFusoHorario() {
  if (!qEnvironmentVariableIsSet("TZ") && ::access("/etc/localtime", R_OK) == 0) qputenv("TZ", ":/etc/localtime");
}

void InstalarInterrupcao() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    // Blocked here, inherited by every later thread: only sigwait takes them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([sinais] {
      int sinal = 0;
      while (sigwait(&sinais, &sinal) != 0) {
      }
      GSinal.store(sinal);
      // Closes every attachment; what each had open rolls back.
      fb_shutdown(10000, fb_shutrsn_signal);
      static const char mensagem[] = "Interrompido.\n";
      // With stderr gone there is nothing left to tell.
      if (::write(STDERR_FILENO, mensagem, sizeof mensagem - 1) < 0) {
      }
      std::_Exit(128 + sinal);
    }).detach();
  });
}

// ---- the embedded engine's configuration ----------------------------------

static void ligar(const QDir& raiz, const QString& instalado, const QString& item) {
  const QString alvo = QDir(instalado).filePath(item);
  const QString link = raiz.filePath(item);
  if (QFileInfo(link).symLinkTarget() == alvo) return;
  QFile::remove(link);
  if (!QFile::link(alvo, link) && QFileInfo(link).symLinkTarget() != alvo)  // another process may have made it
    qCWarning(lcProgram).noquote() << "não foi possível ligar" << link << "a" << alvo;
}

void PrepararMotorEmbutido() {
  if (!qEnvironmentVariableIsEmpty("FIREBIRD")) return;
  const QString instalado = QStringLiteral(ZULI_FIREBIRD_ROOT);
  if (!QFileInfo(QDir(instalado).filePath(QStringLiteral("plugins"))).isDir()) return;
  const QDir raiz(QDir(Settings::current().dataFolder()).filePath(QStringLiteral("firebird")));
  if (!QDir().mkpath(raiz.path())) return;
  for (const char* item : {"plugins", "intl", "lib", "firebird.msg", "plugins.conf"})
    ligar(raiz, instalado, QString::fromLatin1(item));

  // Classic: each process attaches through the machine's lock manager instead
  // of holding the file for itself, so the desktop and a nightly job share it.
  // Its own page cache is 256 pages by default: a run that writes a few
  // thousand rows then spends most of its time writing pages out and reading
  // them back (a collective receipt of 20,000 titles 35 s, 8 s with 2,048).
  const QByteArray conf =
      "# Written by Zuli at every start.\n"
      "ServerMode = Classic\n"
      "DefaultDbCachePages = 2048\n";
  QFile atual(raiz.filePath(QStringLiteral("firebird.conf")));
  if (!atual.open(QIODevice::ReadOnly) || atual.readAll() != conf) {
    atual.close();
    try {
      ArquivoSeguro::Gravar(atual.fileName(), conf);
    } catch (const Error& e) {
      qCWarning(lcProgram).noquote() << e.mensagem();
      return;
    }
  }
  qputenv("FIREBIRD", QFile::encodeName(raiz.path()));
}

}  // namespace platform
