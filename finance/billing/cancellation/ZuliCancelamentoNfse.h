#pragma once
// What the invoice cancellation finds by name in the registry of NFS-e
// objects: the call object of each system whose request it builds, and the
// routine of each system with a flow of its own.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <functional>
#include <memory>

#include "ZuliCancelamentoClientes.h"
#include "ZuliDPCancelarExcluirNotaFiscal.h"

namespace zuli::cancelamento {

// A routine that cancels the NFS-e of the processed invoices and writes its
// lines into the process's message tree.
using RotinaCancelamentoNfse = std::function<void(TZuliDPCancelarExcluirNotaFiscal&, TnNFSeArray&)>;
// The registered names; null for a system that has none.
const char* NomeClienteCancelamento(platform::TnSistemaNFSe sistema);
const char* NomeRotinaCancelamento(platform::TnSistemaNFSe sistema);

}  // namespace zuli::cancelamento
