#pragma once
// The splash shown while the program starts: a background image and the
// texts a program gives through GetListaSplashItens.
#include <QStringList>
#include <QWidget>

class QLabel;

namespace platform {

class TnFrmSplashTarvelo : public QWidget {
  Q_OBJECT
 public:
  explicit TnFrmSplashTarvelo(QWidget* parent = nullptr);

  virtual QStringList GetListaSplashItens() const { return {}; }
  // A line of what the program is doing (connecting, loading ...).
  void SetTexto(const QString& texto);
  QString texto() const;
  QStringList itensMostrados() const;

  QLabel* nImageFundo() const { return FImageFundo; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* FImageFundo;
  QLabel* FItens;
  QLabel* FTexto;
};

}  // namespace platform
