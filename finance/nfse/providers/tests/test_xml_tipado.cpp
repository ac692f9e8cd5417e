// The writer of the own layouts' files over the platform document: every
// element keeps its end tag, attributes stay in the order set, namespaces are
// declared where the tree declares them. Expected texts typed by hand.
#include <platform/xml.h>

#include <gtest/gtest.h>

#include "ZuliXmlTipado.h"

using platform::TnXMLDocument;
using platform::XmlNode;
using zuli::xml::TextoDoElemento;

namespace {

TEST(XmlTipado, EmptyElementsKeepTheirEndTagAndAttributesTheirOrder) {
  TnXMLDocument doc;
  XmlNode raiz = doc.CriarDocumento(QStringLiteral("ns1:Lote"));
  raiz.SetAttribute(QStringLiteral("xmlns:ns1"), QStringLiteral("urn:lote"));
  raiz.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("urn:xsi"));
  raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), QStringLiteral("urn:lote Lote.xsd"));
  raiz.AddChild(QStringLiteral("Vazio"));
  raiz.AddChild(QStringLiteral("Texto"), QStringLiteral("a & <b>"));
  XmlNode grupo = raiz.AddChild(QStringLiteral("Grupo"));
  grupo.SetAttribute(QStringLiteral("Id"), QStringLiteral("g:1"));
  grupo.AddChild(QStringLiteral("Um"), QStringLiteral("1"));
  XmlNode depois = grupo.AddChild(QStringLiteral("Depois"));
  depois.SetText(QStringLiteral("2"));
  grupo.AddChild(QStringLiteral("Limpo"), QStringLiteral("x")).SetText(QString());
  EXPECT_EQ(TextoDoElemento(raiz),
            QStringLiteral("<ns1:Lote xmlns:ns1=\"urn:lote\" xmlns:xsi=\"urn:xsi\" xsi:schemaLocation=\"urn:lote "
                           "Lote.xsd\"><Vazio></Vazio><Texto>a &amp; &lt;b&gt;</Texto><Grupo Id=\"g:1\"><Um>1</Um>"
                           "<Depois>2</Depois><Limpo></Limpo></Grupo></ns1:Lote>"));
  // An element written alone: what it holds, without its parent.
  EXPECT_EQ(TextoDoElemento(grupo),
            QStringLiteral("<Grupo Id=\"g:1\"><Um>1</Um><Depois>2</Depois><Limpo></Limpo></Grupo>"));
}

TEST(XmlTipado, ADefaultNamespaceIsDeclaredOnceAndNothingIsWrittenForANullNode) {
  TnXMLDocument doc;
  XmlNode raiz = doc.CriarDocumento(QStringLiteral("Envio"), QStringLiteral("urn:envio"));
  raiz.AddChild(QStringLiteral("Numero"), QStringLiteral("7"));
  EXPECT_EQ(TextoDoElemento(raiz), QStringLiteral("<Envio xmlns=\"urn:envio\"><Numero>7</Numero></Envio>"));
  EXPECT_EQ(TextoDoElemento(XmlNode()), QString());
}

}  // namespace
