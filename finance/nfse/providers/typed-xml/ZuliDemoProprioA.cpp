// Test-environment NFS-e configurations of the own-layout providers, each
// with the keys its generator reads, for a user to attach to an office; the
// namespaces stay for the installation to fill.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {842, "Homologação - Betha versão 1 (sistema 2)",
       "EnvioLote=https://homologacao.nfse.local/betha1/recepcionarLoteRps\r\n"
       "ConsultaSituacao=https://homologacao.nfse.local/betha1/consultarSituacaoLoteRps\r\n"
       "ConsultaLoteRPS=https://homologacao.nfse.local/betha1/consultarLoteRps\r\nXmlNs="},
      {843, "Joinville-SC, arquivo para envio pelo site (sistema 11)", "NamespaceServico="},
  });
}

const platform::DemoStep passo{
    180, QStringLiteral("Configurações de NFS-e de homologação de Betha versão 1 e Joinville"), GravarModelos};

}  // namespace
