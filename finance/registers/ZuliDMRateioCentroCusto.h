#pragma once
// What the contract's and the client's cost-centre splits share: analytical
// cost centres only, the shares of one service at most 100 %, and a new row
// proposing what is left to reach 100 %.
#include <platform/register.h>

class TZuliDMRateioCentroCusto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMRateioCentroCusto(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;

  // The stored shares of the row's service (the row being edited not counted apart).
  platform::Decimal SomarPercentuais() const;

 protected:
  // The key columns that group one split (the key less the cost centre).
  virtual QStringList CamposGrupo() const = 0;

 private:
  void ValidarCentroCustoAnalitico();
  void ValidarTotalPercentual();
};
