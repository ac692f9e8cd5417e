#pragma once
// A listening socket on 127.0.0.1 at a port the system picks, for the
// loopback peers of the tests.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::test {

// The socket, with its port in `porta`; -1 (and port 0) when it cannot listen.
inline int AbrirEscutaLoopback(int& porta) {
  porta = 0;
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(s, 16) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0) {
    close(s);
    return -1;
  }
  porta = ntohs(a.sin_port);
  return s;
}

}  // namespace platform::test
