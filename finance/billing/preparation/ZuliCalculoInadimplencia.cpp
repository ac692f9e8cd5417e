/*
 * Works out what a late payment adds to one open value, from a start date to the base date given
 * at construction. CalcularJuro rules out the cases where nothing is due, then goes by the kind: 1
 * compares two quotations, any other value uses the cash account's rates. Cotacao serves the first
 * way and throws when the currency has no quotation yet, while an unknown cash account simply
 * gives zero.
 */
#include "ZuliCalculoInadimplencia.h"

#include <platform/error.h>

using namespace platform;

Decimal TnCalculoInadimplencia::Cotacao(const QDate& data) const {
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select first 1 VALORCOTACAO from KUXCOTACAO where CODIGOMOEDA = ? and DATACOTACAO <= ?"
                     " order by DATACOTACAO desc"),
      {FMoeda, data});
  if (!q.next())
    throw Error(QStringLiteral("Moeda %1 sem cotação até %2.").arg(FMoeda).arg(data.toString("dd/MM/yyyy")));
  return Decimal::fromVariant(q.value(0));
}

Decimal TnCalculoInadimplencia::CalcularJuro(const QDate& inicio, const Decimal& valor, int codigoCaixaConta) {
  // An inactive calculation, a missing date or a value of zero or less also ends here, before the
  // database is read.
  if (!FAtivo || !inicio.isValid() || !FDataBase.isValid() || FDataBase <= inicio || valor <= Decimal())
    return Decimal();
  if (FTipo == 1) {
    const Decimal de = Cotacao(inicio), ate = Cotacao(FDataBase);
    if (de.isZero()) return Decimal();
    // A value of 1000 with quotations of 5.00 and 5.50 becomes 1100, so 100.00 is returned. A
    // quotation that fell gives a negative result.
    return Nutil::RoundValor((valor * ate).divide(de, 10, Rounding::HalfAwayFromZero) - valor, 2);
  }
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select TAXAMULTACONTA, TAXAJUROCONTA from CAIXACONTA where CODIGOCAIXACONTA = ?"),
      {codigoCaixaConta});
  if (!q.next()) return Decimal();
  const Decimal multa = Decimal::fromVariant(q.value(0)), juro = Decimal::fromVariant(q.value(1));
  const Decimal dias(static_cast<long long>(inicio.daysTo(FDataBase)));
  const Decimal cem(100LL), mes(3000LL);  // 30 days of 100 %
  const Decimal valorMulta = (valor * multa).divide(cem, 10, Rounding::HalfAwayFromZero);
  // With 1000, a fine of 2 %, interest of 1 % a month and 15 days: 1000 * 2 / 100 = 20 and 1000 *
  // 1 * 15 / 3000 = 5, so 25.00 in all. Both parts keep ten decimals until the sum is rounded.
  const Decimal valorJuro = (valor * juro * dias).divide(mes, 10, Rounding::HalfAwayFromZero);
  return Nutil::RoundValor(valorMulta + valorJuro, 2);
}
