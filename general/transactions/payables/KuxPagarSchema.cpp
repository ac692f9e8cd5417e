// The payable headers: the model's stand-in completed with the column the
// replication copies, keeping its rows.
#include <platform/finance/schema.h>
#include <platform/schema.h>

namespace {

const kux::esquema::Tabela& tabelaPagarCab() {
  static const kux::esquema::Tabela t{
      "KUXCONTAPAGARCAB",
      {{"CODIGOESCRIT", "INTEGER", true}, {"CODIGOPAGARCAB", "INTEGER", true}, {"CODIGOHISTCTB", "SMALLINT"}},
      "CODIGOESCRIT, CODIGOPAGARCAB"};
  return t;
}

const platform::SchemaStep passo370{QStringLiteral("KuxPkPb"), 370, "Contas a pagar: colunas do cadastro",
                                    [](platform::TnDMConexao& con) { CompletarColunas(con, tabelaPagarCab()); }};

}  // namespace
