#pragma once
// The progress frame on screen: follows a process's headless progress and
// gives the user "Cancelar".
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {

class TnFraProgresso;

class TnFrmProgresso : public QWidget {
  Q_OBJECT
 public:
  explicit TnFrmProgresso(TnFraProgresso& progresso, QWidget* parent = nullptr);
  ~TnFrmProgresso() override;

  QPushButton* btnCancelar() const { return FCancelar; }

 private:
  void Atualizar();

  TnFraProgresso& FProgresso;
  int FListener;
  QLabel* FTextoTotal;
  QProgressBar* FTotal;
  QLabel* FTextoParcial;
  QProgressBar* FParcial;
  QPushButton* FCancelar;
};

}  // namespace platform
