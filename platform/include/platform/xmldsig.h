#pragma once
// W3C XML signatures (xmlsec1 over OpenSSL) with a PKCS#12 certificate.
// The signer works on text: the signed element is found in a parsed copy, the
// signature is computed there and its text is spliced into the original, so
// everything else (the signed element's opening tag included) stays byte for
// byte as it was.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform {

// Starts the signature library once per process: the signer and a verifier
// share it, since a second start would rebuild its registries and leave the
// first ones behind.
void IniciarXmlsec();

// A PKCS#12 certificate opened with its password.
struct LoadedCertificate {
  QString id;    // how the store names it ("CFGNFSE:3", a file path)
  QString nome;  // the subject's common name
  QDateTime validoAte;
  QByteArray pkcs12;
  QString senha;
  QByteArray certificadoPem;

  bool isNull() const { return pkcs12.isEmpty(); }
  // Raises platform::Error when the bytes are not a PKCS#12 or the password is wrong.
  static LoadedCertificate dePkcs12(const QByteArray& pkcs12, const QString& senha, const QString& id = QString());
};

struct SignOptions {
  bool enveloped = true;
  bool c14nTransform = true;  // a C14N transform after the enveloped one
  bool exclusiva = false;     // exclusive C14N in place of inclusive C14N 1.0
  bool comComentarios = false;
  bool sha256 = false;  // RSA-SHA256 and SHA-256 in place of RSA-SHA1 and SHA-1

  // From ";"-joined names: "TransformEnvelopedSignature", "TransformC14N",
  // "TransformC14NWithComments", "TransformExcC14N",
  // "TransformExcC14NWithComments", "RSA-SHA256". Empty: enveloped + C14N, SHA-1.
  static SignOptions deTransforms(const QString& transforms);
};

class XmlSigner {
 public:
  // `alvo`: an element name (the first one in document order, qualified or
  // local name) or "XPath:" + an expression. `local`: empty puts the
  // signature right after the signed element (inside it when it is the
  // document element); "XPath:" + an expression puts it at the end of that
  // element. The Reference points at the element's Id (or id) attribute.
  static QString assinar(const QString& xml, const QString& alvo, const LoadedCertificate& certificado,
                         const QString& local = QString(), const SignOptions& opcoes = SignOptions());

  // Verifies every signature of the text, against the certificate's key when
  // given, else against the certificate each one carries. Answers how many
  // were verified; raises platform::Error on the first that fails.
  static int verificar(const QString& xml, const QByteArray& certificadoPem = QByteArray());
};

}  // namespace platform
