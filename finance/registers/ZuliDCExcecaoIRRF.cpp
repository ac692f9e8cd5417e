/*
 * Registers the IRRF exceptions lookup during static initialization, with menu data from
 * zuli::MenuExcecao.
 */
#include "ZuliDCExcecaoIRRF.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoIRRF", "DC", fabrica<TZuliDCExcecaoIRRF>,
                                                  zuli::MenuExcecao(zuli::ExcecaoIRRF, true)));
