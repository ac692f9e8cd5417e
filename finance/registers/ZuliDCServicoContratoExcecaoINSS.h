#pragma once
// The clients' INSS exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCServicoContratoExcecaoINSS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoContratoExcecaoINSS(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
