#pragma once
// Offices to pick from; NOME is the name of the office's company.
#include <platform/lookup.h>

class TDabuDCEmpresa : public platform::TnDMLookup {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
};
