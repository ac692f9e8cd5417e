/*
 * Verifies the XML signatures of a document with libxml2 and xmlsec, and answers the signed
 * elements' names and a text for each failure. The public functions lead to conferir, which parses
 * the bytes, registers the ID attributes, gathers the signatures, loads the trusted PEM and runs a
 * fresh context for each signature. The library's messages reach the error text through a callback
 * and a thread-local pointer, set by a Mensagens object for the length of one verification.
 * ConferirAssinaturas returns the outcome as data, while the two Verificar functions also turn its
 * errors into test failures.
 */
#include "assinaturas.h"

#include <platform/xmldsig.h>

#include <QFile>

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace platform::test {

namespace {

// The signer's own start, shared: a second xmlSecInit would leave the first
// registries behind.
void iniciar() { platform::IniciarXmlsec(); }

// The library's messages of the signature being verified.
thread_local QStringList* tMensagens = nullptr;

// Builds one line from the function, object, subject, the library's text for the reason code and
// the detail, leaving out those that are null.
void guardarMensagem(const char* arquivo, int linha, const char* funcao, const char* objeto, const char* sujeito,
                     int razao, const char* mensagem) {
  (void)arquivo;
  (void)linha;
  // The callback serves the whole process but the list belongs to one thread: a message raised
  // where no verification is collecting is dropped.
  if (!tMensagens) return;
  QString texto = QString::fromUtf8(funcao ? funcao : "?");
  if (objeto) texto += QStringLiteral(" [%1]").arg(QString::fromUtf8(objeto));
  if (sujeito) texto += QStringLiteral(" %1").arg(QString::fromUtf8(sujeito));
  // The library's table of codes ends at the first null message or at the maximum; the entry whose
  // code equals the reason gives the readable text.
  for (xmlSecSize i = 0; i < XMLSEC_ERRORS_MAX_NUMBER && xmlSecErrorsGetMsg(i); ++i)
    if (xmlSecErrorsGetCode(i) == razao) texto += QStringLiteral(": %1").arg(QString::fromUtf8(xmlSecErrorsGetMsg(i)));
  if (mensagem) texto += QStringLiteral(" (%1)").arg(QString::fromUtf8(mensagem));
  *tMensagens << texto;
}

// Collects messages for as long as it lives. Keep one at a time per thread: the destructor sets
// the pointer to null, not to an earlier list.
struct Mensagens {
  QStringList lista;
  Mensagens() {
    tMensagens = &lista;
    xmlSecErrorsSetCallback(guardarMensagem);
  }
  ~Mensagens() {
    xmlSecErrorsSetCallback(xmlSecErrorsDefaultCallback);
    tMensagens = nullptr;
  }
};

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Every attribute called Id, id or ID an ID; answers the values repeated.
QStringList registrarIds(xmlDocPtr doc, xmlNodePtr no) {
  // Siblings are walked by the loop and children by recursion. The first element with a value
  // becomes its ID; each later one adds the value to the list, so an Id used three times is listed
  // twice.
  QStringList repetidos;
  for (; no; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    for (xmlAttrPtr a = no->properties; a; a = a->next) {
      // Attributes with a namespace prefix are passed over, even when their local name is Id.
      if (a->ns || (!xmlStrEqual(a->name, BAD_CAST "Id") && !xmlStrEqual(a->name, BAD_CAST "id") &&
                    !xmlStrEqual(a->name, BAD_CAST "ID")))
        continue;
      // libxml2 allocates this copy, so it is freed below whichever branch ran.
      xmlChar* valor = xmlNodeListGetString(doc, a->children, 1);
      if (valor && !xmlGetID(doc, valor)) {
        xmlAddID(nullptr, doc, valor, a);
      } else if (valor) {
        repetidos << QString::fromUtf8(reinterpret_cast<const char*>(valor));
      }
      xmlFree(valor);
    }
    repetidos << registrarIds(doc, no->children);
  }
  return repetidos;
}

// A node is added before its children are visited, which gives document order; the walk also goes
// down into a signature, so nested ones are found.
void assinaturas(xmlNodePtr no, std::vector<xmlNodePtr>& r) {
  for (; no; no = no->next) {
    if (no->type != XML_ELEMENT_NODE) continue;
    if (xmlSecCheckNodeName(no, xmlSecNodeSignature, xmlSecDSigNs)) r.push_back(no);
    assinaturas(no->children, r);
  }
}

// The URI of the signature's first Reference.
QString referencia(xmlNodePtr assinatura) {
  xmlNodePtr info = xmlSecFindChild(assinatura, xmlSecNodeSignedInfo, xmlSecDSigNs);
  xmlNodePtr ref = info ? xmlSecFindChild(info, xmlSecNodeReference, xmlSecDSigNs) : nullptr;
  xmlChar* uri = ref ? xmlGetProp(ref, BAD_CAST "URI") : nullptr;
  // A missing SignedInfo, Reference or URI leaves the pointer null, which becomes an empty string.
  const QString r = QString::fromUtf8(reinterpret_cast<const char*>(uri));
  xmlFree(uri);
  return r;
}

// The local name of the element the signature's first Reference points at.
QString assinado(xmlDocPtr doc, xmlNodePtr assinatura) {
  xmlNodePtr info = xmlSecFindChild(assinatura, xmlSecNodeSignedInfo, xmlSecDSigNs);
  xmlNodePtr ref = info ? xmlSecFindChild(info, xmlSecNodeReference, xmlSecDSigNs) : nullptr;
  if (!ref) return {};
  xmlChar* uri = xmlGetProp(ref, BAD_CAST "URI");
  QString nome;
  // URI="" signs the whole document, so the root names it. A fragment is looked up among the
  // registered IDs, without its #. Any other form, or an unknown ID, gives an empty name.
  if (uri && uri[0] == 0) {
    nome = QString::fromUtf8(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name));
  } else if (uri && uri[0] == '#') {
    if (xmlAttrPtr id = xmlGetID(doc, uri + 1); id && id->parent)
      nome = QString::fromUtf8(reinterpret_cast<const char*>(id->parent->name));
  }
  xmlFree(uri);
  return nome;
}

// The signatures the XPath picks, in document order.
std::vector<xmlNodePtr> escolhidas(xmlDocPtr doc, const QString& caminho, QStringList& erros) {
  std::vector<xmlNodePtr> r;
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx(xmlXPathNewContext(doc), &xmlXPathFreeContext);
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> res(
      ctx ? xmlXPathEvalExpression(BAD_CAST caminho.toUtf8().constData(), ctx.get()) : nullptr, &xmlXPathFreeObject);
  // An XPath may also yield a number, a string or a boolean; without a node set there is nothing
  // to verify.
  if (!res || res->type != XPATH_NODESET) {
    erros << QStringLiteral("caminho inválido: %1").arg(caminho);
    return r;
  }
  for (int i = 0; res->nodesetval && i < res->nodesetval->nodeNr; ++i) {
    xmlNodePtr no = res->nodesetval->nodeTab[i];
    // A node that is not a ds:Signature becomes an error, and the remaining ones are still
    // verified.
    if (no->type == XML_ELEMENT_NODE && xmlSecCheckNodeName(no, xmlSecNodeSignature, xmlSecDSigNs))
      r.push_back(no);
    else
      erros << QStringLiteral("o caminho %1 escolhe o que não é assinatura").arg(caminho);
  }
  return r;
}

AssinaturasConferidas conferir(const QByteArray& bytes, const char* codificacao, const QString& confiaveisPem,
                               const QString& caminho) {
  // The library must be started before the keys manager and the contexts are created.
  iniciar();
  AssinaturasConferidas r;
  // Blanks kept: they are part of what was signed.
  Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, codificacao, XML_PARSE_NONET), &xmlFreeDoc);
  if (!doc) {
    r.erros << QStringLiteral("XML mal formado");
    return r;
  }
  // A layout may repeat an Id nothing refers to; a Reference to one is ambiguous.
  const QStringList repetidos = registrarIds(doc.get(), xmlDocGetRootElement(doc.get()));
  std::vector<xmlNodePtr> nos;
  if (caminho.isEmpty())
    assinaturas(xmlDocGetRootElement(doc.get()), nos);
  else
    nos = escolhidas(doc.get(), caminho, r.erros);
  // Recorded as an error because an unsigned document would otherwise come back with no error at
  // all.
  if (nos.empty()) r.erros << QStringLiteral("nenhuma assinatura");

  std::unique_ptr<xmlSecKeysMngr, decltype(&xmlSecKeysMngrDestroy)> gerente(xmlSecKeysMngrCreate(),
                                                                            &xmlSecKeysMngrDestroy);
  if (!gerente || xmlSecCryptoAppDefaultKeysMngrInit(gerente.get()) < 0 ||
      xmlSecCryptoAppKeysMngrCertLoad(gerente.get(), QFile::encodeName(confiaveisPem).constData(),
                                      xmlSecKeyDataFormatPem, xmlSecKeyDataTypeTrusted) < 0) {
    r.erros << QStringLiteral("certificado confiável não carregado: %1").arg(confiaveisPem);
    return r;
  }
  for (size_t i = 0; i < nos.size(); ++i) {
    // New for each signature, so one failure's messages do not show up under the next.
    Mensagens mensagens;
    std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> ctx(xmlSecDSigCtxCreate(gerente.get()),
                                                                        &xmlSecDSigCtxDestroy);
    // A result of zero or more says that the verification ran to its end; the status says whether
    // the signature matched. Both are needed.
    const bool ok = ctx && xmlSecDSigCtxVerify(ctx.get(), nos[i]) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    const QString uri = referencia(nos[i]);
    // Tested before the outcome: the lookup knows just the first element with a repeated ID, so
    // even a matching digest would not say which one was meant.
    if (uri.startsWith(u'#') && repetidos.contains(uri.mid(1))) {
      r.erros << QStringLiteral("assinatura %1: a referência %2 nomeia mais de um elemento").arg(i + 1).arg(uri);
    } else if (ok) {
      r.assinados << assinado(doc.get(), nos[i]);
    } else {
      // The number counts the chosen signatures, not those of the document: when an XPath picks
      // only the fourth, its error says 1.
      r.erros << QStringLiteral("assinatura %1 inválida: %2")
                     .arg(i + 1)
                     .arg(mensagens.lista.isEmpty() ? QStringLiteral("resumo ou valor não confere")
                                                    : mensagens.lista.join(QStringLiteral("; ")));
    }
  }
  return r;
}

QStringList relatar(const AssinaturasConferidas& r, const QString& origem) {
  // ADD_FAILURE does not stop the test, so all the errors are shown and the verified names are
  // still returned.
  for (const QString& erro : r.erros) ADD_FAILURE() << origem.toStdString() << ": " << erro.toStdString();
  return r.assinados;
}

}  // namespace

AssinaturasConferidas ConferirAssinaturas(const QByteArray& documento, const QString& confiaveisPem,
                                          const QString& caminho) {
  // With no encoding given, the parser follows the document's own declaration.
  return conferir(documento, nullptr, confiaveisPem, caminho);
}

QStringList VerificarAssinaturas(const QString& xml, const QString& confiaveisPem, const QString& caminho) {
  // The text's declaration may name another encoding: the bytes here are UTF-8.
  return relatar(conferir(xml.toUtf8(), "UTF-8", confiaveisPem, caminho), QStringLiteral("assinaturas do texto"));
}

QStringList VerificarAssinaturasDoArquivo(const QString& arquivo, const QString& confiaveisPem,
                                          const QString& caminho) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "arquivo não lido: " << arquivo.toStdString();
    return {};
  }
  return relatar(ConferirAssinaturas(f.readAll(), confiaveisPem, caminho), arquivo);
}

}  // namespace platform::test
