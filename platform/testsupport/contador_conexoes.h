#pragma once
// A listener on 127.0.0.1 that accepts and closes at once, counting: a test
// that must prove nothing was sent points the program's services (or its
// proxy) here and expects no connection.
#include "escuta_loopback.h"
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace platform::test {

// Accepts on 127.0.0.1 and closes at once: whatever the program would send,
// to whichever host, is one connection counted here.
class ContadorDeConexoes {
 public:
  // `aoConectar` runs on the listener's thread at each connection, before it
  // is closed (a test that kills the program in flight does it there).
  explicit ContadorDeConexoes(std::function<void()> aoConectar = {}) : FAoConectar(std::move(aoConectar)) {
    FSocket = AbrirEscutaLoopback(FPorta);
    if (FSocket < 0) return;
    FLinha = std::thread([this] {
      for (;;) {
        const int c = accept(FSocket, nullptr, nullptr);
        if (c < 0 || FParar) break;
        ++FConexoes;
        if (FAoConectar) FAoConectar();
        close(c);
      }
    });
  }
  ~ContadorDeConexoes() {
    FParar = true;
    shutdown(FSocket, SHUT_RDWR);
    close(FSocket);
    if (FLinha.joinable()) FLinha.join();
  }
  int porta() const { return FPorta; }
  int conexoes() const { return FConexoes.load(); }

 private:
  std::function<void()> FAoConectar;
  int FSocket = -1;
  int FPorta = 0;
  std::atomic<bool> FParar{false};
  std::atomic<int> FConexoes{0};
  std::thread FLinha;
};

}  // namespace platform::test
