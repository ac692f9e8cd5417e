#include "ZuliBibliotecas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zuli {

QString PastaDasBibliotecas() {
  const QDir programa(QCoreApplication::applicationDirPath());
  const QString instalada = QDir::cleanPath(programa.filePath(QStringLiteral(ZULI_BIBLIOTECAS_RELATIVAS)));
  return QFileInfo(instalada).isDir() ? instalada : programa.absolutePath();
}

}  // namespace zuli
