// The demo office on one of the systems that take one invoice per call, for
// the program's headless runs: its municipality takes the system
// ZULI_TESTE_SISTEMA names, its NFS-e configuration points at ZULI_TESTE_URL,
// its items carry "activity|CNAE" codes and its contracts a CFPS.
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliNotaANotaTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QStringList cfg{"URLEnvio=" + Endereco("/envio"),
                        "URLConsulta=" + Endereco("/consulta"),
                        "URLToken=" + Endereco("/token"),
                        "Login=escritorio",
                        "NamespaceSchema=urn:requisicao-teste",
                        "NamespaceServico=http://ns.mgm.teste",
                        "HostAcao=http://acao.mgm.teste",
                        "usuario=usuario-mgm",
                        "prf=11.222.333/0001-81",
                        "HostsNfse=www.localhost"};
  int n =
      EscritorioDoTeste(con, 79, "1", cfg, platform::FieldCipher::current().encipher(QStringLiteral("s3nha-teste")));
  n += con.ExecuteDirect("UPDATE CFGESCRITORIO SET AEDFESCRIT = '1234567' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE SERVICOCONTRATO SET CFPS = '9201' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '171901|692060' WHERE CODIGOESCRIT = 1");
  n += Complementos(con);
  return n;
}

const platform::DemoStep passo{986, QStringLiteral("Escritório de teste num sistema de NFS-e nota a nota"), Preparar};

}  // namespace
