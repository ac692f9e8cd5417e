#pragma once
// An HTTP(S) peer on 127.0.0.1 for the tests of the transports (cpp-httplib,
// Debian's build with OpenSSL): plain, or TLS with a certificate of the test
// PKI (nfse_pki.h) and, on request, a client certificate of its CA required.
// A test that includes it links PkgConfig::HTTPLIB and OpenSSL.
#include <httplib.h>

#include "nfse_pki.h"

#include <QString>

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <chrono>
#include <thread>

namespace platform::test {

// Runs in a thread of its own from iniciar() until it goes out of scope.
struct LoopbackPeer {
  std::unique_ptr<httplib::Server> srv;
  std::thread linha;
  int porta = 0;

  explicit LoopbackPeer(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>()) : srv(std::move(s)) {}
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;
  ~LoopbackPeer() {
    srv->stop();
    if (linha.joinable()) linha.join();
  }
  void iniciar() {
    porta = srv->bind_to_any_port("127.0.0.1");
    linha = std::thread([this] { srv->listen_after_bind(); });
    // A stop() before the loop runs would be lost and the join would hang.
    while (porta > 0 && !srv->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QString url(const char* caminho, bool tls = true) const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(tls ? "https" : "http").arg(porta).arg(caminho);
  }
};

// A TLS server with that certificate and key (PEM files); with
// `exigirCliente` it asks for a client certificate of the test CA.
inline std::unique_ptr<httplib::Server> ServidorTls(const QString& cert, const QString& chave, bool exigirCliente) {
  const QByteArray c = cert.toUtf8(), k = chave.toUtf8(), ca = nfse_teste::pki().caPem().toUtf8();
  return std::make_unique<httplib::SSLServer>(c.constData(), k.constData(), exigirCliente ? ca.constData() : nullptr);
}

// The common name of the client certificate the request came with; empty without one.
inline std::string NomeDoCliente(const httplib::Request& req) {
  if (!req.ssl) return "";
  X509* cert = SSL_get1_peer_certificate(const_cast<SSL*>(req.ssl));
  if (!cert) return "";
  char cn[256] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
  X509_free(cert);
  return cn;
}

}  // namespace platform::test
