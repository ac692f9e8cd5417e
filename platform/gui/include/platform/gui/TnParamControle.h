#pragma once
// The control of one parameter on the parameter form: the editor of its kind,
// its caption and the line where a refusal of it is shown. It mirrors the
// item's state and hands what the user types to the item.
#include <platform/gui/TnControleBase.h>

#include <functional>

namespace platform {

class TnpqParamItem;

class TnParamControle : public TnControleBase {
  Q_OBJECT
 public:
  TnParamControle(TnpqParamItem& item, QWidget* parent);

  TnpqParamItem& item() const { return FItem; }

  // From the item: text, enabled, visible, required, caption, hint.
  void Espelhar();
  // What the control shows, to the item; a refusal is shown at the control.
  bool Enviar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString TextoDoControle() const;
  bool Tentar(const std::function<void()>& passo);
  void CriarEditor(QWidget* parent);
  bool EscolheArquivo() const;
  void EscolherArquivo();

  TnpqParamItem& FItem;
};

}  // namespace platform
