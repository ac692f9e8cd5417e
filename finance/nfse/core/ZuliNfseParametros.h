#pragma once
// The panel rows the NFS-e processes share: the batch front end and its
// generators ask the same range, the lot query and its per-system processes
// the same office, lot and folder. Each caller gives its rows' positions.
#include <platform/params.h>

namespace zuli::nfse::parametros {

// pCodigoEscrit; `comDica` adds the lot query's hint.
platform::ParamDef Escritorio(int posicao, bool comDica = false);
// pSerieNF, pNumNotaInicio, pNumNotaFinal: the range of invoices.
platform::ParamDef SerieNF(int posicao);
platform::ParamDef NotaInicial(int posicao);
platform::ParamDef NotaFinal(int posicao);
// pTipo, hidden, "1" unless told; `obrigatorio` for a generator run alone.
platform::ParamDef TipoRps(int posicao, bool obrigatorio);
// pLote, pPath, pObservacao of a batch.
platform::ParamDef Lote(int posicao);
platform::ParamDef PastaRps(int posicao);
platform::ParamDef Observacao(int posicao);
// pNumeroLoteRPS, a number or, for the front end, an interval of lots;
// pPastaDestino, the folder of the query's files.
platform::ParamDef NumeroLoteRps(int posicao, platform::TnTipoParam tipo);
platform::ParamDef PastaConsulta(int posicao);

}  // namespace zuli::nfse::parametros
