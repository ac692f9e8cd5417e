/*
 * Sends a batch of RPS and decides from the answer whether the city took it. Enviar posts the XML
 * and passes the answer text to MontarRetornoWS, which can also be called alone on an answer got
 * elsewhere. Messages mean refusal, a protocol means acceptance, and anything else is a failure
 * with its own text. The folder and batch number name the log files; the address, action and XML
 * must be set before Enviar.
 */
#include "ZuliEnviadorLoteRPS.h"

#include <platform/files.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QDir>

using namespace platform;

namespace {

XmlNode Filho(const XmlNode& no, const QString& nome) { return no.FindChild(nome); }

}  // namespace

TRetornoWS TEnviadorLoteRPSPR0094::MontarRetornoWS(const QString& xml, const QString& nomeNoInicio) {
  TRetornoWS r;
  r.numeroLote = FNumeroLote;
  r.arquivo = Nutilarquivo::JuntarCaminho(
      FPastaLog, QStringLiteral("EnviarLoteRPS_") + QString::number(FNumeroLote) + QStringLiteral("_response.xml"));
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(xml);
  } catch (const Error&) {
    r.mensagens << Vdconsts::text("ZuliSNfseRespostaIlegivel");
    return r;
  }
  XmlNode inicio;
  if (!nomeNoInicio.isEmpty()) {
    inicio = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), nomeNoInicio);
  } else {
    // With no name given, three steps down the first children lead from Envelope to Body, to the
    // operation's wrapper and to its result. The path counts on Body being the envelope's first
    // child; running out of children gives the unreadable-answer text.
    inicio = doc.DocumentElement();
    for (int i = 0; i < 3 && !inicio.isNull(); ++i) {
      const QList<XmlNode> filhos = inicio.ChildElements();
      inicio = filhos.isEmpty() ? XmlNode() : filhos.first();
    }
  }
  if (inicio.isNull()) {
    r.mensagens << Vdconsts::text("ZuliSNfseRespostaIlegivel");
    return r;
  }
  const XmlNode lista = Filho(inicio, QStringLiteral("ListaMensagemRetorno"));
  // Checked before the protocol: an answer with messages is a refusal even if it brings a
  // protocol, which is then left out of the result.
  if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
    for (const XmlNode& m : lista.ChildElements()) {
      if (m.ChildElements().isEmpty()) continue;
      // Child texts are joined in document order, so Codigo E1 and Mensagem Um become "E1 - Um".
      QStringList partes;
      for (const XmlNode& c : m.ChildElements()) partes << c.Text();
      r.mensagens << partes.join(QStringLiteral(" - "));
    }
    return r;
  }
  const QString protocolo = Filho(inicio, QStringLiteral("Protocolo")).Text().trimmed();
  // Without a protocol nothing says the batch was taken.
  if (protocolo.isEmpty()) {
    r.mensagens << Vdconsts::text("ZuliSNfseRespostaSemProtocolo");
    return r;
  }
  // An answer without a number keeps the one sent. A number that does not parse is thrown as an
  // Error, not returned as a failure.
  const QString lote = Filho(inicio, QStringLiteral("NumeroLote")).Text().trimmed();
  if (!lote.isEmpty()) {
    bool ok = false;
    const int n = lote.toInt(&ok);
    if (!ok) throw Error(Vdconsts::text("ZuliSNfseNumeroLoteInvalido", lote));
    r.numeroLote = n;
  }
  r.protocolo = protocolo;
  r.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(Filho(inicio, QStringLiteral("DataRecebimento")).Text());
  r.sucesso = true;
  return r;
}

TRetornoWS TEnviadorLoteRPSPR0094::Enviar() {
  const QString descricao = QStringLiteral("EnviarLoteRPS_") + QString::number(FNumeroLote);
  // The folder must exist before the post, which is given it for its logs.
  QDir().mkpath(FPastaLog);
  QString resposta;
  try {
    resposta = TnUtilNFSE::EnviarMensagemSoap(EnvelopeComCorpo(FXMLLoteRPS, SoapVersion::Soap12), FUrl, FSoapAction,
                                              FPastaLog, descricao, FCertSelecionado);
  } catch (const ESoapFault& f) {
    TRetornoWS r;
    r.numeroLote = FNumeroLote;
    r.mensagem = f.texto().trimmed().isEmpty() ? f.mensagem() : f.texto();
    r.mensagens << r.mensagem;
    r.arquivo = FPastaLog + descricao + QStringLiteral("_response.xml");
    return r;
  }
  return MontarRetornoWS(resposta, QString());
}
