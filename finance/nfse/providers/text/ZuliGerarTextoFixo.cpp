#include "ZuliGerarTextoFixo.h"

#include <platform/messages.h>

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::texto {

bool ItemDescrito(qint64 tipo, const rps::TCfgEscritorio& cfg) {
  return tipo == 1 || tipo == -1 || (tipo == kDesconto && !cfg.SomarTroco) ||
         (tipo == kRessarcimento && !cfg.DeduzirRessarcimentos);
}

QString TextoItem(const rps::ContextoRps& ctx) {
  const auto campo = [&](int ix, const char* cache) {
    return rps::Campo(ctx.curSERVICONOTAITEM.get(), ix, cache).asString();
  };
  return campo(ctx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT") + QStringLiteral(" - ") +
         campo(ctx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT") + u' ' +
         campo(ctx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM");
}

QString Retencoes(const rps::ContextoRps& ctx, const QString& quebra) {
  QString r;
  for (const auto& [rotulo, ix] :
       {std::pair{"Retenção IRRF: R$ ", ctx.ixVALORIRRF}, std::pair{"Retenção CSLL: R$ ", ctx.ixVALORCSLL},
        std::pair{"Retenção PIS: R$ ", ctx.ixVALORPIS}, std::pair{"Retenção COFINS: R$ ", ctx.ixVALORCOFINS},
        std::pair{"Retenção INSS: R$ ", ctx.ixVALORINSS}, std::pair{"Retenção ISS: R$ ", ctx.ixVALORISSRETIDO}})
    r += rps::VerificaGeraValor(QString::fromUtf8(rotulo), rps::Campo(ctx.curSERVICONOTAITEM.get(), ix, "ixVALOR"),
                                quebra);
  return r;
}

void TZuliGerarTextoFixo::Registro(const QList<CampoFixo>& campos, const QStringList& valores) {
  QStringList problemas;
  FLote += MontarRegistro(campos, valores, problemas);
  for (const QString& p : problemas) RelatarProblemaGeracaoRPS(p, true);
  AdicionarQuebraLinha();
}

std::pair<QDate, QDate> TZuliGerarTextoFixo::DatasDoLote() {
  std::pair<QDate, QDate> datas;
  FCtx.curCFGESCRITORIO->first();
  PegarDatasInicialFinalNF(datas.first, datas.second);
  FCtx.curCFGESCRITORIO->first();
  return datas;
}

void TZuliGerarTextoFixo::Cabecalho(const QList<CampoFixo>& campos, const QString& versao) {
  const auto [inicial, final_] = DatasDoLote();
  Registro(campos, {QStringLiteral("1"), versao, PegarInscrMunicipalPrestador(), DataAmd(inicial), DataAmd(final_)});
}

QString TZuliGerarTextoFixo::TipoTomador() {
  if (!TomadorNoBrasil()) return QStringLiteral("3");
  const QString tipo = Nota(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asString().trimmed();
  if (tipo != QLatin1String("1") && tipo != QLatin1String("2"))
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsTxtTipoInscricao"), true);
  return tipo;
}

QString TZuliGerarTextoFixo::TextoNota(int indice, const char* cache, int largura) const {
  return TextoCortado(Nota(indice, cache).asString(), largura);
}

QString TZuliGerarTextoFixo::ValorNota(int indice, const char* cache) const {
  return ValorImplicito(Nota(indice, cache).asDecimal(), 2);
}

}  // namespace zuli::nfse::texto
