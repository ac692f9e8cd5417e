#pragma once
// The cheque page: the cheques on top, the history of the current one below.
#include <platform/gui/TnFrmPowerParamTab.h>

class QTableView;
class TnKuxDPCompensacaoCheque;

class TnKuxFrmCompensacaoCheque : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxFrmCompensacaoCheque(TnKuxDPCompensacaoCheque& process, QWidget* parent = nullptr);
  QTableView* GridDetalhe() const { return FDetalhe; }
  // Shows the history of the cheque the list is on.
  void MostrarHistorico();
  // "Selecionar todos." and "Detalhamento" work only on a list with cheques.
  void AtualizarBotoes(bool podem);

 protected:
  void DepoisExecutar(const platform::RunResult& resultado) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TnKuxDPCompensacaoCheque& FCheques;
  QTableView* FDetalhe = nullptr;
};
