#pragma once
// Picks an NFS-e configuration record; its password stays masked.
#include <platform/lookup.h>

class TZuliDCCFGNFSE : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCFGNFSE(QObject* parent = nullptr) : TnDMLookup(parent) {}

  const platform::RegisterDef& Definicao() const override;
};
