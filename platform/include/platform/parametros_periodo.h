#pragma once
// The rows of a run over one office and a period, captioned alike on every
// form: "Escritório" (pCodigoEscrit), "Data Inicial" and "Data Final"
// (pDataInicial, pDataFinal), each required; a hint only where the run has
// its own words for it.
#include <platform/params.h>

namespace platform {

TnpqParamItem& AddParamEscritorio(TnpqPowerParam& params, int posicao);
void AddParamsPeriodo(TnpqPowerParam& params, int inicial, int final, const QString& dicaInicial = {},
                      const QString& dicaFinal = {});

}  // namespace platform
