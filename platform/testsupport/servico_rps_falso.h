#pragma once
// How the loopback services of the NFS-e tests answer a query of one RPS
// (ConsultarNfseRpsEnvio, wherever the system's envelope put it): an ABRASF
// answer with the RPS' NFS-e, or the message of an RPS the service never
// had, inside the operation's result element, in each system's own form.
#include <platform/xml.h>

#include <QRegularExpression>
#include <QString>

#include <string>

namespace platform::test {

// The document of root `raiz` a request carries, as escaped text, CDATA or markup; empty: none.
inline QString DocumentoNoPedido(const QString& corpo, const QString& raiz) {
  QString t = corpo;
  t.remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
  t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  const QRegularExpression doc(QStringLiteral("<(\\w+:)?%1[\\s>][\\s\\S]*</(\\w+:)?%1>").arg(raiz));
  return doc.match(t).captured(0);
}

// The by-RPS document a request carries; empty: none.
inline QString PedidoRps(const QString& corpo) {
  return DocumentoNoPedido(corpo, QStringLiteral("ConsultarNfseRpsEnvio"));
}
inline QString PedidoRps(const std::string& corpo) { return PedidoRps(QString::fromStdString(corpo)); }

// The RPS that document asks for; empty fields when it names none.
struct RpsPedido {
  QString numero, serie;
};
inline RpsPedido RpsDoPedido(const QString& pedido) {
  try {
    TnXMLDocument d;
    d.LoadFromXML(pedido);
    const auto campo = [&d](const char* nome) {
      return TnXmlUtils::SelectNodes(d.DocumentElement(), TnXmlUtils::X({"IdentificacaoRps", nome}))
          .value(0)
          .Text()
          .trimmed();
    };
    return {campo("Numero"), campo("Serie")};
  } catch (const std::exception&) {
    return {};
  }
}

// The operation a SOAP request calls: the local name of its body's first element.
inline QString OperacaoSoap(const QString& corpo) {
  try {
    TnXMLDocument envelope;
    envelope.LoadFromXML(corpo);
    return PegarNodePorNome(envelope.DocumentElement(), "Body").ChildElements().value(0).LocalName();
  } catch (const std::exception&) {
    return {};
  }
}

// NFS-e 80<n> (verification CR<n>) of the RPS asked, or the service's
// message that it has no such RPS.
inline QString RespostaPorRps(const RpsPedido& rps, bool temNfse) {
  const QString& numero = rps.numero;
  QString r = QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">");
  if (temNfse)
    r += "<CompNfse><Nfse><InfNfse><Numero>80" + numero + "</Numero><CodigoVerificacao>CR" + numero +
         "</CodigoVerificacao><DataEmissao>2024-03-11T09:00:00</DataEmissao><IdentificacaoRps><Numero>" + numero +
         "</Numero><Serie>" + rps.serie + "</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  else
    r += QStringLiteral(
        "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>RPS nao consta na base de "
        "dados</Mensagem></MensagemRetorno></ListaMensagemRetorno>");
  return r + QStringLiteral("</ConsultarNfseRpsResposta>");
}

// How a system's service carries its answer: the result element (empty: the
// operation's name + "Result"), an empty SOAP header before the body, and
// the document as markup inside the result rather than as its text.
struct FormaRespostaRps {
  QString resultado;
  bool comCabecalho = false;
  bool marcacao = false;
};
inline FormaRespostaRps FormaRespostaDoSistema(int sistema) {
  switch (sistema) {
    case 6:  // Ginfes
    case 58:
      return {QStringLiteral("return")};
    case 25:  // Digifred
    case 41:  // PB0096
      return {QStringLiteral("outputXML")};
    case 38:  // SimplISS
    case 80:
      return {{}, false, true};
    case 95:  // Pronim 2
    case 96:
      return {{}, true};
    default:
      return {};
  }
}

// The SOAP answer of operation `op` carrying `documento`, escaped, in that form.
inline QString EnvelopeResposta(const QString& op, const FormaRespostaRps& forma, const QString& documento) {
  const QString elemento = forma.resultado.isEmpty() ? op + QStringLiteral("Result") : forma.resultado;
  return QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">") +
         (forma.comCabecalho ? QStringLiteral("<s:Header/>") : QString()) + "<s:Body><" + op +
         "Response xmlns=\"urn:resposta\"><" + elemento + ">" +
         (forma.marcacao ? documento : documento.toHtmlEscaped()) + "</" + elemento + "></" + op +
         "Response></s:Body></s:Envelope>";
}

}  // namespace platform::test
