// What the program's headless runs over the real call objects need beside it
// in a test: an office 1 on the system ZULI_TESTE_SISTEMA names, every address
// of its configuration under ZULI_TESTE_URL, batch 7 with its protocol and
// invoices 4 and 5 of series "A" that carry their NFS-e; the password
// ZULI_TESTE_SENHA, enciphered as the register writes it.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

// Builds the database state for the runs and hands its preparing function over by constructing one
// object when the library is loaded. Two environment variables decide whether it acts at all; the
// rows it writes then lean on each other, from configuration to office, municipality, batch and
// invoices.
ZULI_LIBRARY("ZuliPortasTeste", "Zuli")

namespace {

// Returns 0 and leaves the database alone when the address is empty or the system number is unset,
// not a number or 0. Otherwise it returns the sum of what the writes gave back, the DELETE not
// counted.
int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const int sistema = qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA");
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  if (!sistema || url.isEmpty()) return 0;
  const QStringList cfg{"Url=" + url,
                        "URLConsulta=" + url,
                        "URLCancelamento=" + url,
                        "SoapActionBase=http://www.e-governeapps2.com.br",
                        "URLToken=" + url,
                        "AEDF=1234567"};
  // Clearing row 79 first lets a repeated run write it again with the current address and password
  // through a plain INSERT.
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 79");
  int n = con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES, SENHA)"
      " VALUES (79, 'PREFEITURA DE TESTE', '2', ?, ?)",
      {cfg.join(QStringLiteral("\r\n")),
       platform::FieldCipher::current().encipher(qEnvironmentVariable("ZULI_TESTE_SENHA"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 79 WHERE CODIGOESCRIT = 1");
  // The municipality is found through office 1's establishment by state and municipality code
  // together, so the system number lands on that row and no other place is touched.
  n += con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {sistema});
  // The range 4 to 5 must agree with the invoice numbers in the loop below.
  n += con.ExecuteDirect(
      "UPDATE OR INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'PROT-7', CURRENT_TIMESTAMP, '1', 'A', 4, 5)");
  const QVariant cliente =
      con.PrimeiraLinha("SELECT MIN(CODIGOCLIENTE) FROM CLIENTE").value_or(QVariantList{1}).value(0);
  for (int nota : {4, 5}) {
    // The amounts agree with each other: an ISS base of 100 at a rate of 2 gives the ISS value 2,
    // and the other taxes stay at 0.
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS,"
        " DATABASENS, VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) VALUES (1, 'A', ?, ?, '2026-12-10', '2026-12-01', 1, 100,"
        " 100, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, CURRENT_TIMESTAMP, 1, 0, 0, 0, 0, 2, 0, 0)",
        {nota, cliente});
    // The NFS-e number is 900 followed by the invoice number, so invoice 4 carries 9004 and
    // invoice 5 carries 9005.
    n += con.ExecuteDirect(
        "UPDATE OR INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF,"
        " NFSESTATUS) VALUES (1, 'A', ?, ?, 'V1', '1')",
        {nota, QStringLiteral("900%1").arg(nota)});
  }
  return n;
}

// Nothing here calls Preparar directly; constructing this object passes it on.
const platform::DemoStep passo{118, QStringLiteral("Escritório de teste dos serviços municipais"), Preparar};

}  // namespace
