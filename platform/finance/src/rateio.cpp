/*
 * Answers two questions about an account in the chart from the database: whether it falls under
 * the accounts listed in KUXCONTARATEIOAUTOR, and which cost centres it may use. Both climb the
 * classification through TiraNivel, but differently: the first asks about the account and its
 * ancestors in one query, while the second stops at the nearest level that has entries.
 * CentroCustoPermitido turns that second list into a yes or no.
 */
#include <platform/classification.h>
#include <platform/finance_model.h>

#include <QSqlQuery>

namespace platform {

bool VerificarContasCentros(const QString& classificacao, TnDMConexao& conexao) {
  if (classificacao.trimmed().isEmpty()) return false;
  // The account itself and every ancestor, nearest first.
  QStringList niveis;
  for (QString c = classificacao.trimmed(); !c.isEmpty(); c = TiraNivel(c)) niveis << c;
  QStringList marcas;
  QVariantList binds;
  // One placeholder per level: an account with two ancestors gives "?,?,?" and three bound values.
  for (const QString& c : niveis) {
    marcas << QStringLiteral("?");
    binds << c;
  }
  TnDMSQLDataSet sql(conexao);
  return sql.PegarTemRegistro(
      QStringLiteral("KUXCONTARATEIOAUTOR RA join KUXCONTA C on C.CODIGOCONTA = RA.CODIGOCONTA"),
      QStringLiteral("RA.CODIGOCONTA"), QStringLiteral("C.CLASSIFCONTA in (%1)").arg(marcas.join(u',')), binds);
}

QList<qint64> CentrosCustoPermitidos(int codigoConta, TnDMConexao& conexao) {
  QSqlQuery q =
      conexao.ExecuteQuery(QStringLiteral("select CLASSIFCONTA from KUXCONTA where CODIGOCONTA = ?"), {codigoConta});
  QString classif = q.next() ? q.value(0).toString().trimmed() : QString();
  // The account's own entries, else those of the nearest ancestor that has any.
  const auto entradas = [&conexao](const QString& sql, const QVariant& chave) {
    QList<std::pair<qint64, QString>> r;
    QSqlQuery e = conexao.ExecuteQuery(
        QStringLiteral("select R.CODIGOCENTROCUSTO, case when CC.TIPOCENTROCUSTO = 1 then CC.CLASSIFCENTROCUSTO end"
                       " from KUXCONTARATEIORESTR R join KUXCONTA C on C.CODIGOCONTA = R.CODIGOCONTA left join"
                       " KUXCENTROCUSTO CC on CC.CODIGOCENTROCUSTO = R.CODIGOCENTROCUSTO where %1"
                       " order by R.CODIGOCENTROCUSTO")
            .arg(sql),
        {chave});
    while (e.next()) r.push_back({e.value(0).toLongLong(), e.value(1).toString().trimmed()});
    return r;
  };
  auto achadas = entradas(QStringLiteral("R.CODIGOCONTA = ?"), codigoConta);
  // Entries found nearer replace those of higher ancestors; they are not merged. An unknown
  // account has an empty classification, so nothing is climbed.
  for (QString nivel = TiraNivel(classif); achadas.isEmpty() && !nivel.isEmpty(); nivel = TiraNivel(nivel))
    achadas = entradas(QStringLiteral("C.CLASSIFCONTA = ?"), nivel);
  QList<qint64> codigos;
  for (const auto& [codigo, sintetico] : achadas) {
    if (!codigos.contains(codigo)) codigos << codigo;
    // Empty when the centre is missing or not of type 1; its own code then suffices. The dot below
    // keeps "1.2" from also matching "1.20".
    if (sintetico.isEmpty()) continue;
    // A synthetic centre stands for its whole subtree.
    QSqlQuery sub = conexao.ExecuteQuery(
        QStringLiteral("select CODIGOCENTROCUSTO from KUXCENTROCUSTO where CLASSIFCENTROCUSTO = ? or"
                       " CLASSIFCENTROCUSTO starting with ? order by CLASSIFCENTROCUSTO"),
        {sintetico, sintetico + QLatin1Char('.')});
    while (sub.next())
      if (!codigos.contains(sub.value(0).toLongLong())) codigos << sub.value(0).toLongLong();
  }
  return codigos;
}

// An account with no entries at any level is unrestricted, so an empty list means yes.
bool CentroCustoPermitido(int codigoConta, qint64 codigoCentroCusto, TnDMConexao& conexao) {
  const QList<qint64> permitidos = CentrosCustoPermitidos(codigoConta, conexao);
  return permitidos.isEmpty() || permitidos.contains(codigoCentroCusto);
}

}  // namespace platform
