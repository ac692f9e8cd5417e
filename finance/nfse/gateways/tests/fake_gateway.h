/*
 * Lets the gateway clients talk to a real HTTPS server inside the test process. A test scripts
 * answers per route, runs the client, then inspects what arrived. One handler serves GET, POST,
 * PUT and PATCH: it records the request first and then looks up the script under "METHOD target".
 * The script and the recorded requests are shared between the server's threads and the test, so
 * both sides take the same mutex. Clearing wipes both at once.
 */
#pragma once
// A loopback HTTPS fake of a REST gateway: answers scripted by method and
// target (path and query), in order, the last one repeated; every request
// recorded with its headers, body and multipart parts.
#include "loopback_peer.h"

#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zuli::test {

class FakeGateway {
 public:
  struct Pedido {
    std::string metodo, alvo, corpo, tipo;
    std::multimap<std::string, std::string> cabecalhos;
    std::map<std::string, httplib::MultipartFormData> partes;
    // Header names are compared without regard to case, as HTTP requires. A missing header gives
    // empty text; use tem to tell it from an empty one.
    std::string cabecalho(const std::string& nome) const {
      for (const auto& [n, v] : cabecalhos)
        if (strcasecmp(n.c_str(), nome.c_str()) == 0) return v;
      return {};
    }
    bool tem(const std::string& nome) const {
      for (const auto& [n, v] : cabecalhos)
        if (strcasecmp(n.c_str(), nome.c_str()) == 0) return true;
      return false;
    }
  };
  struct Resposta {
    std::string corpo;
    int status = 200;
    std::string local;  // a Location header
  };

  FakeGateway() : FPeer(Servidor()) {
    const auto tratar = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> trava(FMutex);
      Pedido p{req.method, req.target, req.body, req.get_header_value("Content-Type"), {}, {}};
      for (const auto& [n, v] : req.headers) p.cabecalhos.emplace(n, v);
      for (const auto& [n, f] : req.files) p.partes[n] = f;
      // Recorded before the lookup, so a request nobody scripted also shows up in the test's
      // counts.
      FPedidos.push_back(p);
      auto it = FRoteiro.find(req.method + " " + req.target);
      if (it == FRoteiro.end() || it->second.empty()) {
        // The 404 body names the missing route, which makes a forgotten script easy to spot in a
        // failure message.
        res.status = 404;
        res.set_content("{\"erro\":\"sem roteiro para " + req.method + " " + req.target + "\"}", "application/json");
        return;
      }
      const Resposta r = it->second.front();
      // The last answer stays, so a route scripted once answers repeatedly.
      if (it->second.size() > 1) it->second.erase(it->second.begin());
      res.status = r.status;
      if (!r.local.empty()) res.set_header("Location", r.local);
      res.set_content(r.corpo, "application/json");
    };
    FPeer.srv->Get(".*", tratar);
    FPeer.srv->Post(".*", tratar);
    FPeer.srv->Put(".*", tratar);
    FPeer.srv->Patch(".*", tratar);
    FPeer.iniciar();
  }

  // `rota` is "METODO /alvo".
  void Responder(const std::string& rota, const std::string& corpo, int status = 200, const std::string& local = {}) {
    std::lock_guard<std::mutex> trava(FMutex);
    // Queued behind the answers already there: the next request still gets the older one.
    FRoteiro[rota].push_back({corpo, status, local});
  }
  // The route's script replaced by this one answer.
  void Trocar(const std::string& rota, const std::string& corpo, int status = 200) {
    std::lock_guard<std::mutex> trava(FMutex);
    FRoteiro[rota] = {{corpo, status, {}}};
  }
  void Limpar() {
    std::lock_guard<std::mutex> trava(FMutex);
    FRoteiro.clear();
    FPedidos.clear();
  }
  std::vector<Pedido> Pedidos() const {
    std::lock_guard<std::mutex> trava(FMutex);
    // Returned as a copy, since the server may go on appending. Keep it in a variable before
    // holding references into it.
    return FPedidos;
  }
  // "METODO /alvo" of every request, in order.
  std::vector<std::string> Rotas() const {
    std::vector<std::string> r;
    for (const Pedido& p : Pedidos()) r.push_back(p.metodo + " " + p.alvo);
    return r;
  }
  QString url(const char* caminho) const { return FPeer.url(caminho); }

 private:
  static std::unique_ptr<httplib::Server> Servidor() {
    const auto& p = nfse_teste::pki();
    return platform::test::ServidorTls(p.servidorPem(), p.servidorKey(), false);
  }

  platform::test::LoopbackPeer FPeer;
  mutable std::mutex FMutex;
  std::map<std::string, std::vector<Resposta>> FRoteiro;
  std::vector<Pedido> FPedidos;
};

}  // namespace zuli::test
