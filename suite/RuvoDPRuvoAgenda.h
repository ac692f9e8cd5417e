#pragma once
// Stand-in for the tax agenda, which the finance toolbar opens by name.
#include <platform/process.h>

class TRuvoDPRuvoAgenda : public platform::TnDMPowerParam {
  Q_OBJECT
};
