#pragma once
// Picks an invoice, or one of the series in use.
#include <platform/lookup.h>

class TZuliDCServicoNota : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoNota(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

class TZuliDCServicoNotaSerie : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoNotaSerie(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
