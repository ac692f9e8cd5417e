#pragma once
// The receipt numbering per office, cash account and kind.
#include <platform/register.h>

class TZuliDMNumeroRecibo : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMNumeroRecibo(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};
