#pragma once
// The transaction page's form: the parameters, then "Lançamentos" with the
// origin, calculated-origin and destination grids, their totals, the
// balance, the status line and the page's tool buttons.
#include <platform/gui/TnFrmPowerParamTab.h>

#include <QHash>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TnKuxDPTransacao;

class TnKuxFrmTransacao : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxFrmTransacao(TnKuxDPTransacao& pagina, QWidget* parent = nullptr);
  ~TnKuxFrmTransacao() override;

  QTableView* DbgOrigem() const { return FOrigem; }
  QTableView* DbgDestino() const { return FDestino; }
  QToolButton* Acao(const QString& caption) const { return FAcoes.value(caption); }
  // Mirrors the page: totals, colours, actions, status line.
  void Atualizar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Titles handed over by the desk are marked once the page ran.
  void DepoisExecutar(const platform::RunResult& resultado) override;

 private:
  void criarFerramentas(QWidget* lancamentos, QVBoxLayout* layout);
  void ligarAcoes();
  void criarGrades(QWidget* lancamentos, QVBoxLayout* layout);
  void criarRodape(QVBoxLayout* layout);
  QTableView* criarGrade(int lista);

  TnKuxDPTransacao& FPagina;
  QTableView *FOrigem = nullptr, *FCalc = nullptr, *FDestino = nullptr;
  QLineEdit *FTotalOrigem = nullptr, *FTotalDestino = nullptr, *FSaldo = nullptr;
  QLabel* FStatus = nullptr;
  QLabel* FPainel = nullptr;
  QHash<QString, QToolButton*> FAcoes;
};
