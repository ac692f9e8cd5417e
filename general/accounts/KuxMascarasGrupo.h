#pragma once
// The nine group masks of a classification configuration table.
#include <QString>
#include <QStringList>

class TnKuxMascarasGrupo {
 public:
  // MASCGRUPO1 to MASCGRUPO9 of the table's row; empty when it has none.
  static QStringList Carregar(const QString& tabela);
  // The mask of the classification's group: its first character as a digit,
  // group 1 when that is not a digit, "" for group 0 or without masks.
  static QString MascaraDoGrupo(const QStringList& mascaras, const QString& classificacao);
};
