#pragma once
// The form of a tabbed process: its pages, and Save and Cancel enabled from
// the process's "has changes" state.
#include <platform/gui/TnFrmPowerParam.h>

class QTabWidget;
class QTableView;

namespace platform {

class TnDMPowerParamTab;

class TnFrmPowerParamTab : public TnFrmPowerParam {
  Q_OBJECT
 public:
  explicit TnFrmPowerParamTab(TnDMPowerParamTab& process, QWidget* parent = nullptr);
  ~TnFrmPowerParamTab() override;

  QTabWidget* nPageControl() const { return FPaginas; }
  // The page widget a process's form code fills.
  QWidget* Pagina(int index) const;
  QPushButton* btnGravar() const { return FGravar; }
  QPushButton* btnCancelar() const { return FCancelar; }
  // The process's grid, on its page; null when it has none.
  QTableView* nDBGrid() const { return FGrade; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Espelhar();
  void MontarGrade();
  void ArrumarParametros();

  TnDMPowerParamTab& FTabProcess;
  QTabWidget* FPaginas;
  QPushButton* FGravar;
  QPushButton* FCancelar;
  QTableView* FGrade = nullptr;
  bool FEspelhando = false;
};

}  // namespace platform
