#pragma once
// IBPT services; their rates per state are its detail.
#include <platform/register.h>

class TZuliDMLEITRANSPSERVICO : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMLEITRANSPSERVICO(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
};
