#include "DabuDMPESSOA.h"

#include <platform/registry.h>

static const platform::ClassRegistrar registro{{
    .name = "TDabuDMPESSOA",
    .kind = "DM",
    .create = platform::fabrica<TDabuDMPESSOA>,
}};
