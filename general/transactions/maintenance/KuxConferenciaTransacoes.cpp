/*
 * Finds transactions by building one SQL statement from the filters that are filled in, then loads
 * each row found through the entity model. Conditions and bound values grow in parallel lists, and
 * the placeholders are positional, so a value must be appended in the same order as its condition.
 * Filters on cash lines and titles become exists subqueries, which keeps a transaction with
 * several matching lines to a single row.
 */
#include "KuxConferenciaTransacoes.h"

#include <QSqlQuery>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace kux {

std::vector<TransacaoConferida> TnConferenciaTransacoes::Consultar() const {
  QStringList cond{QStringLiteral("AC.DATAACERTO between ? and ?")};
  QVariantList binds{DataInicial, DataFinal};
  // A blank selection adds no condition. FilterInterval's text goes straight into the SQL and
  // nothing is added to the binds for it.
  const auto intervalo = [&cond](const char* coluna, const QString& selecao) {
    if (!selecao.trimmed().isEmpty()) cond << FilterInterval(QLatin1String(coluna), selecao, tiNumeric, false);
  };
  intervalo("AC.CODIGOESCRIT", CodigoEscritIncl);
  intervalo("AC.FINALIDADEACERTO", TipoOperacaoIncl);
  intervalo("AC.CODIGOACERTO", CodigoAcertoIncl);
  // Zero or a negative amount leaves this side open: a minimum of 100 with a maximum of 0 gives
  // only VALORACERTO >= 100.
  if (ValorMinimo > Decimal()) {
    cond << QStringLiteral("AC.VALORACERTO >= ?");
    binds << ValorMinimo.toVariant();
  }
  if (ValorMaximo > Decimal()) {
    cond << QStringLiteral("AC.VALORACERTO <= ?");
    binds << ValorMaximo.toVariant();
  }
  // Line conditions: some cash line of the transaction meets them all.
  QStringList linha;
  if (!CodigoConta.trimmed().isEmpty())
    linha << FilterInterval(QStringLiteral("C.CODIGOCONTA"), CodigoConta, tiNumeric, false);
  if (!CodigoHistCtb.trimmed().isEmpty())
    linha << FilterInterval(QStringLiteral("C.CODIGOHISTCTB"), CodigoHistCtb, tiNumeric, false);
  QVariantList bindsLinha;
  if (!ComplHistorico.trimmed().isEmpty()) {
    linha << QStringLiteral("C.HISTORICOCAIXA containing ?");
    bindsLinha << ComplHistorico.trimmed();
  }
  // All line conditions share one subquery, so the same cash line must meet them: account 10 on
  // one line and history 5 on another is no match.
  if (!linha.isEmpty()) {
    cond << QStringLiteral(
                "exists (select 1 from KUXACERTOCX X join KUXCAIXA C on C.CODIGOESCRIT = X.CODIGOESCRIT and"
                " C.CODIGOCAIXA = X.CODIGOCAIXA where X.CODIGOESCRIT = AC.CODIGOESCRIT and X.CODIGOACERTO ="
                " AC.CODIGOACERTO and %1)")
                .arg(linha.join(QStringLiteral(" and ")));
    binds << bindsLinha;
  }
  // Title conditions: a settled payable or receivable instalment, or a finance receivable.
  const QString doc = Documento.trimmed();
  const QString pessoa = CodigoPessoaFin.trimmed();
  if (!doc.isEmpty() || !pessoa.isEmpty()) {
    QStringList cp, cr, cx;
    QVariantList bcp, bcr, bcx;
    if (!doc.isEmpty()) {
      cp << QStringLiteral("P.DOCUMENTOPAG = ?");
      bcp << doc;
      cr << QStringLiteral("R.DOCUMENTOREC = ?");
      bcr << doc;
      cx << QStringLiteral("X.NUMERODCTOCR = ?");
      bcx << doc;
    }
    if (!pessoa.isEmpty()) {
      cp << FilterInterval(QStringLiteral("P.CODIGOPESSOAFIN"), pessoa, tiNumeric, false);
      // The cash line alternative gets no person condition, which is why it is left out below when
      // a person is given.
      cr << FilterInterval(QStringLiteral("R.CODIGOPESSOAFIN"), pessoa, tiNumeric, false);
    }
    QStringList partes{
        QStringLiteral("exists (select 1 from KUXACERTOCP A join KUXCONTAPAGAR P on P.CODIGOESCRIT = A.CODIGOESCRIT"
                       " and P.CODIGOPAGARCAB = A.CODIGOPAGARCAB and P.CODIGOPAGAR = A.CODIGOPAGAR where"
                       " A.CODIGOESCRIT = AC.CODIGOESCRIT and A.CODIGOACERTO = AC.CODIGOACERTO and %1)")
            .arg(cp.join(QStringLiteral(" and "))),
        QStringLiteral("exists (select 1 from KUXACERTOCR A join KUXCONTARECEBER R on R.CODIGOESCRIT ="
                       " A.CODIGOESCRIT and R.CODIGORECEBERCAB = A.CODIGORECEBERCAB and R.CODIGORECEBER ="
                       " A.CODIGORECEBER where A.CODIGOESCRIT = AC.CODIGOESCRIT and A.CODIGOACERTO ="
                       " AC.CODIGOACERTO and %1)")
            .arg(cr.join(QStringLiteral(" and ")))};
    // The payable values go before the receivable ones, as their subqueries do in partes.
    binds << bcp << bcr;
    // With a person given, this branch would either ignore the person or, without a document, end
    // in an empty condition after "and".
    if (pessoa.isEmpty()) {
      partes << QStringLiteral(
                    "exists (select 1 from KUXACERTOCX X where X.CODIGOESCRIT = AC.CODIGOESCRIT and X.CODIGOACERTO"
                    " = AC.CODIGOACERTO and %1)")
                    .arg(cx.join(QStringLiteral(" and ")));
      binds << bcx;
    }
    // The parentheses keep the "or" between the alternatives from escaping the period and the
    // other conditions joined by "and".
    cond << QStringLiteral("(%1)").arg(partes.join(QStringLiteral(" or ")));
  }
  // Any value other than 2 sorts by office and number.
  const QString ordem = Ordenar == 2 ? QStringLiteral("AC.DATAACERTO, AC.CODIGOESCRIT, AC.CODIGOACERTO")
                                     : QStringLiteral("AC.CODIGOESCRIT, AC.CODIGOACERTO");
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select AC.CODIGOESCRIT, AC.CODIGOACERTO, AC.VALORACERTO from KUXACERTO AC where %1 order by %2")
          .arg(cond.join(QStringLiteral(" and ")), ordem),
      binds);
  std::vector<TransacaoConferida> lista;
  while (q.next()) {
    auto t = std::make_unique<TTransacao>(FConexao);
    t->CodigoEscrit = q.value(0).toInt();
    t->CodigoTransacao = q.value(1).toInt();
    if (!t->CarregarTransacao()) continue;  // gone since the list was read
    // The amount comes from the row of the list query, not from the loaded entity.
    lista.push_back({std::move(t), Decimal::fromVariant(q.value(2))});
  }
  return lista;
}

}  // namespace kux
