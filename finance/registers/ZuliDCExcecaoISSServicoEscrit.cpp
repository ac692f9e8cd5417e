/*
 * Registers the lookup of services under ISS exceptions during static initialization, with menu
 * data from zuli::MenuServicosExcecao.
 */
#include "ZuliDCExcecaoISSServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoISSServicoEscrit", "DC",
                                                  fabrica<TZuliDCExcecaoISSServicoEscrit>,
                                                  zuli::MenuServicosExcecao(zuli::ExcecaoISS, true)));
