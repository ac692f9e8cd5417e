#pragma once
// The clients' cost-centre splits, to choose one from.
#include <platform/lookup.h>

class TZuliDCPESSOAFINCLIENTECUSTO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCPESSOAFINCLIENTECUSTO(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
