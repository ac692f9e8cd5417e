#pragma once
// Stand-in for the company manager's system options: the finance menu opens
// it modally and relies only on its name and on a confirmed result.
#include <platform/process.h>

class THiroDMOpcaoSistema : public platform::TnDMPowerParam {
  Q_OBJECT
};
