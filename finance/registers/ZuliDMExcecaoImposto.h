#pragma once
// What the ISS, IRRF and INSS exception registers share: a tax code of the
// family's group only, and the exception's service list as its detail.
#include "TnControleImposto.h"
#include "ZuliExcecaoImposto.h"

#include <platform/register.h>

class TZuliDMExcecaoImposto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  TZuliDMExcecaoImposto(const zuli::ImpostoExcecao& imposto, QObject* parent)
      : TnDMClientDataSet(parent), FImposto(imposto) {}

  const platform::RegisterDef& Definicao() const override { return zuli::TabelaExcecao(FImposto); }
  void DataModuleCreate() override;
  void DepoisConfigurar(QObject* form) override;
  void ValidarDado() override;

 protected:
  void nClientDataSetAfterOpen() override;

 private:
  QString Sigla() const { return QString::fromUtf8(FImposto.sigla); }

  const zuli::ImpostoExcecao& FImposto;
  TnControleImposto FControleImposto;
};
