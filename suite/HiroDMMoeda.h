#pragma once
// Currencies and indexes; their quotations are a detail.
#include <platform/register.h>

class THiroDMMoeda : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMMoeda(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};
