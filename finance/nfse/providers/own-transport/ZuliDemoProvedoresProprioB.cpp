// Test-environment NFS-e configurations of NotaControl, DSF and IPM, with
// the keys their generators read, for a user to attach to an office.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

namespace {

int GravarModelos() {
  const QString base = QStringLiteral("https://homologacao.nfse.local/");
  return zuli::GravarModelosCfgNfse({
      {848, QStringLiteral("Homologação - NotaControl, envio de lote (sistema 3)"),
       zuli::ChavesCfgNfse({"URLAmbiente=" + base + "notacontrol",
                            "XmlNsEnviarLoteRpsEnvio=" + base + "notacontrol/envio",
                            "NsTiposComplexos=" + base + "notacontrol/tipos"})},
      {849, QStringLiteral("Homologação - DSF, envio de lote (sistema 7)"),
       zuli::ChavesCfgNfse({"URLAmbiente=" + base + "dsf"})},
      {850, QStringLiteral("Homologação - IPM pelo sistema Eletron (sistemas 4 e 5)"),
       zuli::ChavesCfgNfse({"PastaEntradaIPM=NFSe/IPM/eletron/entrada", "PastaRetornoIPM=NFSe/IPM/eletron/retorno"})},
  });
}

const platform::DemoStep passo{
    184, QStringLiteral("Configurações de NFS-e de homologação de NotaControl, DSF e IPM para o envio de lotes"),
    GravarModelos};

}  // namespace
