#pragma once
// Texts a printed document writes for its reader: an amount in words, a
// street with its kind.
#include <platform/decimal.h>

#include <QString>

namespace platform {

// An amount of reais in words, as a receipt writes it: "mil e quinhentos
// reais e dez centavos", "um milhão de reais", "zero real"; rounded to cents.
QString ValorPorExtenso(const Decimal& valor);

// A street with its kind ("RUA", "AV."), the kind left out when the street's
// name already begins with it: "RUA" and "RUA FELIPE SCHMIDT" give the street once.
QString LogradouroComTipo(const QString& tipo, const QString& rua);

}  // namespace platform
