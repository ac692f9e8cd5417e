// CNAB 400's common header and detail, every position stated once, in the
// values most banks write. A bank takes a record from here and states over
// it, with Trocar, only the rows where it departs.
#include "ZuliCnab400.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::remessa;

namespace zuli::cnab400 {

Campos TZuliRemDestCNAB400::Trocar(const Campos& base, const Campos& linhas) {
  QString problema;
  Campos r = platform::registro::Substituir(base, linhas, problema);
  if (!problema.isEmpty()) throw Error(problema);
  return r;
}

// The bank's code in three digits.
static QString Banco(int codigo) { return QString::number(codigo).rightJustified(3, u'0'); }

Campos TZuliRemDestCNAB400::HeaderPadrao(const Dataset& ds, const QString& nome) const {
  return {
      {1, 1, A, "0"},  // 1: record type
      {2, 1, A, "1"},  // 2: a remittance
      {3, 7, A, "REMESSA"},
      {10, 2, A, "01"},  // 10-11: charge
      {12, 15, A, "COBRANCA"},
      {27, 20, A, ""},  // 27-46: the company at the bank
      {47, 30, A, Limpo(Texto(ds, "NomeEscrit"))},
      {77, 3, A, Banco(PegarCodigoBanco())},
      {80, 15, A, nome},
      {95, 6, D, Nutil::Date()},
      {101, 294, A, ""},
  };
}

Campos TZuliRemDestCNAB400::DetalhePadrao(const Dataset& ds, const ValoresGravar& v) const {
  Campos r{
      {1, 1, A, "1"},
      {2, 2, A, Inteiro(ds, "TipoInscr") == 1 ? "01" : "02"},
      {4, 14, N, Nutil::SoDigitosOuZero(Texto(ds, "InscrFederal"))},
      {18, 20, A, ""},    // 18-37: the company at the bank
      {38, 25, A, ""},    // 38-62: the company's control of the title
      {63, 45, A, ""},    // 63-107: the bank's title number and its own fields
      {108, 1, A, ""},    // 108: the wallet
      {109, 2, A, "01"},  // 109-110: an entry
      {111, 10, A, Texto(ds, "NumeroDctoCR")},
      {121, 6, D, DataDe(ds, "DataVctoCR")},
      {127, 13, V, ValorDe(ds, "ValorCR")},
      {140, 3, A, Banco(PegarCodigoBanco())},
      {143, 5, N, 0},  // 143-147: the collecting agency
      {148, 2, N, v._AEspecieTitulo.trimmed()},
      {150, 1, A, "N"},  // 150: not accepted
      {151, 6, D, DataDe(ds, "DataEmissaoCR")},
      {157, 2, A, "00"},  // 157-160: two instructions
      {159, 2, A, "00"},
      {161, 13, V, JuroDia(v, ds)},
      {174, 6, N, 0},  // 174-179: no discount
      {180, 13, N, 0},
      {193, 13, N, 0},  // 193-205: IOF
      {206, 13, N, 0},  // 206-218: rebate
  };
  r += Pagador(ds, EnderecoComNumero(ds));
  r += {
      {315, 12, A, Limpo(Texto(ds, "BairroEnderCliente"))},
      {327, 8, A, Cep(ds)},
      {335, 15, A, Limpo(Texto(ds, "NomeMunic"))},
      {350, 2, A, Texto(ds, "SiglaEstado")},
      {352, 40, A, ""},  // 352-391: the drawer or a message
      {392, 2, N, 0},    // 392-393: days to protest
      {394, 1, A, ""},
  };
  return r;
}

}  // namespace zuli::cnab400
