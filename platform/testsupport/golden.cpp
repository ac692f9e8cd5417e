/*
 * Compares XML and raw bytes a test obtained with reference files, and checks single XML values by
 * path, answering googletest results whose message shows where the two part. Whole documents go
 * through CanonizarXml on both sides, so layout does not count and the comparison is one of plain
 * strings. Paths are turned into XPath that ignores namespaces. With ZULI_GRAVAR_GOLDEN set, the
 * two golden checks write the obtained output over the reference file instead of comparing, and
 * still answer a failure.
 */
#include "golden.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace platform::test {

namespace {

using Doc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// Never answers a null document: a parse that fails throws, and the callers that answer an
// AssertionResult turn that into a failure.
Doc ler(const QByteArray& bytes, const char* codificacao, int opcoes) {
  Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, codificacao, opcoes), &xmlFreeDoc);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    throw std::runtime_error("XML mal formado: " + std::string(e && e->message ? e->message : "?"));
  }
  return doc;
}

// The ds:Signature elements, and those of the documents a text or CDATA node
// carries (an envelope's escaped payload).
void tirarAssinaturas(xmlNodePtr no) {
  // The \b keeps SignatureValue and SignatureMethod from opening a match, and the lazy .*? ends it
  // at the first closing tag, so two signatures do not swallow what stands between them.
  static const QRegularExpression dentro(QStringLiteral("<(\\w+:)?Signature\\b.*?</(\\w+:)?Signature>"),
                                         QRegularExpression::DotMatchesEverythingOption);
  while (no) {
    // Taken before the node can be freed below; reading no->next afterwards would touch freed
    // memory.
    xmlNodePtr proximo = no->next;
    if (no->type == XML_TEXT_NODE || no->type == XML_CDATA_SECTION_NODE) {
      // The parser has already unescaped the text, so a payload written as &lt;Signature&gt; is
      // matched here as a plain tag.
      const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(no->content));
      if (texto.contains(QLatin1String("Signature")))
        xmlNodeSetContent(no, BAD_CAST QString(texto).remove(dentro).toUtf8().constData());
    } else if (no->type == XML_ELEMENT_NODE) {
      // A Signature of another namespace, or of none, is kept and searched like any other element.
      if (no->ns && xmlStrEqual(no->name, BAD_CAST "Signature") &&
          xmlStrEqual(no->ns->href, BAD_CAST "http://www.w3.org/2000/09/xmldsig#")) {
        // xmlFreeNode does not detach the node: without the unlink the parent and siblings would
        // still point at it.
        xmlUnlinkNode(no);
        xmlFreeNode(no);
      } else {
        tirarAssinaturas(no->children);
      }
    }
    no = proximo;
  }
}

// The encoding an XML declaration names, empty without one.
QString codificacaoDeclarada(const QByteArray& inicio) {
  // Looks at the first 200 bytes only, read as Latin-1 because every byte decodes there, whatever
  // the real encoding.
  static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*encoding=[\"']([^\"']+)[\"']"));
  return declaracao.match(QString::fromLatin1(inicio.left(200))).captured(1);
}

bool latin1(const QString& codificacao) {
  return codificacao.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0;
}

// Being set is enough, even to an empty value.
bool gravando() { return qEnvironmentVariableIsSet("ZULI_GRAVAR_GOLDEN"); }

::testing::AssertionResult reescrito(const QString& arquivo) {
  std::fprintf(stderr, "ZULI_GRAVAR_GOLDEN: arquivo de referência reescrito: %s\n", qPrintable(arquivo));
  // A failure on purpose: a run that rewrites references cannot pass as one that checked them.
  return ::testing::AssertionFailure() << "arquivo de referência reescrito com a saída obtida: "
                                       << arquivo.toStdString() << " (confira-o contra o leiaute)";
}

// "A/B[2]/@c" as XPath over local names, the first step anywhere.
QString expressao(const QString& caminho) {
  // A path that is already XPath (absolute, or with a parenthesis) goes through untouched.
  if (caminho.startsWith(u'/') || caminho.startsWith(u'(') || caminho.contains(u'(')) return caminho;
  static const QRegularExpression passo(QStringLiteral("^(@?)([\\w.-]+)(\\[\\d+\\])?$"));
  QString r;
  const QStringList passos = caminho.split(u'/');
  for (qsizetype i = 0; i < passos.size(); ++i) {
    const auto m = passo.match(passos[i]);
    // One step outside the short form, such as "*" or "p:A", sends the whole path on as it was
    // written.
    if (!m.hasMatch()) return caminho;
    if (!m.captured(1).isEmpty()) {
      r += QStringLiteral("/@") + m.captured(2);
      continue;
    }
    const QString elemento = QStringLiteral("*[local-name()='%1']").arg(m.captured(2));
    if (i == 0)
      r = m.captured(3).isEmpty() ? QStringLiteral("//") + elemento
                                  : QStringLiteral("(//%1)%2").arg(elemento, m.captured(3));
    else
      r += QStringLiteral("/") + elemento + m.captured(3);
  }
  return r;
}

}  // namespace

::testing::AssertionResult XmlTemValores(const QString& xml, const std::vector<ValorXml>& valores) {
  Doc doc(nullptr, &xmlFreeDoc);
  try {
    doc = ler(xml.toUtf8(), "UTF-8", XML_PARSE_NONET);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << e.what() << "\n" << xml.toStdString();
  }
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx(xmlXPathNewContext(doc.get()),
                                                                       &xmlXPathFreeContext);
  QStringList diferencas;
  for (const ValorXml& v : valores) {
    // string() takes the first node in document order, and gives "" when there is none: an
    // expected "" matches an absent node as well as an empty one.
    const QString e = QStringLiteral("string(%1)").arg(expressao(v.caminho));
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> r(
        xmlXPathEvalExpression(BAD_CAST e.toUtf8().constData(), ctx.get()), &xmlXPathFreeObject);
    if (!r || r->type != XPATH_STRING) {
      // Noted and passed over, so one run reports every value that differs.
      diferencas << QStringLiteral("%1: caminho inválido").arg(v.caminho);
      continue;
    }
    const QString obtido = QString::fromUtf8(reinterpret_cast<const char*>(r->stringval));
    if (obtido != v.esperado)
      diferencas << QStringLiteral("%1: esperado \"%2\", obtido \"%3\"").arg(v.caminho, v.esperado, obtido);
  }
  if (diferencas.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diferencas.join(u'\n').toStdString();
}

QString CanonizarXml(const QString& xml, Assinaturas assinaturas) {
  // The text is re-encoded as UTF-8, so that encoding is imposed over whatever the declaration
  // names. NOBLANKS drops the indentation nodes, which lets an indented reference equal compact
  // output.
  Doc doc = ler(xml.toUtf8(), "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS);
  if (assinaturas == Assinaturas::Ignorar) tirarAssinaturas(xmlDocGetRootElement(doc.get()));
  xmlChar* saida = nullptr;
  // Canonical form settles attribute order, quoting and empty tags, and leaves comments out (the
  // 0). Namespace prefixes are kept, so a different prefix is still a difference.
  const int n = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  if (n < 0) throw std::runtime_error("XML sem forma canônica");
  const QString r = QString::fromUtf8(reinterpret_cast<const char*>(saida), n);
  xmlFree(saida);
  return r;
}

::testing::AssertionResult XmlEquivalente(const QString& esperado, const QString& obtido, Assinaturas assinaturas) {
  QString a, b;
  // Parsed in separate blocks so that the message says which side is malformed.
  try {
    a = CanonizarXml(esperado, assinaturas);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "esperado: " << e.what();
  }
  try {
    b = CanonizarXml(obtido, assinaturas);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "obtido: " << e.what() << "\n" << obtido.toStdString();
  }
  if (a == b) return ::testing::AssertionSuccess();
  // The position counts in the canonical texts, not in the originals; when one text is the start
  // of the other, it is the shorter one's length.
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure() << "XML difere na posição " << i << "\nesperado: " << a.toStdString()
                                       << "\nobtido:   " << b.toStdString();
}

QString LerGolden(const QString& pasta, const QString& nome) {
  QFile f(QDir(pasta).filePath(nome));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "arquivo de referência ausente: " << f.fileName().toStdString();
    // The failure is already recorded; the empty text lets the caller go on without an exception.
    return {};
  }
  const QByteArray bytes = f.readAll();
  // Anything not declared as ISO-8859-1 is read as UTF-8.
  return latin1(codificacaoDeclarada(bytes)) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

::testing::AssertionResult XmlIgualAoGolden(const QString& pasta, const QString& nome, const QString& obtido,
                                            Assinaturas assinaturas) {
  const QString arquivo = QDir(pasta).filePath(nome);
  if (!gravando()) return XmlEquivalente(LerGolden(pasta, nome), obtido, assinaturas);
  // The draft in the encoding its declaration names, laid out by xmllint.
  QString texto = obtido;
  if (assinaturas == Assinaturas::Ignorar) {
    // Works on the text, by tag name alone. Signatures inside an escaped payload stay in the file;
    // the comparison strips them from both sides.
    static const QRegularExpression assinatura(QStringLiteral("<(\\w+:)?Signature\\b.*?</(\\w+:)?Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    texto.remove(assinatura);
  }
  QTemporaryDir dir;
  const QString rascunho = dir.filePath(QStringLiteral("rascunho.xml"));
  QFile f(rascunho);
  if (!f.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "rascunho não gravado";
  // xmllint trusts the declaration, so the bytes must be in the encoding it names.
  f.write(latin1(codificacaoDeclarada(texto.toUtf8())) ? texto.toLatin1() : texto.toUtf8());
  // Closed so that the whole draft is on disk before xmllint reads it.
  f.close();
  QProcess xmllint;
  xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--format"), QStringLiteral("--output"), arquivo, rascunho});
  // Also false when xmllint could not be started, or took over 30 s.
  if (!xmllint.waitForFinished(30000) || xmllint.exitCode() != 0)
    return ::testing::AssertionFailure() << "xmllint: " << xmllint.readAllStandardError().toStdString();
  return reescrito(arquivo);
}

::testing::AssertionResult BytesIgualAoGolden(const QString& pasta, const QString& nome, const QByteArray& obtido) {
  QFile f(QDir(pasta).filePath(nome));
  if (gravando()) {
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return ::testing::AssertionFailure() << "não gravado";
    f.write(obtido);
    return reescrito(f.fileName());
  }
  if (!f.open(QIODevice::ReadOnly))
    return ::testing::AssertionFailure() << "arquivo de referência ausente: " << f.fileName().toStdString();
  const QByteArray esperado = f.readAll();
  if (esperado == obtido) return ::testing::AssertionSuccess();
  qsizetype i = 0;
  while (i < esperado.size() && i < obtido.size() && esperado[i] == obtido[i]) ++i;
  // Shows 120 bytes from 40 before the difference: at byte 100, bytes 60 to 179; at byte 10, from
  // the start.
  return ::testing::AssertionFailure() << nome.toStdString() << " difere no byte " << i
                                       << "\nesperado: " << esperado.mid(qMax<qsizetype>(0, i - 40), 120).toStdString()
                                       << "\nobtido:   " << obtido.mid(qMax<qsizetype>(0, i - 40), 120).toStdString();
}

}  // namespace platform::test
