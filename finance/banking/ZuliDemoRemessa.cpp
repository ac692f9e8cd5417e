// The demo office's cash accounts gain the agreement numbers and assignor
// codes their banks number titles with, so that a remittance can run.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarConvenios() {
  struct Conta {
    int codigo;
    const char* convenio;
    const char* convenioRemessa;
    const char* cedente;
  };
  // BB: a seven-digit agreement; CEF: the six-digit SIGCB beneficiary code.
  const Conta contas[] = {
      {1, "1234567", "1234567", "1234567"},
      {2, "123456", "123456", "123456"},
      {3, "4567890", "4567890", "4567890"},
      {4, "98765", "98765", "98765"},
  };
  int n = 0;
  for (const Conta& c : contas)
    n += nDMConexao().ExecuteDirect(
        QStringLiteral(
            "update CAIXACONTA set NUMEROCONVENIO = ?, NUMEROCONVENIOREMESSA = ?, CODIGOCEDENTE = ?, "
            "NUMEROARQREM = coalesce(NUMEROARQREM, 1) where CODIGOCAIXACONTA = ? and NUMEROCONVENIO is null"),
        {QString::fromLatin1(c.convenio), QString::fromLatin1(c.convenioRemessa), QString::fromLatin1(c.cedente),
         c.codigo});
  return n;
}

const DemoStep passo{46, QStringLiteral("Convênios das contas caixa"), GravarConvenios};

}  // namespace
