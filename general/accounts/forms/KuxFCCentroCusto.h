#pragma once
#include <platform/gui/TnFrmConGridPlanos.h>

// The cost-centre lookup as the tree of cost centres.
class TnKuxFCCentroCusto : public platform::TnFrmConGridPlanos {
  Q_OBJECT
 public:
  explicit TnKuxFCCentroCusto(platform::TnDMLookup& dm, QWidget* parent = nullptr);
};
