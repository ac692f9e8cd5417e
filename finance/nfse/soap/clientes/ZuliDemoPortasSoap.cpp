// The demo's NFS-e configurations of the municipal SOAP services of the
// first group, one per system in the test environment, each with the keys
// its calls read: a new user sees what to fill in before linking one to an
// office. None is linked to the demo office.
#include <platform/demo.h>

#include "../../../config/ZuliDemoCfgNfse.h"

using namespace platform;

namespace {

struct Modelo {
  int codigo;
  const char* descricao;
  QStringList chaves;
};

template <std::size_t N>
int Gravar(const Modelo (&modelos)[N]) {
  std::vector<zuli::ModeloCfgNfse> linhas;
  for (const Modelo& m : modelos)
    linhas.push_back({m.codigo, QString::fromUtf8(m.descricao), zuli::ChavesCfgNfse(m.chaves)});
  return zuli::GravarModelosCfgNfse(linhas);
}

int GravarModelos() {
  const QString base = QStringLiteral("https://homologacao.nfse.local/");
  const auto enderecos = [&](const char* sistema) {
    const QString b = base + QLatin1String(sistema);
    return QStringList{"URLEnvio=" + b, "URLConsulta=" + b, "URLCancelamento=" + b};
  };
  const Modelo modelos[] = {
      {771, "Modelo - Itajaí-SC (sistema 12)", enderecos("itajai") << "NamespaceSchema=" + base + "itajai/schema"},
      {772,
       "Modelo - Curitiba-PR (sistema 13)",
       {"Url=" + base + "curitiba", "SoapActionBase=http://www.e-governeapps2.com.br",
        "URLCancelamento=" + base + "curitiba", "CodigoCancelamento=1"}},
      {773, "Modelo - Foz do Iguaçu-PR (sistema 16)", enderecos("foz")},
      {774, "Modelo - PR0209 (sistema 19)", enderecos("pr0209")},
      {775, "Modelo - Digifred (sistema 25)", enderecos("digifred")},
      {776, "Modelo - RS0399 (sistema 51)", enderecos("rs0399")},
      {777, "Modelo - FissLex (sistema 67)", enderecos("fisslex")},
      {778, "Modelo - Caxias do Sul-RS (sistemas 69 e 98)",
       enderecos("caxias") << "NamespaceServico=" + base + "caxias/servico"},
      {779, "Modelo - Aracaju-SE (sistema 106)", enderecos("aracaju")},
  };
  return Gravar(modelos);
}

// The second group's, from 801 on.
int GravarModelosSegundoGrupo() {
  const QString base = QStringLiteral("https://homologacao.nfse.local/");
  const auto enderecos = [&](const char* sistema, const QStringList& outras = {}) {
    const QString b = base + QLatin1String(sistema);
    return QStringList{"URLEnvio=" + b, "URLConsulta=" + b, "URLCancelamento=" + b} + outras;
  };
  const QString olinda = base + QStringLiteral("olinda");
  const QString natal = base + QStringLiteral("natal/axis2/services/NfseWSService");
  const QString softplan = base + QStringLiteral("softplan/");
  const Modelo modelos[] = {
      {801, "Modelo - Pronim (sistemas 29 e 34)", enderecos("pronim")},
      {802,
       "Modelo - Olinda-PE (sistema 31)",
       {"URLEnvio=" + olinda, "URLConsultaLote=" + olinda, "URLConsultaSituacao=" + olinda, "URLCancelamento=" + olinda,
        "NamespaceServico=" + olinda + "/servico"}},
      {803,
       "Modelo - Natal-RN (sistema 15)",
       {"URLEnvio=" + natal, "URLConsulta=" + natal, "URLCancelamento=" + natal}},
      {804, "Modelo - MG0420 (sistema 42)", enderecos("mg0420")},
      {805, "Modelo - João Pessoa-PB (sistema 41)", enderecos("pb0096")},
      {806, "Modelo - Erechim-RS (sistema 49)", enderecos("rs0148")},
      {807, "Modelo - SP0032 (sistema 30)", enderecos("sp0032", {"Login=usuario"})},
      {808, "Modelo - Belo Horizonte-MG (sistemas 62 e 66)", enderecos("bhiss")},
      {809, "Modelo - Pronim versão 2 (sistemas 95 e 96)", enderecos("pronim2")},
      {810,
       "Modelo - Florianópolis-SC (sistema 108)",
       {"URLEnvio=" + softplan + "processamento", "URLCancelamento=" + softplan + "cancelamento",
        "URLToken=" + softplan + "oauth/token", "Login=usuario", "AEDF=1234567"}},
      {811, "Modelo - SimplISS (sistema 80)", enderecos("simpliss", {"Login=12345678000199"})},
  };
  return Gravar(modelos);
}

const DemoStep passo{116, QStringLiteral("Configurações de NFS-e dos serviços municipais do primeiro grupo"),
                     GravarModelos};
const DemoStep passoSegundoGrupo{134, QStringLiteral("Configurações de NFS-e dos serviços municipais do segundo grupo"),
                                 GravarModelosSegundoGrupo};

}  // namespace
