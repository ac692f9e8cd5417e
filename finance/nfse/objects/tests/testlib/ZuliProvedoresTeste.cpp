// The demo office on one of the object-model providers for the program's
// headless runs: its municipality takes the system ZULI_TESTE_SISTEMA names,
// and its NFS-e configuration sends every address to ZULI_TESTE_URL.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliProvedoresTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  QStringList cfg;
  for (const char* chave : {"UrlEnvio", "UrlConsultaSituacao", "UrlConsultaLote", "UrlCancelarNfse", "Url"})
    cfg << QString::fromLatin1(chave) + "=" + Endereco(QStringLiteral("/") + QString::fromLatin1(chave));
  // The office's keys of the providers that identify it by one (Memory, RLZ, EddyData).
  cfg << QStringLiteral("hashValidador=hv-teste") << QStringLiteral("Chave=ch-teste")
      << QStringLiteral("token=tk-teste");
  int n = EscritorioDoTeste(con, 79, "1", cfg);
  n += Complementos(con);
  // PublicSoft asks the exigibility and the special regime of every RPS.
  if (qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") == 152)
    n += con.ExecuteDirect(
        "UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1, REGIMEESPECIALTRIBUTACAO = 6 WHERE CODIGOESCRIT = 1 AND"
        " COALESCE(REGIMEESPECIALTRIBUTACAO, 0) = 0");
  // SIGISS asks every client's telephone.
  if (qEnvironmentVariableIntValue("ZULI_TESTE_SISTEMA") == 40)
    n += con.ExecuteDirect(
             "UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '33330000' WHERE DDDFONECLIENTE IS NULL OR"
             " NUMEROFONECLIENTE IS NULL") +
         con.ExecuteDirect(
             "UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = '692060101' WHERE CODIGOESCRIT = 1"
             " AND CODIGOTRIBMUNICSERVICO IS NULL");
  // Invoices 1 and 2 of series 1 without receipts, so that they may be cancelled.
  n += con.ExecuteDirect(
      "DELETE FROM CONTARECEBIDA WHERE CODIGOESCRIT = 1 AND NUMERODCTOCR IN (SELECT NUMERODCTOCR FROM CONTARECEBER"
      " WHERE CODIGOESCRIT = 1 AND SERIENS = '1' AND NUMERONS IN (1, 2))");
  return n;
}

const platform::DemoStep passo{992, QStringLiteral("Escritório de teste num provedor de NFS-e"), Preparar};

}  // namespace
