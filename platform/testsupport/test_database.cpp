#include "test_database.h"

#include <platform/demo.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace platform::test {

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
    ConnectionSettings s;
    s.path = CaminhoBancoTeste();
    s.user = QStringLiteral("SYSDBA");
    s.gravacaoForcada = false;  // a scratch file: nothing to keep past a crash
    con.open(s);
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
