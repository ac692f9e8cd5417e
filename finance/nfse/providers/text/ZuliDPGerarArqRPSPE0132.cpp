// System 14: "Lote_RPS_<lote>.txt" for upload, a header "10" of 51
// characters, one detail "20" of 4954 per note and a trailer "90" of 70.
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliGerarTextoFixo.h"
#include "ZuliPE0132Leiaute.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

class TZuliDPGerarArqRPSPE0132 : public TZuliGerarTextoFixo {
  Q_OBJECT
 public:
  void GerarCabecalho() override;
  void GerarRodape() override;
  void GerarRPS() override;
  // The office's tax id is a numeric field: one with letters gets no file.
  bool InscrEscritorioSoDigitos() const override { return true; }
};

void TZuliDPGerarArqRPSPE0132::GerarCabecalho() {
  const auto [inicial, final_] = DatasDoLote();
  Registro(pe0132::kCabecalho, {QStringLiteral("10"), QStringLiteral("003"),
                                Nota(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asString().trimmed(),
                                Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx)),
                                PegarInscrMunicipalPrestador(), DataAmd(inicial), DataAmd(final_)});
}

void TZuliDPGerarArqRPSPE0132::GerarRPS() {
  const auto nota = [this](int ix, const char* cache) -> const Field& { return Nota(ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return nota(ix, cache).asString(); };
  const auto complem = [this](int ix, const char* cache) { return Complemento(ix, cache).asString().trimmed(); };
  const Decimal servicos = CalcularValorServicos();
  FValorTotalServicos += servicos;
  const bool substitui =
      Nutil::LimparStrToInteger(complem(FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO"), 0) != 0;
  const QString numero = texto(FCtx.ixNUMERONS, "ixNUMERONS").trimmed();
  const QString tipoTomador = TipoTomador();
  // The first code the items give, wherever the cursor was left; one that
  // does not fit its four positions is refused, never cut.
  const QString codigo = rps::PegarCodigoMunicipal(FCtx, false).remove(u'.').trimmed();
  if (codigo.size() > 4)
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSTextoCampoLongo", 28, 4, codigo, static_cast<int>(codigo.size())),
                              true);
  QString discriminacao = rps::MontarDiscriminacao(FCtx);
  discriminacao.replace(u'\r', u'|');
  const QString zero = QStringLiteral("0");
  Registro(pe0132::kRps,
           {// 1-7: the note
            QStringLiteral("20"), zero,
            TextoCortado(substitui ? complem(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO")
                                   : FCtx.FParSerieNF,
                         5),
            substitui ? complem(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO") : numero,
            DataAmd(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()), QStringLiteral("1"), tipoTomador,
            // 8-21: the client
            ValidarCliente(), PegarInscrMunicipalTomador(), PegarInscrEstadualTomador(),
            TextoNota(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO", 115),
            TextoCortado(rps::PegarTipoLogradouro(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE")), 3),
            TextoNota(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE", 125),
            TextoNota(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE", 10),
            TextoNota(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE", 60),
            TextoNota(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE", 72),
            TextoNota(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC", 50), TextoNota(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO", 2),
            PegarCepTomador(), QString(), TextoNota(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE", 80),
            // 22-30: the service
            QString::number(
                Nutil::LimparStrToInteger(complem(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"), 0)),
            TextoCortado(complem(FCtx.ixComplemNOMEMUNIC, "ixComplemNOMEMUNIC"), 50),
            TextoCortado(complem(FCtx.ixComplemSIGLAESTADOLOCALPREST, "ixComplemSIGLAESTADOLOCALPREST"), 2),
            QString::number(Nutil::LimparStrToInteger(
                complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO"), 0)),
            QString::number(Nutil::LimparStrToInteger(
                complem(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL"), 0)),
            zero, codigo, QString::number(PegarCodigoCnae()), ValorImplicito(rps::PegarAliquota(FCtx), 2),
            // 31-42: the values
            ValorImplicito(servicos, 2), zero, zero, zero,
            ValorNota(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
            ValorNota(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"),
            ValorNota(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"),
            ValorNota(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"),
            ValorNota(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"), zero,
            ValorNota(FCtx.ixServicoNotaVALORISS, "ixServicoNotaVALORISS"), TemIssRetido() ? QStringLiteral("1") : zero,
            // 43-49: the date again, building work, the replacing RPS, description
            DataAmd(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()),
            TextoCortado(complem(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL"), 15),
            QString(), substitui ? TextoCortado(FCtx.FParSerieNF, 5) : QString(), substitui ? numero : zero, QString(),
            TextoCortado(discriminacao, 4000)});
}

void TZuliDPGerarArqRPSPE0132::GerarRodape() {
  const QString zero = QStringLiteral("0");
  Registro(pe0132::kRodape, {QStringLiteral("90"), QString::number(FQtdeRPSGerados),
                             ValorImplicito(FValorTotalServicos, 2), zero, zero, zero});
}

const ClassRegistrar gerador(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSPE0132",
                                                             fabrica<TZuliDPGerarArqRPSPE0132>));

}  // namespace

#include "ZuliDPGerarArqRPSPE0132.moc"
