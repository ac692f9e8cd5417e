#pragma once
#include <platform/finance_model.h>
#include <platform/register.h>

// "Contas com Rateio": the synthetic accounts whose subtrees take automatic
// cost-centre splits.
class TnKuxDMKuxContaRateioAutor : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxContaRateioAutor(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

  platform::TnSujeitoContaRateioAut Sujeito;
};
