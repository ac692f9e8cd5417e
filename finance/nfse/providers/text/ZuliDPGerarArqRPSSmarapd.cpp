// System 83 (Smarapd): "Lote_RPS_<lote>.txt" for upload, a header "0" of 150
// characters, per note an RPS "1" (1800), one item "2" per item (1100) and a
// due date "3" (33), and a trailer "9" (47) with the count and the totals.
#include <platform/db.h>
#include <platform/text.h>

#include "ZuliGerarTextoFixo.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliSmarapdLeiaute.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

QString Data(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

class TZuliDPGerarArqRPSSmarapd : public TZuliGerarTextoFixo {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSTxt::InicializarVariaveis();
    FVersaoArquivo = QStringLiteral("10");
    FTamInscrMunicPrestador = 8;
    FValorTotalISS = Decimal();
  }
  // The office's tax id is a numeric field: one with letters gets no file.
  bool InscrEscritorioSoDigitos() const override { return true; }
  void GerarCabecalho() override;
  void GerarRodape() override;
  void GerarRPS() override;

 private:
  Decimal FValorTotalISS;
};

void TZuliDPGerarArqRPSSmarapd::GerarCabecalho() {
  FCtx.curCFGESCRITORIO->first();
  const bool cnpj = Nota(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asString().trimmed() == QLatin1String("1");
  Registro(smarapd::kCabecalho, {QStringLiteral("0"), cnpj ? QStringLiteral("2") : QStringLiteral("1"),
                                 Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx)),
                                 PegarInscrMunicipalPrestador(), FVersaoArquivo, QString()});
}

void TZuliDPGerarArqRPSSmarapd::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return nota(ix, cache).asString(); };
  const QString sequencia = QString::number(FQtdeRPSGerados + 1);
  const Decimal servicos = CalcularValorServicos();
  const bool retido = TemIssRetido();
  const Decimal iss =
      nota(retido ? FCtx.ixServicoNotaVALORISSRETIDO : FCtx.ixServicoNotaVALORISS, "ixServicoNotaISS").asDecimal();
  FValorTotalServicos += servicos;
  FValorTotalISS += iss;
  const QDate emissao = nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
  const QString rua = rps::PegarTipoLogradouro(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE")) + u' ' +
                      texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE");
  const QString tipo = texto(FCtx.ixTIPOINSCR, "ixTIPOINSCR").trimmed();
  const QString pessoa = tipo == QLatin1String("1")   ? QStringLiteral("F")
                         : tipo == QLatin1String("2") ? QStringLiteral("J")
                                                      : QStringLiteral("O");
  const QString municipio = texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC");
  const QString estado = texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO");
  const QString aliquota = ValorImplicito(rps::PegarAliquota(FCtx), 2);
  const QString zero = QStringLiteral("0");
  const QString codigo = Nutil::LimparStrToAlphaNumeric(rps::PegarCodigoTributacaoMunicipio(FCtx, true));
  const QString documento = ValidarCliente();
  // A person's tax id is validated again, as the field asks: its warning shows twice.
  const QString documentoOuIe = tipo == QLatin1String("1") ? ValidarCliente() : PegarInscrEstadualTomador();
  Registro(
      smarapd::kRps,
      {// 1-8: the note
       QStringLiteral("1"), sequencia, zero, QStringLiteral("1"), Data(emissao), codigo, QStringLiteral("511"),
       QStringLiteral("17"),
       // 9-17: the client
       documento, TextoNota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO", 100), PegarCepTomador(), TextoCortado(rua, 100),
       TextoNota(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE", 50), TextoCortado(municipio, 60),
       TextoCortado(estado, 2), TextoCortado(rua, 100), TextoNota(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE", 80),
       // 18-29: the values
       QStringLiteral("S"), retido ? QStringLiteral("S") : QStringLiteral("N"), ValorImplicito(servicos, 2), zero,
       ValorImplicito(iss, 2), aliquota, ValorImplicito(servicos, 2),
       ValorNota(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
       ValorNota(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"),
       ValorNota(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"),
       ValorNota(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"),
       ValorNota(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"),
       // 30-35: replacement, observations, person
       PegarNumeroRpsSubstituido().trimmed(), QStringLiteral("S"),
       TextoCortado(texto(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA") + u' ' + FCtx.FParObservacao, 255), Data(emissao), pessoa,
       TextoCortado(documentoOuIe, 20),
       // 36-54: fixed fields, the place and its ISS again, the month
       QString(), QString(), QString(), QString(), zero, QString(), zero, zero, QStringLiteral("2"),
       QStringLiteral("2"), zero, zero, TextoCortado(municipio, 100), TextoCortado(estado, 2), ValorImplicito(iss, 2),
       aliquota, QString(), emissao.toString(QStringLiteral("MMyyyy")), QString()});

  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const QString quantidade = QString::number(itens.recordCount());
  for (itens.first(); !itens.eof(); itens.next()) {
    const auto item = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
    Registro(smarapd::kItem,
             {QStringLiteral("2"), sequencia, quantidade,
              ValorImplicito(item(FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").asDecimal(), 4),
              QStringLiteral("UN"),
              ValorImplicito(item(FCtx.ixItemVALORUNITSERVNOTAITEM, "ixItemVALORUNITSERVNOTAITEM").asDecimal(), 9),
              ValorImplicito(item(FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal(), 9),
              TextoCortado(item(FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() + u' ' +
                               item(FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString(),
                           911),
              QString()});
  }

  // The earliest due date of the note's receivables; a note without one is due when issued.
  const auto venc = nDMConexao().PrimeiraLinha(
      QStringLiteral(
          "SELECT MIN(DATAVCTOCR) FROM CONTARECEBER WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"),
      {FCtx.FParCodigoEscrit, texto(FCtx.ixSERIENS, "ixSERIENS"), nota(FCtx.ixNUMERONS, "ixNUMERONS").asInteger()});
  const QDate vencimento = venc && !venc->value(0).isNull() ? venc->value(0).toDate() : emissao;
  Registro(smarapd::kVencimento,
           {QStringLiteral("3"), sequencia, QStringLiteral("1"), Data(vencimento), ValorImplicito(servicos, 2)});
}

void TZuliDPGerarArqRPSSmarapd::GerarRodape() {
  Registro(smarapd::kRodape,
           {QStringLiteral("9"), QString::number(FQtdeRPSGerados), ValorImplicito(FValorTotalServicos, 2),
            ValorImplicito(FValorTotalDeducoes, 2), ValorImplicito(FValorTotalISS, 2)});
}

const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSSmarapd",
                                                             fabrica<TZuliDPGerarArqRPSSmarapd>));

}  // namespace

#include "ZuliDPGerarArqRPSSmarapd.moc"
