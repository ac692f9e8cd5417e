#include <platform/library.h>

ZULI_LIBRARY("KuxPk", "Zuli;nKux")
