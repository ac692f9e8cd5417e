#pragma once
// The services of an INSS exception with their base rule: added to the INSS
// base, subtracted from it or left out.
#include <platform/register.h>

class TZuliDMExcecaoINSSServicoEscrit : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMExcecaoINSSServicoEscrit(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
};
