// Two suppliers of the suite's person table that the finance persons do not
// hold yet: "Importar Fornecedores/Clientes" (codes 50-51) brings them in.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarFornecedores() {
  if (nDMSQLDataSet().PegarTemRegistro("PESSOA", "*", "CODIGOPESSOA in (50, 51)")) return 0;
  const QVariantList pessoas[] = {
      {50, "PAPELARIA CENTRAL LTDA", 2, "45.678.901/0001-75", "R.", "Felipe Schmidt,", "10", "", "SC", 8105, "48",
       "32224444", "vendas@papelaria.com.br;financeiro@papelaria.com.br"},
      {51, "ANTONIO MARCOS LIMA", 1, "123.456.789-09", "Av", "Beira Mar", "200", "Centro", "SC", 8105, "48", "",
       "antonio@exemplo.com.br"},
  };
  for (const QVariantList& p : pessoas)
    nDMConexao().ExecuteDirect(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA,"
        " NUMENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, EMAIL)"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        p);
  return 2;
}

const DemoStep passo{70, QStringLiteral("Fornecedores a importar para o financeiro"), GravarFornecedores};

}  // namespace
