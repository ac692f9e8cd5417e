/*
 * Defines b(), whose fixed 1 is also what a() returns.
 */
#include "b.h"

int b() { return 1; }
