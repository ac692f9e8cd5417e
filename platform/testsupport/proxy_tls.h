#pragma once
// An HTTP proxy on 127.0.0.1 that is the far end of every request the
// program makes: a plain request it reads itself; after a CONNECT it speaks
// TLS as the host asked for, with a certificate for that host signed by the
// test CA (nfse_pki.h), which the program trusts through "HttpCAArquivo".
// Each request, read whole, goes to the test's handler, which answers it or
// holds it (the connection then closes without an answer). A test that
// includes it links OpenSSL.
#include <arpa/inet.h>
#include <csignal>
#include "escuta_loopback.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "nfse_pki.h"

namespace platform::test {

struct PedidoProxy {
  QByteArray metodo, alvo;  // alvo: the path (after CONNECT) or the absolute address
  QByteArray host;          // without the port
  bool tls = false;
  std::vector<std::pair<QByteArray, QByteArray>> cabecalhos;
  QByteArray corpo;
  QByteArray cabecalho(const QByteArray& nome) const {
    for (const auto& [n, v] : cabecalhos)
      if (n.compare(nome, Qt::CaseInsensitive) == 0) return v;
    return {};
  }
};

struct RespostaProxy {
  int status = 200;
  QByteArray tipo = "text/xml; charset=utf-8";
  QByteArray corpo;
};

// nullopt: the request is held, and its connection closed unanswered.
using TratadorProxy = std::function<std::optional<RespostaProxy>(const PedidoProxy&)>;

class ProxyTls {
 public:
  explicit ProxyTls(TratadorProxy tratador) : FTratador(std::move(tratador)) {
    // A client killed in the middle of an answer must not end the test with it.
    std::signal(SIGPIPE, SIG_IGN);
    carregarCa();
    FSocket = AbrirEscutaLoopback(FPorta);
    if (FSocket < 0) return;
    FLinha = std::thread([this] {
      for (;;) {
        const int c = accept(FSocket, nullptr, nullptr);
        if (c < 0 || FParar) {
          if (c >= 0) close(c);
          break;
        }
        ++FConexoes;
        // A silent peer never holds a thread for ever.
        timeval t{20, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        setsockopt(c, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        std::lock_guard g(FTrava);
        FConexoesAbertas.emplace_back([this, c] { atender(c); });
      }
    });
  }
  ~ProxyTls() {
    FParar = true;
    shutdown(FSocket, SHUT_RDWR);
    close(FSocket);
    if (FLinha.joinable()) FLinha.join();
    std::vector<std::thread> abertas;
    {
      std::lock_guard g(FTrava);
      abertas.swap(FConexoesAbertas);
    }
    for (auto& t : abertas) t.join();
    for (auto& [h, c] : FCertificados) X509_free(c);
    EVP_PKEY_free(FChave);
    EVP_PKEY_free(FChaveCa);
    X509_free(FCa);
  }
  ProxyTls(const ProxyTls&) = delete;
  ProxyTls& operator=(const ProxyTls&) = delete;

  int porta() const { return FPorta; }
  int conexoes() const { return FConexoes.load(); }

 private:
  // A byte source: the socket itself, or TLS over it.
  struct Canal {
    int fd;
    SSL* ssl = nullptr;
    QByteArray sobra;
    int ler(char* b, int n) {
      if (ssl) return SSL_read(ssl, b, n);
      return static_cast<int>(::recv(fd, b, size_t(n), 0));
    }
    bool escrever(const QByteArray& d) {
      qsizetype feito = 0;
      while (feito < d.size()) {
        const int n = ssl ? SSL_write(ssl, d.constData() + feito, int(d.size() - feito))
                          : static_cast<int>(::send(fd, d.constData() + feito, size_t(d.size() - feito), MSG_NOSIGNAL));
        if (n <= 0) return false;
        feito += n;
      }
      return true;
    }
    // Until `fim` is in what was read; what follows it stays for the next read.
    bool lerAte(const QByteArray& fim, QByteArray& saida, qsizetype limite = 1 << 20) {
      for (;;) {
        if (const qsizetype p = sobra.indexOf(fim); p >= 0) {
          saida = sobra.left(p + fim.size());
          sobra.remove(0, p + fim.size());
          return true;
        }
        if (sobra.size() > limite) return false;
        if (!mais()) return false;
      }
    }
    bool lerN(qsizetype n, QByteArray& saida) {
      while (sobra.size() < n)
        if (!mais()) return false;
      saida = sobra.left(n);
      sobra.remove(0, n);
      return true;
    }
    bool mais() {
      char b[16384];
      const int n = ler(b, sizeof b);
      if (n <= 0) return false;
      sobra.append(b, n);
      return true;
    }
  };

  static bool lerCabecalhos(Canal& canal, QByteArray& linha, std::vector<std::pair<QByteArray, QByteArray>>& cab) {
    QByteArray bloco;
    if (!canal.lerAte("\r\n\r\n", bloco)) return false;
    const QList<QByteArray> linhas = bloco.split('\n');
    linha = linhas.value(0).trimmed();
    for (qsizetype i = 1; i < linhas.size(); ++i)
      if (const qsizetype p = linhas[i].indexOf(':'); p > 0)
        cab.emplace_back(linhas[i].left(p).trimmed(), linhas[i].mid(p + 1).trimmed());
    return true;
  }

  static bool lerCorpo(Canal& canal, PedidoProxy& p) {
    if (p.cabecalho("Transfer-Encoding").toLower().contains("chunked")) {
      for (int partes = 0; partes < 100000; ++partes) {
        QByteArray tamanho;
        if (!canal.lerAte("\r\n", tamanho)) return false;
        bool ok = false;
        const qsizetype n = tamanho.trimmed().split(';').value(0).toLongLong(&ok, 16);
        if (!ok || n < 0 || n > (64 << 20)) return false;
        QByteArray parte;
        if (!canal.lerN(n + 2, parte)) return false;
        if (n == 0) return true;
        p.corpo += parte.left(n);
      }
      return false;
    }
    const qsizetype n = p.cabecalho("Content-Length").toLongLong();
    if (n < 0 || n > (64 << 20)) return false;
    return n == 0 || canal.lerN(n, p.corpo);
  }

  void atender(int fd) {
    Canal canal{fd};
    PedidoProxy p;
    QByteArray linha;
    std::vector<std::pair<QByteArray, QByteArray>> cab;
    SSL_CTX* ctx = nullptr;
    const auto fechar = [&] {
      if (canal.ssl) {
        SSL_shutdown(canal.ssl);
        SSL_free(canal.ssl);
      }
      SSL_CTX_free(ctx);
      close(fd);
    };
    if (!lerCabecalhos(canal, linha, cab)) return fechar();
    QList<QByteArray> partes = linha.split(' ');
    if (partes.value(0) == "CONNECT") {
      const QByteArray destino = partes.value(1);
      p.host = destino.left(destino.lastIndexOf(':'));
      p.tls = true;
      if (!canal.escrever("HTTP/1.1 200 Connection established\r\n\r\n")) return fechar();
      ctx = contextoPara(p.host);
      if (!ctx) return fechar();
      canal.ssl = SSL_new(ctx);
      SSL_set_fd(canal.ssl, fd);
      if (SSL_accept(canal.ssl) != 1) {
        ERR_clear_error();
        return fechar();
      }
      // Bytes read with the CONNECT belong to no one: a client waits for its 200.
      canal.sobra.clear();
      cab.clear();
      if (!lerCabecalhos(canal, linha, cab)) return fechar();
      partes = linha.split(' ');
    }
    p.metodo = partes.value(0);
    p.alvo = partes.value(1);
    p.cabecalhos = std::move(cab);
    if (!p.tls) {
      const QByteArray h = p.cabecalho("Host");
      p.host = h.contains(':') ? h.left(h.lastIndexOf(':')) : h;
    }
    if (!lerCorpo(canal, p)) return fechar();
    const std::optional<RespostaProxy> r = FTratador(p);
    if (r) {
      QByteArray texto = "HTTP/1.1 " + QByteArray::number(r->status) + (r->status < 400 ? " OK" : " Erro") +
                         "\r\nContent-Type: " + r->tipo + "\r\nContent-Length: " + QByteArray::number(r->corpo.size()) +
                         "\r\nConnection: close\r\n\r\n" + r->corpo;
      canal.escrever(texto);
    }
    fechar();
  }

  void carregarCa() {
    const nfse_teste::Pki& pki = nfse_teste::pki();
    const QByteArray ca = pki.ler(QStringLiteral("ca.pem")), chave = pki.ler(QStringLiteral("ca.key"));
    BIO* b = BIO_new_mem_buf(ca.constData(), int(ca.size()));
    FCa = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_mem_buf(chave.constData(), int(chave.size()));
    FChaveCa = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    // One key for every host's certificate: a P-256 key is made at once.
    EVP_PKEY_CTX* k = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
    EVP_PKEY_keygen_init(k);
    EVP_PKEY_CTX_set_ec_paramgen_curve_nid(k, NID_X9_62_prime256v1);
    EVP_PKEY_keygen(k, &FChave);
    EVP_PKEY_CTX_free(k);
  }

  X509* certificadoPara(const QByteArray& host) {
    std::lock_guard g(FTrava);
    if (auto it = FCertificados.find(host.toStdString()); it != FCertificados.end()) return it->second;
    if (!FCa || !FChaveCa || !FChave) return nullptr;
    X509* c = X509_new();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), long(++FSerie) + 1000);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 2 * 86400);
    X509_set_pubkey(c, FChave);
    X509_NAME* nome = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(host.constData()),
                               int(host.size()), -1, 0);
    X509_set_issuer_name(c, X509_get_subject_name(FCa));
    in6_addr ip{};
    const bool ehIp = inet_pton(AF_INET, host.constData(), &ip) == 1 || inet_pton(AF_INET6, host.constData(), &ip) == 1;
    const QByteArray alt = (ehIp ? "IP:" : "DNS:") + host;
    X509V3_CTX v3;
    X509V3_set_ctx(&v3, FCa, c, nullptr, nullptr, 0);
    for (const auto& [nid, valor] :
         {std::pair{NID_basic_constraints, QByteArray("critical,CA:FALSE")},
          std::pair{NID_ext_key_usage, QByteArray("serverAuth")}, std::pair{NID_subject_alt_name, alt}}) {
      X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &v3, nid, valor.constData());
      if (e) {
        X509_add_ext(c, e, -1);
        X509_EXTENSION_free(e);
      }
    }
    if (X509_sign(c, FChaveCa, EVP_sha256()) <= 0) {
      X509_free(c);
      return nullptr;
    }
    FCertificados.emplace(host.toStdString(), c);
    return c;
  }

  SSL_CTX* contextoPara(const QByteArray& host) {
    X509* c = certificadoPara(host);
    if (!c) return nullptr;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate(ctx, c) != 1 || SSL_CTX_use_PrivateKey(ctx, FChave) != 1 ||
        SSL_CTX_add1_chain_cert(ctx, FCa) != 1) {
      SSL_CTX_free(ctx);
      return nullptr;
    }
    return ctx;
  }

  TratadorProxy FTratador;
  X509* FCa = nullptr;
  EVP_PKEY* FChaveCa = nullptr;
  EVP_PKEY* FChave = nullptr;
  std::map<std::string, X509*> FCertificados;
  std::atomic<int> FSerie{0};
  int FSocket = -1;
  int FPorta = 0;
  std::atomic<bool> FParar{false};
  std::atomic<int> FConexoes{0};
  std::mutex FTrava;
  std::vector<std::thread> FConexoesAbertas;
  std::thread FLinha;  // last: it starts once everything it reads stands
};

}  // namespace platform::test
