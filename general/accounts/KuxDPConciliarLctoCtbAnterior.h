#pragma once
// Bulk reconciliation of old cash entries: the unreconciled entries
// (LCTOCONCICAIXA 0) of every office up to a date, optionally of one
// analytic account; the rows the user marks are set reconciled in one
// transaction, and leave the grid only once it committed. A run without a
// screen following it (headless) reconciles every entry it lists.
#include <platform/process_tab.h>

#include <QDate>

class TnKuxDPConciliarLctoCtbAnterior : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPConciliarLctoCtbAnterior(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridDblClick() override { Selecionar(); }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  QString ImprimirResultado() override { return {}; }

  // Toggles the current row's mark.
  void Selecionar();
  // Toggles every row's mark.
  void SelecionarTodos();
  int QuantidadeMarcada() const { return FCountAlteracao; }

 private:
  void Alternar();
  void AjustarAlteracao();

  int FCountAlteracao = 0;
  QDate FDataConciliacao;
  int FCodigoConta = 0;
};
