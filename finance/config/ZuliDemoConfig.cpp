// The demo office's configuration: an NFS-e configuration for the test
// environment and the office's own configuration record.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarCfgNfse() {
  int n = GravarDemo(QStringLiteral("TZuliDMCFGNFSE"),
                     {{QStringLiteral("CODIGOCFGNFSE"), 1},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("Homologação - ESCRITORIO MODELO")},
                      {QStringLiteral("TIPOAMBIENTE"), QStringLiteral("2")},
                      {QStringLiteral("CONFIGURACOES"), QStringLiteral("URLAmbiente=https://homologacao.nfse.local/ws")}})
              ? 1
              : 0;
  // The demo office sends its batches with it.
  nDMConexao().ExecuteDirect(
      QStringLiteral("update ESCRITORIO set CODIGOCFGNFSE = ? where CODIGOESCRIT = ? and CODIGOCFGNFSE is null"), {1, 1});
  return n;
}

const DemoStep passoNfse{40, QStringLiteral("Configuração de NFS-e de homologação"), GravarCfgNfse};

}  // namespace
