#pragma once
#include "KuxDMCfgClassificacao.h"

// Masks and natures of the nine groups of the cost centres.
class TnKuxDMKuxCfgCentroCusto : public TnKuxDMCfgClassificacao {
  Q_OBJECT
 public:
  using TnKuxDMCfgClassificacao::TnKuxDMCfgClassificacao;

  const platform::RegisterDef& Definicao() const override;

 protected:
  QString TabelaRaizes() const override { return QStringLiteral("KUXCENTROCUSTO"); }
  QString CampoRaizes() const override { return QStringLiteral("CLASSIFCENTROCUSTO"); }
  bool TemTipoGrupo() const override { return false; }
  bool PreencherNaturezaGrupo1() const override { return false; }
};
