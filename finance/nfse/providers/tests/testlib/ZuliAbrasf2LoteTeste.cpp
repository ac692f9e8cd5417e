// Beside the process providers' fixture library, for the whole-range ABRASF 2.0x
// providers: the demo office's complements without a special regime, which
// RO0017 takes only from its list (the office's default 0 is none of it).
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliAbrasf2LoteTeste", "Zuli")

namespace {

int Preparar() {
  if (qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") != 37) return 0;
  return platform::nDMConexao().ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET REGIMEESPECIALTRIBUTACAO = NULL WHERE CODIGOESCRIT = 1");
}

const platform::DemoStep passo{994, QStringLiteral("Complementos do escritório de teste sem regime especial"),
                               Preparar};

}  // namespace
