#pragma once
// A loopback HTTPS fake of an NFS-e web service: answers scripted by path and
// SOAP action (in order, the last one repeated), every request recorded with
// the client certificate it came with (asked for, never required).
// A test that includes it links PkgConfig::HTTPLIB and OpenSSL.
#include "loopback_peer.h"

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::test {

class FakeNfse {
 public:
  struct Pedido {
    std::string caminho, acao, corpo;
    std::string cliente;        // the client certificate's common name; empty without one
    std::string tipo;           // the Content-Type
    std::string autorizacao{};  // the Authorization header
  };
  struct Resposta {
    std::string corpo;
    int status = 200;
    int atrasoMs = 0;  // held this long before answering: a slow or silent service
  };

  FakeNfse() : FPeer(Servidor()) {
    const auto atender = [this](const httplib::Request& req, httplib::Response& res) {
      std::string acao = req.get_header_value("SOAPAction");
      const std::string tipo = req.get_header_value("Content-Type");
      // SOAP 1.2 names the action in the content type.
      if (const auto i = tipo.find("action=\""); acao.empty() && i != std::string::npos)
        acao = tipo.substr(i + 8, tipo.find('"', i + 8) - i - 8);
      if (acao.size() >= 2 && acao.front() == '"' && acao.back() == '"') acao = acao.substr(1, acao.size() - 2);
      std::unique_lock<std::mutex> trava(FMutex);
      FPedidos.push_back({req.path, acao, req.body, NomeDoCliente(req), tipo, req.get_header_value("Authorization")});
      auto it = FRoteiro.find({req.path, acao});
      if (it == FRoteiro.end() || it->second.empty()) {
        res.status = 404;
        res.set_content("sem roteiro para " + req.path + " [" + acao + "]", "text/plain");
        return;
      }
      const Resposta r = it->second.front();
      if (it->second.size() > 1) it->second.erase(it->second.begin());
      if (r.atrasoMs > 0) {
        trava.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(r.atrasoMs));
      }
      res.status = r.status;
      res.set_content(r.corpo, "text/xml; charset=utf-8");
    };
    FPeer.srv->Post(".*", atender);
    FPeer.srv->Get(".*", atender);  // a REST service's token request
    FPeer.iniciar();
  }

  void Responder(const std::string& caminho, const std::string& acao, const std::string& corpo, int status = 200,
                 int atrasoMs = 0) {
    std::lock_guard<std::mutex> trava(FMutex);
    FRoteiro[{caminho, acao}].push_back({corpo, status, atrasoMs});
  }
  void Limpar() {
    std::lock_guard<std::mutex> trava(FMutex);
    FRoteiro.clear();
    FPedidos.clear();
  }
  std::vector<Pedido> Pedidos() const {
    std::lock_guard<std::mutex> trava(FMutex);
    return FPedidos;
  }
  QString url(const char* caminho) const { return FPeer.url(caminho); }

 private:
  static std::unique_ptr<httplib::Server> Servidor() {
    const auto& p = nfse_teste::pki();
    const std::string cert = p.servidorPem().toStdString(), chave = p.servidorKey().toStdString(),
                      ca = p.caPem().toStdString();
    return std::make_unique<httplib::SSLServer>([cert, chave, ca](SSL_CTX& ctx) {
      if (SSL_CTX_use_certificate_chain_file(&ctx, cert.c_str()) != 1 ||
          SSL_CTX_use_PrivateKey_file(&ctx, chave.c_str(), SSL_FILETYPE_PEM) != 1)
        return false;
      SSL_CTX_load_verify_locations(&ctx, ca.c_str(), nullptr);
      SSL_CTX_set_client_CA_list(&ctx, SSL_load_client_CA_file(ca.c_str()));
      SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER, nullptr);  // asked, not required
      return true;
    });
  }

  LoopbackPeer FPeer;
  mutable std::mutex FMutex;
  std::map<std::pair<std::string, std::string>, std::vector<Resposta>> FRoteiro;
  std::vector<Pedido> FPedidos;
};

}  // namespace platform::test
