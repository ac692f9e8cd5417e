/*
 * Registers the lookup of INSS exceptions by name; its table and behaviour come from the family
 * base.
 */
#include "ZuliDCServicoContratoExcecaoINSS.h"

using namespace platform;

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoContratoExcecaoINSS", "DC",
                                                  fabrica<TZuliDCServicoContratoExcecaoINSS>,
                                                  zuli::MenuContratoExcecao(zuli::ExcecaoINSS, true)));
