#pragma once
#include <platform/dataset.h>
#include <platform/finance_model.h>
#include <platform/register.h>

#include <memory>

// "Rateio Automático": an account's split over analytic cost centres in
// percent, at most 100 in all; a detail page of the chart.
class TnKuxDMKuxContaCusto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxContaCusto(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  static QString PegarSQLSomaPercentual();
  // The account's total of shares as this register knows it.
  platform::Decimal SomaConta(int codigoConta);

  platform::TnSujeitoContaCusto Sujeito;

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforeDelete() override;

 private:
  void abrirSomas();
  void propor();  // 100 less the account's total
  void gravarSoma(int codigoConta, const platform::Decimal& soma);

  std::unique_ptr<platform::Dataset> FSomas;
};
