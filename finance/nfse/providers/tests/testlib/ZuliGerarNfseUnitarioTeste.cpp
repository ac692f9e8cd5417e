// The demo office on IssWeb or GO0095 for the program's headless runs: its
// municipality takes the system ZULI_TESTE_SISTEMA names, its NFS-e
// configuration points at ZULI_TESTE_URL with the keys those providers read,
// and every municipality has a secondary code.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliGerarNfseUnitarioTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const int sistema = qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA");
  const QStringList cfg{
      "URLEnvio=" + Endereco("/envio"),
      "URLConsulta=" + Endereco("/consulta"),
      "URLConsultaLote=" + Endereco("/consulta"),
      QStringLiteral("SoapActionEnvio=gerarNfse"),
      QStringLiteral("SoapActionConsultaLote=consultarNfsePorRps"),
      QStringLiteral("ElementoRespostaEnvio=return"),
      QStringLiteral("ElementoRetornoConsultaLote=return"),
      QStringLiteral("Usuario=ilha"),
      QStringLiteral("NamespaceServico=") +
          (sistema == 56 ? QStringLiteral("http://nfse.teste.gyn/ws/") : QStringLiteral("urn:issweb")),
      QStringLiteral("NamespaceSchema=http://nfse.teste.gyn/xsd/nfse_gyn_v02.xsd")};
  int n = EscritorioDoTeste(con, 96, "2", cfg, platform::FieldCipher::current().encipher(QStringLiteral("a&b<c")));
  n += con.ExecuteDirect("UPDATE MUNICIPIO SET CODIGOSECUND = '25300'");
  n += Complementos(con);
  n += con.ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1 WHERE CODIGOESCRIT = 1");
  return n;
}

const platform::DemoStep passo{996, QStringLiteral("Escritório de teste em IssWeb ou Goiânia"), Preparar};

}  // namespace
