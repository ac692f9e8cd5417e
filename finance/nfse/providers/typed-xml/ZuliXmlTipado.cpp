/*
 * Implements the child lookup, integer reading and positioned insertion behind the typed views,
 * and writes an element out as text. Filhos only searches and creates nothing, unlike the member
 * accessors, so counting or listing leaves the document unchanged. TextoDoElemento walks the tree
 * recursively through Escrever, reading names, namespaces and attributes from the libxml2 nodes.
 */
#include "ZuliXmlTipado.h"

#include <libxml/tree.h>
#include <platform/error.h>
#include <platform/messages.h>

#include <QXmlStreamWriter>

namespace zuli::xml {

using platform::XmlNode;

QList<XmlNode> NoTipado::Filhos(const char* nome) const {
  QList<XmlNode> r;
  for (const XmlNode& f : FNo.ChildElements())
    if (f.LocalName() == QLatin1String(nome)) r << f;
  return r;
}

// Blanks around the number are accepted, so " 12 " gives 12; an empty text or 2147483648, one
// above the 32-bit range, throws.
qint32 NoTipado::Inteiro(const char* nome) const {
  const QString texto = Texto(nome);
  bool ok = false;
  const qint32 valor = texto.trimmed().toInt(&ok);
  if (!ok) throw platform::Error(platform::Vdconsts::text("ZuliSXmlInteiroInvalido", QString::fromLatin1(nome), texto));
  return valor;
}

XmlNode NoTipado::InserirFilho(const char* nome, int indice) {
  const QList<XmlNode> irmaos = Filhos(nome);
  if (indice < 0 || indice >= irmaos.size()) return FNo.AddChild(QLatin1String(nome));
  // With three items, index 1 puts the new one before the second, while 3 or -1 appended above. It
  // reuses the parent's namespace pointer, so no new declaration is needed.
  _xmlNode* novo = xmlNewDocNode(FNo.raw()->doc, FNo.raw()->ns, reinterpret_cast<const xmlChar*>(nome), nullptr);
  return XmlNode(xmlAddPrevSibling(irmaos.at(indice).raw(), novo));
}

namespace {

QString Nome(const xmlChar* nome, const xmlNs* ns) {
  const QString local = QString::fromUtf8(reinterpret_cast<const char*>(nome));
  return ns && ns->prefix ? QString::fromUtf8(reinterpret_cast<const char*>(ns->prefix)) + u':' + local : local;
}

QString Utf8(const xmlChar* texto) { return QString::fromUtf8(reinterpret_cast<const char*>(texto)); }

void Escrever(QXmlStreamWriter& w, const XmlNode& no) {
  const _xmlNode* n = no.raw();
  w.writeStartElement(Nome(n->name, n->ns));
  // libxml2 keeps declarations apart from the attributes, so the loop over properties would miss
  // them.
  for (const xmlNs* ns = n->nsDef; ns; ns = ns->next)
    w.writeAttribute(ns->prefix ? QStringLiteral("xmlns:") + Utf8(ns->prefix) : QStringLiteral("xmlns"),
                     Utf8(ns->href));
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    xmlChar* valor = xmlNodeListGetString(n->doc, a->children, 1);
    w.writeAttribute(Nome(a->name, a->ns), Utf8(valor));
    xmlFree(valor);
  }
  const QList<XmlNode> filhos = no.ChildElements();
  // Only a leaf's text is written, which drops the blanks between elements.
  if (filhos.isEmpty())
    w.writeCharacters(no.Text());  // an empty one still gets its end tag
  else
    for (const XmlNode& f : filhos) Escrever(w, f);
  w.writeEndElement();
}

}  // namespace

QString TextoDoElemento(const XmlNode& raiz) {
  QString t;
  if (raiz.isNull()) return t;
  QXmlStreamWriter w(&t);
  Escrever(w, raiz);
  return t;
}

}  // namespace zuli::xml
