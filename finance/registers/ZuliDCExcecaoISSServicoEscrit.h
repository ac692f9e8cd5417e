#pragma once
// The ISS exceptions' services, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoISSServicoEscrit : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoISSServicoEscrit(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
