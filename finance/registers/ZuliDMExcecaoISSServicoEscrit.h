#pragma once
// The services of an ISS exception with their base rule: added to the ISS
// base, subtracted from it or left out.
#include <platform/register.h>

class TZuliDMExcecaoISSServicoEscrit : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoISSServicoEscrit(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};
