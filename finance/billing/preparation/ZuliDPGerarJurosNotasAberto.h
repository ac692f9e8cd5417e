#pragma once
// Charges clients for late payment: the open receivables of the office's
// active contracts, less their receipts and discounts, get interest up to a
// base date (the late-payment calculator, or a flat percentage), summed per
// client in a grid the user may correct; the save (F4) writes one variable
// service per ticked client with a positive sum, in one transaction.
// Headless, the run also saves every row it lists.
#include <platform/decimal.h>
#include <platform/process_tab.h>

#include <QDate>
#include <memory>

class TnCalculoInadimplencia;

class TZuliDPGerarJurosNotasAberto : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TZuliDPGerarJurosNotasAberto(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  QString ImprimirResultado() override { return {}; }

  void Calcular();
  // Writes the variable services; answers how many.
  int GerarServicosVariaveis();
  // 1 every row, 0 every row, -1 inverts.
  void Marcar(int gerar);
  void SetGravarAoExecutar(bool v) { FGravarAoExecutar = v; }

 protected:
  virtual std::unique_ptr<TnCalculoInadimplencia> CriarCalculadora(const QDate& dataBase, int moeda, int tipo);

 private:
  void MarcarLinha(int gerar);
  bool FGravarAoExecutar = true;
};
