#pragma once
#include <platform/gui/TnFrmConGridPlanos.h>

// The chart's lookups as the tree of accounts.
class TnKuxFCConta : public platform::TnFrmConGridPlanos {
  Q_OBJECT
 public:
  explicit TnKuxFCConta(platform::TnDMLookup& dm, QWidget* parent = nullptr);
};
