/*
 * Registers the lookup of services under INSS exceptions during static initialization, with menu
 * data from zuli::MenuServicosExcecao.
 */
#include "ZuliDCExcecaoINSSServicoEscrit.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoINSSServicoEscrit", "DC",
                                                  fabrica<TZuliDCExcecaoINSSServicoEscrit>,
                                                  zuli::MenuServicosExcecao(zuli::ExcecaoINSS, true)));
