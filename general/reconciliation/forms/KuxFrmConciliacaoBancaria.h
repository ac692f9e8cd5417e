#pragma once
// The reconciliation page's form: on the "Conciliação" page the open cash
// entries and statement lines side by side with their selection totals,
// the links under them, and the three tool buttons.
#include <platform/dataset.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <functional>

class QLabel;
class QTableView;
class QToolButton;
class TnKuxDPConciliacaoBancaria;

class TnKuxFrmConciliacaoBancaria : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxFrmConciliacaoBancaria(TnKuxDPConciliacaoBancaria& process, QWidget* parent = nullptr);

  QTableView* GridCaixa() const { return FGridCaixa; }
  QTableView* GridExtrato() const { return FGridExtrato; }
  QTableView* GridCaixaExtrato() const { return nDBGrid(); }

 protected:
  void DepoisExecutar(const platform::RunResult& resultado) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs a page action, shows its refusal, and brings the totals and buttons up to date.
  void agir(const std::function<void()>& acao);
  void atualizar();
  QTableView* grade(platform::Dataset& ds, const QString& nome, const std::function<bool(int)>& verde);

  TnKuxDPConciliacaoBancaria& FConciliacao;
  QTableView* FGridCaixa = nullptr;
  QTableView* FGridExtrato = nullptr;
  QLabel* FTotalCaixa = nullptr;
  QLabel* FTotalExtrato = nullptr;
  QToolButton* FParcial = nullptr;
  QToolButton* FAdicionar = nullptr;
  QToolButton* FAgrupamento = nullptr;
};
