#include "golden.h"

#include <QDir>
#include <QFile>

#include <libxml/c14n.h>
#include <libxml/parser.h>

#include <memory>
#include <stdexcept>

namespace platform::test {

QString CanonizarXml(const QString& xml) {
  const QByteArray bytes = xml.toUtf8();
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS),
      &xmlFreeDoc);
  if (!doc) {
    const xmlError* e = xmlGetLastError();
    throw std::runtime_error("XML mal formado: " + std::string(e && e->message ? e->message : "?"));
  }
  xmlChar* saida = nullptr;
  const int n = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_0, nullptr, 0, &saida);
  if (n < 0) throw std::runtime_error("XML sem forma canônica");
  const QString r = QString::fromUtf8(reinterpret_cast<const char*>(saida), n);
  xmlFree(saida);
  return r;
}

::testing::AssertionResult XmlEquivalente(const QString& esperado, const QString& obtido) {
  QString a, b;
  try {
    a = CanonizarXml(esperado);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "esperado: " << e.what();
  }
  try {
    b = CanonizarXml(obtido);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "obtido: " << e.what() << "\n" << obtido.toStdString();
  }
  if (a == b) return ::testing::AssertionSuccess();
  qsizetype i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return ::testing::AssertionFailure() << "XML difere na posição " << i << "\nesperado: " << a.toStdString()
                                       << "\nobtido:   " << b.toStdString();
}

QString LerGolden(const QString& pasta, const QString& nome) {
  QFile f(QDir(pasta).filePath(nome));
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "arquivo de referência ausente: " << f.fileName().toStdString();
    return {};
  }
  return QString::fromUtf8(f.readAll());
}

}  // namespace platform::test
