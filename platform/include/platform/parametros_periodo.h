#pragma once
// The rows of a run over one office and a period, captioned alike on every
// form: "Escritório" (pCodigoEscrit), "Data Inicial" and "Data Final"
// (pDataInicial, pDataFinal), each required unless the run says otherwise; a
// hint only where the run has its own words for it.
#include <platform/params.h>

namespace platform {

struct OpcoesEscritorio {
  QString grupo{};
  // Proposes the office the clerk works in, when there is one.
  bool proporAtual = false;
};

struct OpcoesPeriodo {
  QString dicaInicial{};
  QString dicaFinal{};
  QString grupo{};
  bool obrigatorio = true;
};

// For callers that place their rows themselves.
ParamDef DefEscritorio(int posicao);
TnpqParamItem& AddParamEscritorio(TnpqPowerParam& params, int posicao, const OpcoesEscritorio& opcoes = {});
void AddParamsPeriodo(TnpqPowerParam& params, int inicial, int final, const OpcoesPeriodo& opcoes = {});

}  // namespace platform
