// The XML document and its helpers, the NFS-e converters, XSD validation
// and the ordered JSON writer.
#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/json.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

namespace {
QString limpar(const QString& xml) { return Nutilxml::LimparNoVazioTexto(xml); }
const QString kXsd = QStringLiteral(SRCDIR "/data/xsd/lote.xsd");
}  // namespace

TEST(Xml, AChildReachedByNameIsCreatedOnceInItsParentsNamespace) {
  TnXMLDocument doc;
  XmlNode raiz = doc.CriarDocumento("EnviarLoteRpsEnvio", "http://www.abrasf.org.br/nfse.xsd");
  raiz.ChildNodes("LoteRps").ChildNodes("NumeroLote").SetText("7");
  raiz.ChildNodes("LoteRps").ChildNodes("Cnpj").SetText("12345678000195");  // adds to the same LoteRps
  raiz.ChildNodes("LoteRps").SetAttribute("Id", "L7");
  EXPECT_EQ(doc.XML(false),
            "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L7\">"
            "<NumeroLote>7</NumeroLote><Cnpj>12345678000195</Cnpj></LoteRps></EnviarLoteRpsEnvio>");
  EXPECT_EQ(raiz.FindChild("LoteRps").NamespaceURI(), "http://www.abrasf.org.br/nfse.xsd");

  // A plain name also finds a prefixed child; texts come back unescaped.
  doc.LoadFromXML("<a xmlns:p=\"urn:p\"><p:b>x &amp; y</p:b></a>");
  EXPECT_EQ(doc.DocumentElement().FindChild("b").Text(), "x & y");
  EXPECT_EQ(doc.DocumentElement().FindChild("p:b").NodeName(), "p:b");
  EXPECT_TRUE(doc.DocumentElement().FindChild("c").isNull());
  EXPECT_THROW(doc.LoadFromXML("<a><b></a>"), Error);
}

// A document saved to a file goes through the program's one file writer: a
// failed first write or close keeps the earlier file as it was.
TEST(Xml, SavingToAFullDiskKeepsTheEarlierFile) {
  QTemporaryDir pasta(QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("xml-XXXXXX"));
  const QString arquivo = pasta.filePath("lote.xml");
  TnXMLDocument doc;
  doc.LoadFromXML("<lote><rps>1</rps></lote>");
  doc.SalvarArquivo(arquivo);
  QFile lido(arquivo);
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  const QByteArray antes = lido.readAll();
  lido.close();
  EXPECT_TRUE(antes.contains("<lote><rps>1</rps></lote>")) << antes.toStdString();
  doc.LoadFromXML("<lote><rps>2</rps></lote>");
  for (const int falha : {1, int(ArquivoSeguro::FalharNoFechamento)}) {
    ArquivoSeguro::DesviarParaTeste(falha);
    EXPECT_THROW(doc.SalvarArquivo(arquivo), Error);
    ArquivoSeguro::RestaurarDesvio();
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), antes);
    lido.close();
  }
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lote.xml"});
}

TEST(Xml, LimparNoVazioRemovesEmptyElementsAndResolvesTheMarkers) {
  const struct {
    const char* entrada;
    const char* esperado;
  } casos[] = {
      {"<a><b/><c>1</c><d></d></a>", "<a><c>1</c></a>"},
      {"<a><g><h/><i>  </i><j><k/></j></g><c>1</c></a>", "<a><c>1</c></a>"},  // nested empties, deepest first
      {"<a><g><h/><v>2</v></g></a>", "<a><g><v>2</v></g></a>"},
      {"<a><b>{exc}{/exc}</b><c/></a>", "<a><b/></a>"},  // kept, markers gone
      {"<a><b>{exc}0{/exc}</b></a>", "<a><b>0</b></a>"},
      {"<a><v>{sub}</v></a>", "<a><v>0.00</v></a>"},     // zero-value marker
      {"<a><b Id=\"x\"/></a>", "<a><b Id=\"x\"/></a>"},  // an attribute keeps it
      {"<a/>", "<a/>"},                                  // the node itself stays
  };
  for (const auto& c : casos)
    EXPECT_EQ(limpar(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
  EXPECT_EQ(TnXmlUtils::LimparXmlNodeVazioText("<a><b/><c>1</c></a>"), "<a><c>1</c></a>");
}

TEST(Xml, LookupsByNameAndNamespaceBlindPaths) {
  TnXMLDocument doc;
  doc.LoadFromXML(
      "<ns2:ConsultarLoteRpsResposta xmlns:ns2=\"urn:nfse\" xmlns:ns3=\"urn:tipos\">"
      "<ns2:ListaNfse><ns2:CompNfse><ns3:Nfse><ns3:Numero>10</ns3:Numero>"
      "<ns3:IdentificacaoRps><ns3:Numero>5</ns3:Numero><ns3:Serie tipo=\"1\">A</ns3:Serie></ns3:IdentificacaoRps>"
      "</ns3:Nfse></ns2:CompNfse><ns2:CompNfse><ns3:Nfse><ns3:Numero>11</ns3:Numero></ns3:Nfse></ns2:CompNfse>"
      "</ns2:ListaNfse><Protocolo>abc</Protocolo></ns2:ConsultarLoteRpsResposta>");
  const XmlNode raiz = doc.DocumentElement();
  EXPECT_EQ(PegarNodePorNome(raiz, "Numero").Text(), "10");  // first in document order
  EXPECT_EQ(PegarNodePorNome(raiz, "ns3:Numero").Text(), "10");
  EXPECT_EQ(PegarNodePorNome(raiz, "ConsultarLoteRpsResposta"), raiz);  // the start node itself
  EXPECT_TRUE(PegarNodePorNome(raiz, "Inexistente").isNull());
  EXPECT_EQ(ValueTagOrEmpty(raiz, "Protocolo"), "abc");
  EXPECT_EQ(ValueTagOrEmpty(raiz, "Inexistente"), "");

  EXPECT_EQ(TnXmlUtils::X({"IdentificacaoRps", "Numero"}),
            "//*[local-name()='IdentificacaoRps']/*[local-name()='Numero']");
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"IdentificacaoRps", "Numero"})), "5");
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"Serie", "tipo"}, 0, true)), "1");
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"Nfse", "Numero"}, 2)), "11");
  EXPECT_EQ(TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({"CompNfse"})).size(), 2);
  EXPECT_EQ(TnXmlUtils::SelectNodes(raiz, "//ns3:Nfse").size(), 2);  // the document's own prefixes
  EXPECT_EQ(TnXmlUtils::GetText(raiz, TnXmlUtils::X({"Inexistente"}), "padrão"), "padrão");
  XmlNode achado;
  EXPECT_FALSE(TnXmlUtils::TrySelectNode(raiz, "//*[local-name()='Nada']", achado));
  EXPECT_THROW(TnXmlUtils::SelectNode(raiz, "//*[local-name("), Error);
}

TEST(Xml, EscapedOrCDataContentBecomesXml) {
  const QString esperado = "<Resposta><Protocolo>1</Protocolo></Resposta>";
  EXPECT_EQ(TnXmlUtils::ParseEscapedOrCDataXml("<r><return>&lt;Resposta&gt;&lt;Protocolo&gt;1&lt;/Protocolo&gt;"
                                               "&lt;/Resposta&gt;</return></r>",
                                               "return"),
            esperado);
  EXPECT_EQ(TnXmlUtils::ParseEscapedOrCDataXml("<r><return><![CDATA[" + esperado + "]]></return></r>", "return"),
            esperado);
  EXPECT_EQ(TnXmlUtils::ParseEscapedOrCDataXml("<r><return>" + esperado + "</return></r>", "return"), esperado);
  EXPECT_EQ(ConverterTextoParaXML("&lt;a x=&quot;1&quot;&gt;&amp;lt;&lt;/a&gt;"), "<a x=\"1\">&lt;</a>");
}

// A document from outside never expands entities nor reaches for a DTD: nested
// entities that would grow to gigabytes, an outside file and a network DTD are
// refused at once.
TEST(Xml, DocumentsThatDeclareEntitiesAreRefused) {
  QString risos = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY l0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i)
    risos += QString("<!ENTITY l%1 \"%2\">\n").arg(i).arg(QString("&l%1;").arg(i - 1).repeated(10));
  risos += "]>\n<r a=\"&l9;\">&l9;</r>";
  const QString casos[] = {
      risos,
      "<!DOCTYPE r [<!ENTITY segredo SYSTEM \"file:///etc/passwd\">]><r>&segredo;</r>",
      "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r/>",
      "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;]><r/>",
  };
  for (const QString& xml : casos) {
    SCOPED_TRACE(xml.left(60).toStdString());
    TnXMLDocument doc;
    EXPECT_THROW(doc.LoadFromXML(xml), Error);
  }
  // A DOCTYPE that declares nothing is still read.
  TnXMLDocument doc;
  doc.LoadFromXML("<!DOCTYPE r><r>1</r>");
  EXPECT_EQ(doc.DocumentElement().Text(), "1");
}

TEST(Xml, SchemaValidationWithIncludesAndImports) {
  const QString valido =
      "<EnviarLoteRpsEnvio xmlns=\"urn:teste:nfse\" xmlns:ass=\"urn:teste:assinatura\">\n"
      "  <LoteRps "
      "Id=\"L1\"><NumeroLote>1</NumeroLote><Cnpj>12345678000195</Cnpj><QuantidadeRps>1</QuantidadeRps></LoteRps>\n"
      "  <ass:Assinatura>QUJD</ass:Assinatura>\n"
      "</EnviarLoteRpsEnvio>";
  EXPECT_TRUE(ValidarXmlSchema(valido, kXsd).isEmpty());
  EXPECT_NO_THROW(ChecarXmlSchema(valido, kXsd));

  QString invalido = valido;
  invalido.replace("<Cnpj>12345678000195</Cnpj>", "<Cnpj>123</Cnpj>").replace("ass:Assinatura", "ass:Outra");
  const QStringList erros = ValidarXmlSchema(invalido, kXsd);
  ASSERT_EQ(erros.size(), 2) << erros.join(" | ").toStdString();
  EXPECT_TRUE(erros[0].startsWith("linha 2:")) << erros[0].toStdString();
  EXPECT_TRUE(erros[0].contains("Cnpj"));
  EXPECT_TRUE(erros[1].startsWith("linha 3:"));
  try {
    ChecarXmlSchema(invalido, kXsd);
    ADD_FAILURE() << "inválido aceito";
  } catch (const Error& e) {
    EXPECT_TRUE(
        e.mensagem().startsWith("O XML não está de acordo com o esquema lote.xsd (2 erro(s)). Primeiro erro, "
                                "linha 2:"))
        << e.mensagem().toStdString();
  }
  EXPECT_THROW(ValidarXmlSchema(valido, SRCDIR "/data/xsd/inexistente.xsd"), Error);
}

TEST(NfseConversores, DatesFromXml) {
  using U = TnUtilNFSE;
  EXPECT_EQ(U::DateTimeXMLToDateTime("2019-03-04T10:20:30"), QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30)));
  EXPECT_EQ(U::DateTimeXMLToDateTime("2019-03-04T10:20:30.5"), QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30, 500)));
  EXPECT_EQ(U::DateTimeXMLToDateTime("2019-03-04T10:20:30-03:00"),
            QDateTime(QDate(2019, 3, 4), QTime(13, 20, 30), QTimeZone::utc()));  // the same instant
  EXPECT_EQ(U::DateTimeXMLToDateTime("2019-03-04T10:20:30Z"),
            QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30), QTimeZone::utc()));
  EXPECT_EQ(U::DateTimeXMLToDateTime("2019-03-04"), QDateTime(QDate(2019, 3, 4), QTime(0, 0)));
  EXPECT_FALSE(U::DateTimeXMLToDateTime("").isValid());
  EXPECT_THROW(U::DateTimeXMLToDateTime("04/03/2019"), Error);
  EXPECT_THROW(U::DateTimeXMLToDateTime("2019-02-30"), Error);
  EXPECT_EQ(U::DateTimeToDateTimeXML(QDateTime(QDate(2019, 3, 4), QTime(10, 20, 30))), "2019-03-04T10:20:30");
  EXPECT_EQ(U::TransformarDate("2019-03-04T23:59:00"), QDate(2019, 3, 4));

  EXPECT_EQ(TnXmlConversores::DateComMascara("yyyy-mm-dd", "-", "2019-03-04"), QDate(2019, 3, 4));
  EXPECT_EQ(TnXmlConversores::DateComMascara("yyyy-mm-dd", "-", "2019-03-04T10:00:00"), QDate(2019, 3, 4));
  EXPECT_EQ(TnXmlConversores::DateComMascara("dd/mm/yyyy", "/", "04/03/2019"), QDate(2019, 3, 4));
  EXPECT_FALSE(TnXmlConversores::DateComMascara("yyyy-mm-dd", "-", "04/03/2019").isValid());
  EXPECT_EQ(TnXmlConversores::DateAbrasf("2019-03-04T10:20:30").date(), QDate(2019, 3, 4));
}

TEST(NfseConversores, TextHelpers) {
  const struct {
    const char* entrada;
    const char* esperado;
  } inscricoes[] = {{"01.234-56", "0123456"}, {"0123456", "0123456"}, {" 12/345 ", "12345"}, {"", ""}};
  for (const auto& c : inscricoes) {
    const QString uma = TnUtilNFSE::AjustarInscrMunicipal(c.entrada, 4205407);
    EXPECT_EQ(uma, QString::fromUtf8(c.esperado)) << c.entrada;
    EXPECT_EQ(TnUtilNFSE::AjustarInscrMunicipal(uma, 4205407), uma) << "idempotente: " << c.entrada;
  }
  EXPECT_EQ(TnUtilNFSE::RemoverZerosEsquerda("000123"), "123");
  EXPECT_EQ(TnUtilNFSE::RemoverZerosEsquerda("000"), "0");

  TnXMLDocument doc;
  doc.LoadFromXML(
      "<MensagemRetorno><Codigo>E160</Codigo><Mensagem>CNPJ inválido</Mensagem>"
      "<Correcao>Informe o CNPJ</Correcao></MensagemRetorno>");
  EXPECT_EQ(TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(doc.DocumentElement()),
            "Código: E160 - Mensagem: CNPJ inválido - Correção: Informe o CNPJ");
  TNFSeGerada n;
  n.numeroNfse = "201900000000012";
  n.serieRps = "A";
  n.numeroRps = "5";
  n.codigoVerificacao = "X1Y2";
  EXPECT_EQ(TnUtilNFSE::MontarDescrNFSe(n), "NFS-e nº 201900000000012 (RPS A/5), código de verificação X1Y2");
  const TRetornoWS vazio;
  EXPECT_FALSE(vazio.sucesso);
  EXPECT_EQ(vazio.numeroLote, 0);
}

TEST(Json, MembersKeepTheirOrderAndPathsReadValues) {
  Json j;
  j["zeta"] = "último?";
  j["alfa"] = 1;
  j["itens"] = Json::array({Json{{"valor", "10.50"}}, nullptr});
  EXPECT_EQ(TnUtilJson::Escrever(j), "{\"zeta\":\"último?\",\"alfa\":1,\"itens\":[{\"valor\":\"10.50\"},null]}");
  EXPECT_EQ(TnUtilJson::GetValorJson(j, "itens/0/valor"), "10.50");
  EXPECT_EQ(TnUtilJson::GetValorJson(j, "alfa"), "1");
  EXPECT_EQ(TnUtilJson::GetValorJson(j, "itens/1"), "");
  EXPECT_EQ(TnUtilJson::GetValorJson(j, "falta/x"), "");
  EXPECT_TRUE(TnJSONUtil::EhJSON("{\"a\":1}"));
  EXPECT_FALSE(TnJSONUtil::EhJSON("<a/>"));
  EXPECT_THROW(TnUtilJson::Parse("{"), Error);
}
