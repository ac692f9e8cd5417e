#pragma once
// The general financial settings of each office (KUXCFGFINANCEIRO, one row
// per office): start of cash control, posting regime, cost-centre use, the
// accounts and histories of fines, interest, discounts and fees, and the
// histories of receipts, payments and transfers. The transaction screens read
// it; its cache is told of every change. Moving the start date re-dates the
// opening-balance entries (origin 9) in the transaction that saves the row.
#include <platform/finance_model.h>
#include <platform/register.h>

#include <QDate>
#include <memory>

class TnKuxDMKuxCfgFinanceiro : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxCfgFinanceiro(QObject* parent = nullptr);
  ~TnKuxDMKuxCfgFinanceiro() override;

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;

 private:
  void ValidarContasAnaliticas();
  void ValidarDataInicio();
  void ValoresPadrao();

  int FProduto = 0;
  int FCodigoEscrit = 0;  // office of the row last saved or deleted
  bool FAlterado = false;
  // The opening entries' new date, set by the check and used by the save.
  QDate FNovaDataImplantacao;
  int FImplantacoesMovidas = 0;
  std::unique_ptr<platform::TnSujeitoCfgFinanceiro> FSujeito;
};
