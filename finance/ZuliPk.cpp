/*
 * Registers the library ZuliPk under the single program name Zuli.
 */
#include <platform/library.h>

ZULI_LIBRARY("ZuliPk", "Zuli")
