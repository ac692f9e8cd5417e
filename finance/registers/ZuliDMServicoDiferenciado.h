#pragma once
// A client's own price for an office service; the previous price is kept by the
// price adjustments only.
#include <platform/register.h>

class TZuliDMServicoDiferenciado : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoDiferenciado(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ConfigurarCampo(platform::Field* campo) override;
};
