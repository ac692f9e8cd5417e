/*
 * Looks up the tax group of a code and variation in the IMPOSTO table and compares it with the
 * accepted groups.
 */
#include "TnControleImposto.h"

#include <platform/db.h>

using namespace platform;

bool TnControleImposto::ValidarImpostoGrupo() const {
  if (!FCodigo || FCodigo->isNull()) return true;
  // A missing or null variation is searched as 0.
  const QVariant variacao = FVariacao && !FVariacao->isNull() ? FVariacao->value() : QVariant(0);
  const QVariant grupo = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("IMPOSTO"), QStringLiteral("CODIGOGRUPOIMPOSTO"),
      QStringLiteral("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"), {FCodigo->value(), variacao});
  if (grupo.isNull()) return false;
  // Trimmed, since a padded "3.01 " would not match "3.01" in the list.
  return FGrupos.isEmpty() || FGrupos.contains(grupo.toString().trimmed());
}
