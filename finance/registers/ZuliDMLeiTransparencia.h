#pragma once
// Templates of the approximate-tax text that invoices carry.
#include <platform/register.h>

class TZuliDMLeiTransparencia : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMLeiTransparencia(QObject* parent = nullptr);

  // The table as declared once; its lookups show the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;

  // The tags a template may hold, as the chooser lists them.
  static const QStringList& Dicionarios();
  // The description's button: appends the chosen tag to what the field shows.
  void nClientDataSetDESCRLEITRANSPDefIntButtonClick();
};
