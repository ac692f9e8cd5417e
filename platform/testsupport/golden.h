#pragma once
// Golden files: the expected output of a case kept beside the test, under its
// folder's data/golden/ (found through SRCDIR). XML is compared as canonical
// XML (C14N 1.0: layout, attribute order, quotes, empty-element forms and the
// XML declaration do not count), so the files are kept indented, as
// `xmllint --format` writes them; other files byte for byte.
//
//   EXPECT_TRUE(platform::test::XmlIgualAoGolden("nfse/envelope_11.xml", envelope));
//   EXPECT_TRUE(platform::test::XmlIgualAoGolden("lote.xml", lote, platform::test::Assinaturas::Ignorar));
//   EXPECT_TRUE(platform::test::BytesIgualAoGolden("remessa/itau_19.txt", bytes));
//
// A golden is typed from the layout, never taken from the code's output. To
// start one from a draft, ZULI_GRAVAR_GOLDEN=1 makes these comparisons write
// the obtained output over the file instead (XML through `xmllint --format`),
// print the file's path and fail, so no run passes on a file it wrote; the
// draft is then read and corrected by hand against the layout.
#include <QByteArray>
#include <QString>

#include <vector>

#include <gtest/gtest.h>

namespace platform::test {

// Signatures change with the test certificates (made per day): a comparison
// may leave the ds:Signature elements out on both sides.
enum class Assinaturas { Comparar, Ignorar };

// The canonical form of an XML text; raises std::runtime_error naming the
// fault when the text is not well-formed.
QString CanonizarXml(const QString& xml, Assinaturas assinaturas = Assinaturas::Comparar);
// Both texts as canonical XML, the difference shown on failure.
::testing::AssertionResult XmlEquivalente(const QString& esperado, const QString& obtido,
                                          Assinaturas assinaturas = Assinaturas::Comparar);
// The text of a file under `pasta`, decoded as its XML declaration names
// (UTF-8 without one); fails the test when it cannot be read.
QString LerGolden(const QString& pasta, const QString& nome);

::testing::AssertionResult XmlIgualAoGolden(const QString& pasta, const QString& nome, const QString& obtido,
                                            Assinaturas assinaturas = Assinaturas::Comparar);
::testing::AssertionResult BytesIgualAoGolden(const QString& pasta, const QString& nome, const QByteArray& obtido);

// A value the layout gives, typed beside a golden. `caminho`: an XPath 1.0
// expression ("count(//*[local-name()='Rps'])", "namespace-uri(/*)"), or a
// short path of local names found anywhere in the document: "LoteRps/NumeroLote",
// "InfRps[2]/Tomador/RazaoSocial" (the second InfRps of the document),
// "LoteRps/@Id". `esperado`: the string value of the first match.
struct ValorXml {
  QString caminho;
  QString esperado;
};
// Every row against the text, each that differs named.
::testing::AssertionResult XmlTemValores(const QString& xml, const std::vector<ValorXml>& valores);

#ifdef SRCDIR
inline QString PastaGolden() { return QStringLiteral(SRCDIR "/data/golden"); }
inline QString LerGolden(const QString& nome) { return LerGolden(PastaGolden(), nome); }
inline ::testing::AssertionResult XmlIgualAoGolden(const QString& nome, const QString& obtido,
                                                   Assinaturas assinaturas = Assinaturas::Comparar) {
  return XmlIgualAoGolden(PastaGolden(), nome, obtido, assinaturas);
}
inline ::testing::AssertionResult BytesIgualAoGolden(const QString& nome, const QByteArray& obtido) {
  return BytesIgualAoGolden(PastaGolden(), nome, obtido);
}
#endif

}  // namespace platform::test
