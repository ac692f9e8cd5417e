// The demo's NFS-e configuration models of the systems that take one invoice
// per call, with the keys they read (MGM's with placeholders for the
// municipality's values); none is linked to an office, so the demo sends
// nothing outside.
#include <platform/demo.h>

#include "../../config/ZuliDemoCfgNfse.h"

namespace {

int GravarModelos() {
  return zuli::GravarModelosCfgNfse({
      {876, "Modelo - Florianópolis (sistema 18)",
       // The request schema's own address (version 2.0), on the test host.
       zuli::ChavesCfgNfse(
           {"NamespaceSchema=https://homologacao.nfse.local/nfse/versao?tipo=xsd-2_0", "AEDF=1234567"})},
      {877, "Modelo - MGM (sistema 97)",
       zuli::ChavesCfgNfse(
           {"URLEnvio=https://informe-o-endereco-de-envio", "URLConsulta=https://informe-o-endereco-de-consulta",
            "NamespaceServico=informe-o-servidor-dos-namespaces", "HostAcao=informe-o-servidor-das-acoes",
            "usuario=informe-o-usuario", "prf=informe-o-codigo-da-prefeitura",
            "HostsNfse=informe-os-servidores-das-paginas-de-NFS-e"})},
  });
}

const platform::DemoStep passo{156, QStringLiteral("Configurações de NFS-e dos sistemas nota a nota"), GravarModelos};

}  // namespace
