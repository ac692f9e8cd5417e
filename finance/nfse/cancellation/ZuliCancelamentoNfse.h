#pragma once
// What the NFS-e phase of an invoice cancellation finds by name in the
// registry of NFS-e objects: the call object of each system whose request it
// builds, and the routine of each system with a flow of its own; and the
// requests and answer readers of the systems it builds them for.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <functional>
#include <memory>

#include "ZuliCancelamentoClientes.h"
#include "ZuliFaseCancelamentoNfse.h"

namespace zuli::cancelamento {

// A routine that cancels the NFS-e of the processed invoices and writes its
// lines into the run's message tree.
using RotinaCancelamentoNfse = std::function<void(ContextoCancelamentoNfse&, TnNFSeArray&)>;
// The registered names; null for a system that has none.
const char* NomeClienteCancelamento(platform::TnSistemaNFSe sistema);
const char* NomeRotinaCancelamento(platform::TnSistemaNFSe sistema);

// The request of a code with its own builder; empty for a code without one.
QString MontarXMLCancelamento(platform::TnSistemaNFSe sistema, const platform::TNFSeGerada& nota,
                              const QString& certificado);
// The answer readers of the codes with their own builders, through `doc`.
platform::TRetornoWS MontarRetornoWSCancelarNFSeAbrasf(platform::TnXMLDocument& doc, const QString& xml);
platform::TRetornoWS MontarRetornoWSCancelarNFSeNatalRN(platform::TnXMLDocument& doc, const QString& xml);
platform::TRetornoWS MontarRetornoWSCancelarNFSeCaxiasSulRS(platform::TnXMLDocument& doc, const QString& xml);

}  // namespace zuli::cancelamento
