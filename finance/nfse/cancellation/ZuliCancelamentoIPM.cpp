// IPM's cancellation routine (4 and 5): files exchanged with the provider's
// desktop client through the folders of the office's configuration; one
// wait on the clock when a request was written, and every answer then read.
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZuliCancelamentoLegado.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::ObjetoNfseRegistrar;
using zuli::nfse::kit::Esc;

namespace {

// Cancels invoices by exchanging files with a desktop client. CancelarIPM writes one request per
// numbered invoice into the entry folder, sleeps once for all of them, then walks the same list
// again and reads each answer from the return folder. Request and answer are paired by file name
// alone, so nomePedido must give the same name in both loops. An answer already waiting from an
// earlier run is read without a new request. The registrar at the end makes the routine reachable
// by name.
const int kEsperaMs = 10000;

// Returns the text between the first `de` and the next `ate` after it, or a null string when
// either is missing. It is a plain search, so it also works on an answer that is not well-formed
// XML, and entities come back undecoded.
QString Entre(const QString& texto, const QString& de, const QString& ate) {
  const qsizetype i = texto.indexOf(de);
  if (i < 0) return QString();
  const qsizetype ini = i + de.size();
  const qsizetype fim = texto.indexOf(ate, ini);
  return fim < 0 ? QString() : texto.mid(ini, fim - ini);
}

// A missing configuration and a blank key end alike: the default folder, taken relative to the
// program's own directory and not the current one.
QString Pasta(ContextoCancelamentoNfse& p, const char* chave, const char* padrao) {
  const QString v = p.CfgNfse() ? p.CfgNfse()->ExtrairURLDaCfgNfse(QLatin1String(chave)).trimmed() : QString();
  return v.isEmpty() ? Nutilarquivo::JuntarCaminho(QCoreApplication::applicationDirPath(), QLatin1String(padrao)) : v;
}

}  // namespace

namespace zuli::cancelamento {

// The declaration says iso-8859-1, so the text has to be written as Latin-1, as CancelarIPM does.
// Both values go in with a single arg call, so a percent sign in the first is not taken for a
// placeholder.
QString PedidoIPM(const TnNFSe& e) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><nfse><nf><numero>%1</numero><situacao>C</situacao></nf>"
             "<prestador><cpfcnpj>%2</cpfcnpj></prestador></nfse>")
      .arg(Esc(e.numeroNfse.trimmed()), Esc(e.cnpjPrestador.trimmed()));
}

}  // namespace zuli::cancelamento

namespace {

void CancelarIPM(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  if (notas.isEmpty()) return;
  // Without the client running nobody would answer, so the routine stops before it writes any
  // request or spends the wait.
  if (!SondaProcessoAtual()(QStringLiteral("ipmNFSeApp.exe"))) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaIpmSemEletron"));
    return;
  }
  const QDir entrada(Pasta(p, "PastaEntradaIPM", "NFSe/IPM/eletron/entrada"));
  const QDir retorno(Pasta(p, "PastaRetornoIPM", "NFSe/IPM/eletron/retorno"));
  const QDir copias(p.PastaNfse());
  const auto nomePedido = [](const TnNFSe& e) {
    return QStringLiteral("Canc-NFSe-%1.xml").arg(zuli::nfse::ParteNomeArquivo(e.numeroNfse.trimmed()));
  };
  TnNFSeArray semNumero;
  bool escreveu = false;
  for (const TnNFSe& e : notas) {
    if (e.numeroNfse.trimmed().isEmpty()) {
      semNumero << e;
      continue;
    }
    const QString nome = nomePedido(e);
    // A non-empty answer is already there: no request is written, and the second loop reads it. A
    // missing answer (negative size) or an empty one (zero) gets a new request.
    if (Nutilarquivo::FileSize(retorno.filePath(QStringLiteral("s_") + nome)) > 0) continue;
    QDir().mkpath(entrada.path());
    const QString pedido = entrada.filePath(nome);
    try {
      ArquivoSeguro::Gravar(pedido, PedidoIPM(e).toLatin1());
    } catch (const Error& erro) {
      // A failed write ends the whole routine before the wait. Requests written earlier in the
      // loop stay in the folder, and a later run picks up their answers through the size test
      // above.
      throw Error(Vdconsts::text("ZuliSCancNotaArquivoNaoGravado", pedido, erro.mensagem()));
    }
    Nutilarquivo::CopyFile(pedido, copias.filePath(QStringLiteral("IPM_") + nome), false);
    escreveu = true;
  }
  // One wait serves the whole batch: 3 or 30 requests both cost 10 seconds, and none is spent when
  // no request was written.
  if (escreveu) Clock::current().sleepFor(kEsperaMs);
  for (const TnNFSe& e : notas) {
    const QString numero = e.numeroNfse.trimmed();
    if (numero.isEmpty()) continue;
    const QString nome = QStringLiteral("s_") + nomePedido(e);
    const QString arquivo = retorno.filePath(nome);
    const qsizetype tamanho = Nutilarquivo::FileSize(arquivo);
    // No answer yet is a warning and not an error, since the client may still write one for a
    // later run to read.
    if (tamanho < 0) {
      p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaIpmNaoProcessada", numero));
      continue;
    }
    if (tamanho == 0) {
      p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaIpmErroDesconhecido", numero));
      continue;
    }
    const QString texto = Nutilarquivo::LerArquivo(arquivo);
    MessageNode* linha = nullptr;
    const QString cancelada = Entre(texto, QStringLiteral("<numero_nfse>"), QStringLiteral("</numero_nfse>")).trimmed();
    // A filled numero_nfse element alone decides success; anything else is reported as a problem.
    if (!cancelada.isEmpty()) {
      const QString verificacao = Entre(texto, QStringLiteral("<cod_verificador_autenticidade>"),
                                        QStringLiteral("</cod_verificador_autenticidade>"));
      // The time the answer is read is recorded as the cancellation date.
      MarcarComplementoCancelado(p, e, Clock::current().now(), &verificacao);
      linha = p.MsgTree(TnTipoMensagem::ntMsgConfirmacao,
                        Vdconsts::text("ZuliSCancNotaIpmCancelada", numero, e.serie, e.numero));
    } else {
      linha = p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaIpmProblemas", numero));
      try {
        TnXMLDocument doc;
        doc.LoadFromXML(texto);
        // The messages sit two levels down: the children of the root's first child become lines
        // under the error.
        const QList<XmlNode> filhos = doc.DocumentElement().ChildElements();
        if (!filhos.isEmpty())
          for (const XmlNode& m : filhos.first().ChildElements())
            p.MsgTree(TnTipoMensagem::ntMsgInformacao, m.Text().trimmed(), linha);
      } catch (const Error& x) {
        p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaRespostaIlegivel", x.mensagem()),
                  linha);
      }
    }
    // The complement is marked: the answer's copy comes after, and a copy
    // that fails leaves the answer where the client put it.
    const QString copia = copias.filePath(QStringLiteral("IPM_") + nome);
    if (Nutilarquivo::CopyFile(arquivo, copia, false)) {
      // While a non-empty answer stays in the return folder, the next run writes no request for
      // that number and reads the old file again; hence it is removed once copied.
      QFile::remove(arquivo);
      p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaIpmConsulte", copia), linha);
    } else {
      p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaRetornoNaoGravado", copia, QString()), linha);
    }
  }
  // The cancelled list is passed empty because each success already had its own line; this call
  // reports just the invoices without a number.
  ResumirCanceladasESemNumero(p, {}, semNumero);
}

// The name must match the one listed for codes 4 and 5 in RotinasProprias, where the dispatch
// looks it up.
const ObjetoNfseRegistrar rotinaIPM(QStringLiteral("CancelarNFSeArrayIPM"), RotinaCancelamentoNfse(CancelarIPM));

}  // namespace
