#pragma once
// The conversion's check list ("Conversão Financeiro"): its thirteen items,
// marked as the run finishes them; the user cannot change the marks.
#include <platform/gui/TnFrmPowerParam.h>

class QTreeWidget;
class TZuliDPConverterFinanceiro;

class TnFrmConverterFinanceiro : public platform::TnFrmPowerParam {
  Q_OBJECT
 public:
  explicit TnFrmConverterFinanceiro(TZuliDPConverterFinanceiro& process, QWidget* parent = nullptr);

  bool Executar() override;
  QTreeWidget* lista() const { return FLista; }
  // Marks the items the process reports done.
  void AtualizarMarcas();

 private:
  TZuliDPConverterFinanceiro& FConversao;
  QTreeWidget* FLista = nullptr;
};
