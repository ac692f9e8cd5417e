#pragma once
// Completes the payables of a finished conversion from the old tables'
// backups, in one transaction: the payables not yet migrated are written.
// The lookup indexes it needs on the backups live only for the run.
#include <platform/process.h>

class TZuliDPAjustarDadosContaPagarConv : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPAjustarDadosContaPagarConv(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void Executar() override;

 protected:
  // The migration with its adjustment switch on; answers how many it wrote.
  virtual int Migrar();
};
