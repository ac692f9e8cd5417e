#pragma once
// Certificates the NFS-e tests make with the openssl tool at start: a test CA
// with a loopback server certificate, a server certificate of another host,
// one of another CA, and the office's client certificate as PKCS#12.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <platform/crypto.h>
#include <platform/settings.h>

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

// A key and a certificate signed by the CA `ca` (files ca.pem/ca.key style prefixes).
inline void emitir(const QString& pasta, const QString& nome, const QString& cn, const QString& ca,
                   const QByteArray& extensoes) {
  escrever(QDir(pasta).filePath(nome + ".ext"), extensoes);
  openssl(pasta, {"req", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key", "-out", nome + ".csr", "-subj",
                  "/CN=" + cn});
  openssl(pasta, {"x509", "-req", "-in", nome + ".csr", "-CA", ca + ".pem", "-CAkey", ca + ".key", "-CAcreateserial",
                  "-out", nome + ".pem", "-days", "30", "-extfile", nome + ".ext"});
}

inline void criarCa(const QString& pasta, const QString& nome, const QString& cn) {
  openssl(pasta, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key", "-out", nome + ".pem",
                  "-days", "30", "-subj", "/CN=" + cn, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                  "keyUsage=critical,keyCertSign,cRLSign"});
}

// Made once per test process.
inline const Pki& pki() {
  static const Pki feita = [] {
    Pki r;
    const QString base = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath());
    // One folder per process: the cases of a binary run in parallel.
    r.pasta = QDir(base).filePath(QStringLiteral("pki_%1").arg(QCoreApplication::applicationPid()));
    QDir(r.pasta).removeRecursively();
    QDir().mkpath(r.pasta);
    // Settings of this process alone: the certificate paths differ per process.
    qputenv("ZULI_SETTINGS", QFile::encodeName(QDir(r.pasta).filePath("zuli.ini")));
    platform::Settings::reload();
    platform::FieldCipher::reset();
    const QByteArray servidor = "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    criarCa(r.pasta, "ca", "Zuli Teste CA");
    criarCa(r.pasta, "outraca", "Outra CA de Teste");
    emitir(r.pasta, "servidor", "127.0.0.1", "ca",
           servidor + "subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:www.localhost\n");
    emitir(r.pasta, "outrohost", "outro.exemplo.invalid", "ca",
           servidor + "subjectAltName=DNS:outro.exemplo.invalid\n");
    emitir(r.pasta, "outraca-servidor", "127.0.0.1", "outraca", servidor + "subjectAltName=IP:127.0.0.1\n");
    emitir(r.pasta, "cliente", "ESCRITORIO TESTE LTDA:12345678000195", "ca",
           "basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\nkeyUsage=digitalSignature,keyEncipherment\n");
    openssl(r.pasta, {"pkcs12", "-export", "-inkey", "cliente.key", "-in", "cliente.pem", "-out", "cliente.p12",
                      "-passout", "pass:" + kSenhaPfx});
    return r;
  }();
  return feita;
}

}  // namespace nfse_teste
