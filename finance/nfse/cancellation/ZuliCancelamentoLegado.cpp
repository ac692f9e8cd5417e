// What the older systems' cancellation routines share: the lists of
// invoices left, the summaries and the direct write of one complement.
#include "ZuliCancelamentoLegado.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/soap.h>

using namespace platform;

namespace zuli::cancelamento {

// Gives the older cancellation routines their common output and their common database write. The
// reporting functions put detail lines under a parent line in the message tree, while
// MarcarComplementoCancelado updates the invoice's complement row directly. UrlDoAmbiente and
// ChamarCancelamento cover the start and the middle of an exchange: the first reports its own
// failure, the second throws for the caller to report.
void ListarNotasRestantes(ContextoCancelamentoNfse& p, const TnNFSeArray& notas, qsizetype inicio, MessageNode* pai) {
  for (qsizetype j = inicio; j < notas.size(); ++j)
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, PegaDescNota(notas[j]), pai);
}

void ResumirCanceladasESemNumero(ContextoCancelamentoNfse& p, const TnNFSeArray& canceladas,
                                 const TnNFSeArray& semNumero) {
  if (!canceladas.isEmpty()) {
    MessageNode* linha = p.MsgTree(TnTipoMensagem::ntMsgConfirmacao,
                                   Vdconsts::text("ZuliSCancNotaNfseCanceladas", int(canceladas.size())));
    for (const TnNFSe& e : canceladas)
      p.MsgTree(TnTipoMensagem::ntMsgInformacao,
                QStringLiteral("%1 (%2 %3)").arg(e.numeroNfse, e.serie.trimmed(), e.numero), linha);
  }
  if (!semNumero.isEmpty()) {
    MessageNode* linha =
        p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaSemNumeroNfse", int(semNumero.size())));
    for (const TnNFSe& e : semNumero)
      p.MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 %2").arg(e.serie.trimmed(), e.numero), linha);
    p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaConsulteLote"));
  }
}

void MarcarComplementoCancelado(ContextoCancelamentoNfse& p, const TnNFSe& nota, const QDateTime& data,
                                const QString* verificacaoCancelamento) {
  // An invalid date becomes a typed null, so the column is cleared while the status is still set
  // to cancelled.
  const QVariant quando = data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDateTime));
  // A null pointer leaves the stored verification code alone; a pointer to an empty string
  // overwrites it. The row is found by office, trimmed series and the number as an integer, so
  // "000005" matches 5.
  if (verificacaoCancelamento)
    nDMConexao().ExecuteDirect(
        QStringLiteral("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?,"
                       " NFSECODIGOVERIFCANCEL = ? where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {quando, verificacaoCancelamento->trimmed(), p.CodigoEscrit(), nota.serie.trimmed(), nota.numero.toInt()});
  else
    nDMConexao().ExecuteDirect(QStringLiteral("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?"
                                              " where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                               {quando, p.CodigoEscrit(), nota.serie.trimmed(), nota.numero.toInt()});
}

void ObjetoIndisponivel(ContextoCancelamentoNfse& p, const TnNFSeArray& notas, const char* nome) {
  for (const TnNFSe& e : notas)
    p.MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSNfseCancelamentoIndisponivel", int(p.SistemaNFSe()), QLatin1String(nome)) +
                  QStringLiteral(" ") + PegaDescNota(e));
}

std::optional<QString> UrlDoAmbiente(ContextoCancelamentoNfse& p, const TnNFSeArray& notas) {
  try {
    // Thrown into the catch just below, so a missing configuration and a failed key lookup are
    // told the same way. An empty optional therefore means everything has been reported and the
    // caller has only to stop.
    if (!p.CfgNfse()) throw Error(Vdconsts::text("ZuliSCancNotaSemCfgNfse"));
    return p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("URLAmbiente"), true);
  } catch (const Error& x) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, x.mensagem());
    ListarNotasRestantes(p, notas, 0);
    return std::nullopt;
  }
}

QString ChamarCancelamento(TWsdlServico& cliente, const QString& pedido, QString& arquivo) {
  // Set before the call, so whichever exception leaves this function, the caller still holds the
  // request log's name. The response log replaces it only after an answer came back.
  arquivo = cliente.PegarNomeArqLogRequest();
  QString resposta;
  try {
    resposta = cliente.ChamarAndLog(pedido);
  } catch (const ESoapFault& x) {
    // Only a SOAP fault is turned into the refusal of one invoice; connection and other errors
    // pass through unchanged.
    throw ECancelarNfse(x.mensagem());
  }
  arquivo = cliente.PegarNomeArqLogResponse();
  return resposta;
}

QString RotuloNfse(const TnNFSe& nota) {
  return QStringLiteral("NFSe Nº %1 (%2 %3)").arg(nota.numeroNfse.trimmed(), nota.serie.trimmed(), nota.numero);
}

}  // namespace zuli::cancelamento
