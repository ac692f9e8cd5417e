#pragma once
// What the register walks do with CSV: export a register, write a file,
// import it as --import does, quote a field.
#include <platform/csvio.h>
#include <platform/db.h>

#include <QFile>
#include <QString>
#include <QTextStream>
#include <gtest/gtest.h>

namespace registros {

// A scratch file: a forced write per commit would make the demo a wait on the disk.
inline void abrir(const QString& arquivo) {
  platform::ConnectionSettings s = platform::ConnectionSettings::fromText(arquivo);
  s.gravacaoForcada = false;
  platform::nDMConexao().close();
  platform::nDMConexao().open(s);
}

inline QString exportar(const QString& classe, const QStringList& onde = {}) {
  QString texto;
  QTextStream out(&texto);
  platform::ExportarCsv(classe, onde, out);
  out.flush();
  return texto;
}

inline void gravar(const QString& arquivo, const QString& texto) {
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(texto.toUtf8());
}

struct Importado {
  platform::ResultadoImportacao r;
  QString err;
};

inline Importado importar(const QString& classe, const QString& arquivo) {
  Importado i;
  QTextStream err(&i.err);
  i.r = platform::ImportarCsv(classe, arquivo, QStringLiteral("Sim"), err);
  err.flush();
  return i;
}

inline QString campoCsv(QString t) {
  if (!t.contains(u';') && !t.contains(u'"') && !t.contains(u'\n') && !t.contains(u'\r')) return t;
  return QLatin1Char('"') + t.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace registros
