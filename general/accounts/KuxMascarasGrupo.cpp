/*
 * Reads the nine group masks as one list and picks from it by the first digit of a classification;
 * the position in the list, not a column name, ties a mask to its group.
 */
#include "KuxMascarasGrupo.h"

#include <platform/db.h>

using namespace platform;

QStringList TnKuxMascarasGrupo::Carregar(const QString& tabela) {
  QStringList campos;
  for (int n = 1; n <= 9; ++n) campos << QStringLiteral("MASCGRUPO%1").arg(n);
  // Only the two configuration tables come here.
  if (tabela != QLatin1String("KUXCFGCONTA") && tabela != QLatin1String("KUXCFGCENTROCUSTO")) return {};
  const QVariant v = nDMSQLDataSet().PegarValorCampo(tabela, campos.join(QStringLiteral(", ")), {});
  if (v.isNull()) return {};
  QStringList out;
  for (const QVariant& m : v.toList()) out << m.toString().trimmed();
  return out;
}

QString TnKuxMascarasGrupo::MascaraDoGrupo(const QStringList& mascaras, const QString& classificacao) {
  int grupo = 1;
  if (!classificacao.isEmpty() && classificacao.at(0).isDigit()) grupo = classificacao.at(0).digitValue();
  if (grupo < 1 || grupo > mascaras.size()) return {};
  // Groups count from 1 and the list from 0: "3.01" takes index 2, which holds MASCGRUPO3.
  return mascaras.at(grupo - 1);
}
