// The whole road for the program's headless runs: the configured ABRASF
// send chain and query registered under the names of system 59, which the
// demo office's municipality takes at --demo, with a configuration whose
// every address is the test's peer (ZULI_TESTE_URL_CAMINHO).
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QSqlQuery>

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

// The office's protocols and unanswered sends, for the test to read headless.
class ContagemTeste : public platform::TnDMPowerParam {
 public:
  void Executar() override {
    platform::TnDMPowerParam::Executar();
    for (const char* tabela : {"LOTERPSPROTOCOLO", "LOTERPSENVIO"}) {
      QSqlQuery q = platform::nDMConexao().ExecuteQuery(
          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGOESCRIT = 1").arg(QLatin1String(tabela)));
      q.next();
      Msg(platform::TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1=%2").arg(tabela).arg(q.value(0).toInt()));
    }
  }
};

const platform::ClassRegistrar contagem({
    .name = "TZuliDPContagemCaminhoTeste",
    .kind = "DP",
    .create = platform::fabrica<ContagemTeste>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Contagem do caminho de teste",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {platform::Modulo::Zuli}}},
    .dono = "TZuliDPConsultarLoteRPSBase",
});

// Copies of the demo's invoice 1 under other numbers, row by row of each table.
int CopiarNota(int numero) {
  platform::TnDMConexao& con = platform::nDMConexao();
  int n = 0;
  for (const char* tabela : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTACOMPLEM"}) {
    QSqlQuery c = con.ExecuteQuery(
        "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME ="
        " RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL"
        " ORDER BY RF.RDB$FIELD_POSITION",
        {QString::fromLatin1(tabela)});
    QStringList colunas, valores;
    while (c.next()) {
      const QString col = c.value(0).toString();
      colunas << col;
      valores << (col == QLatin1String("NUMERONS") ? QString::number(numero) : col);
    }
    n += con.ExecuteDirect(
        QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE CODIGOESCRIT = 1 AND SERIENS = '1'"
                       " AND NUMERONS = 1")
            .arg(QLatin1String(tabela), colunas.join(u','), valores.join(u',')));
  }
  return n;
}

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL_CAMINHO");
  int n = con.ExecuteDirect(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 59 WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)");
  QStringList cfg;
  for (const char* passo : {"Envio", "ConsultaSituacaoLote", "ConsultaLote", "ConsultaNfseRps"}) {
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
  // Batches of five and of two invoices beside the demo's two.
  for (const int numero : {11, 12, 13, 14, 15, 21, 22, 31, 32, 41, 42, 51, 52, 61, 62, 66, 67, 71, 72, 73})
    n += CopiarNota(numero);
  // The demo's invoices with the complement the answer is written into.
  n += con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
  return n;
}

const platform::DemoStep passo{991, QStringLiteral("Caminho de teste do envio e da consulta de lotes RPS"), Preparar};

}  // namespace
