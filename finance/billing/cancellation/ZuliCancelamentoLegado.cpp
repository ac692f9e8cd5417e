// What the older systems' cancellation routines share: the lists of
// invoices left, the summaries and the direct write of one complement.
#include "ZuliCancelamentoLegado.h"

#include <platform/db.h>
#include <platform/messages.h>

#include <QDir>
#include <QFile>

using namespace platform;

namespace zuli::cancelamento {

namespace {

// A program of that file name among this machine's processes (its name, or
// the file its command line starts with, as a Windows client run under a
// compatibility layer shows).
bool ProcessoRodando(const QString& nome) {
  // Where there is no /proc the list is empty and the answer is false.
  const QDir proc(QStringLiteral("/proc"));
  for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numero = false;
    pid.toLongLong(&numero);
    // Only the directories named by a number are processes.
    if (!numero) continue;
    // Linux cuts this name to 15 characters, so a longer program name can match only through the
    // command line below.
    QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) &&
        QString::fromLocal8Bit(comm.readAll()).trimmed().compare(nome, Qt::CaseInsensitive) == 0)
      return true;
    QFile linha(proc.filePath(pid + QStringLiteral("/cmdline")));
    // A process may end between the listing and this read, or be closed to this user; it is then
    // skipped and the search goes on.
    if (!linha.open(QIODevice::ReadOnly)) continue;
    // The arguments are separated by zero bytes, so the first piece is the program's path.
    const QString primeiro = QString::fromLocal8Bit(linha.read(4096).split('\0').value(0));
    // Cuts at both kinds of slash: "/opt/app/prog.exe" and "C:\app\prog.exe" both give "prog.exe".
    const QString arquivo = primeiro.section(u'/', -1).section(u'\\', -1);
    if (arquivo.compare(nome, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace

// Returns a reference to one shared probe, so a caller can put another function in its place. The
// replacement stays in force for the whole process until it is set back.
SondaProcesso& SondaProcessoAtual() {
  static SondaProcesso sonda = ProcessoRodando;
  return sonda;
}

// Lists from position inicio to the end, so a routine that stops half-way can show what it did not
// reach. An inicio at or past the end adds nothing.
void ListarNotasRestantes(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& notas, qsizetype inicio,
                          MessageNode* pai) {
  for (qsizetype j = inicio; j < notas.size(); ++j)
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, TZuliDPCancelarExcluirNotaFiscal::PegaDescNota(notas[j]), pai);
}

// The two lists are reported independently, and an empty one leaves no heading behind. Each
// invoice hangs under the line that gives its group's count.
void ResumirCanceladasESemNumero(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& canceladas,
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
    // Added once for the whole group, beside the heading and not under it.
    p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaConsulteLote"));
  }
}

// Marks the complement row found by office, series and number. It writes to SERVICONOTACOMPLEM
// alone; the invoice's own row is not changed here.
void MarcarComplementoCancelado(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSe& nota, const QDateTime& data,
                                const QString* verificacaoCancelamento) {
  // An invalid date is stored as a null that still carries the date-time type.
  const QVariant quando = data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDateTime));
  // A null pointer means there is no code to record, and the column keeps what it had. With a
  // pointer, the trimmed text replaces it.
  if (verificacaoCancelamento)
    nDMConexao().ExecuteDirect(
        QStringLiteral("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?,"
                       " NFSECODIGOVERIFCANCEL = ? where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {quando, verificacaoCancelamento->trimmed(), p.FCodigoEscrit, nota.serie.trimmed(), nota.numero.toInt()});
  else
    nDMConexao().ExecuteDirect(QStringLiteral("update SERVICONOTACOMPLEM set NFSESTATUS = '2', NFSECANCELAMENTODATA = ?"
                                              " where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                               {quando, p.FCodigoEscrit, nota.serie.trimmed(), nota.numero.toInt()});
}

// Cancels nothing: each invoice gets its own error line, with the system number and the name of
// the object that is not available.
void ObjetoIndisponivel(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& notas, const char* nome) {
  for (const TnNFSe& e : notas)
    p.MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSNfseCancelamentoIndisponivel", int(p.FSistemaNFSe), QLatin1String(nome)) +
                  QStringLiteral(" ") + TZuliDPCancelarExcluirNotaFiscal::PegaDescNota(e));
}

// A number "123 ", series "A " and invoice "45" give "NFSe Nº 123 (A 45)". The three values go in
// with one arg call, so a percent sign inside one of them is not taken for a placeholder.
QString RotuloNfse(const TnNFSe& nota) {
  return QStringLiteral("NFSe Nº %1 (%2 %3)").arg(nota.numeroNfse.trimmed(), nota.serie.trimmed(), nota.numero);
}

}  // namespace zuli::cancelamento
