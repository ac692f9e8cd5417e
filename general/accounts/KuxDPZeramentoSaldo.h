#pragma once
// Closing of the result accounts of one office at a base date: the balance
// of every analytic account of the groups the zeroing configuration marks
// moves to its counterpart account, the counterpart's net is closed and,
// when configured, the result goes to the profit or the loss account; all as
// cash entries of origin 8 written in the run's one transaction. Entries of
// value 0 are not written. The cancellation removes an office's and date's
// origin-8 entries.
#include "KuxDPZeramento.h"

class TnKuxDPZeramentoSaldo : public TnKuxDPZeramento {
  Q_OBJECT
 public:
  using TnKuxDPZeramento::TnKuxDPZeramento;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;

 protected:
  QString DicaDataBase() const override { return QStringLiteral("Informe a data do zeramento."); }

 private:
  QString FComplemento;
  QString FFiltroClassifGrupo;
};

class TnKuxDPCancelarZeramentoSaldo : public TnKuxDPZeramento {
  Q_OBJECT
 public:
  using TnKuxDPZeramento::TnKuxDPZeramento;

  void Executar() override;
};
