// SimplISS (80) and Softplan (108): one request per invoice through the
// client each finds by name, the files of each exchange named, every other
// line under one success and one failure parent, and the cancelled NFS-e
// written back in a closing step that runs also when an error ends the run.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QDir>
#include <QFileInfo>

#include "ZuliCancelamentoLegado.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::ObjetoNfseRegistrar;
using zuli::nfse::kit::Esc;

namespace {

// The two parent lines, each made when first needed, the files named, and the
// write-back.
class Relato {
 public:
  // Keeps a reference, so the context must outlive this object. Each routine creates its own for
  // one run, which gives every run fresh parent lines and an empty list of cancelled invoices.
  explicit Relato(ContextoCancelamentoNfse& p) : FP(p) {}
  // The parent is created on the first call and reused afterwards, so a run without successes
  // shows no empty heading.
  MessageNode* Sucessos() {
    if (!FSucessos) FSucessos = FP.MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSCancNotaParentOk"));
    return FSucessos;
  }
  MessageNode* Falhas() {
    if (!FFalhas) FFalhas = FP.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaParentFalha"));
    return FFalhas;
  }
  // Only queues the invoice and adds its line; nothing is written back until Gravar runs. The RPS
  // number passes through an integer, which drops leading zeros: "000123" is handed over as "123".
  // An invalid date is replaced by the current time.
  void Cancelada(const TnNFSe& e, const QDateTime& data) {
    TNFSeGerada r;
    r.codigoEscrit = QString::number(FP.CodigoEscrit());
    r.serieRps = e.serie.trimmed();
    r.numeroRps = QString::number(e.numero.toInt());
    // Handed over as an XML date-time, the form the write-back reads.
    r.dataCancelamento = TnUtilNFSE::DateTimeToDateTimeXML(data.isValid() ? data : Clock::current().now());
    FCanceladas << r;
    FP.MsgTree(TnTipoMensagem::ntMsgInformacao, RotuloNfse(e), Sucessos());
  }
  // Every file of the exchange is named, for the office's records.
  void Arquivos(const QStringList& arquivos) {
    // Paths that don't exist on disk are skipped, so callers may pass the expected names without
    // checking them.
    for (const QString& a : arquivos)
      if (QFileInfo::exists(a))
        FP.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaArquivoGravado", a));
  }
  void SemNumero(const TnNFSe& e) {
    FP.MsgTree(TnTipoMensagem::ntMsgErro,
               RotuloNfse(e) + QStringLiteral(": ") + Vdconsts::text("ZuliSCancNotaRpsSemNfse"), Falhas());
  }
  // A connection lost: that invoice and the ones after it stay to be cancelled.
  void SemConexao(const TnNFSeArray& notas, qsizetype i) {
    for (qsizetype j = i; j < notas.size(); ++j)
      FP.MsgTree(TnTipoMensagem::ntMsgErro,
                 RotuloNfse(notas[j]) + QStringLiteral(": ") + Vdconsts::text("ZuliSCancNotaSemConexaoTente"),
                 Falhas());
  }
  void Gravar() {
    // With nothing cancelled there is no update. The list is emptied afterwards, so a second call
    // would not write the same invoices again.
    if (!FCanceladas.isEmpty()) FP.AtualizarComplementosRPSCancelados(FCanceladas);
    FCanceladas.clear();
  }

 private:
  ContextoCancelamentoNfse& FP;
  MessageNode* FSucessos = nullptr;
  MessageNode* FFalhas = nullptr;
  TNFSeGeradaArray FCanceladas;
};

// Runs the loop; the closing step writes back on every path.
template <class PorNota>
void Percorrer(TnNFSeArray& notas, Relato& relato, PorNota&& porNota) {
  try {
    for (qsizetype i = 0; i < notas.size(); ++i) {
      // An invoice without an NFS-e number is reported and skipped before any request is made for
      // it.
      if (notas[i].numeroNfse.trimmed().isEmpty()) {
        relato.SemNumero(notas[i]);
        continue;
      }
      try {
        porNota(notas[i]);
      } catch (const ESoapFault&) {
        // Rethrown from here, a fault goes to the outer handler, not to the connection handler
        // below: the cancelled ones are written back and the run ends with the error. A callback
        // that wants to go on after a fault must catch it itself.
        throw;
      } catch (const EHttp&) {
        relato.SemConexao(notas, i);
        // Leaves the loop without an error, since the remaining invoices have just been reported;
        // the normal write-back below still runs.
        break;
      }
    }
  } catch (...) {
    relato.Gravar();
    throw;
  }
  // Stands outside the try block, so an error raised by this write-back doesn't trigger a second
  // one in the handler.
  relato.Gravar();
}

void CancelarSimplIss(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  if (notas.isEmpty()) return;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaSimplIss>(QLatin1String(NomeClienteSimplIss));
  QString login, senha;
  if (f) TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(p.CodigoEscrit(), login, senha);
  ExchangeLog::RegistrarSegredo(senha);
  const QString url = p.CfgNfse() ? p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("URLCancelamento")) : QString();
  std::unique_ptr<TnClienteSimplIssCancelar> cliente = f ? (*f)(url, p.PastaNfse(), login, senha) : nullptr;
  // A missing factory and a factory that returns nothing both end here, before any invoice is
  // sent.
  if (!cliente) return ObjetoIndisponivel(p, notas, NomeClienteSimplIss);
  Relato relato(p);
  Percorrer(notas, relato, [&](const TnNFSe& e) {
    bool ok = false;
    // A municipality code that isn't a whole number is sent as 0; " 123 " is trimmed and sent as
    // 123.
    const int rais = e.codigoMunicipio.trimmed().toInt(&ok);
    const QString descricao = QStringLiteral("Cancelar_NFSe_") + zuli::nfse::ParteNomeArquivo(e.numero);
    // Set before the call, as the same description forms the request and response file names
    // looked up afterwards.
    cliente->DefinirDescricao(descricao);
    TnRespostaCancelarSimplIss r;
    try {
      r = cliente->ChamarCancelarNfse(e.numeroNfse.trimmed(), e.inscricaoMunicipal, ok ? rais : 0);
    } catch (const ESoapFault& x) {
      // A fault is recorded as an ordinary provider message with no correction text, so it refuses
      // this invoice alone and the loop continues.
      r.mensagens << TnRespostaCancelarSimplIss::Mensagem{
          x.codigo(), x.texto().isEmpty() ? x.mensagem() : x.texto(), {}};
    }
    const QDir pasta(p.PastaNfse());
    relato.Arquivos({pasta.filePath(descricao + QStringLiteral("_request.xml")),
                     pasta.filePath(descricao + QStringLiteral("_response.xml"))});
    // No messages means the invoice was cancelled; a single message is enough to make it a
    // failure.
    if (r.mensagens.isEmpty()) return relato.Cancelada(e, r.dataHoraCancelamento);
    for (const auto& m : r.mensagens)
      p.MsgTree(TnTipoMensagem::ntMsgErro,
                RotuloNfse(e) + QStringLiteral(": %1 - %2 - %3 - ").arg(m.codigo, m.mensagem, m.correcao),
                relato.Falhas());
  });
}

}  // namespace

namespace zuli::cancelamento {

// Builds the whole request under one root, the element the caller signs. The reason is a fixed
// text. Number and verification code are trimmed, the AEDF is taken as given, and all three are
// escaped.
QString PedidoSoftplan(const QString& aedf, const TnNFSe& e) {
  return QStringLiteral(
             "<?xml version=\"1.0\"?><xmlCancelamentoNfpse><motivoCancelamento>Cancelamento</motivoCancelamento>"
             "<nuAedf>%1</nuAedf><nuNotaFiscal>%2</nuNotaFiscal><codigoVerificacao>%3</codigoVerificacao>"
             "</xmlCancelamentoNfpse>")
      .arg(Esc(aedf), Esc(e.numeroNfse.trimmed()), Esc(e.codigoVerificacao.trimmed()));
}

}  // namespace zuli::cancelamento

namespace {

void CancelarSoftplan(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  if (notas.isEmpty()) return;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaSoftplan>(QLatin1String(NomeClienteSoftplan));
  std::unique_ptr<TnClienteSoftplan> cliente;
  // Without a configuration the client stays null and the routine stops below, which is why the
  // callback can dereference the configuration unchecked.
  if (f && p.CfgNfse()) {
    const TCfgNfse& c = *p.CfgNfse();
    const QString senha = c.senha();
    ExchangeLog::RegistrarSegredo(senha);
    cliente =
        (*f)(c.ExtrairURLDaCfgNfse(QStringLiteral("URLCancelamento")), QStringLiteral("CancelarNfse"), p.PastaNfse(),
             c.ExtrairURLDaCfgNfse(QStringLiteral("Login")), senha, c.ExtrairURLDaCfgNfse(QStringLiteral("URLToken")));
  }
  if (!cliente) return ObjetoIndisponivel(p, notas, NomeClienteSoftplan);
  // The office's own AEDF is read once here and passed to the client for each invoice, which
  // settles the value that goes into the request.
  const QString aedfEscrit = nDMSQLDataSet()
                                 .PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("AEDFESCRIT"),
                                                  QStringLiteral("CODIGOESCRIT = ?"), {p.CodigoEscrit()})
                                 .toString();
  QString certificado;
  Relato relato(p);
  Percorrer(notas, relato, [&](const TnNFSe& e) {
    // Fetched at the first invoice that gets this far and kept outside the callback, so the
    // following ones reuse it.
    if (certificado.isEmpty()) certificado = TnUtilNFSE::PegarCertificado(p.CodigoEscrit());
    const QString aedf = cliente->PegarAedfCfgNfse(aedfEscrit, *p.CfgNfse());
    QString pedido = PedidoSoftplan(aedf, e);
    // Signs the request in place, so it must be complete by now and be sent unchanged.
    TnUtilNFSE::AssinarTagXML(pedido, QStringLiteral("xmlCancelamentoNfpse"), certificado,
                              QStringLiteral("TransformExcC14NWithComments;TransformEnvelopedSignature"));
    cliente->FDescricao = QStringLiteral("Cancelar_NFSe_") + zuli::nfse::ParteNomeArquivo(e.numero);
    const QString resposta = cliente->ChamarAndLog(pedido);
    const QString log = cliente->PegarNomeArqLogResponse();
    // The files are named before the answer is read, so they appear for a success, a refusal and
    // an unreadable answer alike.
    relato.Arquivos({cliente->PegarNomeArqLogRequest(), log});
    QString motivo;
    // This document belongs to the context and is shared, so both the success path and the failure
    // path clear it once they have read it.
    TnXMLDocument& doc = p.XmlAux();
    try {
      doc.LoadFromXML(resposta);
      const XmlNode nfpse = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("xmlNfpse"));
      const XmlNode mensagem = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("message"));
      // Success needs the invoice element and no message element; an answer with both counts as a
      // refusal.
      if (nfpse && !mensagem) {
        const QList<XmlNode> filhos = nfpse.ChildElements();
        // The date is taken by position from the sixth child. With five children or fewer an
        // invalid date is passed, and the current time is recorded instead.
        relato.Cancelada(e, filhos.size() > 5 ? TnUtilNFSE::DateTimeXMLToDateTime(filhos[5].Text()) : QDateTime());
        doc.Clear();
        return;
      }
      // With neither element in the answer there is no reason to quote, so a generic text is used.
      motivo = mensagem ? mensagem.Text().trimmed() : QStringLiteral("Erro Desconhecido");
    } catch (const Error& x) {
      motivo = Vdconsts::text("ZuliSCancNotaRespostaIlegivel", x.mensagem());
    }
    doc.Clear();
    // The reason goes under the common failure parent, and the line pointing to the response file
    // hangs below it.
    MessageNode* linha = p.MsgTree(TnTipoMensagem::ntMsgInformacao, RotuloNfse(e) + u' ' + motivo, relato.Falhas());
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", log), linha);
  });
}

// These objects register the routines under their names when they are constructed, so nothing in
// this code calls the routines directly.
const ObjetoNfseRegistrar rotinaSimplIss(QStringLiteral("CancelarNfseSimplIss"),
                                         RotinaCancelamentoNfse(CancelarSimplIss));
const ObjetoNfseRegistrar rotinaSoftplan(QStringLiteral("CancelarNfseSoftplan"),
                                         RotinaCancelamentoNfse(CancelarSoftplan));

}  // namespace
