// The one escaping, CDATA and SOAP envelope every NFS-e document is written
// with: values typed by hand from XML's rules and the services' envelopes.
#include <platform/xml.h>

#include <gtest/gtest.h>

#include "ZuliNfseKitXml.h"

using namespace zuli::nfse::kit;

namespace {

// Typed again instead of taken from kSoap11, so that a change to the kit's constant makes the
// comparisons below fail.
const QString kS11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// One value with all five special characters goes through both functions. The attribute form
// replaces the single quote after the general escaping, so the ampersand of "&apos;" is not
// escaped a second time.
TEST(KitXml, TextAndAttributeEscapingDifferOnlyInTheSingleQuote) {
  const QString valor = QStringLiteral("A & B <c> \"d\" 'e'");
  EXPECT_EQ(Esc(valor), QStringLiteral("A &amp; B &lt;c&gt; &quot;d&quot; 'e'"));
  EXPECT_EQ(EscAtributo(valor), QStringLiteral("A &amp; B &lt;c&gt; &quot;d&quot; &apos;e&apos;"));
  // Escaped once: an entity already in the value is text, not markup.
  EXPECT_EQ(Esc(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
  // Qt compares a null and an empty QString as equal, so this accepts either as the result.
  EXPECT_EQ(Esc(QString()), QString());
}

TEST(KitXml, CDataSplitsTheEndMarkerAndParsesBackToTheText) {
  EXPECT_EQ(CData(QString()), QStringLiteral("<![CDATA[]]>"));
  // The marker is cut after its two brackets: the first section ends in "]]" and the second starts
  // with ">", so neither holds a complete "]]>" of its own.
  EXPECT_EQ(CData(QStringLiteral("a]]>b")), QStringLiteral("<![CDATA[a]]]]><![CDATA[>b]]>"));
  platform::TnXMLDocument doc;
  // Two end markers stand side by side and another one comes earlier, beside an ampersand and
  // tags, so the parser has to join several sections to give the text back.
  const QString texto = QStringLiteral("<x a=\"1\">]]> & ]]>]]></x>");
  doc.LoadFromXML("<r>" + CData(texto) + "</r>");
  EXPECT_EQ(doc.DocumentElement().Text(), texto);
}

// The expected text is written in full, so blanks and the order of the declarations count. The
// name becomes part of the test's name, which googletest limits to letters, digits and underscores
// and requires to be unique.
struct CasoEnvelope {
  const char* nome;
  FormaEnvelope forma;
  QString esperado;
};

class Envelopes : public ::testing::TestWithParam<CasoEnvelope> {};

TEST_P(Envelopes, WrapsTheBodyAsTheServiceWritesIt) {
  const CasoEnvelope& c = GetParam();
  const QString envelope = EnvelopeSoap(c.forma, QStringLiteral("<m:Op xmlns:m=\"urn:m\">v</m:Op>"));
  EXPECT_EQ(envelope, c.esperado);
  // Whatever the shape, a well-formed envelope whose Body holds the call.
  platform::TnXMLDocument doc;
  doc.LoadFromXML(envelope);
  const platform::XmlNode raiz = doc.DocumentElement();
  EXPECT_EQ(raiz.LocalName(), QStringLiteral("Envelope"));
  // The namespace is compared and not the prefix, so the same check serves the cases written with
  // soapenv, SOAP-ENV, S and soap.
  EXPECT_EQ(raiz.NamespaceURI(), c.forma.soap);
  const platform::XmlNode corpo = raiz.FindChild(QStringLiteral("Body"));
  ASSERT_FALSE(corpo.isNull());
  // An assertion that stops the test, because first() on the next line needs a list that is not
  // empty.
  ASSERT_EQ(corpo.ChildElements().size(), 1);
  EXPECT_EQ(corpo.ChildElements().first().LocalName(), QStringLiteral("Op"));
}

// The same text as the body passed in the test above. The two must change together, or every
// expected envelope stops matching.
const QString kCall = QStringLiteral("<m:Op xmlns:m=\"urn:m\">v</m:Op>");

// An absent cabecalho writes no Header, while one holding an empty QString writes an empty
// element. Listing the envelope's own prefix in ns suppresses the automatic declaration, which is
// how the third case moves it to second place. The last case has a quote and an ampersand in a
// namespace, to show the attribute escaping.
INSTANTIATE_TEST_SUITE_P(
    KitXml, Envelopes,
    ::testing::Values(
        CasoEnvelope{"Plain",
                     {},
                     "<soapenv:Envelope xmlns:soapenv=\"" + kS11 + "\"><soapenv:Body>" + kCall +
                         "</soapenv:Body></soapenv:Envelope>"},
        CasoEnvelope{"DeclaredWithNamespacesAndEmptyHeader",
                     {.antes = "<?xml version=\"1.0\"?>",
                      .prefixo = "SOAP-ENV",
                      .ns = {{"xsd", "urn:xsd"}, {"xsi", "urn:xsi"}},
                      .cabecalho = QString()},
                     "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + kS11 +
                         "\" xmlns:xsd=\"urn:xsd\" xmlns:xsi=\"urn:xsi\"><SOAP-ENV:Header/><SOAP-ENV:Body>" + kCall +
                         "</SOAP-ENV:Body></SOAP-ENV:Envelope>"},
        CasoEnvelope{"SoapNamespaceWhereListed",
                     {.ns = {{"xsi", "urn:xsi"}, {"soapenv", kS11}, {"urn", "urn:index.Op"}}},
                     "<soapenv:Envelope xmlns:xsi=\"urn:xsi\" xmlns:soapenv=\"" + kS11 +
                         "\" xmlns:urn=\"urn:index.Op\"><soapenv:Body>" + kCall + "</soapenv:Body></soapenv:Envelope>"},
        CasoEnvelope{"HeaderAndBlanks",
                     {.cabecalho = "<h>1</h>",
                      .aposAbertura = " ",
                      .aposCabecalho = "\t",
                      .aposBody = "  ",
                      .antesDoFimDoBody = "   ",
                      .antesDoFim = "\n"},
                     "<soapenv:Envelope xmlns:soapenv=\"" + kS11 +
                         "\"> <soapenv:Header><h>1</h></soapenv:Header>\t<soapenv:Body>  " + kCall +
                         "   </soapenv:Body>\n</soapenv:Envelope>"},
        CasoEnvelope{
            "HeaderUnderASecondPrefixOfTheSameNamespace",
            {.prefixo = "S", .ns = {{"SOAP-ENV", kS11}}, .cabecalho = QString(), .prefixoCabecalho = "SOAP-ENV"},
            "<S:Envelope xmlns:S=\"" + kS11 + "\" xmlns:SOAP-ENV=\"" + kS11 + "\"><SOAP-ENV:Header/><S:Body>" + kCall +
                "</S:Body></S:Envelope>"},
        CasoEnvelope{"Soap12",
                     {.prefixo = "soap", .soap = kSoap12, .ns = {{"nfse", "urn:a\"&b"}}},
                     "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
                     "xmlns:nfse=\"urn:a&quot;&amp;b\"><soap:Body>" +
                         kCall + "</soap:Body></soap:Envelope>"}),
    [](const ::testing::TestParamInfo<CasoEnvelope>& i) { return std::string(i.param.nome); });

}  // namespace
