// The demo office on one of the own-layout providers for the program's
// headless runs: its municipality takes the system ZULI_TESTE_SISTEMA names,
// its NFS-e configuration points at ZULI_TESTE_URL with every key they read,
// and its invoices have the complements they need.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliOwnLayoutCTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QStringList cfg{"URLEnvio=" + Endereco("/envio"),
                        "URLConsulta=" + Endereco("/consulta"),
                        QStringLiteral("Login=escritorio-teste"),
                        QStringLiteral("NamespaceServico=urn:servico-teste"),
                        QStringLiteral("NamespaceSchema=urn:schema-teste"),
                        QStringLiteral("CodigoUsuario=USUARIO-SECRETO"),
                        QStringLiteral("CodigoContribuinte=CONTRIBUINTE-SECRETO"),
                        QStringLiteral("SituacoesTributariasConam=1")};
  int n = EscritorioDoTeste(con, 988, "2", cfg, QStringLiteral("senha-de-teste"));
  n += con.ExecuteDirect("UPDATE CFGESCRITORIO SET SITUACAOTRIBUTARIAIPM = 1 WHERE CODIGOESCRIT = 1");
  n += Complementos(con);
  n += con.ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM C SET NATUREZAOPERACAO = 1, REGIMEESPECIALTRIBUTACAO = 1,"
      " CODIGOTRIBMUNICSERVICO = '0101', CODIGOCNAESERVICO = 6920601,"
      " SIGLAESTADOLOCALTRIB = (SELECT ES.SIGLAESTADO FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA ="
      " ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1),"
      " CODIGOMUNICLOCALTRIB = (SELECT ES.CODIGOMUNIC FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA ="
      " ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1) WHERE CODIGOESCRIT = 1");
  return n;
}

const platform::DemoStep passo{988, QStringLiteral("Escritório de teste num provedor de NFS-e de leiaute próprio"),
                               Preparar};

}  // namespace
