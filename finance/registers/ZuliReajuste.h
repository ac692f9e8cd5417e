#pragma once
// What the price adjustments share: the new price of a value, the rounding
// parameters ("Arredondar" and "Valor Arredondamento") and the report's
// reading of a selection. Used by the fixed-service adjustment here and by
// the service and differentiated-price adjustments of the billing preparation.
#include <platform/decimal.h>
#include <platform/params.h>

#include <QString>

namespace zuli::reajuste {

// v + v × percentual / 100, then rounded as `modo` asks: 1 to cents, 2 up and
// 3 down to a multiple of `passo` reais. The result never keeps more decimals
// than the column that receives it (`escala`).
platform::Decimal NovoPreco(const platform::Decimal& v, const platform::Decimal& percentual, int modo, int passo,
                            int escala);

// The rounding parameters as both adjustment forms declare them.
void AddParamsArredondamento(platform::TnpqPowerParam& params, int posicao);
// "Valor Arredondamento" is enabled and required only for modes 2 and 3.
void AjustarArredondamento(platform::TnpqPowerParam& params);
// Mode 1 when empty; a mode that rounds needs a step above 0 (EnParam otherwise).
int LerModo(const platform::TnpqPowerParam& params);
int LerPasso(const platform::TnpqPowerParam& params);

// Whether a selection names exactly one code ("3"): the report then leaves that code out.
bool SelecaoUnica(const QString& texto);

// "Esc.: 0001": a code in four digits.
QString Codigo4(qint64 codigo);

}  // namespace zuli::reajuste
