#pragma once
// The accounting entries of one finance document, origin "FN". Where the
// office posts its documents and the finance accounting process is there,
// the process generates them (the module's generated entries, linked to the
// document); otherwise a debit of the client's receivable against the
// document's plan account is written to LCTOCTB. The finance registers
// reach it by name and drive it through its parameters.
#include <platform/process_grid.h>

class TnKuxDMKuxLctoCtb : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxLctoCtb(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;

  // Replaces the document's entries by those of its current values.
  Q_INVOKABLE void GerarContabilizacao();
  // The history adjustment's redo of a transaction's or payable's entries:
  // the old ones go and the engine posts the document again by its accounts'
  // tables, all in one transaction; anything it cannot post is raised.
  Q_INVOKABLE void RefazerContabilizacao();
  // Removes the document's entries.
  Q_INVOKABLE void ExcluirContabilizacao();
  // Reads the document's entries into the grid.
  Q_INVOKABLE void CarregarContabilizacao();
  void Executar() override { CarregarContabilizacao(); }

 private:
  QString Documento() const;
  QString Texto(const char* alias) const;
  void GerarPelaIntegracao(int escritorio);
  void CarregarDoCabecalho();
  void GerarDoCabecalho();
  void ExcluirDoCabecalho();
  void ExcluirGeradosDoDocumento(bool transacao, int escrit, int codigo);
};
