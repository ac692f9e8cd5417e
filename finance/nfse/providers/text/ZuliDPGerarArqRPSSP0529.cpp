// System 20: "Lote_RPS_<lote>.txt" for upload, with a header "1" of 28
// characters, per note an RPS "2" (443), one item "3" per item (303) and a
// client "4" (327), and a trailer "9" (8) counting the records 2, 3 and 4.
#include <platform/text.h>

#include "ZuliGerarTextoFixo.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliSP0529Leiaute.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

class TZuliDPGerarArqRPSSP0529 : public TZuliGerarTextoFixo {
  Q_OBJECT
 public:
  void GerarCabecalho() override;
  void GerarRodape() override;
  void GerarRPS() override;
  // The client's tax id is a text field of 14: a CNPJ with letters is written so.
  bool InscrTomadorSoDigitos() const override { return false; }

 private:
  int FCountRegistro = 0;
};

void TZuliDPGerarArqRPSSP0529::GerarCabecalho() {
  FCountRegistro = 0;
  FVersaoArquivo = QStringLiteral("1");
  FTamInscrMunicPrestador = 8;
  Cabecalho(sp0529::kCabecalho, FVersaoArquivo);
}

void TZuliDPGerarArqRPSSP0529::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  const QString numero = TextoCortado(PegarNumeroRpsSubstituido(), 12);
  const QDate emissao = nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
  const Field& municCliente = nota(FCtx.ixServicoNotaCODIGOMUNICCLIENTE, "ixServicoNotaCODIGOMUNICCLIENTE");
  const Field& municEscrit = nota(FCtx.ixServicoNotaCODIGOMUNICESCRIT, "ixServicoNotaCODIGOMUNICESCRIT");
  const bool noMunicipio =
      municCliente.isNull() || municEscrit.isNull() || municCliente.asInteger() == municEscrit.asInteger();
  const bool simples =
      Complemento(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL").asInteger() == 1;
  const Decimal aliquota = simples || noMunicipio ? Decimal() : rps::PegarAliquota(FCtx);
  QDate vencimento = emissao;
  if (nota(FCtx.ixServicoNotaVISTAPRAZO, "ixServicoNotaVISTAPRAZO").asInteger() != 1) {
    const QDate v = rps::PegarDataVencimentoNF(FCtx.FParCodigoEscrit, nota(FCtx.ixNUMERONS, "ixNUMERONS").asInteger(),
                                               nota(FCtx.ixSERIENS, "ixSERIENS").asString());
    if (v.isValid()) vencimento = v;
  }
  const QString observacao = rps::IntercalarStringsComSeparador(
      {QString(), nota(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString().trimmed(), FCtx.FParObservacao.trimmed()},
      QStringLiteral("\r\n"));
  // Before the item records: the code's search walks the item rows.
  const QString codigo = TextoCortado(rps::PegarCodigoMunicipal(FCtx, false), 5);
  const QString documento = TextoCortado(ValidarCliente(), 14);
  Registro(sp0529::kRps,
           {QStringLiteral("2"), numero, DataAmd(emissao), noMunicipio ? QStringLiteral("1") : QStringLiteral("2"),
            ValorImplicito(CalcularValorServicos(), 2), codigo, ValorImplicito(aliquota, 2),
            ValorNota(FCtx.ixServicoNotaVALORISSRETIDO, "ixServicoNotaVALORISSRETIDO"),
            ValorNota(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"),
            ValorNota(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"),
            ValorNota(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
            ValorNota(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"),
            ValorNota(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"), documento, DataAmd(vencimento),
            TextoCortado(observacao, 255), QStringLiteral("0"), QStringLiteral("1"), QString()});
  ++FCountRegistro;

  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  for (itens.first(); !itens.eof(); itens.next()) {
    const auto item = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&itens, ix, cache); };
    Registro(
        sp0529::kItem,
        {QStringLiteral("3"), numero,
         ValorImplicito(item(FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").asDecimal(), 4),
         QStringLiteral("UM"), TextoCortado(item(FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString(), 255),
         ValorImplicito(item(FCtx.ixItemVALORUNITSERVNOTAITEM, "ixItemVALORUNITSERVNOTAITEM").asDecimal(), 4)});
    ++FCountRegistro;
  }

  Registro(sp0529::kTomador,
           {QStringLiteral("4"), TextoCortado(ValidarCliente(), 14), numero,
            TextoNota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO", 50), TextoCortado(PegarInscrMunicipalTomador(), 20),
            TextoCortado(PegarInscrEstadualTomador(), 20), TextoNota(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE", 50),
            TextoNota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC", 50), TextoNota(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO", 2),
            PegarCepTomador(), TextoNota(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE", 50), QString()});
  ++FCountRegistro;
}

void TZuliDPGerarArqRPSSP0529::GerarRodape() {
  Registro(sp0529::kRodape, {QStringLiteral("9"), QString::number(FCountRegistro)});
}

const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSSP0529",
                                                             fabrica<TZuliDPGerarArqRPSSP0529>));

}  // namespace

#include "ZuliDPGerarArqRPSSP0529.moc"
