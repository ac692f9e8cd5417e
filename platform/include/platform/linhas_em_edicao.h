#pragma once
// A dataset's controls off while a process fills or marks its rows; on the
// way out, whatever happened, back on the first row with the controls on.
#include <platform/dataset.h>

namespace platform {

class TnLinhasEmEdicao {
 public:
  explicit TnLinhasEmEdicao(Dataset& ds) : FDs(ds) { FDs.disableControls(); }
  ~TnLinhasEmEdicao() {
    FDs.first();
    FDs.enableControls();
  }
  TnLinhasEmEdicao(const TnLinhasEmEdicao&) = delete;
  TnLinhasEmEdicao& operator=(const TnLinhasEmEdicao&) = delete;

 private:
  Dataset& FDs;
};

}  // namespace platform
