#pragma once
// The services of an IRRF exception with their base rule: added to the IRRF
// base, subtracted from it or left out.
#include <platform/register.h>

class TZuliDMExcecaoIRRFServicoEscrit : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoIRRFServicoEscrit(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};
