#pragma once
// Stand-in for the person register, which the finance toolbar opens by name.
#include <platform/datamodule.h>

class TDabuDMPESSOA : public platform::DataModule {
  Q_OBJECT
};
