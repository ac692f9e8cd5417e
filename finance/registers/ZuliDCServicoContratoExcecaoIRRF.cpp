/*
 * Registers the lookup of IRRF exceptions by name; its table and behaviour come from the family
 * base.
 */
#include "ZuliDCServicoContratoExcecaoIRRF.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoContratoExcecaoIRRF", "DC",
                                                  fabrica<TZuliDCServicoContratoExcecaoIRRF>,
                                                  zuli::MenuContratoExcecao(zuli::ExcecaoIRRF, true)));
