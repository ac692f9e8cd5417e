#include <platform/gui/TextoData.h>

#include <QRegularExpression>

namespace platform {

QString CompletarData(const QString& texto) {
  static const QRegularExpression digitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
  const QString t = texto.trimmed();
  const auto m = digitos.match(t);
  if (!m.hasMatch()) return texto;
  return m.captured(1) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(3);
}

}  // namespace platform
