/*
 * Builds the request texts for the operations of one RPC-style web service and describes how each
 * exchange is made. An operation method pairs its fixed part names with its arguments and passes
 * both to Envelope, which wraps them under the shared binding. Descritor supplies the matching
 * exchange settings from the same binding, so a caller has to give it the same operation name that
 * the envelope was built with. Nothing is sent from here, and the constant binding is the one
 * piece of shared state.
 */
#pragma once
// The Memory service's RPC/encoded port loterpswsdlPortType: namespace
// "urn:loterpswsdl", ISO-8859-1, the action "urn:loterpswsdl#" and the
// operation's external name; the endpoint is the "Url" key without "?wsdl"
// (no WSDL is read at run time, and there is no built-in address).
#include <platform/soap.h>

#include "ZuliNfseKit.h"

namespace zuli::nfse::kit {

// The service's port: its operations take and answer texts.
struct loterpswsdlPortType {
  // A function-local static: it is built on the first call, once even with several threads, and
  // later calls get the same object by reference.
  static const platform::SoapBinding& Binding() {
    static const platform::SoapBinding b{.targetNamespace = "urn:loterpswsdl",
                                         .estilo = platform::SoapStyle::RpcEncoded,
                                         .acao = "urn:loterpswsdl#%operationName%",
                                         .charset = "ISO-8859-1"};
    return b;
  }
  // The operation's external name and its four parts, in order.
  static QString Envelope(const QString& operacao, const QStringList& nomes, const QStringList& valores) {
    // Names and values are matched by position alone. The value(i) call gives an empty string past
    // the end of the list, so a short value list produces empty parts, and values beyond the last
    // name are dropped.
    QList<platform::SoapPart> partes;
    for (int i = 0; i < nomes.size(); ++i) partes << platform::SoapPart{nomes[i], valores.value(i)};
    return platform::MontarEnvelope(Binding(), "tm_lote_rps_service." + operacao, partes);
  }
  // Repeats the "tm_lote_rps_service." prefix that Envelope puts before the operation. For
  // "consultarRPS" both sides use "tm_lote_rps_service.consultarRPS"; changing one alone would
  // make the action and the body disagree.
  static DescritorTroca Descritor(const QString& operacao, const char* log) {
    return {.chaveUrl = "Url",
            .obrigatoria = true,
            .acao = platform::AcaoDaOperacao(Binding(), "tm_lote_rps_service." + operacao),
            .prefixoLog = log,
            .elementoResposta = "return",
            .semWsdl = true};
  }
  // The operations take this value as an argument instead of reading the configuration, so the
  // caller fetches it first and passes it last.
  static QString Hash(const platform::TCfgNfse* cfg) { return Chave(cfg, "hashValidador"); }
  // Every parameter is a QString, so the compiler accepts two swapped arguments. The order of the
  // value list must follow the list of names.
  static QString importarLoteRPS(const QString& xml, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("importarLoteRPS", {"xml", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {xml, mun, cnpj, hash});
  }
  static QString consultarLoteRPS(const QString& prot, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("consultarLoteRPS", {"protocolo", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {prot, mun, cnpj, hash});
  }
  static QString testarLoteRPS(const QString& xml, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("testarLoteRPS", {"xml", "codMunicipio", "cnpjPrestador", "hashValidador"}, {xml, mun, cnpj, hash});
  }
  static QString consultarRPS(const QString& rps, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("consultarRPS", {"numeroRPS", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {rps, mun, cnpj, hash});
  }
  static QString consultarNFSE(const QString& numero, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("consultarNFSE", {"numeroNFSE", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {numero, mun, cnpj, hash});
  }
  // Five parts here: the service name and its parameters stand before the three closing parts that
  // the other operations share.
  static QString servicoRPS(const QString& servico, const QString& parametros, const QString& mun, const QString& cnpj,
                            const QString& hash) {
    return Envelope("servicoRPS", {"nomeServico", "parametros", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {servico, parametros, mun, cnpj, hash});
  }
  static QString cancelarNFSE(const QString& numero, const QString& mun, const QString& cnpj, const QString& hash) {
    return Envelope("cancelarNFSE", {"numeroNFSE", "codMunicipio", "cnpjPrestador", "hashValidador"},
                    {numero, mun, cnpj, hash});
  }
};

}  // namespace zuli::nfse::kit
