#include "ZuliCancelamentoClientes.h"

#include <QDir>
#include <QFile>

namespace zuli::cancelamento {

namespace {

// A program of that file name among this machine's processes (its name, or
// the file its command line starts with, as a Windows client run under a
// compatibility layer shows).
bool ProcessoRodando(const QString& nome) {
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numero = false;
    pid.toLongLong(&numero);
    if (!numero) continue;
    QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) &&
        QString::fromLocal8Bit(comm.readAll()).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
      return true;
    QFile linha(proc.filePath(pid + QStringLiteral("/cmdline")));
    if (!linha.open(QIODevice::ReadOnly)) continue;
    const QString primeiro = QString::fromLocal8Bit(linha.read(4096).split('\0').value(0));
    const QString arquivo = primeiro.section(u'/', -1).section(u'\\', -1);
    if (arquivo.compare(nome, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

SondaProcesso& SondaProcessoAtual() {
  static SondaProcesso sonda = ProcessoRodando;
  return sonda;
}

}  // namespace zuli::cancelamento
