#include <platform/library.h>

// Serves the fiscal module's program and the finance one (its custom queries).
ZULI_LIBRARY("ZuliPkDevExpress", "Huva;Zuli")
