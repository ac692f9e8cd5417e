#pragma once
// The accounting entries of one finance document, origin "FN": a debit of the
// client's receivable against the document's plan account. The finance
// registers reach it by name and drive it through its parameters.
#include <platform/process_grid.h>

class TnKuxDMKuxLctoCtb : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxLctoCtb(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;

  // Replaces the document's entries by those of its current values.
  Q_INVOKABLE void GerarContabilizacao();
  // Removes the document's entries.
  Q_INVOKABLE void ExcluirContabilizacao();
  // Reads the document's entries into the grid.
  Q_INVOKABLE void CarregarContabilizacao();
  void Executar() override { CarregarContabilizacao(); }

 private:
  QString Documento() const;
};
