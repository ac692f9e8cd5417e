#pragma once
#include "KuxDMCfgClassificacao.h"

// Masks, natures and types of the nine groups of the chart of accounts.
class TnKuxDMKUXCFGCONTA : public TnKuxDMCfgClassificacao {
  Q_OBJECT
 public:
  using TnKuxDMCfgClassificacao::TnKuxDMCfgClassificacao;

  const platform::RegisterDef& Definicao() const override;

 protected:
  QString TabelaRaizes() const override { return QStringLiteral("KUXCONTA"); }
  QString CampoRaizes() const override { return QStringLiteral("CLASSIFCONTA"); }
  bool TemTipoGrupo() const override { return true; }
  bool PreencherNaturezaGrupo1() const override { return true; }
};
