#pragma once
// Closing of the result accounts of one office at a base date: the balance
// of every analytic account of the groups the zeroing configuration marks
// moves to its counterpart account, the counterpart's net is closed and,
// when configured, the result goes to the profit or the loss account; all as
// cash entries of origin 8 written in the run's one transaction. Entries of
// value 0 are not written. The cancellation removes an office's and date's
// origin-8 entries.
#include <platform/process.h>

#include <QDate>

class TnKuxDPZeramentoSaldo : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPZeramentoSaldo(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  void ValidarDado() override;
  void Executar() override;

 private:
  int FCodigoEscrit = 0;
  QDate FDataBase;
  QString FComplemento;
  QString FFiltroClassifGrupo;
};

class TnKuxDPCancelarZeramentoSaldo : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPCancelarZeramentoSaldo(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  void Executar() override;
};
