/*
 * Runs a send note by note: Executar loads the sources and settings, and GerarRPS has EnviarNota
 * send the current note, then records its acceptance. A Parada thrown beneath Executar's try block
 * ends the run there, after the lines already written. Each acceptance has its own transaction, so
 * earlier ones stay committed.
 */
#include "ZuliProvedoresNotaANota.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>

#include <QFileInfo>

namespace rps = zuli::rps;
using namespace platform;

namespace zuli::nfse::provedores {

void TZuliDPGerarArqRPSNotaANota::Executar() {
  IniciarGeracao();
  {
    const rps::FontesCarregadas fontes(FCtx);
    if (FCtx.curCFGESCRITORIO->isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
      return;
    }
    try {
      CarregarCfgEscritorio();
      CarregarDadosComplemento();
      if (UsaCertificado()) FCertificado = PegarCertificadoAbrasf();
      PodeIncluirRpsNoLote();
    } catch (const Parada&) {
      // Leaving here skips the count below, so a refusal of the first note does not also raise the
      // warning for a run that generated nothing.
      return;
    }
  }
  if (FQtdeRPSGerados == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
    FCtx.FOcorreramErros = true;
  }
}

void TZuliDPGerarArqRPSNotaANota::GerarRPS() {
  const std::optional<Aceite> aceite = EnviarNota();
  if (!aceite) return;
  // Read before the increment: with "12", the protocol row and AposAceite both get 12.
  const qint64 lote = FCtx.FNumeroLote.trimmed().toLongLong();
  const QString antes = FCtx.FNumeroLote;
  try {
    // The protocol, the NFS-e and the office's lot stand or fall together:
    // a lot kept without its NFS-e would send the invoice again.
    TransactionGuard transacao;
    rps::GravarLoteRPSProtocolo(FCtx, aceite->protocolo, lote, NumeroNota(), NumeroNota());
    rps::AtualizarDadosServicoNotaComplem(FCtx, aceite->nfses);
    rps::IncrementarNumeroLote(FCtx);
    transacao.commit();
  } catch (...) {
    // A database rollback does not reach this number in memory, so it is put back by hand.
    FCtx.FNumeroLote = antes;
    throw;
  }
  // Runs after the commit, so an error here leaves the invoice recorded.
  AposAceite(lote);
}

void TZuliDPGerarArqRPSNotaANota::RecusarChamada(const Error& e, const QDateTime& inicio, const QString& resposta,
                                                 const QString& pedido) {
  // An answer's log left by an earlier run is not this call's.
  const QFileInfo r(resposta);
  // With a call started at 10:05, a log last written at 09:58 is old, and the request's log is
  // named instead.
  const bool respondeu = r.exists() && r.lastModified() >= inicio;
  MsgTree(TnTipoMensagem::ntMsgErro, e.mensagem());
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", respondeu ? resposta : pedido));
  throw Parada{};
}

qint64 TZuliDPGerarArqRPSNotaANota::NumeroNota() const {
  return FCtx.curCFGESCRITORIO->field(FCtx.ixNUMERONS).asInteger();
}

QString TZuliDPGerarArqRPSNotaANota::SerieNota() const {
  return FCtx.curCFGESCRITORIO->field(FCtx.ixSERIENS).asString().trimmed();
}

}  // namespace zuli::nfse::provedores
