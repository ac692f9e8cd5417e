// The demo's NFS-e configurations of the older systems whose cancellation
// runs here, one per system in the test environment, each with the keys its
// routine reads: a new user sees what to fill in before linking one to an
// office. None is linked to the demo office, which stays on its own system.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  const QString base = QStringLiteral("https://homologacao.nfse.local/");
  const struct {
    int codigo;
    const char* descricao;
    QStringList chaves;
  } linhas[] = {
      {201,
       "Modelo - Betha versão 1 (sistema 2)",
       {"CancelarNfseEnvio=" + base + "betha", "XmlNs=" + base + "betha/ns"}},
      {202, "Modelo - Betha versão 2 (sistema 82)", {"URLCancelamento=" + base + "betha2"}},
      {203, "Modelo - DSF (sistema 7)", {"URLAmbiente=" + base + "dsf"}},
      {204,
       "Modelo - NotaControl (sistema 3)",
       {"URLAmbiente=" + base + "notacontrol", "XmlNsCancelarNfseEnvio=" + base + "notacontrol/envio",
        "XmlNsEnviarLoteRpsEnvio=" + base + "notacontrol/envio", "NsTiposComplexos=" + base + "notacontrol/tipos"}},
      {205, "Modelo - SimplISS (sistema 80)", {"URLCancelamento=" + base + "simpliss", "Login="}},
      {206,
       "Modelo - Softplan (sistema 108)",
       {"URLCancelamento=" + base + "softplan", "URLToken=" + base + "softplan/token", "Login=", "AEDF=1234567"}},
      {207,
       "Modelo - IPM (sistemas 4 e 5)",
       {"PastaEntradaIPM=NFSe/IPM/eletron/entrada", "PastaRetornoIPM=NFSe/IPM/eletron/retorno"}},
  };
  std::vector<zuli::ModeloCfgNfse> modelos;
  for (const auto& l : linhas)
    modelos.push_back({l.codigo, QString::fromUtf8(l.descricao), zuli::ChavesCfgNfse(l.chaves)});
  return zuli::GravarModelosCfgNfse(modelos);
}

const DemoStep passo{66, QStringLiteral("Configurações de NFS-e dos sistemas que cancelam pelo programa"),
                     GravarModelos};

}  // namespace
