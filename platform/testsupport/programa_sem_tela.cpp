#include "programa_sem_tela.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "nfse_pki.h"

#include <platform/db.h>

namespace platform::test {

ProgramaSemTela::ProgramaSemTela(const QString& programa, const QString& bibliotecas,
                                 const QList<QPair<QString, QString>>& extras)
    : FOriginal(programa), FPrograma(programa) {
  if (!FDir.isValid()) {
    FErro = QStringLiteral("pasta temporária não criada");
    return;
  }
  if (extras.isEmpty()) return;
  const QString pasta = caminho(QStringLiteral("programa"));
  QDir().mkpath(pasta);
  FPrograma = QDir(pasta).filePath(QFileInfo(programa).fileName());
  // The program loads only its own libraries: beside test libraries runs its twin.
#ifdef ZULI_EXE_TESTE
  const QString copiado = QStringLiteral(ZULI_EXE_TESTE);
#else
  const QString copiado = programa;
#endif
  if (!QFile::copy(copiado, FPrograma) || !QFile(FPrograma).setPermissions(QFile(copiado).permissions())) {
    FErro = QStringLiteral("programa não copiado: ") + copiado;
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

QProcessEnvironment ProgramaSemTela::ambienteDoPrograma() const {
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert(QStringLiteral("ZULI_SETTINGS"), configuracao());
  e.insert(QStringLiteral("ZULI_ADMIN_PASSWORD"), QStringLiteral("s"));
  e.insert(QStringLiteral("ZULI_PASSWORD"), QStringLiteral("s"));
  return e;
}

namespace {

// A file by its path, size and time: a rebuilt one is another.
void marcar(QCryptographicHash& chave, const QFileInfo& arquivo) {
  chave.addData(arquivo.absoluteFilePath().toUtf8());
  chave.addData(QByteArray::number(arquivo.size()));
  chave.addData(QByteArray::number(arquivo.lastModified().toMSecsSinceEpoch()));
}

QString hex(const QCryptographicHash& chave) { return QString::fromLatin1(chave.result().toHex().left(16)); }

}  // namespace

bool ProgramaSemTela::copiarDemoPreparada(const QString& alvo) const {
  const QString base = qEnvironmentVariable("ZULI_TEST_DIR");
  if (base.isEmpty() || QFileInfo::exists(alvo)) return false;
  // The build (the program and the libraries it loads from its folder) and
  // the day, for the steps that write dated rows.
  QCryptographicHash build(QCryptographicHash::Sha1);
  const QFileInfo exe(FOriginal);
  marcar(build, exe);
  for (const QFileInfo& lib : exe.dir().entryInfoList({QStringLiteral("lib*.so")}, QDir::Files)) marcar(build, lib);
  build.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
  // What the libraries' steps read: the settings and the environment the
  // test set, with the folders of this case and of this process's
  // certificates (nfse_pki.h) named alike in every process. ZULI_TESTE_* are
  // the test libraries' own, and this demo runs without them.
  const QString pasta = FDir.path();
  const QString pki = QDir(base).filePath(QStringLiteral("pki_%1").arg(QCoreApplication::applicationPid()));
  const auto comum = [&](QString texto) {
    return texto.replace(pasta, QStringLiteral("<pasta>")).replace(pki, QStringLiteral("<pki>"));
  };
  QCryptographicHash leitura(QCryptographicHash::Sha1);
  QFile ini(configuracao());
  if (ini.open(QIODevice::ReadOnly)) leitura.addData(comum(QString::fromUtf8(ini.readAll())).toUtf8());
  QProcessEnvironment e = ambienteDoPrograma();
  QStringList nomes = FAmbiente.keys();
  nomes.sort();
  for (const QString& nome : nomes) {
    if (nome.startsWith(QLatin1String("ZULI_TESTE_"))) continue;
    e.insert(nome, FAmbiente.value(nome));
    leitura.addData((nome + u'=' + comum(FAmbiente.value(nome)) + u'\n').toUtf8());
  }
  QDir testes(base);
  const QString prefixo = QStringLiteral("demo_%1_").arg(hex(build));
  const QString modelo = testes.filePath(prefixo + hex(leitura) + QStringLiteral(".fdb"));
  const QString chaveDoModelo = modelo + QStringLiteral(".key");
  const QString chave = QSettings(configuracao(), QSettings::IniFormat)
                            .value(QStringLiteral("keyFile"), caminho(QStringLiteral("zuli.key")))
                            .toString();
  if (!QFileInfo::exists(modelo)) {
    QLockFile trava(modelo + QStringLiteral(".lock"));
    trava.setStaleLockTime(10 * 60 * 1000);  // a dead holder is seen at once anyway
    if (!trava.lock()) return false;
    if (!QFileInfo::exists(modelo)) {
      const QString provisorio = modelo + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
      QFile::remove(provisorio);
      // The file made here, empty, with forced writes off as the in-process
      // tests' files are (the setting stays with the file and its copies):
      // the program's schema and demo then cost their work, not a wait on
      // the disk per commit.
      try {
        platform::TnDMConexao vazio;
        platform::ConnectionSettings s;
        s.path = provisorio;
        s.user = QStringLiteral("SYSDBA");
        s.gravacaoForcada = false;
        vazio.open(s);
        vazio.close();
      } catch (...) {
        QFile::remove(provisorio);
        return false;
      }
      QProcess p;
      p.setProcessEnvironment(e);
      if (!FPastaDeTrabalho.isEmpty()) p.setWorkingDirectory(FPastaDeTrabalho);
      p.start(FOriginal, {QStringLiteral("--database"), provisorio, QStringLiteral("--demo")});
      // A demo that fails here fails again in the case's own run, which shows why.
      if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        QFile::remove(provisorio);
        return false;
      }
      // Demos of earlier builds or days go with the new one.
      for (const QString& antigo : testes.entryList({QStringLiteral("demo_*")}, QDir::Files))
        if (!antigo.startsWith(prefixo)) testes.remove(antigo);
      // The installation's key goes with the database its values were ciphered with.
      QFile::remove(chaveDoModelo);
      if ((QFileInfo::exists(chave) && !QFile::copy(chave, chaveDoModelo)) || !QFile::rename(provisorio, modelo)) {
        QFile::remove(provisorio);
        QFile::remove(chaveDoModelo);
        return false;
      }
    }
  }
  if (QFileInfo::exists(chaveDoModelo)) {
    QFile deste(chave), doModelo(chaveDoModelo);
    if (!deste.exists()) {
      QDir().mkpath(QFileInfo(chave).absolutePath());
      if (!QFile::copy(chaveDoModelo, chave)) return false;
    } else if (!deste.open(QIODevice::ReadOnly) || !doModelo.open(QIODevice::ReadOnly) ||
               deste.readAll() != doModelo.readAll()) {
      return false;  // a key of the case's own: the demo's ciphered values would not open
    }
  }
  return QFile::copy(modelo, alvo);
}

Saida ProgramaSemTela::rodar(const QString& banco, const QStringList& args, int esperaMs) const {
  QProcess p;
  QProcessEnvironment e = ambienteDoPrograma();
  e.insert(FAmbiente);
  p.setProcessEnvironment(e);
  if (!FPastaDeTrabalho.isEmpty()) p.setWorkingDirectory(FPastaDeTrabalho);
  // "host/port:path" names a server's database as it stands.
  const bool servidor = banco.contains(u':');
  const QString alvo = servidor ? banco : QDir(FDir.path()).filePath(banco);
  if (FDemoPreparada && !servidor && args == QStringList{QStringLiteral("--demo")}) copiarDemoPreparada(alvo);
  p.start(FPrograma, QStringList{QStringLiteral("--database"), alvo} + args);
  FPid = p.processId();
  EXPECT_TRUE(p.waitForFinished(esperaMs)) << args.join(' ').toStdString();
  FPid = 0;
  // A process that was killed or crashed has no exit status of its own.
  return {p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace platform::test
