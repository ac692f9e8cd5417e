#pragma once
// SIGISS (systems 40 and 160): the three JSON documents of the NFS-e
// integration API. Code 160 differs in many members: `c160` says which.
#include <platform/json.h>

#include "ZuliNfseKit.h"

namespace zuli::nfse::kit::sigiss {

// The emission document of the current RPS; `lote` is the batch number the
// RPS goes under (the batch's own plus its position less one). With
// `cancelamento` (160 only) the cancellation members, read from the
// protocol and the invoice's complement.
platform::Json Emissao(const TnGeradorLoteRequest& req, bool c160, int lote);
platform::Json Consulta(const TnConsultadorNfseRequest& req, bool c160);
platform::Json Cancelamento(const TnCanceladorNfseRequest& req);
// "senha", "certificado" and "senhaCertificado" emptied, for every file and log.
QString SemSegredos(platform::Json doc);

}  // namespace zuli::nfse::kit::sigiss
