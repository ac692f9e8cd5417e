#pragma once
// XML signatures checked apart from the signer under test: the xmlsec library
// in this process verifies every ds:Signature of a document, its key the
// certificate the signature carries, and that certificate must chain to the
// trusted ones (a PEM file: the test CA, or a self-signed certificate).
// Every attribute named Id, id or ID is an ID, so a Reference finds its
// element wherever the document puts it; which element that was is answered,
// for the test to say what must be signed.
//
//   EXPECT_EQ(platform::test::VerificarAssinaturas(lote, pki().caPem()), (QStringList{"InfRps", "LoteRps"}));
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::test {

struct AssinaturasConferidas {
  // Per signature in document order, the local name of the element its
  // Reference points at (the document element for URI="").
  QStringList assinados;
  // Per signature that did not verify, why; empty when all did.
  QStringList erros;
};

// `documento`: the bytes in the encoding their declaration names. `caminho`:
// an XPath picking the signatures to verify (each that signs "its" document
// with URI="" holds only in the text it was made in); empty, all of them.
AssinaturasConferidas ConferirAssinaturas(const QByteArray& documento, const QString& confiaveisPem,
                                          const QString& caminho = QString());

// The test forms: each signature that fails, and a text with none, is a test
// failure; answers the signed elements' names of those that verified.
QStringList VerificarAssinaturas(const QString& xml, const QString& confiaveisPem, const QString& caminho = QString());
QStringList VerificarAssinaturasDoArquivo(const QString& arquivo, const QString& confiaveisPem,
                                          const QString& caminho = QString());

}  // namespace platform::test
