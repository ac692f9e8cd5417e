// The demo office's open receivables gain the revenue plan account their
// receipts are integrated into the cash with, so that a bank return settles them.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarPlanoReceita() {
  return nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER set CODIGOCAIXAPLANO = 10 where CODIGOESCRIT = 1 and STATUSCR = 1 and "
                     "CODIGOCAIXAPLANO is null and exists (select 1 from KUXCONTA k where k.CODIGOCONTA = 10)"));
}

const DemoStep passo{152, QStringLiteral("Plano de receita das contas a receber em aberto"), GravarPlanoReceita};

}  // namespace
