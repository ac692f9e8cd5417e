// The payable headers: the model's stand-in completed with the column the
// replication copies, keeping its rows; rows written before the register
// existed get the plan data their instalments show, so that they can be
// edited and exported and imported again.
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

const platform::SchemaStep passo371{
    QStringLiteral("KuxPkPb"), 371, "Contas a pagar: datas e tipo de vencimento dos cabeçalhos já gravados",
    [](platform::TnDMConexao& con) {
      con.ExecuteDirect(QStringLiteral(
          "update KUXCONTAPAGARCAB C set"
          " C.DATALANCAMENTOPAGCAB = coalesce(C.DATALANCAMENTOPAGCAB, (select min(P.DATALANCAMENTOPAG) from"
          " KUXCONTAPAGAR P where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB = C.CODIGOPAGARCAB)),"
          " C.DATAVENCTOPAGCAB = coalesce(C.DATAVENCTOPAGCAB, (select min(P.DATAVENCIMENTOPAG) from KUXCONTAPAGAR P"
          " where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB = C.CODIGOPAGARCAB)),"
          " C.TIPOVENCTOCAB = coalesce(C.TIPOVENCTOCAB, 0), C.ORIGEMPAG = coalesce(C.ORIGEMPAG, 1),"
          " C.SITUACAOPAG = coalesce(C.SITUACAOPAG, 1)"
          " where C.DATALANCAMENTOPAGCAB is null or C.DATAVENCTOPAGCAB is null or C.TIPOVENCTOCAB is null or"
          " C.ORIGEMPAG is null or C.SITUACAOPAG is null"));
    }};

}  // namespace
