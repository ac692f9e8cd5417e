#pragma once
// What the batch queries do differently per NFS-e system, read from one
// table of the codes (the query's own rules; the generation's are platform's
// CapacidadesNFSe).
namespace zuli::consulta {

// The query reads a file the municipality gave the user, not a web service.
bool ExigeArquivoOrigem(int sistema);
// An NFS-e the system already marked issued (state 2) is never overwritten.
bool PreservaNfseEmitida(int sistema);
// The access links of the query object are not shown.
bool OcultaLinksAcesso(int sistema);
// The raw answer is kept as a text file named after its first RPS.
bool RespostaTextoPorRps(int sistema);
// The query path the base carries for the system; null when none.
const char* CaminhoDaBase(int sistema);

}  // namespace zuli::consulta
