#pragma once
#include <platform/db.h>

// The demo office's chart: the nine groups configured, a small chart for
// cash, bank, receivables, service revenue and expenses, two cost centres.
class TnKuxDemoPlanoContas {
 public:
  // Writes what is missing; a database that has a chart keeps it.
  static void Carregar(platform::TnDMConexao& conexao = platform::nDMConexao());
};
