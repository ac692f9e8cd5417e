#pragma once
// The taxes of the current invoice header read from and written back into the
// run's datasets: the header, its exception rows and the accumulations.
#include <platform/dataset.h>

#include "ZuliImpostosNota.h"

namespace zuli::impostos {

struct DatasetsImpostos {
  platform::Dataset& servicoNota;  // current row: the invoice
  platform::Dataset& excecaoIrrf;  // cdsTmpExcecaoIRRF
  platform::Dataset& excecaoInss;  // cdsTmpExcecaoINSS
  platform::Dataset& excecaoIss;   // cdsTmpExcecaoISS
  platform::Dataset& baseIrrf;     // cdsBaseIRRF, filled by AcumularBasesIrrf
  platform::Dataset& basePcc;      // cdsBasePCC, filled by AcumularBasesPisCofinsCsll
};

// Computes the current header's taxes and writes VALORLIQUIDO, the tax values
// and rates, DATAVCTO := `vencimento` and CALCULOUIMP 1 into it (BASEISS and
// BASEISSRETIDO too when SC 137 turns withheld ISS into ordinary ISS), the
// exception rows' VALORIMPOSTO and the appended IRRF rows of earlier rates.
ResultadoImpostos GravarImpostosNota(DatasetsImpostos& ds, const Configuracao& cfg, bool clienteEEscritorioEmSC137,
                                     const QDate& vencimento);

}  // namespace zuli::impostos
