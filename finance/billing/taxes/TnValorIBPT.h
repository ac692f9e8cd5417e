#pragma once
// Approximate taxes of the transparency law from the IBPT percentages: one
// value per sphere (value × percentage ÷ 100, rounded to cents) and the text
// an invoice carries.
#include <platform/decimal.h>

#include <QString>
#include <array>

class TnValorIBPT {
 public:
  enum Esfera { Federal = 0, Importado = 1, Estadual = 2, Municipal = 3 };

  TnValorIBPT(const QString& siglaEstado, const QString& descricaoLei)
      : FSiglaEstado(siglaEstado), FDescricaoLei(descricaoLei) {}

  void SetValor(const platform::Decimal& v) { FValor = v; }
  void SetFormato(const QString& formato) { FFormato = formato; }
  void SetPercentual(Esfera e, const platform::Decimal& p) { FPercentual[e] = p; }
  void SetChave(const QString& chave) { FChave = chave; }
  void SetFonte(const QString& fonte) { FFonte = fonte; }

  void CalcularImpostos();
  platform::Decimal ValorImposto(Esfera e) const { return FImposto[e]; }
  platform::Decimal Percentual(Esfera e) const { return FPercentual[e]; }
  // "Trib. aprox. R$ 13,45 Federal, R$ 0,00 Estadual e R$ 2,00 Municipal. Fonte: IBPT 1A2B3C."
  QString MontarMensagem() const;

 private:
  QString FSiglaEstado;
  QString FDescricaoLei;
  platform::Decimal FValor;
  QString FFormato = QStringLiteral("#,##0.00");
  std::array<platform::Decimal, 4> FPercentual{};
  std::array<platform::Decimal, 4> FImposto{};
  QString FChave;
  QString FFonte;
};
