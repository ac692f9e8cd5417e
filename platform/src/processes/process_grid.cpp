// Keeps the moc output of TnDMPowerParamGrid inside platform.
#include <platform/process_grid.h>
