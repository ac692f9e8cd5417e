// The integration mode of the finance-to-fiscal export.
#include "ZuliDPExportFinFiscal.h"

void TZuliDPExportFinFiscal::IntegracaoFiscal() {}
