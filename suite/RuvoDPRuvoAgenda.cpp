#include "RuvoDPRuvoAgenda.h"

#include <platform/registry.h>

static const platform::ClassRegistrar registro{{
    .name = "TRuvoDPRuvoAgenda",
    .kind = "DP",
    .create = platform::fabrica<TRuvoDPRuvoAgenda>,
    .dono = "TnDMUsuario",
}};
