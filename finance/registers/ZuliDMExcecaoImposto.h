#pragma once
// What the ISS, IRRF and INSS exception registers share: a tax code of the
// family's group only, and the exception's service list as its detail.
#include "TnControleImposto.h"

#include <platform/register.h>

class TZuliDMExcecaoImposto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoImposto(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  void DataModuleCreate() override;
  void DepoisConfigurar(QObject* form) override;
  void ValidarDado() override;

 protected:
  // "3.01", "1.02", "4.02".
  virtual QString GrupoImposto() const = 0;
  // "ISS": names the key, the service list and the message.
  virtual QString Sigla() const = 0;
  void nClientDataSetAfterOpen() override;

 private:
  TnControleImposto FControleImposto;
};
