#include <platform/library.h>

// Serves the fiscal module's program; the finance program leaves it unloaded.
ZULI_LIBRARY("ZuliPkDevExpress", "Huva")
