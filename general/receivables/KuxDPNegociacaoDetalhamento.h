#pragma once
// The instalment plan of a negotiation: client, account, boleto configuration
// and the plan's settings, checked in a fixed order, give the new
// instalments on a working copy of the negotiation; only a confirmed plan
// replaces the negotiation's, so a cancel leaves it untouched.
#include "KuxNegociacao.h"

#include <platform/process_grid.h>

class TnKuxDPNegociacaoDetalhamento : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPNegociacaoDetalhamento(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  // A dialog of the negotiation: headless, the negotiation takes its parameters.
  QString MotivoSemTela() const override {
    return QStringLiteral("O parcelamento abre-se pela negociação: use TnKuxDPNegociacao com os parâmetros do plano.");
  }
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  QString ImprimirResultado() override { return {}; }
  std::pair<int, int> PegarTamanhoForm() const override { return {1000, 800}; }

  // Opens on the negotiation as it stands: its client, total, empty grid.
  void CarregarNegociacao();
  // Hands the last generated plan and its settings to the negotiation;
  // false when none was generated since the dialog opened.
  bool Confirmar();
  const kux::TnNegociacao& Plano() const { return FPlano; }

 private:
  void CarregarParcelas();
  kux::TnNegociacao FPlano;
  bool FGerado = false;
};
