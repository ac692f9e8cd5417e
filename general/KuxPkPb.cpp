#include <platform/library.h>

ZULI_LIBRARY("KuxPkPb", "Zuli;nKux;Hiro;Gexo")
