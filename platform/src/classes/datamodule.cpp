// Keeps the moc output of DataModule inside platform.
#include <platform/datamodule.h>
