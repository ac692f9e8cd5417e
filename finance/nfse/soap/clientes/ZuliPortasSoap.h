#pragma once
// The port types of the municipal SOAP services: one static descriptor per
// port type (namespace, charset, action rule, style and version, parts and
// result element). A port whose namespace comes from its address (PR0209)
// is computed at each call. No WSDL is read at run time: the configured
// address, without "?wsdl", is the endpoint.
#include <platform/soap.h>

#include <QString>

namespace zuli::nfse::soap {

// Each takes the endpoint, which the ports computed per call read.
using PortaSoap = platform::SoapBinding (*)(const QString& endereco);

platform::SoapBinding PortaNotaControl(const QString& = {});   // ServicosSoap
platform::SoapBinding PortaDsf(const QString& = {});           // LoteRps
platform::SoapBinding PortaBethaVersao2(const QString& = {});  // NfseWS
platform::SoapBinding PortaRS0399Consulta(const QString& = {});
platform::SoapBinding PortaRS0399Cancelamento(const QString& = {});
platform::SoapBinding PortaFozIguacu(const QString& = {});        // NFSEWSSoap
platform::SoapBinding PortaPR0209(const QString& endereco);       // NfseServicesPort
platform::SoapBinding PortaFissLex(const QString& = {});          // WS_CancelarNfseSoapPort
platform::SoapBinding PortaCaxiasSul(const QString& = {});        // Servicos
platform::SoapBinding PortaDigifred(const QString& = {});         // nfse
platform::SoapBinding PortaAracajuSE(const QString& = {});        // INfseServices
platform::SoapBinding PortaItajaiSC(const QString& = {});         // Services
platform::SoapBinding PortaPronimGeracao(const QString& = {});    // INFSEGeracao
platform::SoapBinding PortaPronimConsultas(const QString& = {});  // INFSEConsultas
platform::SoapBinding PortaSP0032(const QString& = {});           // NfseSoapPort

// The services' namespaces that requests and headers repeat.
QString NsBethaVersao2();
QString NsAbrasf2Ws();
// The placeholder namespace of ASP.NET web services, with its trailing slash.
QString NsAspNet();

// The endpoint a configured address names: "?wsdl" and "?singleWsdl" taken
// away. An empty one is a configuration error naming its key.
QString EnderecoServico(const QString& url, const QString& chave);

// The content of the result element of the operation's answer: its elements
// as XML, or its text. An answer of another shape is an error naming `log`.
QString LerResultado(const platform::SoapBinding& porta, const QString& operacao, const QString& resposta,
                     const QString& log);

}  // namespace zuli::nfse::soap
