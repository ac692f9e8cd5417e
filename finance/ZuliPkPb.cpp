/*
 * Registers the library ZuliPkPb under two names parted by a semicolon, Zuli and Gexo.
 */
#include <platform/library.h>

ZULI_LIBRARY("ZuliPkPb", "Zuli;Gexo")
