/*
 * Moves a date to a working day, using the holiday table when one applies, and computes three
 * withheld taxes with a joint minimum.
 */
#include <platform/db.h>
#include <platform/impostos.h>
#include <platform/schema.h>

namespace platform {

QDate PegarDiaUtil(const QDate& data, int codigoTabFeriado, bool sabadoDomingo, int direcao) {
  if (!data.isValid()) return data;
  const int passo = direcao < 0 ? -1 : 1;
  const bool temTabela = codigoTabFeriado > 0 && TabelaExiste(nDMConexao(), QStringLiteral("FERIADO"));
  const auto feriado = [&](const QDate& d) {
    if (!temTabela) return false;
    return nDMSQLDataSet().PegarTemRegistro(
        "FERIADO", "DATAFERIADO",
        "CODIGOTABFERIADO = ? and (DATAFERIADO = ? or (ANUAL = '1' and extract(day from DATAFERIADO) = ? and "
        "extract(month from DATAFERIADO) = ?))",
        {codigoTabFeriado, d, d.day(), d.month()});
  };
  QDate d = data;
  // A year of holidays and weekends is more than any calendar holds.
  for (int i = 0; i < 366; ++i) {
    const bool fimDeSemana = sabadoDomingo && d.dayOfWeek() >= 6;
    // The weekend test comes first, which spares the holiday query on those days.
    if (!fimDeSemana && !feriado(d)) return d;
    d = d.addDays(passo);
  }
  return d;
}

void TZuliCalculoPisCofinsCsll::CalcularImpostosRetidos() {
  Decimal soma;
  for (int i = 0; i < 3; ++i) {
    FRetido[i] = Decimal();
    if (!FCalcula[i]) continue;
    // Base 1000 at rate 0.65 gives 6.50; with 2.00 in FAnterior, 4.50 remains. A negative
    // remainder becomes zero.
    const Decimal v = Nutil::RoundValor(Dividir(FBase[i] * FAliquota[i], Decimal(100)), 2) - FAnterior[i];
    FRetido[i] = v > Decimal() ? v : Decimal();
    soma += FRetido[i];
  }
  // The limit applies to the sum: below it all three are cleared. A limit not above zero disables
  // this.
  if (FLimite > Decimal() && soma < FLimite)
    for (Decimal& r : FRetido) r = Decimal();
}

}  // namespace platform
