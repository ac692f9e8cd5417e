#pragma once
// The finance module's user-right actions (Tag 3), after the tax agenda's own.
#include <platform/actions.h>

void ZuliDoGerarPrincAction(platform::ActionList& lista);
