// A provider on the ABRASF web-service chain for the program's headless runs
// of the batch front end: registered under the generator name of system 2,
// whose system the demo office's municipality takes at --demo.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliDPGerarArqRPSAbrasfWS.h"

ZULI_LIBRARY("ZuliRpsProvedorTeste", "Zuli")

namespace {

class ProvedorTeste : public TZuliDPGerarArqRPSAbrasfWSGenerico {};

const platform::ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSBetha",
    .kind = "DP",
    .create = platform::fabrica<ProvedorTeste>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe (provedor de teste)",
               .criarMenu = false,
               .modules = {platform::Modulo::Zuli}}},
});

int SistemaDoEscritorio() {
  return platform::nDMConexao().ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 2 WHERE EXISTS (SELECT 1 FROM ESCRITORIO E JOIN ESTAB ES ON"
      " ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)");
}

const platform::DemoStep passo{990, QStringLiteral("Sistema de NFS-e de teste do ESCRITORIO MODELO"),
                               SistemaDoEscritorio};

}  // namespace
