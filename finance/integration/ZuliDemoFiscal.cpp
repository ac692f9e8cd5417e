// The demo office hands its invoices to the fiscal module: its establishment
// gets a street type and its company the two natures of the integration.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarFiscal() {
  TnDMConexao& con = nDMConexao();
  int n = con.ExecuteDirect(
      QStringLiteral("update or insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'RUA')"
                     " matching (CODIGOTIPOLOGRAD)"));
  n +=
      con.ExecuteDirect(QStringLiteral("update ESTAB set CODIGOTIPOLOGRAD = 1 where CODIGOEMPRESA = 1 and CODIGOESTAB "
                                       "= 1 and CODIGOTIPOLOGRAD is null"));
  for (const auto& [cfop, descricao] :
       {std::pair{9002001, "PRESTACAO DE SERVICO A VISTA"}, std::pair{9002002, "PRESTACAO DE SERVICO A PRAZO"}})
    n += con.ExecuteDirect(
        QStringLiteral("update or insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP,"
                       " CODIGOTABCTBFISVLRCONTABIL) values (1, 1, ?, ?, 1) matching (CODIGOEMPRESA, CODIGOESTAB,"
                       " CODIGOCFOP)"),
        {cfop, descricao});
  return n;
}

const DemoStep passo{62, QStringLiteral("Exportação para o fiscal: logradouro do estabelecimento e naturezas"),
                     GravarFiscal};

}  // namespace
