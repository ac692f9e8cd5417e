#pragma once
// Tax helpers of the finance packages: business days by a holiday table and
// the withheld PIS, COFINS and CSLL of a service invoice.
#include <platform/decimal.h>

#include <QDate>

namespace platform {

// The date itself when it is a business day; otherwise the next one. With
// `sabadoDomingo` Saturdays and Sundays count as non-business days; the
// holidays are those of the table (a yearly holiday repeats on its day and
// month). `direcao` 1 moves forward, -1 backward.
QDate PegarDiaUtil(const QDate& data, int codigoTabFeriado, bool sabadoDomingo, int direcao);

// Withheld PIS, COFINS and CSLL: base × rate ÷ 100 rounded to cents for each
// tax that applies, less what was withheld earlier in the same window (never
// below 0). When a limit is given and the three together stay below it,
// nothing is withheld.
class TZuliCalculoPisCofinsCsll {
public:
  enum Imposto { Pis = 0, Cofins = 1, Csll = 2 };

  void SetBase(Imposto i, const Decimal& v) { FBase[i] = v; }
  void SetAliquota(Imposto i, const Decimal& v) { FAliquota[i] = v; }
  void SetCalcula(Imposto i, bool v) { FCalcula[i] = v; }
  void SetRetidoAnterior(Imposto i, const Decimal& v) { FAnterior[i] = v; }
  void SetLimite(const Decimal& v) { FLimite = v; }
  void SetCodigoImposto(int codigo) { FCodigo = codigo; }
  void SetVariacaoImposto(int variacao) { FVariacao = variacao; }
  // Payment codes and variations per tax; -1 when the tax has none of its own.
  int GetCodigoRecolhimentoPis(int codigo) const { return codigo; }
  int GetCodigoRecolhimentoCofins(int codigo) const { return codigo; }
  int GetCodigoRecolhimentoCsll(int codigo) const { return codigo; }
  int GetVariacaoImpostoPis(int variacao) const { return variacao; }
  int GetVariacaoImpostoCofins(int variacao) const { return variacao; }
  int GetVariacaoImpostoCsll(int variacao) const { return variacao; }

  void CalcularImpostosRetidos();
  Decimal Retido(Imposto i) const { return FRetido[i]; }
  Decimal Aliquota(Imposto i) const { return FCalcula[i] ? FAliquota[i] : Decimal(); }

private:
  Decimal FBase[3]{}, FAliquota[3]{}, FAnterior[3]{}, FRetido[3]{};
  bool FCalcula[3]{};
  Decimal FLimite;
  int FCodigo = 0, FVariacao = 0;
};

}  // namespace platform
