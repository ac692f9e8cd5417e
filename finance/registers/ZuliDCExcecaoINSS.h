#pragma once
// The INSS exceptions, to choose one from.
#include <platform/lookup.h>

class TZuliDCExcecaoINSS : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCExcecaoINSS(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
