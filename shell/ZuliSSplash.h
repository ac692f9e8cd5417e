#pragma once
// The finance program's splash with the suite's module names.
#include <platform/gui/TnFrmSplashTarvelo.h>

class TZuliSSplash : public platform::TnFrmSplashTarvelo {
  Q_OBJECT
 public:
  explicit TZuliSSplash(QWidget* parent = nullptr);

  QStringList GetListaSplashItens() const override;
};
