#pragma once
// How every NFS-e document built from texts writes its values and wraps its
// SOAP call: one text escaping, one attribute escaping, one CDATA section and
// one envelope. Header-only, so that the NFS-e core and its SOAP calls take
// it without linking the providers' kit.
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace zuli::nfse::kit {

// A value as element text: "&", "<", ">" and the double quote escaped.
inline QString Esc(const QString& valor) { return valor.toHtmlEscaped(); }

// `<nome>valor</nome>`, the value escaped as text.
inline QString ElementoEsc(const QString& nome, const QString& valor) {
  return u'<' + nome + u'>' + Esc(valor) + QStringLiteral("</") + nome + u'>';
}

// A value inside an attribute, whichever quote delimits it: the single quote too.
inline QString EscAtributo(const QString& valor) {
  return valor.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;"));
}

// The text as one CDATA section; a "]]>" inside it is split over two sections.
inline QString CData(const QString& texto) {
  return QStringLiteral("<![CDATA[") +
         QString(texto).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) + QStringLiteral("]]>");
}

inline const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
inline const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
inline const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString kDeclaracaoUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The shape of one service's envelope: what stands before it, the SOAP
// prefix, the namespaces declared on it in order (the SOAP one first unless
// listed), the header, and the blanks some services keep between the parts.
struct FormaEnvelope {
  QString antes{};  // "<?xml version=\"1.0\"?>", or nothing
  QString prefixo = QStringLiteral("soapenv");
  QString soap = kSoap11;
  QList<QPair<QString, QString>> ns{};  // {prefix, namespace}
  std::optional<QString> cabecalho{};   // none: no Header; empty: an empty Header element
  QString prefixoCabecalho{};           // the Header's own prefix, where it is not the envelope's
  QString aposAbertura{}, aposCabecalho{}, aposBody{}, antesDoFimDoBody{}, antesDoFim{};
};

// The body wrapped as the shape says; the body goes as it is (already XML).
inline QString EnvelopeSoap(const FormaEnvelope& f, const QString& corpo) {
  const QString& p = f.prefixo;
  QString r = f.antes + u'<' + p + QStringLiteral(":Envelope");
  bool soapListado = false;
  for (const auto& par : f.ns) soapListado = soapListado || par.first == p;
  if (!soapListado) r += QStringLiteral(" xmlns:%1=\"%2\"").arg(p, EscAtributo(f.soap));
  for (const auto& [prefixo, uri] : f.ns) r += QStringLiteral(" xmlns:%1=\"%2\"").arg(prefixo, EscAtributo(uri));
  r += u'>' + f.aposAbertura;
  if (f.cabecalho) {
    const QString& h = f.prefixoCabecalho.isEmpty() ? p : f.prefixoCabecalho;
    r += (f.cabecalho->isEmpty() ? QStringLiteral("<%1:Header/>").arg(h)
                                 : QStringLiteral("<%1:Header>%2</%1:Header>").arg(h, *f.cabecalho)) +
         f.aposCabecalho;
  }
  return r + QStringLiteral("<%1:Body>").arg(p) + f.aposBody + corpo + f.antesDoFimDoBody +
         QStringLiteral("</%1:Body>").arg(p) + f.antesDoFim + QStringLiteral("</%1:Envelope>").arg(p);
}

}  // namespace zuli::nfse::kit
