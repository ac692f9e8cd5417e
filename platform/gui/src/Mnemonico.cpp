#include <platform/gui/Mnemonico.h>

#include <QStringList>

namespace platform {

QString ComMnemonico(const QString& caption, QString& usadas) {
  QString texto = caption;
  texto.replace(QLatin1Char('&'), QStringLiteral("&&"));
  for (int i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i).toLower();
    if (!c.isLetterOrNumber() || usadas.contains(c)) continue;
    usadas += c;
    return texto.left(i) + QLatin1Char('&') + texto.mid(i);
  }
  return texto;
}

QString LetrasDosMnemonicos(const QStringList& captions) {
  QString letras;
  for (const QString& c : captions)
    for (int i = 0; i + 1 < c.size(); ++i) {
      if (c.at(i) != QLatin1Char('&')) continue;
      if (c.at(i + 1) == QLatin1Char('&')) {
        ++i;
        continue;
      }
      letras += c.at(i + 1).toLower();
      break;
    }
  return letras;
}

}  // namespace platform
