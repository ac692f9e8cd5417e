#pragma once
// The selection dialog: the named parameters of the module's selection as
// controls (dates, the office with its lookup); OK asks the selection's
// FormCloseQuery and stays open on a refusal.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace platform {

class TnDMSelecao;

class TnFrmSelecao : public QDialog {
  Q_OBJECT
public:
  TnFrmSelecao(TnDMSelecao& selecao, const QStringList& nomes, QWidget* parent = nullptr);

  QLineEdit* editor(const QString& nome) const;
  QLabel* lblMensagem() const { return FMensagem; }
  void Confirmar();

  // The dialog behind TnDMSelecao::ShowSelecionar on the desktop.
  static bool Mostrar(TnDMSelecao& selecao, const QStringList& nomes);

private:
  TnDMSelecao& FSelecao;
  QStringList FNomes;
  QList<QLineEdit*> FEditores;
  QLabel* FMensagem;
};

}  // namespace platform
