#pragma once
// The cash-flow forecast's form: the master grid of the "Fluxo" page with,
// under it, the items behind the current line, showing the columns that line
// is about.
#include <platform/gui/TnFrmPowerParamTab.h>

class QTableView;
class TnKuxDPConsultaFluxoCaixa;

class TnFrmConsultaFluxoCaixa : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  explicit TnFrmConsultaFluxoCaixa(TnKuxDPConsultaFluxoCaixa& process, QWidget* parent = nullptr);

  QTableView* nDBGridEhDet() const { return FDetalhe; }
  // Shows the detail columns of the current master line.
  void nDBGridEhRowDetailPanelShow();

 protected:
  void DepoisExecutar(const platform::RunResult& resultado) override;

 private:
  TnKuxDPConsultaFluxoCaixa& FFluxo;
  QTableView* FDetalhe = nullptr;
};
