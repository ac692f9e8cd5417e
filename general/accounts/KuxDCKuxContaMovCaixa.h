#pragma once
#include "KuxDCKuxConta.h"

// The accounts that move cash (analytic with a modality) and the synthetic
// accounts above them.
class TnKuxDCKUXCONTAMovCaixa : public TnKuxDCKUXCONTA {
  Q_OBJECT
 public:
  using TnKuxDCKUXCONTA::TnKuxDCKUXCONTA;

  const platform::RegisterDef& Definicao() const override;
};
