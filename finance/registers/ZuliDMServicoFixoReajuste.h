#pragma once
// The history of a fixed-service period's readjustments: each row is the
// period as it stood just before one readjustment, so that it can be undone.
#include <platform/register.h>

class TZuliDMServicoFixoReajuste : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoFixoReajuste(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
