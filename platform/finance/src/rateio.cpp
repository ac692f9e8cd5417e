#include <platform/classification.h>
#include <platform/finance_model.h>

namespace platform {

bool VerificarContasCentros(const QString& classificacao, TnDMConexao& conexao) {
  if (classificacao.trimmed().isEmpty()) return false;
  // The account itself and every ancestor, nearest first.
  QStringList niveis;
  for (QString c = classificacao.trimmed(); !c.isEmpty(); c = TiraNivel(c)) niveis << c;
  QStringList marcas;
  QVariantList binds;
  for (const QString& c : niveis) {
    marcas << QStringLiteral("?");
    binds << c;
  }
  TnDMSQLDataSet sql(conexao);
  return sql.PegarTemRegistro(
      QStringLiteral("KUXCONTARATEIOAUTOR RA join KUXCONTA C on C.CODIGOCONTA = RA.CODIGOCONTA"),
      QStringLiteral("RA.CODIGOCONTA"), QStringLiteral("C.CLASSIFCONTA in (%1)").arg(marcas.join(u',')), binds);
}

bool CentroCustoPermitido(int codigoConta, qint64 codigoCentroCusto, TnDMConexao& conexao) {
  TnDMSQLDataSet sql(conexao);
  const QString tabela = QStringLiteral("KUXCONTARATEIORESTR");
  if (!sql.PegarTemRegistro(tabela, QStringLiteral("CODIGOCONTA"), QStringLiteral("CODIGOCONTA = ?"), {codigoConta}))
    return true;
  return sql.PegarTemRegistro(tabela, QStringLiteral("CODIGOCONTA"),
                              QStringLiteral("CODIGOCONTA = ? and CODIGOCENTROCUSTO = ?"),
                              {codigoConta, codigoCentroCusto});
}

}  // namespace platform
