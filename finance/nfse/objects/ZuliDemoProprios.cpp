// Test-environment NFS-e configurations of the providers with documents of
// their own, each with the keys its provider reads (the office's secrets as
// placeholders to replace), for a user to attach to an office.
#include <platform/demo.h>

using namespace platform;

namespace {

struct Modelo {
  int codigo;
  const char* descricao;
  const char* configuracoes;
};

const Modelo kModelos[] = {
    {751, "Homologação - Memory (sistema 102)",
     "Url=https://homologacao.nfse.local/memory?wsdl\r\nhashValidador=informe-o-hash-da-prefeitura"},
    {752, "Homologação - RLZ (sistema 134)", "Url=https://homologacao.nfse.local/rlz\r\nChave=informe-a-chave"},
    {753, "Homologação - EddyData (sistema 154)",
     "Url=https://homologacao.nfse.local/eddydata\r\ntoken=informe-o-token"},
    {754, "Homologação - SIGISS (sistemas 40 e 160)", ""},
};

int GravarModelos() {
  int n = 0;
  for (const Modelo& m : kModelos)
    n += GravarDemo(QStringLiteral("TZuliDMCFGNFSE"),
                    {{QStringLiteral("CODIGOCFGNFSE"), m.codigo},
                     {QStringLiteral("DESCRICAO"), QString::fromUtf8(m.descricao)},
                     {QStringLiteral("TIPOAMBIENTE"), QStringLiteral("2")},
                     {QStringLiteral("CONFIGURACOES"), QString::fromUtf8(m.configuracoes)}})
             ? 1
             : 0;
  return n;
}

const DemoStep passo{110, QStringLiteral("Configurações de NFS-e de homologação de Memory, RLZ, EddyData e SIGISS"),
                     GravarModelos};

}  // namespace
