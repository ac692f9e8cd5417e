#pragma once
// Approximate tax rates of an IBPT service per state and period.
#include <platform/register.h>

class TZuliDMLEITRANSPSERVICOALIQUOTA : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMLEITRANSPSERVICOALIQUOTA(QObject* parent = nullptr);

  // The table as declared once; its lookup shows the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;
};
