#pragma once
// Gives each cash account still without one its account of the general chart:
// the user picks an analytic asset account per row and all are written in
// one transaction.
#include <platform/process_grid.h>

class TZuliDPAssociarContaCaixaPlanoContas : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TZuliDPAssociarContaCaixaPlanoContas(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void Executar() override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmAssociarContaCaixaPlanoConta"); }

  // The cash accounts without a chart account.
  void CarregarContasCaixa();
  // Chooses the account of the current row; a refused account is cleared.
  void DefinirConta(const QVariant& codigoConta);
  // The refusal of an account's modality for a cash account with or
  // without bank data; empty when it passes.
  static QString ValidarModalidade(int conta, int modalidade, bool temDadosBancarios);
  bool Executado() const { return FExecutado; }

 private:
  void ValidarContaPlano();
  void GravarAssociacoes();
  bool FExecutado = false;
};
