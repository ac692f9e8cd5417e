#pragma once
// The tax rows of an invoice, written by billing: type 7 is one row for PIS,
// COFINS and CSLL together, in place of rows 4, 5 and 6.
#include <platform/register.h>

class TZuliDMServicoNotaImposto : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoNotaImposto(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};
