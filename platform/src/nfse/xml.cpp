#include <platform/xml.h>

#include <platform/arquivo_seguro.h>

#include <platform/error.h>

#include "xml_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace platform {

namespace {

const xmlChar* X8(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }
QString Q(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }

QString textoLiberado(xmlChar* s) {
  QString r = Q(s);
  xmlFree(s);
  return r;
}

QString qualificado(xmlNodePtr n) {
  if (!n) return {};
  const QString local = Q(n->name);
  if (n->type == XML_ELEMENT_NODE && n->ns && n->ns->prefix) return Q(n->ns->prefix) + u':' + local;
  return local;
}

bool nomeConfere(xmlNodePtr n, const QString& nome) {
  if (n->type != XML_ELEMENT_NODE) return false;
  return Q(n->name) == nome || qualificado(n) == nome;
}

// libxml2's first error of a parse, as "linha N: message".
struct ColetorErros {
  QStringList erros;
  static void receber(void* ctx, const xmlError* e) {
    auto* self = static_cast<ColetorErros*>(ctx);
    if (!e || !e->message) return;
    self->erros << QStringLiteral("linha %1: %2").arg(e->line).arg(QString::fromUtf8(e->message).trimmed());
  }
};

void receberErro(void* ctx, xmlErrorPtr e) { ColetorErros::receber(ctx, e); }

xmlDocPtr lerTexto(const QByteArray& bytes, const char* encoding, const QString& origem) {
  ColetorErros coletor;
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  xmlSetStructuredErrorFunc(&coletor, receberErro);
  xmlDocPtr doc =
      xmlCtxtReadMemory(ctx, bytes.constData(), int(bytes.size()), nullptr, encoding, xmlinterno::OpcoesLeitura);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlFreeParserCtxt(ctx);
  if (!doc) {
    const QString erro = coletor.erros.isEmpty() ? QStringLiteral("texto vazio") : coletor.erros.first();
    throw Error(QStringLiteral("XML inválido%1: %2.").arg(origem.isEmpty() ? QString() : u' ' + origem, erro));
  }
  return xmlinterno::RecusarEntidades(doc, origem);
}

// An element is written on its own: the namespaces it uses from its
// ancestors are declared on it, so that the text stands alone.
QString serializar(xmlDocPtr doc, xmlNodePtr n) {
  xmlDocPtr avulso = nullptr;
  if (n->type == XML_ELEMENT_NODE && n->parent && n->parent->type == XML_ELEMENT_NODE) {
    avulso = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr copia = xmlDocCopyNode(n, avulso, 1);
    xmlDocSetRootElement(avulso, copia);
    xmlReconciliateNs(avulso, copia);
    doc = avulso;
    n = copia;
  }
  xmlBufferPtr buf = xmlBufferCreate();
  xmlNodeDump(buf, doc, n, 0, 0);
  QString r = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buf)), xmlBufferLength(buf));
  xmlBufferFree(buf);
  if (avulso) xmlFreeDoc(avulso);
  return r;
}

// Every prefix declared in the document, so that paths may use them.
void registrarPrefixos(xmlXPathContextPtr ctx, xmlNodePtr n) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next)
      if (ns->prefix) xmlXPathRegisterNs(ctx, ns->prefix, ns->href);
    registrarPrefixos(ctx, n->children);
  }
}

}  // namespace

// ---- XmlNode ---------------------------------------------------------------

QString XmlNode::NodeName() const { return qualificado(FNo); }
QString XmlNode::LocalName() const { return FNo ? Q(FNo->name) : QString(); }
QString XmlNode::NamespaceURI() const { return FNo && FNo->ns ? Q(FNo->ns->href) : QString(); }

QString XmlNode::Text() const { return FNo ? textoLiberado(xmlNodeGetContent(FNo)) : QString(); }

void XmlNode::SetText(const QString& texto) {
  if (!FNo) return;
  xmlChar* escapado = xmlEncodeSpecialChars(FNo->doc, X8(texto.toUtf8()));
  xmlNodeSetContent(FNo, escapado);
  xmlFree(escapado);
}

QString XmlNode::Attribute(const QString& nome) const {
  if (!FNo || FNo->type != XML_ELEMENT_NODE) return {};
  return textoLiberado(xmlGetProp(FNo, X8(nome.toUtf8())));
}

void XmlNode::SetAttribute(const QString& nome, const QString& valor) {
  if (FNo) xmlSetProp(FNo, X8(nome.toUtf8()), X8(valor.toUtf8()));
}

QList<XmlNode> XmlNode::ChildElements() const {
  QList<XmlNode> r;
  if (FNo)
    for (xmlNodePtr c = FNo->children; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) r << XmlNode(c);
  return r;
}

XmlNode XmlNode::FindChild(const QString& nome) const {
  if (FNo)
    for (xmlNodePtr c = FNo->children; c; c = c->next)
      if (nomeConfere(c, nome)) return XmlNode(c);
  return {};
}

XmlNode XmlNode::ChildNodes(const QString& nome) {
  if (XmlNode achado = FindChild(nome)) return achado;
  return AddChild(nome);
}

XmlNode XmlNode::AddChild(const QString& nome, const QString& texto) {
  if (!FNo) return {};
  xmlNodePtr c = xmlNewChild(FNo, FNo->ns, X8(nome.toUtf8()), nullptr);
  XmlNode filho(c);
  if (!texto.isEmpty()) filho.SetText(texto);
  return filho;
}

XmlNode XmlNode::Parent() const {
  return FNo && FNo->parent && FNo->parent->type == XML_ELEMENT_NODE ? XmlNode(FNo->parent) : XmlNode();
}

void XmlNode::Remove() {
  if (!FNo) return;
  xmlUnlinkNode(FNo);
  xmlFreeNode(FNo);
  FNo = nullptr;
}

QString XmlNode::XML() const { return FNo ? serializar(FNo->doc, FNo) : QString(); }

QString XmlNode::InnerXML() const {
  QString r;
  if (FNo)
    for (xmlNodePtr c = FNo->children; c; c = c->next) r += serializar(FNo->doc, c);
  return r;
}

// ---- TnXMLDocument ---------------------------------------------------------

TnXMLDocument::TnXMLDocument() { xmlInitParser(); }
TnXMLDocument::~TnXMLDocument() { Clear(); }

void TnXMLDocument::Clear() {
  if (FDoc) xmlFreeDoc(FDoc);
  FDoc = nullptr;
}

void TnXMLDocument::LoadFromXML(const QString& texto) {
  xmlDocPtr novo = lerTexto(texto.toUtf8(), "UTF-8", QString());
  Clear();
  FDoc = novo;
  Version = Q(FDoc->version);
}

XmlNode TnXMLDocument::CriarDocumento(const QString& raiz, const QString& namespaceUri) {
  Clear();
  FDoc = xmlNewDoc(X8(QByteArray("1.0")));
  Version = QStringLiteral("1.0");
  xmlNodePtr r = xmlNewDocNode(FDoc, nullptr, X8(raiz.toUtf8()), nullptr);
  xmlDocSetRootElement(FDoc, r);
  if (!namespaceUri.isEmpty()) xmlSetNs(r, xmlNewNs(r, X8(namespaceUri.toUtf8()), nullptr));
  return XmlNode(r);
}

XmlNode TnXMLDocument::DocumentElement() const { return FDoc ? XmlNode(xmlDocGetRootElement(FDoc)) : XmlNode(); }

QString TnXMLDocument::XML(bool comDeclaracao) const {
  if (!FDoc) return {};
  QString r;
  if (comDeclaracao)
    r = QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>")
            .arg(Version.isEmpty() ? QStringLiteral("1.0") : Version, Encoding);
  for (xmlNodePtr c = FDoc->children; c; c = c->next) r += serializar(FDoc, c);
  return r;
}

void TnXMLDocument::SalvarArquivo(const QString& arquivo) const {
  if (!FDoc) throw Error(QStringLiteral("Nenhum documento XML para gravar em %1.").arg(arquivo));
  const QByteArray enc = (Encoding.isEmpty() ? QStringLiteral("UTF-8") : Encoding).toUtf8();
  xmlChar* texto = nullptr;
  int tamanho = 0;
  xmlDocDumpMemoryEnc(FDoc, &texto, &tamanho, enc.constData());
  if (!texto) throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
  const QByteArray bytes(reinterpret_cast<const char*>(texto), tamanho);
  xmlFree(texto);
  ArquivoSeguro::Gravar(arquivo, bytes);
}

// ---- cleaning --------------------------------------------------------------

namespace Nutilxml {

static const QString kExc = QStringLiteral("{exc}");
static const QString kExcFim = QStringLiteral("{/exc}");
static const QString kSub = QStringLiteral("{sub}");

// A text that reads as the number zero ("0", "0.00", "-0,0").
static bool ehZero(const QString& texto) {
  static const QRegularExpression zero(QStringLiteral("^[-+]?0*([.,]0*)?$"));
  const QString t = texto.trimmed();
  return !t.isEmpty() && t != QStringLiteral(".") && zero.match(t).hasMatch();
}

// True when the element stays; the elements named in `zeroVazio` count as empty when zero.
static bool limpar(xmlNodePtr n, const QStringList& zeroVazio) {
  bool temElemento = false;
  for (xmlNodePtr c = n->children; c;) {
    xmlNodePtr prox = c->next;
    if (c->type == XML_ELEMENT_NODE) {
      if (limpar(c, zeroVazio)) {
        temElemento = true;
      } else {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      }
    }
    c = prox;
  }
  if (temElemento) return true;
  XmlNode no(n);
  QString texto = no.Text();
  if (texto.contains(kExc) || texto.contains(kExcFim)) {
    texto.remove(kExc);
    texto.remove(kExcFim);
    no.SetText(texto);
    return true;
  }
  if (texto.contains(kSub)) {
    texto.replace(kSub, QStringLiteral("0.00"));
    no.SetText(texto);
    return true;
  }
  if (n->properties == nullptr && zeroVazio.contains(no.LocalName()) && ehZero(texto)) return false;
  // Attributes alone keep an element (a signature's reference, an Id).
  return !texto.trimmed().isEmpty() || n->properties != nullptr;
}

void LimparNoVazio(XmlNode no) { LimparNoVazio(no, QStringList()); }

void LimparNoVazio(XmlNode no, const QStringList& zeroEhVazio) {
  if (no.isNull()) return;
  for (xmlNodePtr c = no.raw()->children; c;) {
    xmlNodePtr prox = c->next;
    if (c->type == XML_ELEMENT_NODE && !limpar(c, zeroEhVazio)) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }
    c = prox;
  }
}

static void renomear(xmlNodePtr n, const QByteArray& de, const QByteArray& para) {
  if (n->type != XML_ELEMENT_NODE) return;
  for (xmlAttrPtr a = n->properties; a; a = a->next)
    if (!a->ns && xmlStrEqual(a->name, BAD_CAST de.constData()) && !xmlHasProp(n, BAD_CAST para.constData())) {
      xmlNodeSetName(reinterpret_cast<xmlNodePtr>(a), BAD_CAST para.constData());
      break;
    }
  for (xmlNodePtr c = n->children; c; c = c->next) renomear(c, de, para);
}

void RenomearAtributo(XmlNode no, const QString& de, const QString& para) {
  if (!no.isNull()) renomear(no.raw(), de.toUtf8(), para.toUtf8());
}

QString LimparNoVazioTexto(const QString& xml) {
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  LimparNoVazio(doc.DocumentElement());
  return doc.XML(false);
}

}  // namespace Nutilxml

// ---- XPath helpers ---------------------------------------------------------

namespace TnXmlUtils {

QString X(const QStringList& nomes, int indice, bool atributo) {
  QString r;
  for (int i = 0; i < nomes.size(); ++i) {
    const bool ultimo = i == nomes.size() - 1;
    if (ultimo && atributo && i > 0) {
      r += QStringLiteral("/@*[local-name()='%1']").arg(nomes[i]);
      break;
    }
    r += (i == 0 ? QStringLiteral("//") : QStringLiteral("/")) + QStringLiteral("*[local-name()='%1']").arg(nomes[i]);
    if (ultimo && indice > 0) r = QStringLiteral("(%1)[%2]").arg(r).arg(indice);
  }
  return r;
}

QList<XmlNode> SelectNodes(const XmlNode& contexto, const QString& caminho) {
  QList<XmlNode> r;
  if (contexto.isNull()) return r;
  xmlDocPtr doc = contexto.raw()->doc;
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  registrarPrefixos(ctx, xmlDocGetRootElement(doc));
  ctx->node = contexto.raw();
  xmlXPathObjectPtr obj = xmlXPathEvalExpression(X8(caminho.toUtf8()), ctx);
  if (!obj) {
    xmlXPathFreeContext(ctx);
    throw Error(QStringLiteral("Expressão XPath inválida: %1").arg(caminho));
  }
  if (obj->type == XPATH_NODESET && obj->nodesetval)
    for (int i = 0; i < obj->nodesetval->nodeNr; ++i) r << XmlNode(obj->nodesetval->nodeTab[i]);
  xmlXPathFreeObject(obj);
  xmlXPathFreeContext(ctx);
  return r;
}

XmlNode SelectNode(const XmlNode& contexto, const QString& caminho) {
  const QList<XmlNode> nos = SelectNodes(contexto, caminho);
  return nos.isEmpty() ? XmlNode() : nos.first();
}

bool TrySelectNode(const XmlNode& contexto, const QString& caminho, XmlNode& achado) {
  achado = SelectNode(contexto, caminho);
  return !achado.isNull();
}

QString GetText(const XmlNode& contexto, const QString& caminho, const QString& padrao) {
  const XmlNode no = SelectNode(contexto, caminho);
  return no.isNull() ? padrao : no.Text();
}

QString GetTextTag(const QString& xml, const QString& caminho, const QString& padrao) {
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  return GetText(doc.DocumentElement(), caminho, padrao);
}

void LimparXmlNodeVazio(XmlNode no) { Nutilxml::LimparNoVazio(no); }
QString LimparXmlNodeVazioText(const QString& xml) { return Nutilxml::LimparNoVazioTexto(xml); }

QString ParseEscapedOrCDataXml(const QString& xml, const QString& elemento) {
  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  const XmlNode no = PegarNodePorNome(doc.DocumentElement(), elemento);
  if (no.isNull()) return {};
  if (!no.ChildElements().isEmpty()) return no.InnerXML();
  // Text nodes and CDATA both come back unescaped.
  return no.Text().trimmed();
}

}  // namespace TnXmlUtils

XmlNode PegarNodePorNome(const XmlNode& no, const QString& nome) {
  if (no.isNull()) return {};
  if (nomeConfere(no.raw(), nome)) return no;
  for (xmlNodePtr c = no.raw()->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE)
      if (XmlNode achado = PegarNodePorNome(XmlNode(c), nome)) return achado;
  return {};
}

QString ValueTagOrEmpty(const XmlNode& no, const QString& nome) {
  const XmlNode achado = PegarNodePorNome(no, nome);
  return achado.isNull() ? QString() : achado.Text();
}

QString ConverterTextoParaXML(const QString& texto) {
  QString r = texto;
  r.replace(QLatin1String("&lt;"), QLatin1String("<"));
  r.replace(QLatin1String("&gt;"), QLatin1String(">"));
  r.replace(QLatin1String("&quot;"), QLatin1String("\""));
  r.replace(QLatin1String("&apos;"), QLatin1String("'"));
  r.replace(QLatin1String("&#xD;"), QLatin1String("\r"));
  r.replace(QLatin1String("&#13;"), QLatin1String("\r"));
  r.replace(QLatin1String("&amp;"), QLatin1String("&"));  // last: "&amp;lt;" stays "&lt;"
  return r;
}

QString ConverterXMLParaTexto(const QString& xml) { return xml.toHtmlEscaped(); }

// ---- schema validation -----------------------------------------------------

QStringList ValidarXmlSchema(const QString& xml, const QString& arquivoXsd) {
  if (!QFileInfo::exists(arquivoXsd))
    throw Error(QStringLiteral("Arquivo de esquema não encontrado: %1").arg(arquivoXsd));
  xmlInitParser();
  ColetorErros errosEsquema;
  xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(QFile::encodeName(arquivoXsd).constData());
  xmlSchemaSetParserStructuredErrors(pctx, receberErro, &errosEsquema);
  xmlSchemaPtr schema = xmlSchemaParse(pctx);
  xmlSchemaFreeParserCtxt(pctx);
  if (!schema)
    throw Error(
        QStringLiteral("O esquema %1 não pôde ser lido: %2")
            .arg(QFileInfo(arquivoXsd).fileName(), errosEsquema.erros.value(0, QStringLiteral("erro desconhecido"))));

  TnXMLDocument doc;
  doc.LoadFromXML(xml);
  ColetorErros erros;
  xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(vctx, receberErro, &erros);
  const int rc = xmlSchemaValidateDoc(vctx, doc.raw());
  xmlSchemaFreeValidCtxt(vctx);
  xmlSchemaFree(schema);
  if (rc != 0 && erros.erros.isEmpty()) erros.erros << QStringLiteral("falha interna da validação (%1)").arg(rc);
  return erros.erros;
}

void ChecarXmlSchema(const QString& xml, const QString& arquivoXsd) {
  const QStringList erros = ValidarXmlSchema(xml, arquivoXsd);
  if (!erros.isEmpty())
    throw Error(QStringLiteral("O XML não está de acordo com o esquema %1 (%2 erro(s)). Primeiro erro, %3")
                    .arg(QFileInfo(arquivoXsd).fileName())
                    .arg(erros.size())
                    .arg(erros.first()));
}

}  // namespace platform
