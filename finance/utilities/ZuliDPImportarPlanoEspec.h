#pragma once
// Fills the empty general chart (KUXCONTA) from one company's specific chart
// of the accounting module, whole or for some top-level groups of one mask,
// in one transaction: every account or none.
#include <platform/process.h>

class TZuliDPImportarPlanoEspec : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPImportarPlanoEspec(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

 protected:
  // Writes one account; a test makes it fail.
  virtual void InserirConta(qint64 codigo, int tipo, const QString& classif, const QString& descr, int natureza);
};
