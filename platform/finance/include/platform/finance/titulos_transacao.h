#pragma once
// The read-only grids of what a transaction settled (receipts, invoices,
// the real-estate modules' write-offs): each reads the transaction the page
// shares, in the office its hidden parameter names.
#include <platform/process_grid.h>

namespace kux {

class TnKuxDPTitulosTransacao : public platform::TnDMPowerParamGrid {
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;

 protected:
  explicit TnKuxDPTitulosTransacao(QObject* parent);
};

}  // namespace kux
