// The demo office on one of the systems that take one invoice per call, for
// the program's headless runs: its municipality takes the system
// ZULI_TESTE_SISTEMA names, its NFS-e configuration points at ZULI_TESTE_URL,
// its items carry "activity|CNAE" codes and its contracts a CFPS.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliNotaANotaTeste", "Zuli")

namespace {

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
  const QStringList cfg{"URLEnvio=" + url + "/envio",
                        "URLConsulta=" + url + "/consulta",
                        "URLToken=" + url + "/token",
                        "Login=escritorio",
                        "NamespaceSchema=urn:requisicao-teste",
                        "NamespaceServico=http://ns.mgm.teste",
                        "HostAcao=http://acao.mgm.teste",
                        "usuario=usuario-mgm",
                        "prf=11.222.333/0001-81",
                        "HostsNfse=www.localhost"};
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 79");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES, SENHA)"
      " VALUES (79, 'PREFEITURA DE TESTE', '1', ?, ?)",
      {cfg.join(QStringLiteral("\r\n")), platform::FieldCipher::current().encipher(QStringLiteral("s3nha-teste"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 79 WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE CFGESCRITORIO SET AEDFESCRIT = '1234567' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE SERVICOCONTRATO SET CFPS = '9201' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '171901|692060' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  return n;
}

const platform::DemoStep passo{986, QStringLiteral("Escritório de teste num sistema de NFS-e nota a nota"), Preparar};

}  // namespace
