// The demo office collects through the CNAB 400 banks of each way of writing:
// Mercantil (the template), Unibanco and Banrisul (the frame) and Safra (by
// records), each with a title to send.
#include <platform/demo.h>

#include "ZuliDemoContas.h"

namespace {

int GravarContas() {
  using zuli::remessa::ContaDemo;
  const ContaDemo contas[] = {
      {31, 389, "BANCO MERCANTIL DO BRASIL S.A.", 2020, 1234567, "1", "1234567", "623", "389-1"},
      {32, 409, "UNIBANCO S.A.", 2020, 123456, "7", "123456", "123456-7", "409-1"},
      {33, 41, "BANRISUL S.A.", 1234, 99887, "5", "99887", "000000623", "041-1"},
      {34, 422, "BANCO SAFRA S.A.", 1234, 5678901, "2", "5678901", "5678901", "422-1"},
  };
  int n = 0;
  for (const ContaDemo& c : contas) n += zuli::remessa::GravarContaDemo(c);
  return n;
}

const platform::DemoStep passo{70, QStringLiteral("Contas de cobrança CNAB 400: Mercantil, Unibanco, Banrisul e Safra"),
                               GravarContas};

}  // namespace
