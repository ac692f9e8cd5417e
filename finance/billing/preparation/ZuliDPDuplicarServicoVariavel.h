#pragma once
// Duplicates an office's variable services of a period to another date and
// to one or more offices: every source service (billed or not) is proposed
// once per destination office in an editable grid; the marked rows are
// inserted in one transaction, numbered after the key's stored ones and
// marked as duplicated (origin 4). Headless, every proposal is marked and
// saved.
#include <platform/process_tab.h>

class TZuliDPDuplicarServicoVariavel : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  TZuliDPDuplicarServicoVariavel() = default;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridDblClick() override;

  // Toggles the current row's mark ("Marcar", Ctrl+Enter).
  void Marcar();
  // Toggles every row's mark ("Marcar Todos", Ctrl+Ins).
  void MarcarTodos();
  int Marcados() const { return FMarcados; }
  // The source date one calendar month on, clamped to the month's last day.
  static QDate DataDestino(const QDate& origem) { return origem.addMonths(1); }

 private:
  void AlternarMarca();
  int FMarcados = 0;
  bool FPreenchendo = false;
};
