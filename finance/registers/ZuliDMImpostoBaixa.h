#pragma once
// Payments of the tax assessments (TZuliDMImpostoControle). Each applied row
// sets its assessment's status from the payments stored; the form shows the
// assessment being paid in nine read-only displays.
#include <platform/register.h>

class TZuliDMImpostoBaixa : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMImpostoBaixa(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ConfigurarCampo(platform::Field* campo) override;

  // The displays of the assessment the current payment names.
  void InserirValores();

 protected:
  void nClientDataSetBeforePost() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  // Refuses a new payment of an assessment already paid in full; otherwise
  // proposes its due date and the open rest.
  void ProporPagamento();
};
