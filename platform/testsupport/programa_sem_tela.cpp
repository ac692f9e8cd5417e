#include "programa_sem_tela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "nfse_pki.h"

namespace platform::test {

ProgramaSemTela::ProgramaSemTela(const QString& programa, const QString& bibliotecas,
                                 const QList<QPair<QString, QString>>& extras)
    : FPrograma(programa) {
  if (!FDir.isValid()) {
    FErro = QStringLiteral("pasta temporária não criada");
    return;
  }
  if (extras.isEmpty()) return;
  const QString pasta = caminho(QStringLiteral("programa"));
  QDir().mkpath(pasta);
  FPrograma = QDir(pasta).filePath(QFileInfo(programa).fileName());
  if (!QFile::copy(programa, FPrograma) || !QFile(FPrograma).setPermissions(QFile(programa).permissions())) {
    FErro = QStringLiteral("programa não copiado: ") + programa;
    return;
  }
  const QDir libs(bibliotecas);
  for (const QString& lib : libs.entryList({QStringLiteral("lib*.so")}, QDir::Files))
    if (!QFile::link(libs.filePath(lib), QDir(pasta).filePath(lib))) FErro = QStringLiteral("link não criado: ") + lib;
  for (const auto& [arquivo, nome] : extras)
    if (!QFile::link(arquivo, QDir(pasta).filePath(nome))) FErro = QStringLiteral("link não criado: ") + nome;
}

void ProgramaSemTela::configurar(const QString& chave, const QVariant& valor) const {
  QSettings s(configuracao(), QSettings::IniFormat);
  s.setValue(chave, valor);
  s.sync();
}

void ProgramaSemTela::instalarCertificadoNfse() const {
  const QString certificados = caminho(QStringLiteral("certificados"));
  QDir().mkpath(certificados);
  QFile::copy(nfse_teste::pki().clientePfx(), QDir(certificados).filePath(QStringLiteral("cliente.p12")));
  configurar(QStringLiteral("HttpCAArquivo"), nfse_teste::pki().caPem());
  configurar(QStringLiteral("NfseCertificadosPasta"), certificados);
  configurar(QStringLiteral("NfseSenhaCertificado_cliente.p12"), nfse_teste::kSenhaPfx);
}

Saida ProgramaSemTela::rodar(const QString& banco, const QStringList& args, int esperaMs) const {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(QStringLiteral("ZULI_SETTINGS"), configuracao());
  e.insert(QStringLiteral("ZULI_ADMIN_PASSWORD"), QStringLiteral("s"));
  e.insert(QStringLiteral("ZULI_PASSWORD"), QStringLiteral("s"));
  e.insert(FAmbiente);
  p.setProcessEnvironment(e);
  if (!FPastaDeTrabalho.isEmpty()) p.setWorkingDirectory(FPastaDeTrabalho);
  // "host/port:path" names a server's database as it stands.
  const QString alvo = banco.contains(u':') ? banco : QDir(FDir.path()).filePath(banco);
  p.start(FPrograma, QStringList{QStringLiteral("--database"), alvo} + args);
  FPid = p.processId();
  EXPECT_TRUE(p.waitForFinished(esperaMs)) << args.join(' ').toStdString();
  FPid = 0;
  // A process that was killed or crashed has no exit status of its own.
  return {p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace platform::test
