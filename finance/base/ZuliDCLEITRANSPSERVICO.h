#pragma once
// IBPT service codes of the transparency rates.
#include <platform/lookup.h>

class TZuliDCLEITRANSPSERVICO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLEITRANSPSERVICO(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};
