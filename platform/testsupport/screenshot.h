#pragma once
// Pictures of forms left by the GUI tests for a person to look at: PNG files
// in the build's "telas" folder (ZULI_TELAS_DIR, set for every test binary).
#include <QDir>
#include <QString>
#include <QWidget>

namespace platform::test {

// The folder of the pictures, or a sub-folder of it; made when missing.
inline QString PastaTelas(const QString& subpasta = QString()) {
  QString pasta = QStringLiteral(ZULI_TELAS_DIR);
  if (!subpasta.isEmpty()) pasta = QDir(pasta).filePath(subpasta);
  QDir().mkpath(pasta);
  return pasta;
}

// Saves the widget as it is painted now; ".png" is added to a name without
// an extension. True when the file was written.
inline bool Fotografar(QWidget& w, const QString& nome, const QString& subpasta = QString()) {
  const QString arquivo = nome.contains(u'.') ? nome : nome + QStringLiteral(".png");
  return w.grab().save(QDir(PastaTelas(subpasta)).filePath(arquivo));
}

}  // namespace platform::test
