/*
 * Moves payables with their payments, and cash entries, from their source tables into the KUX
 * tables. Payables are written by direct inserts, with numbers counted in memory and the balance
 * worked out from the payments. Cash entries go through TTransacao instead, which saves each as an
 * origin and a destination account. Both methods return how many records they moved, and 0 when
 * the source table doesn't exist.
 */
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/migracao.h>
#include <platform/finance/transaction.h>
#include <platform/finance/types.h>
#include <platform/schema.h>

#include <QDate>
#include <QHash>

namespace kux {

using platform::Decimal;

// The flag ajustar chooses the source tables and also turns on the check for titles that are
// already in KUXCONTAPAGAR.
int TZuliMigracaoContasPagar::Migrar(bool ajustar) {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString pagar = TabelaContaPagar(ajustar);
  const QString paga = TabelaContaPaga(ajustar);
  if (!platform::TabelaExiste(con, pagar)) return 0;
  const bool temPagas = platform::TabelaExiste(con, paga);
  // The plan column is optional. A typed null takes its place in the query, so the field positions
  // read below stay the same.
  const bool temPlano = platform::CampoExiste(con, pagar, QStringLiteral("CODIGOCAIXAPLANO"));
  auto titulos = con.ExecuteQueryView(
      QStringLiteral("select P.CODIGOESCRIT, P.CODIGOPESSOA, P.NUMERODCTOCP, P.VALORCP, P.DATAVCTOCP, %1"
                     " from %2 P order by P.CODIGOESCRIT, P.DATAVCTOCP, P.NUMERODCTOCP, P.CODIGOPESSOA")
          .arg(temPlano ? QStringLiteral("P.CODIGOCAIXAPLANO") : QStringLiteral("cast(null as integer)"), pagar));
  platform::TnDMSQLDataSet sql(con);
  QHash<int, qint64> proximoCab;
  // CODIGOPAGAR runs across all offices, while the header number is counted per office. Both are
  // read once and then counted here, which holds only while nothing else numbers these tables
  // during the run.
  qint64 proximoPagar =
      sql.PegarProximoCodigo(QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("CODIGOPAGAR"), QString(), 0, 1);
  int migrados = 0;
  for (titulos->first(); !titulos->eof(); titulos->next()) {
    const int escritorio = static_cast<int>(titulos->field(0).asInteger());
    const QVariant pessoa = titulos->field(1).value();
    const QString documento = titulos->field(2).asString().trimmed();
    // Tested before any number is taken, so a skipped title leaves no gap in the counters.
    if (ajustar && sql.PegarTemRegistro(QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = ? and CODIGOPESSOAFIN = ? and DOCUMENTOPAG = ?"),
                                        {escritorio, pessoa, documento}))
      continue;
    if (!proximoCab.contains(escritorio))
      proximoCab[escritorio] =
          sql.PegarProximoCodigo(QStringLiteral("KUXCONTAPAGARCAB"), QStringLiteral("CODIGOPAGARCAB"),
                                 QStringLiteral("CODIGOESCRIT = ?"), 0, 1, {escritorio});
    // If the first free header number is 8, this title gets 8 and the map keeps 9 for the office's
    // next one.
    const qint64 cab = proximoCab[escritorio]++;
    const qint64 parcela = proximoPagar++;
    const Decimal valor = Decimal::fromVariant(titulos->field(3).value());
    const QDate vencimento = titulos->field(4).value().toDate();
    // A title without a plan account is written with account 0, not null.
    const QVariant conta = titulos->field(5).isNull() ? QVariant(0) : titulos->field(5).value();

    // Payments are gathered before anything is written, because the title's rows need the balance
    // and situation that result from them.
    struct Baixa {
      QDate data;
      Decimal valor, multa, juro, desconto;
    };
    QList<Baixa> baixas;
    Decimal baixado;
    if (temPagas) {
      // Binds the document as read, untrimmed, so that it is compared with the payment rows in the
      // form the title's table holds. The trimmed form is for the new rows.
      auto pagas = con.ExecuteQueryView(
          QStringLiteral("select DATAPGTOCP, VALORPGTOCP, coalesce(MULTAPGTOCP, 0), coalesce(JUROPGTOCP, 0),"
                         " coalesce(DESCONTOPGTOCP, 0) from %1 where CODIGOESCRIT = ? and CODIGOPESSOA = ?"
                         " and NUMERODCTOCP = ? order by SEQCP")
              .arg(paga),
          {escritorio, pessoa, titulos->field(2).value()});
      for (pagas->first(); !pagas->eof(); pagas->next()) {
        Baixa b{pagas->field(0).value().toDate(), Decimal::fromVariant(pagas->field(1).value()),
                Decimal::fromVariant(pagas->field(2).value()), Decimal::fromVariant(pagas->field(3).value()),
                Decimal::fromVariant(pagas->field(4).value())};
        // A discount settles the title just as money does; fine and interest don't. For a title of
        // 100, a payment of 95 with a discount of 5 gives 100 settled, whatever interest came with
        // it.
        baixado = baixado + b.valor + b.desconto;
        baixas << b;
      }
    }
    Decimal saldo = valor - baixado;
    // An overpaid title ends at zero: 100 less 110 would be -10, and the test below would then
    // call it partial.
    if (saldo < Decimal()) saldo = Decimal();
    // Nothing settled is tested first, so a title of value zero without payments is open, not
    // paid. With 40 settled of 100, the balance is 60 and the title is partial.
    const auto situacao = baixado == Decimal() ? TSituacaoDoc::sdAberto
                          : saldo == Decimal() ? TSituacaoDoc::sdQuitado
                                               : TSituacaoDoc::sdParcial;
    const QVariant sit = static_cast<int>(situacao);
    // The query brings no entry date, so the due date serves, or today when that isn't valid.
    const QDate lancamento = vencimento.isValid() ? vencimento : QDate::currentDate();
    // Each title becomes a header with a single instalment. The rows are written from header to
    // instalment to payments, each carrying the numbers of the one before.
    con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN,"
                       " DATALANCAMENTOPAGCAB, CODIGOCONTA, PARCELASCAB, DATAVENCTOPAGCAB, VALORPAGCAB, SITUACAOPAG,"
                       " ORIGEMPAG) values (?, ?, ?, ?, ?, 1, ?, ?, ?, 1)"),
        {escritorio, cab, pessoa, lancamento, conta, vencimento, valor.toVariant(), sit});
    // The balance is kept on this row only; the situation is on the header as well. The document
    // is cut to 20 characters here.
    con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
                       " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA,"
                       " CODIGOPESSOAFIN, DOCUMENTOPAG, ORIGEMPAG) values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        {escritorio, cab, parcela, lancamento, vencimento, valor.toVariant(), saldo.toVariant(), sit, conta, pessoa,
         documento.left(20)});
    // Payments are numbered from 1 within the title, in SEQCP order. One without a valid date
    // takes the title's entry date.
    int seq = 1;
    for (const Baixa& b : baixas)
      con.ExecuteDirect(
          QStringLiteral("insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
                         " DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA,"
                         " HISTORICOBAIXA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {escritorio, cab, parcela, seq++, b.data.isValid() ? b.data : lancamento, b.valor.toVariant(),
           b.juro.toVariant(), b.multa.toVariant(), b.desconto.toVariant(),
           QStringLiteral("Pagamento migrado do documento %1").arg(documento)});
    ++migrados;
  }
  return migrados;
}

// Stops with an exception at the first entry that can't be moved, so a returned count means that
// every entry with a value was saved.
int TZuliMigracaoKux::MigrarDadosCaixa() {
  platform::TnDMConexao& con = platform::nDMConexao();
  if (!platform::TabelaExiste(con, QStringLiteral("CAIXA"))) return 0;
  const bool temHistorico = platform::CampoExiste(con, QStringLiteral("CAIXA"), QStringLiteral("HISTORICOLCTO"));
  // Field 4 is the entry's own plan account and field 6 that of its cash account. The left join
  // keeps entries without a cash account, so they are reported below; an inner join would drop
  // them silently.
  auto entradas = con.ExecuteQueryView(
      QStringLiteral("select C.CODIGOESCRIT, C.SEQLCTO, C.DATALCTO, C.TIPOLCTO, C.CODIGOCAIXAPLANO, C.VALORLCTO,"
                     " CC.CODIGOCAIXAPLANO, %1 from CAIXA C left join CAIXACONTA CC on CC.CODIGOCAIXACONTA ="
                     " C.CODIGOCAIXACONTA order by C.CODIGOESCRIT, C.DATALCTO, C.SEQLCTO")
          .arg(temHistorico ? QStringLiteral("C.HISTORICOLCTO") : QStringLiteral("cast(null as varchar(100))")));
  int migradas = 0;
  for (entradas->first(); !entradas->eof(); entradas->next()) {
    const int escritorio = static_cast<int>(entradas->field(0).asInteger());
    const QString entrada = QStringLiteral("%1/%2").arg(escritorio).arg(entradas->field(1).asInteger());
    const Decimal valor = Decimal::fromVariant(entradas->field(5).value());
    // Comes before the account check, so an entry without value is passed over, uncounted, even if
    // its accounts are missing.
    if (valor.isZero()) continue;
    if (entradas->field(4).isNull() || entradas->field(6).isNull())
      throw platform::Error(
          QStringLiteral("Lançamento de caixa %1 sem conta do plano ou sem conta caixa com plano: não migrado.")
              .arg(entrada));
    // Type 2 is a payment; any other number is taken as a receipt.
    const bool recebe = entradas->field(3).asInteger() != 2;
    const int plano = static_cast<int>(entradas->field(4).asInteger());
    const int caixa = static_cast<int>(entradas->field(6).asInteger());
    QString historico = entradas->field(7).isNull() ? QString() : entradas->field(7).asString().trimmed();
    if (historico.isEmpty()) historico = QStringLiteral("Lançamento de caixa %1 migrado").arg(entrada);
    TTransacao t(con);
    t.CodigoEscrit = escritorio;
    t.DataTransacao = entradas->field(2).value().toDate();
    t.Finalidade = recebe ? TFinalidadeAcerto::tsRecebimento : TFinalidadeAcerto::tsPagamento;
    t.TipoAcerto = TTipoAcerto::taTransacao;
    t.OrigemDado = 1;
    // The origin is credited and the destination debited with the same value. A receipt of 150
    // credits the plan account and debits the cash account; a payment of 150 does the reverse.
    TConta& origem = t.NovaContaOrigem();
    origem.SetCodigoConta(recebe ? plano : caixa, con);
    origem.TipoMovimento = MovCredito;
    origem.SetValorConta(valor);
    origem.HistoricoCaixa = historico;
    TConta& destino = t.NovaContaDestino();
    destino.SetCodigoConta(recebe ? caixa : plano, con);
    destino.TipoMovimento = MovDebito;
    destino.SetValorConta(valor);
    destino.HistoricoCaixa = historico;
    // Salvar reports a refusal through its messages. Only those of error type go into the
    // exception, along with the entry's office and sequence.
    if (!t.Salvar()) {
      QStringList erros;
      for (const TMensagem& m : t.Mensagens())
        if (m.Tipo == platform::TnTipoMensagem::ntMsgErro) erros << m.Mensagem;
      throw platform::Error(QStringLiteral("Lançamento de caixa %1 não migrado: %2").arg(entrada, erros.join(' ')));
    }
    ++migradas;
  }
  return migradas;
}

}  // namespace kux
