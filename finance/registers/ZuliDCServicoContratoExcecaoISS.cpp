/*
 * Registers the lookup of ISS exceptions by name; its table and behaviour come from the family
 * base.
 */
#include "ZuliDCServicoContratoExcecaoISS.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoContratoExcecaoISS", "DC",
                                                  fabrica<TZuliDCServicoContratoExcecaoISS>,
                                                  zuli::MenuContratoExcecao(zuli::ExcecaoISS, true)));
