// The demo office on one of the gateways for the program's headless runs: its
// municipality takes the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration holds the account's tokens and the certificate of the file
// ZULI_TESTE_PFX, enciphered as the register writes them.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include <QFile>

ZULI_LIBRARY("ZuliGatewaysTeste", "Zuli")

namespace {

// Returns the number of rows written. An unreadable certificate file gives 0 before anything is
// changed, so the office is never left half prepared by that case.
int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const platform::FieldCipher& c = platform::FieldCipher::current();
  QFile pfx(qEnvironmentVariable("ZULI_TESTE_PFX"));
  if (!pfx.open(QIODevice::ReadOnly)) return 0;
  // Finds the municipality through office 1's establishment, matching state and municipality code
  // together.
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
  // Removes the row of an earlier run so that the insert can use key 79 again; these deletions are
  // not added to the total.
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 79");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES, CERTCONTEUDO, CERTSENHA)"
      " VALUES (79, 'GATEWAY DE TESTE', '1', ?, ?, ?)",
      {QStringLiteral("UsuarioPrefeitura=u\r\nToken=") + c.encipher(QStringLiteral("tok-pref")) +
           QStringLiteral("\r\nTokenApi=") + c.encipher(QStringLiteral("tok-api-headless")),
       c.encipher(QString::fromLatin1(pfx.readAll().toBase64())),
       c.encipher(qEnvironmentVariable("ZULI_TESTE_PFX_SENHA"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 79 WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '33334444'");
  // Adds a complement row only for invoices of office 1 that have none, so existing rows stay as
  // they are and a second run inserts no duplicates.
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  return n;
}

// Nothing here calls Preparar directly: the step hands it over, and it runs when the program
// builds the demo data.
const platform::DemoStep passo{987, QStringLiteral("Escritório de teste num gateway de NFS-e"), Preparar};

}  // namespace
