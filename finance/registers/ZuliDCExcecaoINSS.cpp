/*
 * Registers the INSS exceptions lookup during static initialization, with menu data from
 * zuli::MenuExcecao.
 */
#include "ZuliDCExcecaoINSS.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCExcecaoINSS", "DC", fabrica<TZuliDCExcecaoINSS>,
                                                  zuli::MenuExcecao(zuli::ExcecaoINSS, true)));
