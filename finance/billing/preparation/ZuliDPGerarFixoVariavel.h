#pragma once
// Copies an office's fixed services still valid on the emission date into
// unbilled variable services of that day, quantity 1, a foreign currency
// converted by its quotation. All rows go through the variable-service
// register, so its defaults and checks hold, and in one transaction: a
// failure leaves nothing written.
#include <platform/process.h>

#include <QDate>

class TZuliDPGerarFixoVariavel : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarFixoVariavel() = default;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The day whose quotation converts a value of a currency of `tipo`:
  // monthly (2) the first of the month, yearly (7) 1 January, else the day.
  static QDate DiaCotacao(int tipo, const QDate& dia);

 private:
  // "Cliente 5 - NAME": the code, with the name when the register has one.
  QString Nomeado(const QString& rotulo, int codigo, const QString& tabela, const QString& coluna,
                  const QString& chave);
};
