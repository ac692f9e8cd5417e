#pragma once
// SOAP 1.1 and 1.2 envelopes (document/literal and RPC/encoded), the wire
// headers of each version, answer unwrapping and faults.
#include <platform/http.h>

#include <QList>
#include <QString>

namespace platform {

enum class SoapVersion { Soap11, Soap12 };
enum class SoapStyle { DocumentLiteral, RpcEncoded };

// One part of an operation: text (escaped on the wire) or an XML holder (as it is).
struct SoapPart {
  QString nome;
  QString valor;
  bool xml = false;
  bool semNamespace = false;  // unqualified, whatever the binding says
  bool anulavel = false;      // empty: written xsi:nil="true"
  bool opcional = false;      // empty: left out
};

// One part as the port type declares it.
struct SoapParteDef {
  QString nome;
  bool xml = false;
  bool semNamespace = false;
  bool anulavel = false;
  bool opcional = false;
};

// One operation of a port type, as its binding registers it.
struct SoapOperacaoDef {
  QString nome;
  QString acao;  // its own SOAP action; empty: the binding's rule
  QList<SoapParteDef> partes;
  // A request object's element, which is the body element; empty: the operation's name.
  QString elementoCorpo;
  // The answer's result element; empty: the binding's.
  QString elementoResultado;
};

// What a binding states of its port type and one operation.
struct SoapBinding {
  QString targetNamespace;
  SoapVersion versao = SoapVersion::Soap11;
  SoapStyle estilo = SoapStyle::DocumentLiteral;
  // The SOAP action; "%operationName%" is replaced by the operation's name.
  QString acao;
  // Parts written without the namespace (elementFormDefault unqualified).
  bool partesSemNamespace = false;
  // The envelope's declared encoding, which its bytes on the wire follow, and
  // the charset the content type names ("utf-8", "ISO-8859-1"); empty: UTF-8
  // declared, and no charset named by a binding's own request.
  QString charset;
  // The port type's operations in interface order.
  QList<SoapOperacaoDef> operacoes;
  // The answer's result element; "%operationName%" is replaced. Empty: the
  // response element's first child.
  QString elementoResultado;

  // Null when the port type has no operation of that name.
  const SoapOperacaoDef* Operacao(const QString& nome) const;
  QString ElementoResultado(const QString& operacao) const;
};

QString SoapNamespace(SoapVersion versao);
// The operation's body element with its parts, inside an envelope.
QString MontarEnvelope(const SoapBinding& binding, const QString& operacao, const QList<SoapPart>& partes,
                       const QString& cabecalho = QString());
// A body (one or more elements, as text) inside an envelope of that version.
QString EnvelopeComCorpo(const QString& corpo, SoapVersion versao = SoapVersion::Soap11,
                         const QString& cabecalho = QString(), const QString& charset = QString());
// The operation's own action, else the binding's rule.
QString AcaoDaOperacao(const SoapBinding& binding, const QString& operacao);
// Which version an envelope text is written in (1.1 when it has none).
SoapVersion VersaoDoEnvelope(const QString& envelope);
bool TemEnvelope(const QString& xml);

// The HTTP request of one SOAP call: POST, in the envelope's declared
// encoding (UTF-8 or ISO-8859-1); SOAP 1.1 with the SOAPAction header,
// SOAP 1.2 with the action in the content type.
HttpRequest PedidoSoap(const QString& url, const QString& envelope, const QString& acao, SoapVersion versao);
// The same for an operation of a binding: its action, version and charset.
HttpRequest PedidoSoap(const QString& url, const QString& envelope, const SoapBinding& binding,
                       const QString& operacao);

// An answer's text, read in the encoding its XML declaration (or else its
// content type) names; UTF-8 when neither names ISO-8859-1.
QString TextoDaResposta(const QByteArray& corpo, const QByteArray& tipo = QByteArray());

// A fault answered by the service.
class ESoapFault : public EHttp {
 public:
  ESoapFault(const QString& codigo, const QString& texto, int status, QByteArray corpo);
  const QString& codigo() const { return FCodigo; }
  const QString& texto() const { return FTexto; }

 private:
  QString FCodigo;
  QString FTexto;
};

// Raises ESoapFault when the text is an envelope whose body holds a fault.
void ChecarSoapFault(const QString& resposta, int status = 200);

namespace TnSoapUtils {
// The content of the first element of that name (qualified or local):
// its elements as XML, or its text unescaped. Empty when not found; a fault
// raises ESoapFault.
QString Desenvelopar(const QString& resposta, const QString& elemento);
}  // namespace TnSoapUtils

}  // namespace platform
