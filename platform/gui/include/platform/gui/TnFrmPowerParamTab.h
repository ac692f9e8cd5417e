#pragma once
// The form of a tabbed process: its pages, and Save and Cancel enabled from
// the process's "has changes" state.
#include <platform/gui/TnFrmPowerParam.h>

class QTabWidget;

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

private:
  void Espelhar();

  TnDMPowerParamTab& FTabProcess;
  QTabWidget* FPaginas;
  QPushButton* FGravar;
  QPushButton* FCancelar;
  bool FEspelhando = false;
};

}  // namespace platform
