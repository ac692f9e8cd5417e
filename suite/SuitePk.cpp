#include <platform/library.h>

ZULI_LIBRARY("SuitePk", "Zuli;nKux")
