/*
 * Declares the lookup class; its definition is supplied by overriding Definicao().
 */
#pragma once
// Picks an IBPT rate.
#include <platform/lookup.h>

class TZuliDCLEITRANSPSERVICOALIQUOTA : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLEITRANSPSERVICOALIQUOTA(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};
