/*
 * Registers the ISS exceptions lookup during static initialization, with menu data from
 * zuli::MenuExcecao.
 */
#include "ZuliDCExcecaoISS.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoISS", "DC", fabrica<TZuliDCExcecaoISS>,
                                                  zuli::MenuExcecao(zuli::ExcecaoISS, true)));
