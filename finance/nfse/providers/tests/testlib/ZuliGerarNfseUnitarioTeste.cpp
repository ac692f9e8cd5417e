// The demo office on IssWeb or GO0095 for the program's headless runs: its
// municipality takes the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration points at ZULI_TESTE_URL with the keys those providers read,
// and every municipality has a secondary code.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliGerarNfseUnitarioTeste", "Zuli")

namespace {

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  const int sistema = qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {sistema});
  n += con.ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '25300'");
  const QStringList cfg{
      QStringLiteral("URLEnvio=%1/envio").arg(url),
      QStringLiteral("URLConsulta=%1/consulta").arg(url),
      QStringLiteral("URLConsultaLote=%1/consulta").arg(url),
      QStringLiteral("SoapActionEnvio=gerarNfse"),
      QStringLiteral("SoapActionConsultaLote=consultarNfsePorRps"),
      QStringLiteral("ElementoRespostaEnvio=return"),
      QStringLiteral("ElementoRetornoConsultaLote=return"),
      QStringLiteral("Usuario=ilha"),
      QStringLiteral("NamespaceServico=") +
          (sistema == 56 ? QStringLiteral("http://nfse.teste.gyn/ws/") : QStringLiteral("urn:issweb")),
      QStringLiteral("NamespaceSchema=http://nfse.teste.gyn/xsd/nfse_gyn_v02.xsd")};
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 96");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES, SENHA)"
      " VALUES (96, 'PREFEITURA DE TESTE', '2', ?, ?)",
      {cfg.join(QStringLiteral("\r\n")), platform::FieldCipher::current().encipher(QStringLiteral("a&b<c"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 96 WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  n += con.ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1 WHERE CODIGOESCRIT = 1");
  return n;
}

const platform::DemoStep passo{996, QStringLiteral("Escritório de teste em IssWeb ou Goiânia"), Preparar};

}  // namespace
