// The demo office collects through BANCOOB and AILOS in CNAB 240, each with a
// title to send.
#include <platform/demo.h>

#include "ZuliDemoContas.h"

namespace {

int GravarContas() {
  using zuli::remessa::ContaDemo;
  const ContaDemo contas[] = {
      {35, 756, "BANCO COOPERATIVO DO BRASIL S.A. - BANCOOB", 4092, 1111, "7", "1111", "165735", "756-1"},
      {36, 85, "AILOS - COOPERATIVA CENTRAL DE CREDITO", 101, 222, "7", "222", "222", "085-1"},
  };
  int n = 0;
  for (const ContaDemo& c : contas) n += zuli::remessa::GravarContaDemo(c);
  return n;
}

const platform::DemoStep passo{71, QStringLiteral("Contas de cobrança CNAB 240: BANCOOB e AILOS"), GravarContas};

}  // namespace
