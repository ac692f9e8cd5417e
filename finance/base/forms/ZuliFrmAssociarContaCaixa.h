#pragma once
// The association of cash accounts with chart accounts: the chart registers
// one button away, the account picked per row in the grid (typed, or through
// the chart lookup behind the cell's ellipsis), and closing runs the save
// when it has not run.
#include <platform/gui/TnFrmPowerParamGrid.h>

class QPushButton;
class TZuliDPAssociarContaCaixaPlanoContas;

class TnFrmAssociarContaCaixaPlanoConta : public platform::TnFrmPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnFrmAssociarContaCaixaPlanoConta(TZuliDPAssociarContaCaixaPlanoContas& process, QWidget* parent = nullptr);

  // The chart lookup over the main window; the chosen account, or none.
  QVariant SelecionarContaPlano();
  // Opens a chart register modally by its registered name.
  void AbrirCadastroPlanoContas(const QString& classe);
  bool Executar() override;

  // What the chart lookup answers; replaced by tests.
  std::function<QVariant()> EscolherConta;

 protected:
  void done(int resultado) override;

 private:
  TZuliDPAssociarContaCaixaPlanoContas& FAssociar;
  bool FFechando = false;
};
