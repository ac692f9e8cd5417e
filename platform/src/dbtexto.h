#pragma once
// Canonical text of a Decimal built from its parts ("-1234.56"), shared by
// the binding and the literal writers of the database layer.
#include <platform/decimal.h>

#include <QString>

namespace platform::detail {

inline QString textoDecimal(const Decimal& d) {
  Decimal::Mantissa m = d.mantissa();
  const bool negativo = m < 0;
  QString digitos = m == 0 ? QStringLiteral("0") : QString();
  while (m != 0) {
    const int r = static_cast<int>(m % 10);
    digitos.prepend(QChar(u'0' + (r < 0 ? -r : r)));
    m /= 10;
  }
  if (d.scale() > 0) {
    if (digitos.size() <= d.scale())
      digitos = QString(d.scale() - digitos.size() + 1, QLatin1Char('0')) + digitos;
    digitos.insert(digitos.size() - d.scale(), QLatin1Char('.'));
  }
  return negativo ? QLatin1Char('-') + digitos : digitos;
}

}  // namespace platform::detail
