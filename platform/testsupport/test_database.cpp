#include "test_database.h"

#include <platform/schema.h>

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
    con.open(s);
    std::atexit(removerBancoTeste);
    aberto = true;
  }
  if (aplicarSchema) SchemaRegistry::instance().upgrade(con);
  return con;
}

}  // namespace platform::test
