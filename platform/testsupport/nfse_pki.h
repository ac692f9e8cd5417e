#pragma once
// Certificates the NFS-e tests make with the openssl tool: a test CA with a
// loopback server certificate, a server certificate of another host, one of
// another CA, and the office's client certificate as PKCS#12.
#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include <platform/crypto.h>
#include <platform/settings.h>

#include "assinaturas.h"

#include <gtest/gtest.h>

namespace nfse_teste {

inline const QString kSenhaPfx = QStringLiteral("pfx-S3nh4-Teste");

struct Pki {
  QString pasta;
  QString arquivo(const QString& nome) const { return QDir(pasta).filePath(nome); }
  QString caPem() const { return arquivo("ca.pem"); }
  QString servidorPem() const { return arquivo("servidor.pem"); }
  QString servidorKey() const { return arquivo("servidor.key"); }
  QString outroHostPem() const { return arquivo("outrohost.pem"); }
  QString outroHostKey() const { return arquivo("outrohost.key"); }
  QString outraCaServidorPem() const { return arquivo("outraca-servidor.pem"); }
  QString outraCaServidorKey() const { return arquivo("outraca-servidor.key"); }
  QString clientePfx() const { return arquivo("cliente.p12"); }
  QByteArray ler(const QString& nome) const {
    QFile f(arquivo(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QByteArray pfx() const { return ler("cliente.p12"); }
  QByteArray certClientePem() const { return ler("cliente.pem"); }
};

inline void openssl(const QString& pasta, const QStringList& args) {
  QProcess p;
  p.setWorkingDirectory(pasta);
  p.start(QStringLiteral("openssl"), args);
  p.waitForFinished(60000);
  if (p.exitCode() != 0)
    throw std::runtime_error(("openssl " + args.join(' ') + ": " + p.readAllStandardError()).toStdString());
}

inline void escrever(const QString& arquivo, const QByteArray& texto) {
  QFile f(arquivo);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(texto);
}

// One step of making the certificates: a file written, then the openssl tool run.
struct PassoPki {
  QString arquivo;
  QByteArray texto;
  QStringList args;
};

// A key and a certificate signed by the CA `ca` (files ca.pem/ca.key style prefixes).
inline void emitir(std::vector<PassoPki>& r, const QString& nome, const QString& cn, const QString& ca,
                   const QByteArray& extensoes) {
  r.push_back({nome + ".ext",
               extensoes,
               {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key", "-out", nome + ".csr", "-subj",
                "/CN=" + cn}});
  r.push_back({{},
               {},
               {"x509", "-req", "-in", nome + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key", "-CAcreateserial",
                "-out", nome + ".pem", "-days", "30", "-extfile", nome + ".ext"}});
}

inline void criarCa(std::vector<PassoPki>& r, const QString& nome, const QString& cn) {
  r.push_back({{},
               {},
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key", "-out", nome + ".pem",
                "-days", "30", "-subj", "/CN=" + cn, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign,cRLSign"}});
}

inline std::vector<PassoPki> receitaPki() {
  std::vector<PassoPki> r;
  const QByteArray servidor = "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
  criarCa(r, "ca", "Zuli Teste CA");
  criarCa(r, "outraca", "Outra CA de Teste");
  emitir(r, "servidor", "127.0.0.1", "ca", servidor + "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:www.localhost\n");
  emitir(r, "outrohost", "outro.exemplo.invalid", "ca", servidor + "subjectAltName=DNS:outro.exemplo.invalid\n");
  emitir(r, "outraca-servidor", "127.0.0.1", "outraca", servidor + "subjectAltName=IP:127.0.0.1\n");
  emitir(r, "cliente", "ESCRITORIO TESTE LTDA:12345678000195", "ca",
         "basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\nkeyUsage=digitalSignature,keyEncipherment\n");
  r.push_back({{},
               {},
               {"pkcs12", "-export", "-inkey", "cliente.key", "-in", "cliente.pem", "-out", "cliente.p12", "-passout",
                "pass:" + kSenhaPfx}});
  return r;
}

// Six keys take seconds to make, most of a short test's time, and every test
// process of a binary needs the same ones: the first to need them makes them
// in the binary's test folder, under a lock, and the others copy them. The
// made set stands for the same steps on the same day (the certificates last
// 30 days).
inline QString pkiDaExecucao(const QString& base) {
  const std::vector<PassoPki> passos = receitaPki();
  QCryptographicHash chave(QCryptographicHash::Sha1);
  for (const PassoPki& p : passos) {
    chave.addData(p.arquivo.toUtf8());
    chave.addData(p.texto);
    chave.addData(p.args.join(QLatin1Char('\n')).toUtf8());
  }
  chave.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
  const QString pronta =
      QDir(base).filePath(QStringLiteral("pki_modelo_%1").arg(QString::fromLatin1(chave.result().toHex().left(16))));
  if (QFileInfo::exists(pronta)) return pronta;
  QLockFile trava(pronta + QStringLiteral(".lock"));
  trava.setStaleLockTime(10 * 60 * 1000);
  if (!trava.lock()) throw std::runtime_error("certificados de teste: trava não obtida");
  if (QFileInfo::exists(pronta)) return pronta;
  const QString provisoria = pronta + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
  QDir(provisoria).removeRecursively();
  QDir().mkpath(provisoria);
  for (const PassoPki& p : passos) {
    if (!p.arquivo.isEmpty()) escrever(QDir(provisoria).filePath(p.arquivo), p.texto);
    openssl(provisoria, p.args);
  }
  // Sets of earlier days go; one of today may still be being copied.
  const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
  for (const QFileInfo& antiga : QDir(base).entryInfoList({QStringLiteral("pki_modelo_*")}, QDir::Dirs)) {
    if (antiga.lastModified() < ontem) QDir(antiga.absoluteFilePath()).removeRecursively();
  }
  if (!QDir().rename(provisoria, pronta)) {
    QDir(provisoria).removeRecursively();
    throw std::runtime_error("certificados de teste: pasta não renomeada");
  }
  return pronta;
}

// Made once per test binary and copied into a folder of each process's own.
inline const Pki& pki() {
  static const Pki feita = [] {
    Pki r;
    const QString base = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath());
    // One folder per process: the cases of a binary run in parallel.
    r.pasta = QDir(base).filePath(QStringLiteral("pki_%1").arg(QCoreApplication::applicationPid()));
    QDir(r.pasta).removeRecursively();
    QDir().mkpath(r.pasta);
    const QDir pronta(pkiDaExecucao(base));
    for (const QString& nome : pronta.entryList(QDir::Files))
      QFile::copy(pronta.filePath(nome), QDir(r.pasta).filePath(nome));
    // Settings of this process alone: the certificate paths differ per process.
    qputenv("ZULI_SETTINGS", QFile::encodeName(QDir(r.pasta).filePath("zuli.ini")));
    platform::Settings::reload();
    platform::FieldCipher::reset();
    return r;
  }();
  return feita;
}

// The office's client certificate with its password in this process's
// settings (what a suite that signs needs) and, for one that calls, the test
// CA for HTTPS.
inline void UsarCertificadoDoEscritorio() {
  // The PKI first: its first use gives the process settings of its own.
  const Pki& p = pki();
  platform::Settings& s = platform::Settings::current();
  s.setValue("NfseCertificadosPasta", p.pasta);
  s.setValue("NfseSenhaCertificado_cliente.p12", kSenhaPfx);
  s.sync();
}
inline void UsarCertificados() {
  const Pki& p = pki();
  platform::Settings::current().setValue("HttpCAArquivo", p.caPem());
  UsarCertificadoDoEscritorio();
}

// Every signature of the text (or those `caminho` picks) verified against the
// test CA, a failure each that does not hold: the names of the elements
// signed, in document order.
inline QStringList VerificarAssinaturas(const QString& xml, const QString& caminho = QString()) {
  return platform::test::VerificarAssinaturas(xml, pki().caPem(), caminho);
}
inline QStringList VerificarAssinaturasDoArquivo(const QString& arquivo, const QString& caminho = QString()) {
  return platform::test::VerificarAssinaturasDoArquivo(arquivo, pki().caPem(), caminho);
}

}  // namespace nfse_teste
