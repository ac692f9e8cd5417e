#pragma once
// The control of one parameter on the parameter form: the editor of its kind,
// its caption and the line where a refusal of it is shown. It mirrors the
// item's state and hands what the user types to the item.
#include <QObject>

class QLabel;
class QWidget;

namespace platform {

class TnpqParamItem;

class TnParamControle : public QObject {
  Q_OBJECT
public:
  TnParamControle(TnpqParamItem& item, QWidget* parent);

  TnpqParamItem& item() const { return FItem; }
  QLabel* rotulo() const { return FRotulo; }
  // The editor: a line edit, check box, combo box, list or an edit with a button.
  QWidget* editor() const { return FEditor; }
  // The widget that takes the focus and the keys.
  QWidget* foco() const { return FFoco; }
  QLabel* lblErro() const { return FErro; }

  // From the item: text, enabled, visible, required, caption, hint.
  void Espelhar();
  // What the control shows, to the item; a refusal is shown at the control.
  bool Enviar();
  void MostrarErro(const QString& mensagem);
  void LimparErro();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString TextoDoControle() const;
  void CriarEditor(QWidget* parent);

  TnpqParamItem& FItem;
  QLabel* FRotulo;
  QWidget* FEditor = nullptr;
  QWidget* FFoco = nullptr;
  QLabel* FErro;
  bool FEspelhando = false;
};

}  // namespace platform
