#pragma once
// The finance program's main menu: the active office and the movement period
// in the status bar, the module's toolbar and two classes opened modally.
#include <platform/gui/TnFrmMenuTarvelo.h>

class TZuliSMenu : public platform::TnFrmMenuTarvelo {
  Q_OBJECT
 public:
  explicit TZuliSMenu(QWidget* parent = nullptr);

  void FormCreate() override;
  void actShowForm(platform::Action& action) override;
  void ConfigurarVisualMenu() override;
  void nStatusBarResize() override;
  void CriarBtnToolBar() override;

  // Where "ZuliPkPer.dll" is looked for; the executable's folder unless set.
  void SetPastaPrograma(const QString& pasta) { FPastaPrograma = pasta; }
  QString PastaPrograma() const;

 private:
  QString FPastaPrograma;
};
