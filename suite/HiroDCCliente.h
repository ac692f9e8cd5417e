#pragma once
// Active clients to pick from.
#include <platform/lookup.h>

class THiroDCCliente : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit THiroDCCliente(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};
