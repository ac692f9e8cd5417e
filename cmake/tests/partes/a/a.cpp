/*
 * Returns whatever b() returns, so linking it needs b's definition as well.
 */
#include "b.h"

int a() { return b(); }
