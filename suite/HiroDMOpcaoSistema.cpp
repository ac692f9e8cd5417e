#include "HiroDMOpcaoSistema.h"

#include <platform/registry.h>

static const platform::ClassRegistrar registro{{
    .name = "THiroDMOpcaoSistema",
    .kind = "DP",
    .create = platform::fabrica<THiroDMOpcaoSistema>,
}};
