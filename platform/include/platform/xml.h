#pragma once
// XML documents and nodes over libxml2: loading and writing text, children by
// name (created on access where asked), namespace-blind XPath, the cleaning of
// empty elements, and XSD validation.
#include <QString>
#include <QStringList>

#include <memory>

struct _xmlNode;
struct _xmlDoc;

namespace platform {

class TnXMLDocument;

// A view of one element (or other node) of a document; valid while the
// document lives. A null node answers empty texts and no children.
class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(_xmlNode* no) : FNo(no) {}

  bool isNull() const { return FNo == nullptr; }
  explicit operator bool() const { return FNo != nullptr; }
  bool operator==(const XmlNode& outro) const { return FNo == outro.FNo; }
  _xmlNode* raw() const { return FNo; }

  // The qualified name ("ns2:InfRps") and the local name ("InfRps").
  QString NodeName() const;
  QString LocalName() const;
  QString NamespaceURI() const;
  // The text of the node and all below it.
  QString Text() const;
  // Replaces the content by one text node.
  void SetText(const QString& texto);
  QString Attribute(const QString& nome) const;
  void SetAttribute(const QString& nome, const QString& valor);

  // Element children in order.
  QList<XmlNode> ChildElements() const;
  // The first child element whose qualified or local name is `nome`; null when none.
  XmlNode FindChild(const QString& nome) const;
  // The child by name, created at the end (in this element's namespace) when missing.
  XmlNode ChildNodes(const QString& nome);
  // A new child element at the end, in this element's namespace.
  XmlNode AddChild(const QString& nome, const QString& texto = QString());
  XmlNode Parent() const;
  // Takes the node out of its document and frees it; the view becomes null.
  void Remove();

  // The element as text, its children as text.
  QString XML() const;
  QString InnerXML() const;

 private:
  _xmlNode* FNo = nullptr;
};

// An XML document. Loading replaces what it held; a load error raises
// platform::Error with the line and libxml2's message.
class TnXMLDocument {
 public:
  TnXMLDocument();
  ~TnXMLDocument();
  TnXMLDocument(const TnXMLDocument&) = delete;
  TnXMLDocument& operator=(const TnXMLDocument&) = delete;

  // A declaration's encoding is ignored: the text is already decoded.
  void LoadFromXML(const QString& texto);
  // A new empty document with this root element (optionally in a namespace).
  XmlNode CriarDocumento(const QString& raiz, const QString& namespaceUri = QString());

  bool Active() const { return FDoc != nullptr; }
  void Clear();
  XmlNode DocumentElement() const;

  QString Version;                             // "1.0"
  QString Encoding = QStringLiteral("UTF-8");  // written in the declaration

  // The whole document, with its declaration unless told otherwise.
  QString XML(bool comDeclaracao = true) const;
  // The document saved in `Encoding` (a character it lacks as a reference);
  // an error names the file.
  void SalvarArquivo(const QString& arquivo) const;

  _xmlDoc* raw() const { return FDoc; }

 private:
  _xmlDoc* FDoc = nullptr;
};

namespace Nutilxml {
// Removes the elements below the node that end up without content, deepest
// first. A text wrapped in "{exc}"…"{/exc}" keeps its element and loses the
// markers; "{sub}" marks a zero value that stays, written as "0.00".
void LimparNoVazio(XmlNode no);
// The same, where an element named in `zeroEhVazio` whose text is zero counts as empty.
void LimparNoVazio(XmlNode no, const QStringList& zeroEhVazio);
// Renames the unqualified attribute `de` to `para` on the node and every
// element below it; texts are never touched.
void RenomearAtributo(XmlNode no, const QString& de, const QString& para);
// The same on a whole XML text; answers the cleaned text without declaration.
QString LimparNoVazioTexto(const QString& xml);
}  // namespace Nutilxml

namespace TnXmlUtils {
// A namespace-blind path from local names: X({"IdentificacaoRps", "Numero"})
// gives "//*[local-name()='IdentificacaoRps']/*[local-name()='Numero']"; with
// `atributo` the last name is an attribute. An index > 0 is put on the last step.
QString X(const QStringList& nomes, int indice = 0, bool atributo = false);
// XPath from the node; the prefixes declared anywhere in the document may be
// used. An invalid expression raises platform::Error.
QList<XmlNode> SelectNodes(const XmlNode& contexto, const QString& caminho);
XmlNode SelectNode(const XmlNode& contexto, const QString& caminho);
bool TrySelectNode(const XmlNode& contexto, const QString& caminho, XmlNode& achado);
QString GetText(const XmlNode& contexto, const QString& caminho, const QString& padrao = QString());
// The same on an XML text.
QString GetTextTag(const QString& xml, const QString& caminho, const QString& padrao = QString());
void LimparXmlNodeVazio(XmlNode no);
QString LimparXmlNodeVazioText(const QString& xml);
// The content of the first element of that local name, made XML when it came
// escaped or in CDATA; the element's inner XML when it already holds elements.
QString ParseEscapedOrCDataXml(const QString& xml, const QString& elemento);
}  // namespace TnXmlUtils

// The first element named `nome` (qualified or local name) at or below the
// node, in document order; null when none.
XmlNode PegarNodePorNome(const XmlNode& no, const QString& nome);
QString ValueTagOrEmpty(const XmlNode& no, const QString& nome);
// Markup that arrived as escaped text made XML ("&lt;a&gt;" -> "<a>").
QString ConverterTextoParaXML(const QString& texto);
QString ConverterXMLParaTexto(const QString& xml);

// Checks an XML text against the XSD file (whose includes and imports are
// read relative to it). Answers the errors as "linha N: message", empty when valid.
QStringList ValidarXmlSchema(const QString& xml, const QString& arquivoXsd);
// Raises platform::Error naming the first error and its line.
void ChecarXmlSchema(const QString& xml, const QString& arquivoXsd);

}  // namespace platform
