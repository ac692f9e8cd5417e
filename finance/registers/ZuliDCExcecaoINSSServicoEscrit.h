#pragma once
// The INSS exceptions' services, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoINSSServicoEscrit : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoINSSServicoEscrit(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
