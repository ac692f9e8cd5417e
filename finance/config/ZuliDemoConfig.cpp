// The demo office's configuration: an NFS-e configuration for the test
// environment and the office's own configuration record.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarCfgNfse() {
  int n =
      GravarDemo(QStringLiteral("TZuliDMCFGNFSE"),
                 {{QStringLiteral("CODIGOCFGNFSE"), 1},
                  {QStringLiteral("DESCRICAO"), QStringLiteral("Homologação - ESCRITORIO MODELO")},
                  {QStringLiteral("TIPOAMBIENTE"), QStringLiteral("2")},
                  {QStringLiteral("CONFIGURACOES"), QStringLiteral("URLAmbiente=https://homologacao.nfse.local/ws")}})
          ? 1
          : 0;
  // The demo office sends its batches with it.
  nDMConexao().ExecuteDirect(
      QStringLiteral("update ESCRITORIO set CODIGOCFGNFSE = ? where CODIGOESCRIT = ? and CODIGOCFGNFSE is null"),
      {1, 1});
  return n;
}

QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

// Withholds ISS, IRRF and the federal three under the combined code.
int GravarCfgEscritorio() {
  return GravarDemo(QStringLiteral("TZuliDMCfgEscritorio"),
                    {{QStringLiteral("CODIGOESCRIT"), 1},
                     {QStringLiteral("DESCRPADRAOSERVICOS"), QStringLiteral("Serviços contábeis")},
                     {QStringLiteral("SERIERPS"), QStringLiteral("1")},
                     {QStringLiteral("OPTANTESIMPLESNACIONAL"), QStringLiteral("0")},
                     {QStringLiteral("INCENTIVADORCULTURAL"), QStringLiteral("0")},
                     {QStringLiteral("NUMEROLOTE"), 0},
                     // Variable services join the fixed item of their service.
                     {QStringLiteral("DETALHASERVICOSNF"), 1},
                     {QStringLiteral("USALEITRANSPARENCIA"), QStringLiteral("0")},
                     {QStringLiteral("USAALIQUOTAPADRAOTRANSP"), QStringLiteral("0")},
                     {QStringLiteral("INTEGRARRCTOCAIXA"), QStringLiteral("1")},
                     {QStringLiteral("CODIGOHISTCRED"), 1},
                     {QStringLiteral("CODIGOHISTCONTCRED"), 1},
                     {QStringLiteral("ALIQISS"), D("2.0000")},
                     {QStringLiteral("CODIGOIMPOSTOISS"), 8105},
                     {QStringLiteral("VARIACAOIMPOSTOISS"), 0},
                     {QStringLiteral("ALIQIRRF"), D("1.50")},
                     {QStringLiteral("CODIGOIMPOSTOIRRF"), 1708},
                     {QStringLiteral("VARIACAOIMPOSTOIRRF"), 0},
                     {QStringLiteral("ALIQPIS"), D("0.65")},
                     {QStringLiteral("ALIQCOFINS"), D("3.00")},
                     {QStringLiteral("ALIQCSLL"), D("1.00")},
                     {QStringLiteral("CODIGOIMPOSTOPISCOFINSCSLL"), 5952},
                     {QStringLiteral("VARIACAOIMPOSTOPISCOFINSCSLL"), 0}})
             ? 1
             : 0;
}

const DemoStep passoCfg{41, QStringLiteral("Configuração do ESCRITORIO MODELO"), GravarCfgEscritorio};
const DemoStep passoNfse{40, QStringLiteral("Configuração de NFS-e de homologação"), GravarCfgNfse};

}  // namespace
