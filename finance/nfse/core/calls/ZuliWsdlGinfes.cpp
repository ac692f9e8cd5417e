/*
 * Calls the Ginfes operations over SOAP 1.1 and returns the text found in the answer's "return"
 * element. The public methods merely name an operation and list its values; Chamar does the work,
 * asking the virtual methods for address, part names and certificate. The factory chooses the
 * variant by system code. Failures, from a missing address to an HTTP error, reach the caller as
 * exceptions.
 */
#include "ZuliWsdlGinfes.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>

using namespace platform;

namespace zuli::nfse {

QString TnWsdlGinfes::Endereco() const { return FCfgNfse.ExtrairURLDaCfgNfse(QStringLiteral("URLAmbiente")).trimmed(); }

// Values and part names are paired by position, so `valores` must follow the order NomesPartes
// gives: header, then request.
QString TnWsdlGinfes::Chamar(const QString& operacao, const QStringList& valores) {
  const QString url = Endereco();
  // No built-in host: the office's login must not go anywhere it did not configure.
  if (url.isEmpty()) throw Error(Vdconsts::text("ZuliSGinfesSemEndereco"));
  SoapBinding binding;
  binding.targetNamespace = FCfgNfse.ExtrairURLDaCfgNfse(QStringLiteral("URLRegistro")).trimmed();
  // In RPC style the operation's element carries the target namespace, while its parts are written
  // without one.
  binding.estilo = SoapStyle::RpcEncoded;
  binding.partesSemNamespace = true;
  const QStringList nomes = NomesPartes(operacao, static_cast<int>(valores.size()));
  QList<SoapPart> partes;
  // value(i) yields an empty name, not an out-of-range access, should there be fewer names than
  // values.
  for (int i = 0; i < valores.size(); ++i) partes.append({nomes.value(i), valores[i], false});
  const QString envelope = MontarEnvelope(binding, operacao, partes);
  HttpRequest pedido = PedidoSoap(url, envelope, QString(), SoapVersion::Soap11);
  if (!Certificado().isEmpty()) TTratador(Certificado()).OnNeedClientCertificate(pedido);
  const HttpResponse resposta = HttpClient().send(pedido, true);
  const QString texto = QString::fromUtf8(resposta.corpo);
  // Must come before the status check: SOAP 1.1 faults arrive with HTTP 500, and the service's own
  // explanation would be lost behind a bare code.
  ChecarSoapFault(texto, resposta.status);
  if (resposta.status >= 400)
    throw EHttp(Vdconsts::text("ZuliSGinfesHttp", resposta.status), resposta.status, resposta.corpo);
  return TnSoapUtils::Desenvelopar(texto, QStringLiteral("return"));
}

QString TnWsdlGinfes::ConsultarSituacaoLoteRpsV3(const QString& cabecalho, const QString& envio) {
  return Chamar(QStringLiteral("ConsultarSituacaoLoteRpsV3"), {cabecalho, envio});
}
QString TnWsdlGinfes::CancelarNfse(const QString& envio) { return Chamar(QStringLiteral("CancelarNfse"), {envio}); }
QString TnWsdlGinfes::ConsultarLoteRpsV3(const QString& cabecalho, const QString& envio) {
  return Chamar(QStringLiteral("ConsultarLoteRpsV3"), {cabecalho, envio});
}
QString TnWsdlGinfes::ConsultarNfsePorRpsV3(const QString& cabecalho, const QString& envio) {
  return Chamar(QStringLiteral("ConsultarNfsePorRpsV3"), {cabecalho, envio});
}
QString TnWsdlGinfes::ConsultarNfseV3(const QString& cabecalho, const QString& envio) {
  return Chamar(QStringLiteral("ConsultarNfseV3"), {cabecalho, envio});
}
QString TnWsdlGinfes::RecepcionarLoteRpsV3(const QString& cabecalho, const QString& envio) {
  return Chamar(QStringLiteral("RecepcionarLoteRpsV3"), {cabecalho, envio});
}

// The standard service names parts by position alone: cancellation sends arg0, the other
// operations arg0 and arg1.
QStringList TnWsdlGinfesPadrao::NomesPartes(const QString&, int partes) const {
  return partes == 1 ? QStringList{QStringLiteral("arg0")}
                     : QStringList{QStringLiteral("arg0"), QStringLiteral("arg1")};
}

// A table is needed because request names do not follow from the operation: ConsultarNfsePorRpsV3
// takes ConsultarNfseRpsEnvio, and RecepcionarLoteRpsV3 takes EnviarLoteRpsEnvio. A new operation
// needs its row here, or its request part goes out with an empty name.
QStringList TnWsdlGinfesFortalezaCE::NomesPartes(const QString& operacao, int) const {
  static const QHash<QString, QString> envio{
      {QStringLiteral("ConsultarSituacaoLoteRpsV3"), QStringLiteral("ConsultarSituacaoLoteRpsEnvio")},
      {QStringLiteral("CancelarNfse"), QStringLiteral("CancelarNfseEnvio")},
      {QStringLiteral("ConsultarLoteRpsV3"), QStringLiteral("ConsultarLoteRpsEnvio")},
      {QStringLiteral("ConsultarNfsePorRpsV3"), QStringLiteral("ConsultarNfseRpsEnvio")},
      {QStringLiteral("ConsultarNfseV3"), QStringLiteral("ConsultarNfseEnvio")},
      {QStringLiteral("RecepcionarLoteRpsV3"), QStringLiteral("EnviarLoteRpsEnvio")}};
  if (operacao == QLatin1String("CancelarNfse")) return {envio.value(operacao)};
  return {QStringLiteral("Cabecalho"), envio.value(operacao)};
}

QString TnWsdlGinfesFortalezaCE::Endereco() const {
  QString url = TnWsdlGinfes::Endereco();
  // Everything from "?wsdl" on is cut, in any letter case: "/ws?WSDL" becomes "/ws". Chamar tests
  // the shortened address for emptiness.
  const int ix = url.indexOf(QLatin1String("?wsdl"), 0, Qt::CaseInsensitive);
  if (ix >= 0) url.truncate(ix);
  return url;
}

// The client holds a reference to `cfg`, not a copy, so the configuration must outlive the
// returned object.
std::unique_ptr<TnWsdlGinfes> TnWsdlGinfesFactory::Build(const TCfgNfse& cfg, int sistemaNfse, const QString&) {
  if (sistemaNfse == 58) return std::make_unique<TnWsdlGinfesFortalezaCE>(cfg);
  return std::make_unique<TnWsdlGinfesPadrao>(cfg);
}

}  // namespace zuli::nfse
