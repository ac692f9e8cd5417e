// The demo's NFS-e configurations of the municipal SOAP services of the
// first group, one per system in the test environment, each with the keys
// its calls read: a new user sees what to fill in before linking one to an
// office. None is linked to the demo office.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

int GravarModelos() {
  const QString base = QStringLiteral("https://homologacao.nfse.local/");
  const auto enderecos = [&](const char* sistema) {
    const QString b = base + QLatin1String(sistema);
    return QStringList{"URLEnvio=" + b, "URLConsulta=" + b, "URLCancelamento=" + b};
  };
  const struct {
    int codigo;
    const char* descricao;
    QStringList chaves;
  } linhas[] = {
      {771, "Modelo - Itajaí-SC (sistema 12)", enderecos("itajai")},
      {772,
       "Modelo - Curitiba-PR (sistema 13)",
       {"Url=" + base + "curitiba", "SoapActionBase=http://www.e-governeapps2.com.br",
        "URLCancelamento=" + base + "curitiba", "CodigoCancelamento=1"}},
      {773, "Modelo - Foz do Iguaçu-PR (sistema 16)", enderecos("foz")},
      {774, "Modelo - PR0209 (sistema 19)", enderecos("pr0209")},
      {775, "Modelo - Digifred (sistema 25)", enderecos("digifred")},
      {776, "Modelo - RS0399 (sistema 51)", enderecos("rs0399")},
      {777, "Modelo - FissLex (sistema 67)", enderecos("fisslex")},
      {778, "Modelo - Caxias do Sul-RS (sistemas 69 e 98)", enderecos("caxias")},
      {779, "Modelo - Aracaju-SE (sistema 106)", enderecos("aracaju")},
  };
  std::vector<zuli::ModeloCfgNfse> modelos;
  for (const auto& l : linhas)
    modelos.push_back({l.codigo, QString::fromUtf8(l.descricao), zuli::ChavesCfgNfse(l.chaves)});
  return zuli::GravarModelosCfgNfse(modelos);
}

const DemoStep passo{116, QStringLiteral("Configurações de NFS-e dos serviços municipais do primeiro grupo"),
                     GravarModelos};

}  // namespace
