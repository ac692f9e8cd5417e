// Enveloped signatures spliced into the text, with the rest of the text left
// as it was: verified by the signer's own check and, apart from it, by the
// tests' verifier over the bytes a municipality receives.
#include <platform/error.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/xmldsig.h>

#include "nfse_pki.h"
#include "qtprint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace platform;
using nfse_teste::pki;

namespace {

// Odd but valid forms on purpose: CR LF, single quotes, spaces in tags,
// a comment and an ISO-8859-1 declaration; one InfRps anchors on "id".
const QString kLote = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\" xmlns:tc='http://www.abrasf.org.br/tipos'>\r\n"
    "  <LoteRps  Id = 'lote7' versao=\"1.00\" >\r\n"
    "    <NumeroLote>7</NumeroLote><!-- lote do mês -->\r\n"
    "    <ListaRps>\r\n"
    "      <Rps><InfRps Id=\"rps1\"><Numero>1</Numero><Discriminacao>Serviço &amp; "
    "consultoria</Discriminacao></InfRps></Rps>\r\n"
    "      <Rps><InfRps id=\"rps2\"><Numero>2</Numero><tc:Valor>10.00</tc:Valor></InfRps></Rps>\r\n"
    "      <Rps><InfRps Id=\"rps3\"><Numero>3</Numero><Vazio/></InfRps></Rps>\r\n"
    "    </ListaRps>\r\n"
    "  </LoteRps>\r\n"
    "</EnviarLoteRpsEnvio>\r\n");

// Loads the PFX afresh on each call, so no test shares a certificate object with another.
LoadedCertificate certificado() { return LoadedCertificate::dePkcs12(pki().pfx(), nfse_teste::kSenhaPfx, "teste"); }

// Undoes the signing at text level, so a test can compare the rest byte for byte. The lazy .*?
// ends at the nearest closing tag: a greedy one would run from the first signature to the last and
// take the RPS between them along. The dot has to match line breaks, since a signature may hold
// some.
QString semAssinaturas(QString texto) {
  static const QRegularExpression assinatura(
      QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">.*?</Signature>"),
      QRegularExpression::DotMatchesEverythingOption);
  return texto.remove(assinatura);
}

// Each pass signs the text the pass before gave. The batch goes last because its digest covers
// LoteRps with the RPS signatures already inside: one added afterwards would break it.
QString assinarTudo(const SignOptions& opcoes = {}) {
  QString xml = kLote;
  // XPath positions start at 1. The signatures put in by earlier passes are not InfRps elements,
  // so [2] and [3] still pick rps2 and rps3.
  for (int i = 1; i <= 3; ++i)
    xml = XmlSigner::assinar(xml, QStringLiteral("XPath:(//*[local-name()='InfRps'])[%1]").arg(i), certificado(), {},
                             opcoes);
  return XmlSigner::assinar(xml, QStringLiteral("LoteRps"), certificado(), {}, opcoes);
}

// The bytes in the encoding the declaration names, as a municipality receives
// them; `posicao`, when given, picks one signature.
platform::test::AssinaturasConferidas conferir(const QString& xml, int posicao = 0) {
  // The bytes must agree with the declaration or the parser reads other characters than were
  // signed: the ç of Serviço is the one byte E7 in Latin-1 but C3 A7 in UTF-8.
  const QByteArray bytes = xml.contains(QLatin1String("ISO-8859-1")) ? xml.toLatin1() : xml.toUtf8();
  // Position 0 passes no XPath, which checks the whole document. In the signed batch, 1 to 3 are
  // the RPS signatures and 4 is the batch's.
  return platform::test::ConferirAssinaturas(
      bytes, pki().caPem(), posicao ? QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(posicao) : QString());
}

// Document order: the batch's signature stands after the closing LoteRps tag, hence after those of
// the three RPS.
const QStringList kAssinados{"InfRps", "InfRps", "InfRps", "LoteRps"};

}  // namespace

// The strongest claim here is the first comparison: with the four signatures cut out, the text
// must equal kLote to the byte, CR LF, single quotes and odd spacing included.
TEST(XmlDsig, SignsEachRpsAndTheBatchLeavingTheRestOfTheText) {
  const QString assinado = assinarTudo();
  EXPECT_EQ(semAssinaturas(assinado), kLote);
  EXPECT_EQ(assinado.count(QStringLiteral("<Signature ")), 4);
  // Each RPS signature follows its InfRps; the batch's follows LoteRps.
  EXPECT_TRUE(assinado.contains(QStringLiteral("</InfRps><Signature ")));
  EXPECT_TRUE(assinado.contains(QStringLiteral("</LoteRps><Signature ")));
  // rps2 is anchored on a lower-case id, and lote7 on an Id written with spaces and single quotes;
  // both must still be found and come out as plain fragment references.
  EXPECT_TRUE(assinado.contains(QStringLiteral("URI=\"#rps2\"")));
  EXPECT_TRUE(assinado.contains(QStringLiteral("URI=\"#lote7\"")));
  EXPECT_TRUE(assinado.contains(QStringLiteral("<X509Certificate>")));
  // The result is the number of signatures verified; a signature that does not hold throws
  // instead, as the tampering test relies on.
  EXPECT_EQ(XmlSigner::verificar(assinado, pki().certClientePem()), 4);
  EXPECT_EQ(XmlSigner::verificar(assinado), 4);  // with the certificate each one carries
  const platform::test::AssinaturasConferidas conferidas = conferir(assinado);
  EXPECT_EQ(conferidas.erros, QStringList());
  EXPECT_EQ(conferidas.assinados, kAssinados);
}

// The first row pins the defaults for an empty string: inclusive C14N with SHA-1. The third shows
// that the one word RSA-SHA256 moves both the signature and the digest method, while the second
// changes the canonical form alone.
TEST(XmlDsig, AlgorithmsFollowTheOptions) {
  struct Caso {
    QString transforms;
    QString c14n, assinatura, digest;
  } casos[] = {
      {"", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315", "http://www.w3.org/2000/09/xmldsig#rsa-sha1",
       "http://www.w3.org/2000/09/xmldsig#sha1"},
      {"TransformEnvelopedSignature;TransformExcC14N", "http://www.w3.org/2001/10/xml-exc-c14n#",
       "http://www.w3.org/2000/09/xmldsig#rsa-sha1", "http://www.w3.org/2000/09/xmldsig#sha1"},
      {"TransformEnvelopedSignature;TransformC14N;RSA-SHA256", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
       "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"},
  };
  for (const Caso& c : casos) {
    const QString assinado = assinarTudo(SignOptions::deTransforms(c.transforms));
    // Labels each failure with the row's transforms; the label is blank for the default row.
    const QString ctx = c.transforms;
    EXPECT_TRUE(assinado.contains("<CanonicalizationMethod Algorithm=\"" + c.c14n + "\"")) << ctx.toStdString();
    EXPECT_TRUE(assinado.contains("<SignatureMethod Algorithm=\"" + c.assinatura + "\"")) << ctx.toStdString();
    EXPECT_TRUE(assinado.contains("<DigestMethod Algorithm=\"" + c.digest + "\"")) << ctx.toStdString();
    EXPECT_EQ(XmlSigner::verificar(assinado, pki().certClientePem()), 4) << ctx.toStdString();
    const platform::test::AssinaturasConferidas conferidas = conferir(assinado);
    EXPECT_EQ(conferidas.erros, QStringList()) << ctx.toStdString();
    EXPECT_EQ(conferidas.assinados, kAssinados) << ctx.toStdString();
  }
}

// Shows how far a change reaches: a value inside rps2 belongs both to that RPS's digest and to the
// batch's, but not to its siblings'.
TEST(XmlDsig, TamperedValueFailsVerification) {
  const QString assinado = assinarTudo();
  QString mudado = assinado;
  mudado.replace(QStringLiteral("<Numero>2</Numero>"), QStringLiteral("<Numero>3</Numero>"));
  // Guards the test itself: had the replacement found nothing, the checks below would be looking
  // at the untouched text.
  ASSERT_NE(mudado, assinado);
  EXPECT_THROW(XmlSigner::verificar(mudado, pki().certClientePem()), Error);
  // The second RPS's signature and the batch's break; the others still hold.
  EXPECT_FALSE(conferir(mudado, 2).erros.isEmpty());
  // Signature 4 is the batch's. It covers the whole of LoteRps, so the changed number inside rps2
  // reaches it too.
  EXPECT_FALSE(conferir(mudado, 4).erros.isEmpty());
  EXPECT_EQ(conferir(mudado, 1).assinados, QStringList{"InfRps"});
  EXPECT_EQ(conferir(mudado, 3).assinados, QStringList{"InfRps"});
  // One byte of the signed value.
  mudado = assinado;
  // In the batch only tc:Valor reads 10.00; versao="1.00" does not match. The length stays the
  // same, so nothing but the digest can tell.
  mudado.replace(QStringLiteral("10.00"), QStringLiteral("10.01"));
  EXPECT_THROW(XmlSigner::verificar(mudado, pki().certClientePem()), Error);
}

// A sibling after the document element would make the XML ill-formed, so its signature becomes the
// last child instead. A fourth argument to assinar names another parent for it.
TEST(XmlDsig, SignatureOfTheDocumentElementGoesInsideItAndPlacementIsObeyed) {
  const QString xml = QStringLiteral("<Pedido xmlns=\"urn:teste\" Id=\"p1\"><Valor>1</Valor><Assinaturas/></Pedido>");
  const QString dentro = XmlSigner::assinar(xml, QStringLiteral("XPath://*[local-name()='Pedido']"), certificado());
  EXPECT_TRUE(dentro.startsWith(
      QStringLiteral("<Pedido xmlns=\"urn:teste\" Id=\"p1\"><Valor>1</Valor><Assinaturas/><Signature ")));
  EXPECT_EQ(XmlSigner::verificar(dentro), 1);

  // Assinaturas is written as an empty-element tag, so placing the signature there means opening
  // it into a start and an end tag, which the two checks below look for.
  const QString colocada = XmlSigner::assinar(xml, QStringLiteral("Pedido"), certificado(),
                                              QStringLiteral("XPath://*[local-name()='Assinaturas']"));
  EXPECT_TRUE(colocada.contains(QStringLiteral("<Assinaturas><Signature ")));
  EXPECT_TRUE(colocada.endsWith(QStringLiteral("</Signature></Assinaturas></Pedido>")));
  EXPECT_EQ(XmlSigner::verificar(colocada), 1);
}

// Each failure has its own cause: an element the text lacks, XML that is not well formed, a text
// without signatures and a wrong password.
TEST(XmlDsig, ClearErrors) {
  EXPECT_THROW(XmlSigner::assinar(kLote, QStringLiteral("Inexistente"), certificado()), Error);
  EXPECT_THROW(XmlSigner::assinar(QStringLiteral("<a><b>"), QStringLiteral("a"), certificado()), Error);
  EXPECT_THROW(XmlSigner::verificar(kLote), Error);  // nothing signed
  // A plain EXPECT_THROW could not look at the message, which must name the password as the cause.
  try {
    LoadedCertificate::dePkcs12(pki().pfx(), QStringLiteral("errada"));
    FAIL() << "senha errada aceita";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains(QStringLiteral("senha")));
  }
  // The same PFX opens with the right password, so the failure above came from the password alone.
  const LoadedCertificate c = certificado();
  EXPECT_EQ(c.nome, QStringLiteral("ESCRITORIO TESTE LTDA:12345678000195"));
  EXPECT_TRUE(c.validoAte.isValid());
}

// The second declaration is signed and its signature placed in the second Rps; the result then
// goes through a second signing call, and both signatures must hold.
TEST(XmlDsig, AssinarXml2SignsTheIndexedDeclarationInsideItsRpsAndCallsChain) {
  const QString certificado = pki().clientePfx();  // a file of the certificates' folder names itself
  // The signing calls below take a certificate name but no password: it comes from this setting,
  // whose key ends in the file's name, so it has to be set first.
  Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  QString rps;
  for (int i = 1; i <= 3; ++i)
    rps += QStringLiteral(
               "<Rps><InfDeclaracaoPrestacaoServico Id=\"d%1\"><Competencia>2019-03-04</Competencia>"
               "</InfDeclaracaoPrestacaoServico></Rps>")
               .arg(i);
  const QString xml =
      "<EnviarLoteRpsSincronoEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><LoteRps Id=\"L1\">"
      "<ListaRps>" +
      rps + "</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio>";
  // The first XPath picks what is signed and the last one the element that receives the signature.
  // Both carry the index 2, so they meet in the same Rps.
  const QString um = TnUtilNFSE::AssinarXml2(xml, "XPath:(//*[local-name()='InfDeclaracaoPrestacaoServico'])[2]",
                                             certificado, "XPath:(//*[local-name()='Rps'])[2]");
  EXPECT_EQ(um.count("<Signature "), 1);
  EXPECT_TRUE(um.contains("URI=\"#d2\""));
  // Searching from Id="d2" and ending before Id="d3" pins the signature between the second and the
  // third declaration.
  const qsizetype segundoRps = um.indexOf("Id=\"d2\"");
  EXPECT_GT(um.indexOf("<Signature ", segundoRps), segundoRps);
  EXPECT_LT(um.indexOf("<Signature ", segundoRps), um.indexOf("Id=\"d3\""));
  EXPECT_TRUE(um.contains("</InfDeclaracaoPrestacaoServico><Signature "));
  EXPECT_EQ(semAssinaturas(um), xml);

  QString dois = um;
  // Works on its argument in place, unlike AssinarXml2, which returns the new text. The batch's
  // digest takes in the signature already in the second Rps.
  TnUtilNFSE::AssinarTagXML(dois, "LoteRps", certificado, "TransformEnvelopedSignature;TransformC14N");
  EXPECT_EQ(XmlSigner::verificar(dois, pki().certClientePem()), 2);
  EXPECT_EQ(semAssinaturas(dois), xml);
  // section(separator, 1) is what follows the first separator, so this holds when a signature
  // comes directly after the closing LoteRps tag.
  EXPECT_TRUE(dois.endsWith("</LoteRps><Signature " + dois.section("</LoteRps><Signature ", 1)));
}

// Every signing entry point is the one signer: for the same element, options
// and certificate each gives the same text, byte for byte (RSA PKCS#1 v1.5
// signatures are deterministic), and it verifies.
TEST(XmlDsig, EverySigningEntryPointGivesTheOneSignersText) {
  const QString certificado = pki().clientePfx();
  Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  const QString xml = QStringLiteral(
      "<Pedido xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><InfPedidoCancelamento Id=\"c1\"><Numero>55</Numero>"
      "</InfPedidoCancelamento></Pedido>");
  const QString arquivo = QDir(pki().pasta).filePath("pedido.xml");
  {
    // The inner block closes the file, and so writes its bytes out, before AssinarArquivo reads
    // it.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
  }
  const LoadedCertificate c = TnUtilNFSE::CarregarCertificado(certificado);
  const char* tag = "InfPedidoCancelamento";
  // An empty string stands for the default options; the other value changes the canonical form and
  // both hash algorithms, so the entry points must pass it on.
  for (const QString& transforms :
       {QString(), QStringLiteral("TransformEnvelopedSignature;TransformExcC14N;RSA-SHA256")}) {
    SCOPED_TRACE(transforms.toStdString());
    const QString esperado = XmlSigner::assinar(xml, tag, c, {}, SignOptions::deTransforms(transforms));
    // A copy, because AssinarTagXML overwrites the text it is given and the other calls still need
    // the unsigned one.
    QString emLugar = xml;
    TnUtilNFSE::AssinarTagXML(emLugar, tag, certificado, transforms);
    const struct {
      const char* entrada;
      QString assinado;
    } casos[] = {
        {"AssinarTagXML", emLugar},
        {"AssinarXml2", TnUtilNFSE::AssinarXml2(xml, tag, certificado, {}, transforms)},
        {"NfseComponent::AssinarTag", GetCoDSAssinadorInstancia().AssinarTag(xml, tag, certificado, transforms)},
    };
    for (const auto& caso : casos) {
      EXPECT_EQ(caso.assinado, esperado) << caso.entrada;
      EXPECT_EQ(XmlSigner::verificar(caso.assinado, pki().certClientePem()), 1) << caso.entrada;
    }
    // AssinarArquivo is called without transforms, so its result can be compared in the default
    // round alone.
    if (transforms.isEmpty()) {
      EXPECT_EQ(TAssinadorXML().AssinarArquivo(arquivo, certificado, tag), esperado);
    }
  }
}
