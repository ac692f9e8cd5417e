/*
 * Registers the lookup of services under IRRF exceptions during static initialization, with menu
 * data from zuli::MenuServicosExcecao.
 */
#include "ZuliDCExcecaoIRRFServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoIRRFServicoEscrit", "DC",
                                                  fabrica<TZuliDCExcecaoIRRFServicoEscrit>,
                                                  zuli::MenuServicosExcecao(zuli::ExcecaoIRRF, true)));
