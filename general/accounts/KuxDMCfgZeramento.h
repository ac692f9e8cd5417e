#pragma once
// The one configuration record of the zeroing of result accounts
// (KUXCFGZERAMENTO): the groups of the chart to zero (only groups of type 3,
// "Demonstrativo", may be), the counterpart account and histories, and the
// automatic profit or loss entry with its accounts and histories.
#include <platform/register.h>

class TnKuxDMCfgZeramento : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  using TnDMClientDataSet::TnDMClientDataSet;

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;

  // The type of each group of the chart (1 Ativo, 2 Passivo, 3 Demonstrativo);
  // a missing configuration or value counts as 3.
  static int TipoGrupo(int grupo);

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;

 private:
  void RegraLancamentoAutomatico();
};
