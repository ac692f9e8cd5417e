#pragma once
// The statement's form: the grid of the statement, each person's opening row
// written across the date, history, document and debit columns.
#include <platform/gui/TnFrmPowerParamGrid.h>

class TnKuxDPConsultaExtrato;

class TnFrmConsultaExtrato : public platform::TnFrmPowerParamGrid {
  Q_OBJECT
 public:
  TnFrmConsultaExtrato(TnKuxDPConsultaExtrato& process, QWidget* parent = nullptr);
  // Spans the opening rows; called after every run.
  void MarcarAberturas();

 protected:
  void DepoisExecutar(const platform::RunResult& resultado) override;

 private:
  TnKuxDPConsultaExtrato& FExtrato;
};
