#pragma once
// The old finance model's payables (CONTAPAGAR with its payments CONTAPAGA)
// written into the general payables: one KUXCONTAPAGARCAB per payable with
// its one instalment and a write-off per payment, the balance and situation
// computed from the payments. Runs in the caller's transaction.
#include <QString>

namespace kux {

class TZuliMigracaoContasPagar {
 public:
  // With `ajustar` the payables come from the backups the conversion left
  // (CONTAPAGARBACKUP, CONTAPAGABACKUP) and only those not yet migrated are
  // written: a repair of a conversion that lost some. Answers how many.
  int Migrar(bool ajustar = false);

  static QString TabelaContaPagar(bool ajustar) { return ajustar ? "CONTAPAGARBACKUP" : "CONTAPAGAR"; }
  static QString TabelaContaPaga(bool ajustar) { return ajustar ? "CONTAPAGABACKUP" : "CONTAPAGA"; }
};

// The old cash entries (CAIXA) written as transactions of the general model:
// an entry that receives moves its plan account into the cash account's
// chart account, one that pays the other way. Runs in the caller's
// transaction; an entry without either account refuses the whole run,
// naming it.
class TZuliMigracaoKux {
 public:
  // Answers how many entries became transactions.
  int MigrarDadosCaixa();
};

}  // namespace kux
