// The demo office on NotaControl, DSF or IPM for the program's headless runs:
// its municipality takes the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration points at ZULI_TESTE_URL and the Eletron folders under
// ZULI_TESTE_PASTA, and its invoices' complements carry what these layouts require.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliProprioBTeste", "Zuli")

namespace {

// Returns the sum of what the statements return, leaving out the DELETE, which merely clears the
// way for the INSERT.
int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  const QString pasta = qEnvironmentVariable("ZULI_TESTE_PASTA");
  // Reaches the municipality from office 1 through its establishment; state and municipality code
  // must both match, so other municipalities keep their system.
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
  // One "key=value" per entry, joined below with CRLF into a single text column. The "/nc" must
  // agree with the path on which the cases register their answers.
  const QStringList cfg{
      QStringLiteral("URLAmbiente=%1/nc").arg(url), QStringLiteral("XmlNsEnviarLoteRpsEnvio=urn:nc-envio"),
      QStringLiteral("NsTiposComplexos=urn:nc-tipos"), QStringLiteral("PastaEntradaIPM=%1/entrada").arg(pasta),
      QStringLiteral("PastaRetornoIPM=%1/retorno").arg(pasta)};
  // Cleared first so that the INSERT below does not meet a row with the same code.
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 89");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
      " VALUES (89, 'PREFEITURA DE TESTE', '2', ?)",
      {cfg.join(QStringLiteral("\r\n"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 89 WHERE CODIGOESCRIT = 1");
  // Adds a complement just where an invoice has none. The UPDATE that follows can then fill them
  // all, old and new alike.
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  n += con.ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1, CODIGOTRIBMUNICSERVICO = '0107',"
      " CODIGOCNAESERVICO = 6920601, SITUACAOTRIBUTARIAIPM = 0 WHERE CODIGOESCRIT = 1");
  return n;
}

// Hands Preparar to the demo as one of its steps; nothing in this library calls it directly.
const platform::DemoStep passo{989, QStringLiteral("Escritório de teste em NotaControl, DSF ou IPM"), Preparar};

}  // namespace
