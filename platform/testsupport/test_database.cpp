#include "test_database.h"

#include <platform/demo.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cstdlib>

namespace platform::test {

// The registrations the binary made before its first test; -1 before main marked them.
static int alteracoesDoBinario = -1;

void MarcarEsquemaDoBinario() { alteracoesDoBinario = SchemaRegistry::instance().alteracoes(); }

// Every test process of a binary would run the same schema steps on its fresh
// file, most of a short test's time. The first one to need the schema saves
// its upgraded file beside the binary's test files; the others copy it. The
// copy stands for the same binary (size and time of the executable), the same
// day (a step may seed dated rows) and registrations no test has touched yet.
static QString modeloDoBinario() {
  const QString pasta = qEnvironmentVariable("ZULI_TEST_DIR");
  if (pasta.isEmpty() || alteracoesDoBinario != SchemaRegistry::instance().alteracoes()) return {};
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  QCryptographicHash chave(QCryptographicHash::Sha1);
  chave.addData(exe.absoluteFilePath().toUtf8());
  chave.addData(QByteArray::number(exe.size()));
  chave.addData(QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
  chave.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
  chave.addData(QByteArray::number(alteracoesDoBinario));
  return QDir(pasta).filePath(
      QStringLiteral("modelo_%1.fdb").arg(QString::fromLatin1(chave.result().toHex().left(16))));
}

static void abrirCom(TnDMConexao& con, const QString& caminho) {
  ConnectionSettings s;
  s.path = caminho;
  s.user = QStringLiteral("SYSDBA");
  s.gravacaoForcada = false;  // a scratch file: nothing to keep past a crash
  con.open(s);
}

// Opens the process's file as a copy of the binary's upgraded one, making that
// one first when no other process has; false when no copy may stand in.
static bool abrirDoModelo(TnDMConexao& con) {
  const QString modelo = modeloDoBinario();
  if (modelo.isEmpty()) return false;
  if (!QFileInfo::exists(modelo)) {
    QLockFile trava(modelo + QStringLiteral(".lock"));
    trava.setStaleLockTime(10 * 60 * 1000);  // a dead holder is seen at once anyway
    if (!trava.lock()) return false;
    if (!QFileInfo::exists(modelo)) {
      const QString provisorio = modelo + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
      QFile::remove(provisorio);
      try {
        abrirCom(con, provisorio);
        SchemaRegistry::instance().upgrade(con);
        con.close();
      } catch (...) {
        con.close();
        QFile::remove(provisorio);
        throw;
      }
      // Copies of earlier builds or days go with the new one.
      const QDir pasta = QFileInfo(modelo).dir();
      for (const QString& antigo : pasta.entryList({QStringLiteral("modelo_*.fdb")}, QDir::Files))
        QFile::remove(pasta.filePath(antigo));
      if (!QFile::rename(provisorio, modelo)) {
        QFile::remove(provisorio);
        return false;
      }
    }
  }
  if (!QFile::copy(modelo, CaminhoBancoTeste())) return false;
  abrirCom(con, CaminhoBancoTeste());
  return true;
}

// Runs after the application object closed the connection.
static void removerBancoTeste() { QFile::remove(CaminhoBancoTeste()); }

QString CaminhoBancoTeste() {
  QString pasta = qEnvironmentVariable("ZULI_TEST_DIR");
  if (pasta.isEmpty()) pasta = QDir::tempPath();
  return QDir(pasta).filePath(QStringLiteral("zuli_%1.fdb").arg(QCoreApplication::applicationPid()));
}

TnDMConexao& AbrirBancoTeste(bool aplicarSchema) {
  static bool aberto = false;
  TnDMConexao& con = nDMConexao();
  if (!aberto) {
    QFile::remove(CaminhoBancoTeste());  // left by an earlier process of the same pid
    if (!aplicarSchema || !abrirDoModelo(con)) abrirCom(con, CaminhoBancoTeste());
    std::atexit(removerBancoTeste);
    aberto = true;
  }
  if (aplicarSchema) SchemaRegistry::instance().upgrade(con);
  return con;
}

TnDMConexao& AbrirBancoDemo() {
  static bool feito = false;
  TnDMConexao& con = AbrirBancoTeste(true);
  if (!feito) DemoRegistry::executar();
  feito = true;
  return con;
}

TnDMConexao& EntrarComoAdministrador() {
  TnDMConexao& con = AbrirBancoTeste(true);
  if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador(QStringLiteral("admin"), QStringLiteral("s"));
  Session::current().login(QStringLiteral("admin"), QStringLiteral("s"));
  return con;
}

}  // namespace platform::test
