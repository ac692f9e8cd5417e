#pragma once
// Withheld PIS, COFINS and CSLL of one document, as the billing run and the
// instalment split work them out: each tax that applies is worked out on its
// base together with the bases of the client's earlier documents of the same
// withholding period; nothing is withheld while the period's three taxes
// together stay at or under the limit; above it, what earlier documents
// already withheld is subtracted. Values are rounded to cents.
#include <platform/decimal.h>

class TZuliCalculoPisCofinsCsll {
 public:
  using Decimal = platform::Decimal;

  enum Imposto { Pis = 0, Cofins = 1, Csll = 2 };

  struct Entrada {
    Decimal base{};          // this document's base
    Decimal aliquota{};      // percent
    bool aplica = false;     // the client's contract withholds this tax
    Decimal baseAnterior{};  // earlier documents of the period
    Decimal jaRetido{};      // withheld on them
    int codigoRecolhimento = 0;
    int variacaoImposto = 0;
  };

  Entrada& operator[](Imposto i) { return FEntradas[i]; }
  const Entrada& operator[](Imposto i) const { return FEntradas[i]; }

  // The code and variation used when all three are withheld together.
  int CodigoRecolhimentoPisCofinsCsll = 0;
  int VariacaoImpostoPisCofinsCsll = 0;
  Decimal Limite{};  // LIMITEPISCONFINSCSLL

  void CalcularImpostosRetidos();
  // 0 when the tax is not withheld.
  Decimal Retido(Imposto i) const { return FRetidos[i]; }
  Decimal ValorRetidoPis() const { return FRetidos[Pis]; }
  Decimal ValorRetidoCofins() const { return FRetidos[Cofins]; }
  Decimal ValorRetidoCsll() const { return FRetidos[Csll]; }
  // A tax's own code and variation, else the combined ones.
  int GetCodigoRecolhimento(Imposto i) const;
  int GetVariacaoImposto(Imposto i) const;

  // value × rate / 100, rounded to cents half away from zero.
  static Decimal ValorImposto(const Decimal& base, const Decimal& aliquota);

 private:
  Entrada FEntradas[3];
  Decimal FRetidos[3];
};
