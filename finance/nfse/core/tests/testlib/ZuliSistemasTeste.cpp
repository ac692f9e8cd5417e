// For the program's headless runs over every system of the NFS-e factory:
// the codes whose row names a generator, the demo's configuration models with
// the systems their names give, the demo office put on a system (and on a
// configuration), a lot of it left sent without an answer or received, two
// of its invoices issued, and the NFS-e its first two RPS were marked with.
#include <platform/db.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include "ZuliNFSeFactory.h"

ZULI_LIBRARY("ZuliSistemasTeste", "Zuli")

namespace {

class SistemaTeste : public platform::TnDMPowerParam {
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& params) override {
    platform::TnDMPowerParam::ConfigurarParametros(params);
    params.AddParam({.alias = "pSistema", .caption = "Sistema", .kind = platform::TnTipoParam::ntpInteiro});
    params.AddParam({.alias = "pCfgNfse", .caption = "Configuração", .kind = platform::TnTipoParam::ntpInteiro});
    params.AddParam({.alias = "pLote", .caption = "Lote", .kind = platform::TnTipoParam::ntpInteiro});
  }
  void Executar() override {
    platform::TnDMPowerParam::Executar();
    const int sistema = static_cast<int>(Param("pSistema").GetAsInteger());
    if (sistema == -4) {
      // The office's own municipal nature of operation (0: none).
      const qint64 natureza = Param("pCfgNfse").GetAsInteger();
      platform::nDMConexao().ExecuteDirect(
          "UPDATE CFGESCRITORIO SET NATUREZAOPERACAOMUNICIPIO = ? WHERE CODIGOESCRIT = 1",
          {natureza > 0 ? QVariant(natureza) : QVariant(QMetaType(QMetaType::Int))});
      return;
    }
    if (sistema == -5 || sistema == -6) {
      // Lot pLote of RPS 1 and 2 of series 1: sent without an answer (-5),
      // or received under a protocol (-6).
      const qint64 lote = Param("pLote").GetAsInteger();
      platform::nDMConexao().ExecuteDirect(
          sistema == -5
              ? "INSERT INTO LOTERPSENVIO (CODIGOESCRIT, NUMEROLOTERPS, SERIERPS, NUMERONSINICIO, NUMERONSFIM,"
                " DATAENVIO) VALUES (1, ?, '1', 1, 2, CURRENT_TIMESTAMP)"
              : "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO,"
                " STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, ?, '987654321',"
                " CURRENT_TIMESTAMP, '2', '1', 1, 2)",
          {lote});
      return;
    }
    if (sistema == -7) {
      // Two invoices without receipts issued as NFS-e 9001 and 9002: their
      // series, numbers and dates, for a cancellation.
      QSqlQuery q = platform::nDMConexao().ExecuteQuery(
          "SELECT FIRST 2 SN.SERIENS, SN.NUMERONS, SN.DATAEMISSAONS FROM SERVICONOTA SN WHERE SN.CODIGOESCRIT = 1"
          " AND NOT EXISTS (SELECT 1 FROM CONTARECEBER C JOIN CONTARECEBIDA IDA ON IDA.CODIGOESCRIT ="
          " C.CODIGOESCRIT AND IDA.NUMERODCTOCR = C.NUMERODCTOCR WHERE C.CODIGOESCRIT = SN.CODIGOESCRIT AND"
          " C.SERIENS = SN.SERIENS AND C.NUMERONS = SN.NUMERONS) ORDER BY SN.SERIENS, SN.NUMERONS");
      int n = 0;
      while (q.next()) {
        platform::nDMConexao().ExecuteDirect(
            "UPDATE OR INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO, NFSECODIGOVERIF,"
            " NFSESTATUS) VALUES (1, ?, ?, ?, 'V1', '1')",
            {q.value(0), q.value(1), QStringLiteral("900%1").arg(++n)});
        Msg(platform::TnTipoMensagem::ntMsgInformacao,
            QStringLiteral("EMITIDA=%1:%2:%3")
                .arg(q.value(0).toString().trimmed(), q.value(1).toString(),
                     q.value(2).toDate().toString(QStringLiteral("dd/MM/yyyy"))));
      }
      return;
    }
    if (sistema == -8) {
      // The NFS-e numbers RPS 1 and 2 of series 1 were marked with.
      QSqlQuery q = platform::nDMConexao().ExecuteQuery(
          "SELECT SN.NUMERONS, C.NFSENUMERO FROM SERVICONOTA SN LEFT JOIN SERVICONOTACOMPLEM C ON C.CODIGOESCRIT ="
          " SN.CODIGOESCRIT AND C.SERIENS = SN.SERIENS AND C.NUMERONS = SN.NUMERONS WHERE SN.CODIGOESCRIT = 1 AND"
          " SN.SERIENS = '1' AND SN.NUMERONS BETWEEN 1 AND 2 ORDER BY SN.NUMERONS");
      while (q.next())
        Msg(platform::TnTipoMensagem::ntMsgInformacao,
            QStringLiteral("NFSE=%1:%2").arg(q.value(0).toString(), q.value(1).toString().trimmed()));
      return;
    }
    if (sistema == -1) {
      // "Modelo - Pronim (sistemas 29 e 34)": one line per system.
      QSqlQuery q = platform::nDMConexao().ExecuteQuery(
          "SELECT CODIGOCFGNFSE, DESCRICAO FROM CFGNFSE WHERE DESCRICAO STARTING WITH 'Modelo - '");
      const QRegularExpression sistemas(QStringLiteral("\\(sistemas? ([0-9 e]+)\\)"));
      while (q.next()) {
        const auto m = sistemas.match(q.value(1).toString());
        if (!m.hasMatch()) continue;
        for (const QString& n : m.captured(1).split(QStringLiteral(" e ")))
          Msg(platform::TnTipoMensagem::ntMsgInformacao,
              QStringLiteral("MODELO=%1:%2").arg(q.value(0).toInt()).arg(n.trimmed()));
      }
      return;
    }
    if (!Param("pCfgNfse").isEmpty())
      platform::nDMConexao().ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = ? WHERE CODIGOESCRIT = 1",
                                           {Param("pCfgNfse").GetAsInteger()});
    if (sistema == 0) {
      // With the kind of its query's column: 0 none, 1 a process, 2 an object.
      for (int s = 1; s < 256; ++s) {
        const auto linha = zuli::nfse::TnNfseFactory::Linha(static_cast<platform::TnSistemaNFSe>(s), true);
        if (linha.gerador.tipo != zuli::nfse::TipoEntradaNfse::Nenhuma)
          Msg(platform::TnTipoMensagem::ntMsgInformacao,
              QStringLiteral("SISTEMA=%1 CONSULTA=%2").arg(s).arg(static_cast<int>(linha.consulta.tipo)));
      }
      return;
    }
    if (sistema == -3) {
      platform::nDMConexao().ExecuteDirect("DELETE FROM LOTERPSENVIO WHERE CODIGOESCRIT = 1");
      // The NFS-e a test's fake issued (80<n>, or SP0032's 0000-0000-000<n>)
      // leave the invoices free again.
      platform::nDMConexao().ExecuteDirect(
          "UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = NULL, NFSENUMERO = NULL, NFSECODIGOVERIF = NULL,"
          " NFSEDATAEMISSAO = NULL WHERE CODIGOESCRIT = 1 AND (NFSENUMERO STARTING WITH '80' OR"
          " NFSENUMERO STARTING WITH '0000-0000-')");
      return;
    }
    if (sistema == -2) {
      // The office's sends without an answer and its kept protocols.
      for (const char* tabela : {"LOTERPSENVIO", "LOTERPSPROTOCOLO"}) {
        QSqlQuery q = platform::nDMConexao().ExecuteQuery(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGOESCRIT = 1").arg(QLatin1String(tabela)));
        Msg(platform::TnTipoMensagem::ntMsgInformacao,
            QStringLiteral("%1=%2").arg(QLatin1String(tabela)).arg(q.next() ? q.value(0).toInt() : -1));
      }
      return;
    }
    platform::nDMConexao().ExecuteDirect(
        "UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE EXISTS (SELECT 1 FROM ESTAB ES JOIN ESCRITORIO E ON"
        " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
        " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)",
        {sistema});
  }
};

const platform::ClassRegistrar registro({
    .name = "TZuliDPSistemaNfseTeste",
    .kind = "DP",
    .create = platform::fabrica<SistemaTeste>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Sistema de NFS-e do escritório de teste",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {platform::Modulo::Zuli}}},
    .dono = "TZuliDPConsultarLoteRPSBase",
});

}  // namespace
