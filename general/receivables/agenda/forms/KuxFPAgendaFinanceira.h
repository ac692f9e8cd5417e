#pragma once
// The agenda's screen: the month's cells (42 at most, 35 or 42 shown), the
// navigation and refresh buttons, today's time kept by a timer, and the
// grid of the chosen day's titles with their write-off.
#include <QDialog>
#include <QTimer>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TnKuxDPAgendaFinanceira;

class TnKuxFPAgendaFinanceira : public QDialog {
  Q_OBJECT
 public:
  explicit TnKuxFPAgendaFinanceira(TnKuxDPAgendaFinanceira& agenda, QWidget* parent = nullptr);

  TnKuxDPAgendaFinanceira& agenda() const { return FAgenda; }
  QTreeWidget* Celula(int i) const { return FnListView.at(static_cast<size_t>(i)); }
  int ListViewComFoco() const { return FListViewComFoco; }
  QTableWidget* nDBGridEhBaixar() const { return FGrade; }
  QLabel* pnlVencimento() const { return FVencimento; }
  QLabel* lblInfoMes() const { return FInfoMes; }
  QLabel* lblTotal() const { return FTotal; }

  void DoAnteriorClick();
  void DoProximoClick();
  void DoAtualizarClick();
  void DoBaixarTitulosClick();
  void DoTimerTimer();
  void Selecionar(int celula, int item);  // as a click on the cell's item
  void FocarCelula(int i);
  void MarcarTodos(int valor);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void CarregaCalendario();
  void MostrarGrade();
  void EntrarCelula(int i);

  TnKuxDPAgendaFinanceira& FAgenda;
  std::vector<QTreeWidget*> FnListView;
  QLabel* FInfoMes;
  QLabel* FVencimento;
  QLabel* FTotal;
  QTableWidget* FGrade;
  QTimer FTimer;
  int FListViewComFoco = 0;
  bool FMontando = false;
};
