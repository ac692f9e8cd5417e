#include <platform/soap.h>

#include <platform/xml.h>

#include <QRegularExpression>

namespace platform {

namespace {
const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kEncoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

// Whether a declared encoding or a content type's charset names ISO-8859-1.
bool ehLatin1(QString nome) {
  nome = nome.trimmed().toLower();
  return nome == QLatin1String("iso-8859-1") || nome == QLatin1String("latin1") || nome == QLatin1String("iso8859-1");
}

// The encoding named by the XML declaration at the start of the text.
QString codificacaoDeclarada(const QString& inicio) {
  static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*encoding=[\"']([^\"']+)[\"']"));
  return declaracao.match(inicio).captured(1);
}

QString escapar(const QString& texto) {
  QString r = texto.toHtmlEscaped();
  r.replace(QLatin1String("\r"), QLatin1String("&#13;"));
  return r;
}
}  // namespace

QString SoapNamespace(SoapVersion versao) { return versao == SoapVersion::Soap12 ? kSoap12 : kSoap11; }

QString EnvelopeComCorpo(const QString& corpoInformado, SoapVersion versao, const QString& cabecalho,
                         const QString& charset) {
  // A body's own XML declaration inside the envelope would make it malformed.
  QString corpo = corpoInformado.trimmed();
  if (corpo.startsWith(QLatin1String("<?xml"))) {
    const qsizetype fim = corpo.indexOf(QLatin1String("?>"));
    if (fim >= 0) corpo = corpo.mid(fim + 2).trimmed();
  }
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"%4\"?>"
             "<soap:Envelope xmlns:soap=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">%2<soap:Body>%3</soap:Body></soap:Envelope>")
      .arg(SoapNamespace(versao), cabecalho.isEmpty() ? QString() : "<soap:Header>" + cabecalho + "</soap:Header>",
           corpo, charset.isEmpty() ? QStringLiteral("utf-8") : charset);
}

QString MontarEnvelope(const SoapBinding& b, const QString& operacao, const QList<SoapPart>& partes,
                       const QString& cabecalho) {
  QString corpo;
  if (b.estilo == SoapStyle::RpcEncoded) {
    corpo = QStringLiteral("<ns1:%1 xmlns:ns1=\"%2\" soap:encodingStyle=\"%3\">")
                .arg(operacao, b.targetNamespace, kEncoding);
    for (const SoapPart& p : partes) {
      if (p.valor.isEmpty() && p.opcional) continue;
      corpo += p.xml ? QStringLiteral("<%1>%2</%1>").arg(p.nome, p.valor)
                     : QStringLiteral("<%1 xsi:type=\"xsd:string\">%2</%1>").arg(p.nome, escapar(p.valor));
    }
    corpo += QStringLiteral("</ns1:%1>").arg(operacao);
  } else {
    corpo = QStringLiteral("<%1 xmlns=\"%2\">").arg(operacao, b.targetNamespace);
    for (const SoapPart& p : partes) {
      if (p.valor.isEmpty() && p.opcional) continue;
      const bool semNs = b.partesSemNamespace || p.semNamespace;
      if (p.valor.isEmpty() && p.anulavel) {
        corpo +=
            QStringLiteral("<%1%2 xsi:nil=\"true\"/>").arg(p.nome, semNs ? QStringLiteral(" xmlns=\"\"") : QString());
        continue;
      }
      const QString abre = semNs ? QStringLiteral("<%1 xmlns=\"\">").arg(p.nome) : "<" + p.nome + ">";
      corpo += abre + (p.xml ? p.valor : escapar(p.valor)) + "</" + p.nome + ">";
    }
    corpo += QStringLiteral("</%1>").arg(operacao);
  }
  return EnvelopeComCorpo(corpo, b.versao, cabecalho, b.charset);
}

const SoapOperacaoDef* SoapBinding::Operacao(const QString& nome) const {
  for (const SoapOperacaoDef& o : operacoes)
    if (o.nome == nome) return &o;
  return nullptr;
}

QString SoapBinding::ElementoResultado(const QString& operacao) const {
  const SoapOperacaoDef* o = Operacao(operacao);
  QString e = o && !o->elementoResultado.isEmpty() ? o->elementoResultado : elementoResultado;
  return e.replace(QLatin1String("%operationName%"), operacao);
}

QString AcaoDaOperacao(const SoapBinding& b, const QString& operacao) {
  if (const SoapOperacaoDef* o = b.Operacao(operacao); o && !o->acao.isEmpty()) return o->acao;
  QString acao = b.acao;
  return acao.replace(QLatin1String("%operationName%"), operacao);
}

SoapVersion VersaoDoEnvelope(const QString& envelope) {
  return envelope.contains(kSoap12) ? SoapVersion::Soap12 : SoapVersion::Soap11;
}

bool TemEnvelope(const QString& xml) { return xml.contains(kSoap11) || xml.contains(kSoap12); }

HttpRequest PedidoSoap(const QString& url, const QString& envelope, const QString& acao, SoapVersion versao) {
  HttpRequest r;
  r.metodo = QStringLiteral("POST");
  r.url = url;
  const bool latin1 = ehLatin1(codificacaoDeclarada(envelope.left(200)));
  const QByteArray charset = latin1 ? "ISO-8859-1" : "utf-8";
  r.corpo = latin1 ? envelope.toLatin1() : envelope.toUtf8();
  if (versao == SoapVersion::Soap12) {
    QByteArray tipo = "application/soap+xml; charset=" + charset;
    if (!acao.isEmpty()) tipo += "; action=\"" + acao.toUtf8() + '"';
    r.AddHeader("Content-Type", tipo);
  } else {
    r.AddHeader("Content-Type", "text/xml; charset=" + charset);
    r.AddHeader("SOAPAction", '"' + acao.toUtf8() + '"');
  }
  return r;
}

QString TextoDaResposta(const QByteArray& corpo, const QByteArray& tipo) {
  QString nome = codificacaoDeclarada(QString::fromLatin1(corpo.left(200)));
  if (nome.isEmpty()) {
    const qsizetype i = tipo.toLower().indexOf("charset=");
    if (i >= 0) nome = QString::fromLatin1(tipo.mid(i + 8)).section(u';', 0, 0).remove(u'"');
  }
  return ehLatin1(nome) ? QString::fromLatin1(corpo) : QString::fromUtf8(corpo);
}

HttpRequest PedidoSoap(const QString& url, const QString& envelope, const SoapBinding& b, const QString& operacao) {
  HttpRequest r;
  r.metodo = QStringLiteral("POST");
  r.url = url;
  r.corpo = ehLatin1(codificacaoDeclarada(envelope.left(200))) ? envelope.toLatin1() : envelope.toUtf8();
  const QString acao = AcaoDaOperacao(b, operacao);
  const QByteArray charset = b.charset.isEmpty() ? QByteArray() : "; charset=" + b.charset.toUtf8();
  if (b.versao == SoapVersion::Soap12) {
    QByteArray tipo = "application/soap+xml" + charset;
    if (!acao.isEmpty()) tipo += "; action=\"" + acao.toUtf8() + '"';
    r.AddHeader("Content-Type", tipo);
  } else {
    r.AddHeader("Content-Type", "text/xml" + charset);
    r.AddHeader("SOAPAction", '"' + acao.toUtf8() + '"');
  }
  return r;
}

ESoapFault::ESoapFault(const QString& codigo, const QString& texto, int status, QByteArray corpo)
    : EHttp(QStringLiteral("O serviço respondeu com falha SOAP (%1): %2").arg(codigo, texto), status, std::move(corpo)),
      FCodigo(codigo),
      FTexto(texto) {}

void ChecarSoapFault(const QString& resposta, int status) {
  if (!resposta.contains(QLatin1String("Fault"))) return;
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const Error&) {
    return;  // not XML: no fault to read
  }
  const XmlNode raiz = doc.DocumentElement();
  const QString ns = raiz.NamespaceURI();
  if (raiz.LocalName() != QLatin1String("Envelope") || (ns != kSoap11 && ns != kSoap12)) return;
  const XmlNode falha = TnXmlUtils::SelectNode(raiz, QStringLiteral("*[local-name()='Body']/*[local-name()='Fault']"));
  if (falha.isNull()) return;
  QString codigo, texto;
  if (ns == kSoap12) {
    codigo = TnXmlUtils::GetText(falha, QStringLiteral("*[local-name()='Code']/*[local-name()='Value']")).trimmed();
    texto = TnXmlUtils::GetText(falha, QStringLiteral("*[local-name()='Reason']/*[local-name()='Text']")).trimmed();
  } else {
    codigo = TnXmlUtils::GetText(falha, QStringLiteral("*[local-name()='faultcode']")).trimmed();
    texto = TnXmlUtils::GetText(falha, QStringLiteral("*[local-name()='faultstring']")).trimmed();
  }
  throw ESoapFault(codigo, texto, status, resposta.toUtf8());
}

namespace TnSoapUtils {

QString Desenvelopar(const QString& resposta, const QString& elemento) {
  ChecarSoapFault(resposta);
  TnXMLDocument doc;
  doc.LoadFromXML(resposta);
  const XmlNode no = PegarNodePorNome(doc.DocumentElement(), elemento);
  if (no.isNull()) return {};
  if (!no.ChildElements().isEmpty()) return no.InnerXML();
  return no.Text();
}

}  // namespace TnSoapUtils

}  // namespace platform
