// The demo office on one of the own-layout providers for the program's
// headless runs: its municipality takes the system ZULI_TESTE_SISTEMA names
// and its NFS-e configuration points at ZULI_TESTE_URL.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include <QStringList>

ZULI_LIBRARY("ZuliProprioATeste", "Zuli")

namespace {

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
      {qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA")});
  const QStringList cfg{QStringLiteral("EnvioLote=%1/envio").arg(url),
                        QStringLiteral("ConsultaSituacao=%1/situacao").arg(url),
                        QStringLiteral("ConsultaLoteRPS=%1/lote").arg(url),
                        QStringLiteral("XmlNs=http://www.betha.com.br/e-nota-contribuinte-ws"),
                        QStringLiteral("NamespaceServico=http://www.joinville.sc.gov.br/nfse")};
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 80");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
      " VALUES (80, 'PREFEITURA DE TESTE', '2', ?)",
      {cfg.join(QStringLiteral("\r\n"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 80 WHERE CODIGOESCRIT = 1");
  return n;
}

const platform::DemoStep passo{999, QStringLiteral("Escritório de teste num provedor de leiaute próprio"), Preparar};

}  // namespace
