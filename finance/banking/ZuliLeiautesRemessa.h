#pragma once
// The remittance layouts: the list the user picks from and, per bank, the
// layout class each number stands for with the settings the run gives it.
#include <QString>
#include <vector>

namespace zuli::remessa {

enum class Ajuste {
  Nenhum,
  CarteiraVariacao,  // Carteira and VariacaoCarteira from pCarteira and pVariacao
  DiaMulta,          // DiaCobrancaMulta
  AceiteByte,        // Aceite as a number
  Ocorrencia,        // IdentificacaoOcorrencia
  Sigcb,             // the SIGCB flag of the layout and of the source
  Bradesco,          // the layout number; the occurrence for layout 16, "01" otherwise
  Correspondente,    // pCodigoBancoCorrespondente := 237
  AceiteLogico,      // Aceite as pAceite = 1
  Negativacao,       // FormaNegativacao and its days
  Bancoob240,        // the layout number, DiaCobrancaMulta, and for 29 the negativação
};

struct LinhaLeiaute {
  std::vector<int> bancos;
  std::vector<int> leiautes;
  const char* classe;
  Ajuste ajuste;
};

// "caption=number;…", in the order the user sees them.
QString ListaLeiautes();
// The row of the bank and layout; null when the bank has none for it.
const LinhaLeiaute* LinhaDoLeiaute(int banco, int leiaute);

}  // namespace zuli::remessa
