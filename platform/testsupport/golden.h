#pragma once
// Golden files: the expected output of a case kept beside the test, under its
// folder's data/golden/ (found through SRCDIR), compared as canonical XML
// (C14N 1.0: attribute order, quotes, empty-element forms and the XML
// declaration do not count).
//
//   EXPECT_TRUE(platform::test::XmlIgualAoGolden("nfse/envelope_11.xml", envelope));
#include <QString>

#include <gtest/gtest.h>

namespace platform::test {

// The canonical form of an XML text; raises std::runtime_error naming the
// fault when the text is not well-formed.
QString CanonizarXml(const QString& xml);
// Both texts as canonical XML, the difference shown on failure.
::testing::AssertionResult XmlEquivalente(const QString& esperado, const QString& obtido);
// The text of a file under `pasta`; fails the test when it cannot be read.
QString LerGolden(const QString& pasta, const QString& nome);

#ifdef SRCDIR
inline QString PastaGolden() { return QStringLiteral(SRCDIR "/data/golden"); }
inline QString LerGolden(const QString& nome) { return LerGolden(PastaGolden(), nome); }
inline ::testing::AssertionResult XmlIgualAoGolden(const QString& nome, const QString& obtido) {
  return XmlEquivalente(LerGolden(nome), obtido);
}
#endif

}  // namespace platform::test
