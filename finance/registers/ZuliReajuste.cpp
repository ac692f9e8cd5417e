/*
 * Works out adjusted prices and handles the two parameters that steer their rounding.
 * AddParamsArredondamento declares both, AjustarArredondamento keeps the step's flags in line with
 * the chosen mode, and LerModo and LerPasso turn them into the numbers that NovoPreco takes.
 * LerModo also checks the step, so a caller that takes the mode from it never passes NovoPreco a
 * rounding mode without a positive step.
 */
#include "ZuliReajuste.h"

#include <platform/error.h>

using namespace platform;

namespace zuli::reajuste {

namespace {
const QString kModo = QStringLiteral("pArredondar");
const QString kPasso = QStringLiteral("pValorArred");
}  // namespace

// The increase keeps 12 decimals so that rounding happens once, at the end: 33.33 at 4.5% gives
// 1.49985, then 34.82985, and mode 1 returns 34.83.
Decimal NovoPreco(const Decimal& v, const Decimal& percentual, int modo, int passo, int escala) {
  const Decimal bruto = v + (v * percentual).divide(Decimal(100), 12, Rounding::HalfAwayFromZero);
  if (modo != 2 && modo != 3) return Nutil::RoundValor(bruto, 2);
  const Decimal arredondado = Zulisfuncoes_u::FormataValor(bruto, modo, Decimal(passo));
  return arredondado.scale() > escala ? Nutil::RoundValor(arredondado, escala) : arredondado;
}

void AddParamsArredondamento(TnpqPowerParam& params, int posicao) {
  params.AddParam({.alias = kModo,
                   .caption = QStringLiteral("Arredondar"),
                   .kind = TnTipoParam::ntpCombo,
                   .position = posicao,
                   .list = QStringLiteral("Não=1;Sim aumentar=2;Sim diminuir=3"),
                   .defaultValue = QStringLiteral("1")});
  params.AddParam({.alias = kPasso,
                   .caption = QStringLiteral("Valor Arredondamento"),
                   .kind = TnTipoParam::ntpInteiro,
                   .position = posicao + 1,
                   .dictionary = QStringLiteral("DICINTEIRO2"),
                   .enabled = false});
}

void AjustarArredondamento(TnpqPowerParam& params) {
  const QString modo = params.Param(kModo).GetAsString().trimmed();
  const bool arredonda = modo == QLatin1String("2") || modo == QLatin1String("3");
  params.EdEnabledField(kPasso, arredonda);
  params.EdRequiredField(kPasso, arredonda);
}

int LerModo(const TnpqPowerParam& params) {
  bool ok = false;
  const int modo = params.Param(kModo).GetAsString().trimmed().toInt(&ok);
  // Blank text, letters or a number such as 5 all mean mode 1, and this returns before the step is
  // looked at.
  if (!ok || (modo != 2 && modo != 3)) return 1;
  // Rounding to a multiple of nothing would leave the value with all its decimals.
  if (LerPasso(params) <= 0)
    throw EnParam(kPasso, QStringLiteral("Informe o Valor Arredondamento (maior que zero) para arredondar."));
  return modo;
}

int LerPasso(const TnpqPowerParam& params) {
  const TnpqParamItem& item = params.Param(kPasso);
  return item.isEmpty() ? 0 : static_cast<int>(item.GetAsInteger());
}

// The whole text must parse as one number: "3" passes, while "1,3", a blank and "0" do not.
bool SelecaoUnica(const QString& texto) {
  bool ok = false;
  const qint64 n = texto.trimmed().toLongLong(&ok);
  return ok && n != 0;
}

// Pads only: 7 gives "0007" and 12345 keeps its five digits.
QString Codigo4(qint64 codigo) { return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')); }

}  // namespace zuli::reajuste
