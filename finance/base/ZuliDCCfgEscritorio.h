#pragma once
// Picks an office configuration: the rates, codes and NFS-e data most read.
#include <platform/lookup.h>

class TZuliDCCfgEscritorio : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCfgEscritorio(QObject* parent = nullptr) : TnDMLookup(parent) {}

  const platform::RegisterDef& Definicao() const override;
};
