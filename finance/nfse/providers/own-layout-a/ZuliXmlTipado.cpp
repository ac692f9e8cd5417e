#include "ZuliXmlTipado.h"

#include <libxml/tree.h>

namespace zuli::xml {

using platform::XmlNode;

QList<XmlNode> NoTipado::Filhos(const char* nome) const {
  QList<XmlNode> r;
  for (const XmlNode& f : FNo.ChildElements())
    if (f.LocalName() == QLatin1String(nome)) r << f;
  return r;
}

XmlNode NoTipado::InserirFilho(const char* nome, int indice) {
  const QList<XmlNode> irmaos = Filhos(nome);
  if (indice < 0 || indice >= irmaos.size()) return FNo.AddChild(QLatin1String(nome));
  _xmlNode* novo = xmlNewDocNode(FNo.raw()->doc, FNo.raw()->ns, reinterpret_cast<const xmlChar*>(nome), nullptr);
  return XmlNode(xmlAddPrevSibling(irmaos.at(indice).raw(), novo));
}

}  // namespace zuli::xml

#include "ZuliXMLRPSBetha.h"

namespace zuli::xml::betha1 {

TXMLEnviarLoteRpsEnvioType NewEnviarLoteRpsEnvio(platform::TnXMLDocument& documento, const QString& namespaceUri) {
  documento.Version = QStringLiteral("1.0");
  return TXMLEnviarLoteRpsEnvioType(
      documento.CriarDocumento(QLatin1String(TXMLEnviarLoteRpsEnvioType::kNome), namespaceUri));
}

}  // namespace zuli::xml::betha1
