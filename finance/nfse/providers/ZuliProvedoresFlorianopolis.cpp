/*
 * Reads the CFPS of the contract and assembles the additional-data text, both from the run's
 * shared context. The two functions do not call each other. A bad CFPS is reported through the
 * generator with the texts registered here, while building the additional data moves the cursor of
 * the note's items.
 */
#include "ZuliProvedoresFlorianopolis.h"

#include <platform/messages.h>

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSProvSemCfps", "O contrato com o cliente %s não possui valor de CFPS especificado."},
    {"ZuliSProvCfpsInvalido",
     "O contrato com o cliente %s possui um valor de CFPS inválido (%s). O mesmo deve ser numérico."},
};

}  // namespace

// Surrounding spaces are ignored, so " 9201 " gives 9201, while "92.01" fails the conversion. The
// answer is a number, so leading zeros are lost.
std::optional<qint64> PegarCFPS(TZuliGerarArqRPS& gerador) {
  rps::ContextoRps& ctx = gerador.Contexto();
  const Dataset* nota = ctx.curCFGESCRITORIO.get();
  const Field& f = rps::Campo(nota, ctx.ixServicoNotaCFPS, "ixServicoNotaCFPS");
  const QString cliente = rps::Campo(nota, ctx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString();
  if (f.isNull() || f.asString().trimmed().isEmpty()) {
    gerador.RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSProvSemCfps", cliente), true);
    return std::nullopt;
  }
  bool ok = false;
  const qint64 valor = f.asString().trimmed().toLongLong(&ok);
  if (!ok) {
    gerador.RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSProvCfpsInvalido", cliente, f.asString()), true);
    return std::nullopt;
  }
  return valor;
}

QString DadosAdicionaisComRetencoes(rps::ContextoRps& ctx) {
  QString texto = rps::MontarDescrVencimentoObs(ctx);
  const Decimal deducoes = rps::CalcularTotalDeducoesNota(ctx);
  if (deducoes > Decimal()) texto = QStringLiteral("Desconto: ") + rps::IntFormatFloat(deducoes, 2) + u' ' + texto;
  texto += QStringLiteral("\r\n");
  Dataset* itens = ctx.curSERVICONOTAITEM.get();
  // The withheld taxes below are read from the row under the cursor, so it must stand on the last
  // item first. It stays there for whoever reads the items next.
  if (itens && !itens->isEmpty()) itens->last();
  const struct {
    const char* rotulo;
    int indice;
    const char* cache;
  } retencoes[] = {
      {"Retenção IRRF", ctx.ixVALORIRRF, "ixVALORIRRF"}, {"Retenção CSLL", ctx.ixVALORCSLL, "ixVALORCSLL"},
      {"Retenção PIS", ctx.ixVALORPIS, "ixVALORPIS"},    {"Retenção COFINS", ctx.ixVALORCOFINS, "ixVALORCOFINS"},
      {"Retenção INSS", ctx.ixVALORINSS, "ixVALORINSS"}, {"Retenção ISS", ctx.ixVALORISSRETIDO, "ixVALORISSRETIDO"}};
  // The lines come out in the table's order; ISS uses the withheld amount's index.
  for (const auto& r : retencoes)
    texto += rps::VerificarGerarValor(QString::fromUtf8(r.rotulo), rps::Campo(itens, r.indice, r.cache).asDecimal());
  return texto;
}

}  // namespace zuli::nfse::provedores
