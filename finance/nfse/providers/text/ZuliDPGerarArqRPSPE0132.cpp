// System 14: "Lote_RPS_<lote>.txt" for upload, a header "10" of 51
// characters, one detail "20" of 4954 per note and a trailer "90" of 70.
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPGerarArqRPSTxt.h"
#include "ZuliPE0132Leiaute.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliRegistroFixo.h"

using namespace platform;
using namespace zuli::nfse::texto;
namespace rps = zuli::rps;

namespace {

QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

class TZuliDPGerarArqRPSPE0132 : public TZuliDPGerarArqRPSTxt {
  Q_OBJECT
 public:
  void GerarCabecalho() override;
  void GerarRodape() override;
  void GerarRPS() override;

 private:
  void Registro(const QList<CampoFixo>& campos, const QStringList& valores) {
    QStringList problemas;
    FLote += MontarRegistro(campos, valores, problemas);
    for (const QString& p : problemas) RelatarProblemaGeracaoRPS(p, true);
    AdicionarQuebraLinha();
  }
};

void TZuliDPGerarArqRPSPE0132::GerarCabecalho() {
  QDate inicial, final_;
  FCtx.curCFGESCRITORIO->first();
  PegarDatasInicialFinalNF(inicial, final_);
  FCtx.curCFGESCRITORIO->first();
  Registro(pe0132::kCabecalho, {QStringLiteral("10"), QStringLiteral("003"),
                                Nota(FCtx.ixTipoInscrEscrit, "ixTipoInscrEscrit").asString().trimmed(),
                                Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx)),
                                PegarInscrMunicipalPrestador(), Data(inicial), Data(final_)});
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
  QString tipoTomador = QStringLiteral("3");
  if (TomadorNoBrasil()) {
    tipoTomador = texto(FCtx.ixTIPOINSCR, "ixTIPOINSCR").trimmed();
    if (tipoTomador != QLatin1String("1") && tipoTomador != QLatin1String("2"))
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsTxtTipoInscricao"), true);
  }
  // The first code the items give, wherever the cursor was left; one that
  // does not fit its four positions is refused, never cut.
  const QString codigo = rps::PegarCodigoMunicipal(FCtx, false).remove(u'.').trimmed();
  if (codigo.size() > 4)
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSTextoCampoLongo", 28, 4, codigo, static_cast<int>(codigo.size())),
                              true);
  QString discriminacao = rps::MontarDiscriminacao(FCtx);
  discriminacao.replace(u'\r', u'|');
  const auto valor = [&](int ix, const char* cache) { return ValorImplicito(nota(ix, cache).asDecimal(), 2); };
  const QString zero = QStringLiteral("0");
  Registro(pe0132::kRps,
           {QStringLiteral("20"),
            zero,
            TextoCortado(substitui ? complem(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO")
                                   : FCtx.FParSerieNF,
                         5),
            substitui ? complem(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO") : numero,
            Data(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()),
            QStringLiteral("1"),
            tipoTomador,
            ValidarCliente(),
            PegarInscrMunicipalTomador(),
            PegarInscrEstadualTomador(),
            TextoCortado(texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO"), 115),
            TextoCortado(rps::PegarTipoLogradouro(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE")), 3),
            TextoCortado(texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"), 125),
            TextoCortado(texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"), 10),
            TextoCortado(texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"), 60),
            TextoCortado(texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"), 72),
            TextoCortado(texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC"), 50),
            TextoCortado(texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO"), 2),
            PegarCepTomador(),
            QString(),
            TextoCortado(texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"), 80),
            QString::number(
                Nutil::LimparStrToInteger(complem(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"), 0)),
            TextoCortado(complem(FCtx.ixComplemNOMEMUNIC, "ixComplemNOMEMUNIC"), 50),
            TextoCortado(complem(FCtx.ixComplemSIGLAESTADOLOCALPREST, "ixComplemSIGLAESTADOLOCALPREST"), 2),
            QString::number(Nutil::LimparStrToInteger(
                complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO"), 0)),
            QString::number(Nutil::LimparStrToInteger(
                complem(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL"), 0)),
            zero,
            codigo,
            QString::number(PegarCodigoCnae()),
            ValorImplicito(rps::PegarAliquota(FCtx), 2),
            ValorImplicito(servicos, 2),
            zero,
            zero,
            zero,
            valor(FCtx.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
            valor(FCtx.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"),
            valor(FCtx.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"),
            valor(FCtx.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"),
            valor(FCtx.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"),
            zero,
            valor(FCtx.ixServicoNotaVALORISS, "ixServicoNotaVALORISS"),
            TemIssRetido() ? QStringLiteral("1") : zero,
            Data(nota(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()),
            TextoCortado(complem(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL"), 15),
            QString(),
            substitui ? TextoCortado(FCtx.FParSerieNF, 5) : QString(),
            substitui ? numero : zero,
            QString(),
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
