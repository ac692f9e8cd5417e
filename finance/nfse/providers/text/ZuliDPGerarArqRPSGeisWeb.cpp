// System 28 (GeisWeb): no web service; each RPS one record of 748
// characters in "Lote_RPS_<lote>.txt" for the office to upload, with neither
// header nor trailer.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPGerarArqRPSTxt.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliRegistroFixo.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSGeisWebNatureza", "Natureza da operação \"%s\" não é aceita pelo GeisWeb, que aceita de 1 a 4."},
    {"ZuliSGeisWebTamanho", "O registro tem %d caracteres e o leiaute do GeisWeb tem %d."},
    {"ZuliSGeisWebNegativo", "O valor total do RPS é negativo (%s), e o leiaute do GeisWeb só tem valores positivos."},
};

using A = Ajuste;
// clang-format off
const QList<CampoFixo> kRps = {
    {1, 1, 14, A::ZerosEsquerda},     // office's tax id
    {2, 15, 5, A::Exato},             // "RPS  "
    {3, 20, 2, A::Exato},             // "U "
    {4, 22, 8, A::ZerosEsquerda},     // RPS number
    {5, 30, 4, A::ZerosEsquerda},     // municipal service code
    {6, 34, 1, A::Exato},             // nature of operation
    {7, 35, 8, A::Exato},             // issue date
    {8, 43, 14, A::ZerosEsquerda},    // total, in hundredths
    {9, 57, 14, A::ZerosEsquerda},    // the same total
    {10, 71, 14, A::BrancosEsquerda}, // client's tax id
    {11, 85, 50, A::BrancosDireita},  // client's municipality
    {12, 135, 14, A::Exato},          // when the file was made
    {13, 149, 500, A::BrancosDireita},// discrimination
    {14, 649, 100, A::BrancosDireita},// PIS|COFINS|CSLL|IRRF|INSS
};
// clang-format on

QString Centavos(const Decimal& v) { return Nutil::SoDigitos(rps::IntFormatFloat(Nutil::RoundValor(v, 2), 2)); }

// Both tax ids take digits only: a client with letters is left out.
class TZuliDPGerarArqRPSGeisWeb : public TZuliTextoSoRps<TZuliDPGerarArqRPSTxt> {
  Q_OBJECT
 public:
  void GerarRPS() override;
};

void TZuliDPGerarArqRPSGeisWeb::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  QString codigo = rps::PegarCodigoMunicipal(FCtx, false).trimmed();
  if (codigo.isEmpty()) {
    itens.first();
    RelatarProblemaGeracaoRPS(
        Vdconsts::text("ZuliSRpsAbrasfSemCodigoMunicipal",
                       rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString()),
        true);
  }
  const QString natureza =
      Complemento(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString().trimmed();
  const qsizetype n = QStringLiteral("1234").indexOf(natureza.size() == 1 ? natureza : QStringLiteral("-"));
  if (n < 0) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSGeisWebNatureza", natureza), true);
  const Decimal valorTotal = rps::CalcularValorTotalNota(FCtx);
  // Its digits alone would read as a positive amount.
  if (valorTotal < Decimal())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSGeisWebNegativo", rps::IntFormatFloat(valorTotal, 2)), true);
  const QString total = Centavos(valorTotal);
  itens.first();
  QStringList impostos;
  for (int ix : {FCtx.ixVALORPIS, FCtx.ixVALORCOFINS, FCtx.ixVALORCSLL, FCtx.ixVALORIRRF, FCtx.ixVALORINSS}) {
    const Decimal v = rps::Campo(&itens, ix, "ixVALOR").asDecimal();
    impostos << (v > Decimal() ? Centavos(v) : QStringLiteral("0"));
  }
  const QStringList valores{
      Nutil::InscrFederalCanonica(rps::PegarInscrFederalEscrit(FCtx)),
      QStringLiteral("RPS  "),
      QStringLiteral("U "),
      nota(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed(),
      Nutil::LimparStrToAlphaNumeric(codigo),
      n < 0 ? QStringLiteral(" ") : QString(QStringLiteral("NTPR")[n]),
      nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("yyyyMMdd")),
      total,
      total,
      Nutil::InscrFederalCanonica(rps::PegarInscrFederalTomador(FCtx)),
      Nutil::LimparAcentuacao(nota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").asString().left(50)).toUpper(),
      Clock::current().now().toString(QStringLiteral("yyyyMMddHHmmss")),
      rps::MontarDiscriminacao(FCtx).replace(u'\r', QStringLiteral("\\r\\n")),
      impostos.join(u'|'),
  };
  QStringList problemas;
  const QString linha = MontarRegistro(kRps, valores, problemas);
  if (linha.size() != TamanhoRegistro(kRps))
    problemas << Vdconsts::text("ZuliSGeisWebTamanho", static_cast<int>(linha.size()), TamanhoRegistro(kRps));
  for (const QString& p : problemas) RelatarProblemaGeracaoRPS(p, true);
  FLote += linha + QStringLiteral("\r\n");
}

const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSGeisWeb",
                                                             fabrica<TZuliDPGerarArqRPSGeisWeb>));

}  // namespace

#include "ZuliDPGerarArqRPSGeisWeb.moc"
