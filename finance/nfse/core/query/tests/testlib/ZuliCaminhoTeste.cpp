// The whole road for the program's headless runs: the configured ABRASF
// send chain and query registered under the names of system 59, which the
// demo office's municipality takes at --demo, with a configuration whose
// every address is the test's peer (ZULI_TESTE_URL_CAMINHO).
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliDPGerarArqRPSAbrasfWS.h"

ZULI_LIBRARY("ZuliCaminhoTeste", "Zuli")

namespace {

class EnvioTeste : public TZuliDPGerarArqRPSAbrasfWSGenerico {};
class ConsultaTeste : public TZuliDPConsultarLoteRpsAbrasfGenerico {};

const platform::ClassRegistrar envio({
    .name = "TZuliDPGerarArqRpsDBSeller",
    .kind = "DP",
    .create = platform::fabrica<EnvioTeste>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe (caminho de teste)",
               .criarMenu = false,
               .modules = {platform::Modulo::Zuli}}},
});

const platform::ClassRegistrar consulta({
    .name = "TZuliDPConsultarLoteRpsDBSeller",
    .kind = "DP",
    .create = platform::fabrica<ConsultaTeste>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Consultar Lote de RPS (caminho de teste)",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {platform::Modulo::Zuli}}},
    .dono = "TZuliDPConsultarLoteRPSBase",
});

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL_CAMINHO");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 59 WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)");
  QStringList cfg;
  for (const char* passo : {"Envio", "ConsultaSituacaoLote", "ConsultaLote"}) {
    const QString p = QString::fromLatin1(passo);
    cfg << QStringLiteral("URL%1=%2").arg(p, url) << QStringLiteral("SoapAction%1=urn:%1").arg(p)
        << (p == QLatin1String("Envio") ? QStringLiteral("ElementoRespostaEnvio=outputXML")
                                        : QStringLiteral("ElementoRetorno%1=outputXML").arg(p));
  }
  con.ExecuteDirect("DELETE FROM CFGNFSE WHERE CODIGOCFGNFSE = 78");
  n += con.ExecuteDirect(
      "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES)"
      " VALUES (78, 'PREFEITURA DE TESTE', '2', ?)",
      {cfg.join(QStringLiteral("\r\n"))});
  n += con.ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 78 WHERE CODIGOESCRIT = 1");
  // The demo's invoices with the complement the answer is written into.
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  return n;
}

const platform::DemoStep passo{991, QStringLiteral("Caminho de teste do envio e da consulta de lotes RPS"), Preparar};

}  // namespace
