#pragma once
#include <platform/finance_model.h>
#include <platform/register.h>

// "Restrição de Contas": the cost centres an account is restricted to; a
// detail page of the chart.
class TnKuxDMKUXCONTARATEIORESTR : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTARATEIORESTR(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;

  platform::TnSujeitoContaRateioRest Sujeito;
};
