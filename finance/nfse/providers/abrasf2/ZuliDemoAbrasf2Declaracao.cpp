// Test-environment NFS-e configurations of the per-declaration ABRASF 2.0x
// systems that had none, for a user to attach to an office: Betha version 2,
// Coplan and GovDigital's web service with the keys of its generic client.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  const QString b = QStringLiteral("https://homologacao.nfse.local/");
  return zuli::GravarModelosCfgNfse({
      {860, QStringLiteral("Homologação - Betha versão 2 (sistema 82)"),
       zuli::ChavesCfgNfse({"URLEnvio=" + b + "betha2", "URLConsulta=" + b + "betha2"})},
      {861, QStringLiteral("Homologação - Coplan (sistema 126)"),
       zuli::ChavesCfgNfse({"URLEnvio=" + b + "coplan", "URLConsulta=" + b + "coplan"})},
      {862, QStringLiteral("Homologação - GovDigital web service (sistema 17)"),
       zuli::ChavesCfgNfse({"URLEnvio=" + b + "govdigital", "SoapActionEnvio=RecepcionarLoteRpsSincrono",
                            "ElementoRespostaEnvio=outputXML", "URLConsultaLote=" + b + "govdigital",
                            "SoapActionConsultaLote=ConsultarNfsePorRps", "ElementoRetornoConsultaLote=outputXML"})},
  });
}

const DemoStep passo{192, QStringLiteral("Configurações de NFS-e de homologação de Betha 2, Coplan e GovDigital"),
                     GravarModelos};

}  // namespace
