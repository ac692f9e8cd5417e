// Demo rows: a client of the model office with overdue receivable
// instalments, a rental title, a rental receipt without title and a sale
// commission, two of the instalments already renegotiated into three new ones.
#include "KuxDPNegociacaoTitulo.h"
#include "KuxNegociacao.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/schema.h>

#include <QSqlQuery>
#include <tuple>

using namespace platform;

namespace {

// Every office-bound row of both steps is written under this office, and new codes are counted
// within it.
constexpr int Escrit = 1;
// This account must already exist with TIPOCONTA 2, or the first step writes nothing.
constexpr int ContaClientes = 10;
// Doubles as the key of the demo: the first step stops if a person with this name exists, and the
// second finds its client by it. Changing it on a base already filled would let the first step
// insert a second client.
const char* const NomeCliente = "Incorporadora Vale Verde Ltda";

// Next free code of the table within the office: 1 when it has no rows, 8 when the highest is 7.
// Nothing is reserved, so insert the row before asking again. Table and column are spliced into
// the SQL text because placeholders can't stand for identifiers; pass only fixed names.
int proximo(TnDMConexao& con, const QString& tabela, const QString& coluna) {
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select coalesce(max(%1), 0) + 1 from %2 where CODIGOESCRIT = ?").arg(coluna, tabela), {Escrit});
  q.next();
  return q.value(0).toInt();
}

// Returns the number of rows written, or 0 when a precondition fails. All the checks come before
// the first insert, so a skipped step leaves the base untouched.
int GravarNegociacao() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "KUXCONTARECEBERCAB", "KUXACERTONEGOCIACAO", "TITULOS", "RECIBO",
                        "VENDACOMISSAORECEBER", "PESSOAFINANCEIRO", "KUXCFGFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  // Two conditions in one: the account must be there and the client must not. The second makes a
  // repeated run return 0 instead of duplicating everything.
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ? and TIPOCONTA = 2"),
                        {ContaClientes})
           .next() ||
      con.ExecuteQuery(QStringLiteral("select 1 from PESSOAFINANCEIRO where NOME = ?"),
                       {QString::fromUtf8(NomeCliente)})
          .next())
    return 0;
  const QDate hoje = Nutil::Date();
  QSqlQuery inicio = con.ExecuteQuery(
      QStringLiteral("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {Escrit});
  // A missing configuration row or a start date still in the future skips the step; a null start
  // date lets it go on.
  if (!inicio.next() || (!inicio.value(0).isNull() && inicio.value(0).toDate() > hoje)) return 0;

  int n = 0;
  // People are numbered across all offices, so proximo, which filters by office, doesn't fit here.
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGOPESSOAFIN), 0) + 1 from PESSOAFINANCEIRO"));
  q.next();
  const int cliente = q.value(0).toInt();
  n += con.ExecuteDirect(QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL,"
                                        " INSCFEDERAL) values (?, ?, 2, '11.444.777/0001-61')"),
                         {cliente, QString::fromUtf8(NomeCliente)});
  // A receivable of four instalments, three of them overdue.
  const int cab = proximo(con, QStringLiteral("KUXCONTARECEBERCAB"), QStringLiteral("CODIGORECEBERCAB"));
  // Value of one instalment; the header takes four times this, 3400.00, and must keep matching the
  // loop that writes the four.
  const Decimal valor = Decimal::fromString(QStringLiteral("850.00"));
  n += con.ExecuteDirect(
      QStringLiteral(
          "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN,"
          " DATALANCAMENTORECCAB, DATAENTRADARECCAB, TIPODOCCAB, CODIGOCONTA, ORIGEMREC, TIPOVENCTOCAB,"
          " PARCELASCAB, DATAVENCTORECCAB, VALORRECCAB, HISTORICOCAIXACAB) values (?, ?, ?, ?, ?, 99, ?, 1, 0,"
          " 4, ?, ?, 'Honorários de consultoria')"),
      {Escrit, cab, cliente, hoje.addDays(-90), hoje.addDays(-90), ContaClientes, hoje.addDays(-75),
       (valor * Decimal(4)).toVariant()});
  // Highest title code over all offices, without the + 1, because the loop increments before each
  // use.
  QSqlQuery m = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGORECEBER), 0) from KUXCONTARECEBER"));
  m.next();
  int titulo = m.value(0).toInt();
  // Due dates step by 30 days from 75 days ago: -75, -45, -15 and +15. So the first three are
  // overdue and the fourth is still to come. Balance and nominal value start equal to the value,
  // as nothing has been paid.
  for (int p = 1; p <= 4; ++p)
    n += con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC,"
                       " CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC,"
                       " NOMINALREC, CODIGOCONTA, SITUACAOREC, HISTORICOREC, ORIGEMREC) values (?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, 1, 'Honorários de consultoria', 1)"),
        {Escrit, cab, ++titulo, QStringLiteral("CONS-%1/4").arg(p), cliente, p, hoje.addDays(-90),
         hoje.addDays(-75 + 30 * (p - 1)), valor.toVariant(), valor.toVariant(), valor.toVariant(), ContaClientes});
  // A rental title overdue, a rental receipt without title, a commission.
  const int aluguel = proximo(con, QStringLiteral("TITULOS"), QStringLiteral("CODIGOTITULO"));
  n += con.ExecuteDirect(QStringLiteral("insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO,"
                                        " SITUACAO, DATAREFERENCIA, DTVENCTO, VLR) values (?, ?, ?, 1, 0, ?, ?, 1200)"),
                         {Escrit, aluguel, cliente, hoje.addDays(-40), hoje.addDays(-35)});
  const int recibo = proximo(con, QStringLiteral("RECIBO"), QStringLiteral("CODIGORECIBO"));
  // The receipt row has no person column filled; the client is tied to it only by the RECIBOEVENTO
  // row that follows.
  n += con.ExecuteDirect(QStringLiteral("insert into RECIBO (CODIGOESCRIT, CODIGORECIBO, CODIGOIMOVEL, DTLANCAMENTO,"
                                        " DTVENCIMENTO, VLRALUGUEL, VLRMULTA) values (?, ?, 1, ?, ?, 1200, 1224)"),
                         {Escrit, recibo, hoje.addDays(-10), hoje.addDays(-5)});
  n += con.ExecuteDirect(QStringLiteral("insert into RECIBOEVENTO (CODIGOESCRIT, CODIGORECIBO, SEQEVENTO,"
                                        " CODIGOPESSOAFIN, TIPOPESSOA) values (?, ?, 1, ?, 2)"),
                         {Escrit, recibo, cliente});
  const int venda = proximo(con, QStringLiteral("VENDACOMISSAORECEBERCAB"), QStringLiteral("CODIGOVENDA"));
  // The arg call fills the %1 inside the document text, giving VENDA-7 for sale 7; the question
  // marks stay as bound parameters.
  n += con.ExecuteDirect(QStringLiteral("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA,"
                                        " CODIGOPESSOAFIN, QTDPARCELA, DOCUMENTO) values (?, ?, ?, 1, 'VENDA-%1')")
                             .arg(venda),
                         {Escrit, venda, cliente});
  n += con.ExecuteDirect(QStringLiteral("insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA,"
                                        " CODIGOCOMISSAOREC, SITUACAODOC, DATAEMISSAO, DATAVENCIMENTO, VALOR) values"
                                        " (?, ?, 1, 1, ?, ?, 640)"),
                         {Escrit, venda, hoje.addDays(-60), hoje.addDays(-20)});

  // The first two instalments renegotiated, with a 2 % fine and 1 % a month.
  kux::TnNegociacao neg;
  neg.CodigoEscrit = Escrit;
  neg.DataAcerto = hoje;
  neg.CODIGOPESSOAFIN = cliente;
  neg.CodigoConta = ContaClientes;
  // Reads the instalments back for the codes and due dates the loop gave them. Ordering by
  // PARCELAREC keeps the entries in instalment order.
  QSqlQuery t = con.ExecuteQuery(
      QStringLiteral("select CODIGORECEBER, DATAVENCIMENTOREC, DOCUMENTOREC from KUXCONTARECEBER where CODIGOESCRIT = ?"
                     " and CODIGORECEBERCAB = ? and PARCELAREC <= 2 order by PARCELAREC"),
      {Escrit, cab});
  // Numbers the entries 1 and 2 so that each has its own HashCode within the negotiation; it is
  // unrelated to the title code.
  int hash = 0;
  while (t.next()) {
    kux::TnNegociacaoTitulos e;
    e.HashCode = ++hash;
    e.CodigoEscrit = Escrit;
    e.CodigoCabecalho = cab;
    e.CodigoTitulo = t.value(0).toInt();
    e.CODIGOPESSOAFIN = cliente;
    e.DataVencto = t.value(1).toDate();
    e.Documento = t.value(2).toString();
    e.SituacaoDoc = 1;
    e.OrigemLcto = static_cast<int>(kux::TOrigemNegociacao::Receber);
    e.ValorNominal = valor;
    // The fine is an amount, 2 % of 850.00, while the interest below is a rate. If valor changes,
    // this figure must be worked out again.
    e.Multa = Decimal::fromString(QStringLiteral("17.00"));
    e.TaxaJuros = Decimal(1);
    // Interest and total come from the page's own calculation up to today, not from fixed figures,
    // since the days overdue differ: 75 for the first entry and 45 for the second.
    const TnNegociacaoTituloCalculo c =
        TnKuxDPNegociacaoTitulo::Calcular(hoje, e.DataVencto, e.ValorNominal, e.Multa, e.TaxaJuros, Decimal());
    e.ValorJuros = c.Juro;
    e.ValorTotal = c.Total;
    // Added only once the interest and total are filled in.
    neg.AddEntrada(e);
  }
  // addMonths falls back to the last day of a shorter month: 31 January gives 28 or 29 February.
  neg.PrimeiroVencimento = hoje.addMonths(1);
  neg.Parcelas = 3;
  neg.TaxaJuros = Decimal(1);
  neg.COMPLEMENTO = QStringLiteral("Renegociação das parcelas vencidas");
  // Takes no arguments, so the entries, first due date, number of instalments and rate must all be
  // set before it, and it must run before Salvar.
  neg.GerarParcelamento();
  // A refusal is raised as an error with the first message, or a general text if there is none.
  // Returning 0 would look like a step that was merely skipped.
  if (!neg.Salvar(con))
    throw Error(neg.ListaMensagens.isEmpty() ? QStringLiteral("Negociação não gravada.")
                                             : neg.ListaMensagens.front().Mensagem);
  // The negotiation counts as one, however many rows Salvar writes. With one row for each of the
  // 11 inserts above, the result is 12.
  return n + 1;
}

// What two integration transactions of the real-estate modules settled for
// the same client: a sale instalment with its surcharge and a commission
// (kind 6), and a rental title paid in two write-offs (kind 5).
int GravarIntegracoes() {
  // Depends on the client written by GravarNegociacao and returns 0 without it.
  TnDMConexao& con = nDMConexao();
  for (const char* t :
       {"KUXACERTO", "KUXACERTOCXVCRPARC", "KUXACERTOCXVCR", "KUXACERTOCXTT", "VENDAPARCELARECEBER", "TITULOSBAIXA"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  QSqlQuery c = con.ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where NOME = ?"),
                                 {QString::fromUtf8(NomeCliente)});
  if (!c.next()) return 0;
  const int cliente = c.value(0).toInt();
  // An instalment sale of this client marks the step as already done, so a second run adds
  // nothing.
  if (con.ExecuteQuery(QStringLiteral("select 1 from VENDAPARCELARECEBERCAB where CODIGOESCRIT = ? and"
                                      " CODIGOPESSOAFIN = ?"),
                       {Escrit, cliente})
          .next())
    return 0;
  const QDate hoje = Nutil::Date();
  // Writes the transaction header, dated three days ago like the latest write-offs, and returns
  // its code for the link rows. It doesn't touch n; the final + 2 accounts for its two calls.
  const auto acerto = [&](int tipo, const char* valor) {
    const int codigo = proximo(con, QStringLiteral("KUXACERTO"), QStringLiteral("CODIGOACERTO"));
    con.ExecuteDirect(QStringLiteral("insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO,"
                                     " FINALIDADEACERTO, VALORACERTO, DATAHORAALTERACAO, TEMEXTORNO) values (?, ?, ?,"
                                     " ?, 1, ?, current_timestamp, 0)"),
                      {Escrit, codigo, hoje.addDays(-3), tipo, Decimal::fromString(QLatin1String(valor)).toVariant()});
    return codigo;
  };
  int n = 0;
  // The sale: instalment 1 received with interest, fine, surcharge and discount; its commission.
  const int venda = proximo(con, QStringLiteral("VENDAPARCELARECEBERCAB"), QStringLiteral("CODIGOVENDA"));
  // The total must match the write-offs linked below: 100 + 2 interest + 1 fine + 3 surcharge - 5
  // discount = 101, plus the commission of 30, gives 131.
  const int vendaAcerto = acerto(static_cast<int>(kux::TTipoAcerto::taIntegracaoVenda), "131.00");
  n +=
      con.ExecuteDirect(QStringLiteral("insert into VENDAPARCELARECEBERCAB (CODIGOESCRIT, CODIGOVENDA, CODIGOPESSOAFIN)"
                                       " values (?, ?, ?)"),
                        {Escrit, venda, cliente});
  n += con.ExecuteDirect(QStringLiteral("insert into VENDAPARCELARECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA,"
                                        " SITUACAO, DATAVENCIMENTO, VALOR) values (?, ?, 1, 3, ?, 100)"),
                         {Escrit, venda, hoje.addDays(-10)});
  n +=
      con.ExecuteDirect(QStringLiteral("insert into VENDAPARCELARECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA, CODIGOPARCELA,"
                                       " CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA, VALORDESCONTO,"
                                       " VALORACRESCIMOCONTRATUAL) values (?, ?, 1, 1, ?, 100, 2, 1, 5, 3)"),
                        {Escrit, venda, hoje.addDays(-3)});
  // Ties the transaction to write-off 1 of instalment 1. The link carries only keys; the amounts
  // stay in the write-off row.
  n += con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXVCRPARC (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA,"
                                        " CODIGOPARCELA, CODIGOBAIXA) values (?, ?, ?, 1, 1)"),
                         {Escrit, vendaAcerto, venda});
  // The commission header may exist already under this sale number, as the two header tables are
  // numbered apart; it is then reused rather than inserted twice.
  if (!con.ExecuteQuery(
              QStringLiteral("select 1 from VENDACOMISSAORECEBERCAB where CODIGOESCRIT = ? and CODIGOVENDA = ?"),
              {Escrit, venda})
           .next())
    n += con.ExecuteDirect(QStringLiteral("insert into VENDACOMISSAORECEBERCAB (CODIGOESCRIT, CODIGOVENDA,"
                                          " CODIGOPESSOAFIN, QTDPARCELA) values (?, ?, ?, 1)"),
                           {Escrit, venda, cliente});
  // Commission code 9 keeps clear of code 1, which the first step uses and which may sit under the
  // same sale number.
  n += con.ExecuteDirect(
      QStringLiteral("insert into VENDACOMISSAORECEBER (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC,"
                     " SITUACAODOC, DATAEMISSAO, DATAVENCIMENTO, VALOR) values (?, ?, 9, 3, ?, ?, 30)"),
      {Escrit, venda, hoje.addDays(-20), hoje.addDays(-3)});
  n += con.ExecuteDirect(QStringLiteral("insert into VENDACOMISSAORECEBERBAIXA (CODIGOESCRIT, CODIGOVENDA,"
                                        " CODIGOCOMISSAOREC, CODIGOBAIXA, DATABAIXA, VALORBAIXA, VALORJURO, VALORMULTA,"
                                        " VALORDESCONTO) values (?, ?, 9, 1, ?, 30, 0, 0, 0)"),
                         {Escrit, venda, hoje.addDays(-3)});
  // Commission write-offs are linked through a table of their own, apart from the instalment's,
  // but to the same transaction.
  n +=
      con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXVCR (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC,"
                                       " CODIGOBAIXA, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA) values (?, ?, 9, 1, ?, 0,"
                                       " ?)"),
                        {Escrit, venda, vendaAcerto, ContaClientes});
  // The rental title paid in two parts.
  const int titulo = proximo(con, QStringLiteral("TITULOS"), QStringLiteral("CODIGOTITULO"));
  // Sum of the two payments below, 600.00 + 624.00.
  const int aluguelAcerto = acerto(static_cast<int>(kux::TTipoAcerto::taIntegracaoLocacao), "1224.00");
  n += con.ExecuteDirect(QStringLiteral("insert into TITULOS (CODIGOESCRIT, CODIGOTITULO, CODIGOPESSOAFIN, OPERACAO,"
                                        " SITUACAO, DATAREFERENCIA, DTVENCTO, VLR) values (?, ?, ?, 1, 3, ?, ?, 1200)"),
                         {Escrit, titulo, cliente, hoje.addDays(-70), hoje.addDays(-65)});
  // Each part settles 600 of the 1200 nominal. The first, paid 33 days ago, has no fine; the
  // second, paid 3 days ago, adds 24.00 and so comes to 624.00. The date follows from the number:
  // -3 - 30 * (2 - baixa).
  for (const auto& [baixa, pago, multa] : {std::tuple{1, "600.00", "0.00"}, std::tuple{2, "624.00", "24.00"}}) {
    n += con.ExecuteDirect(
        QStringLiteral("insert into TITULOSBAIXA (CODIGOESCRIT, CODIGOTITULO, CODIGOTITULOBAIXA,"
                       " DTPAGAMENTO, VLRNOMINAL, VLRBONIFICADO, VLRDESCONTO, VLRMULTA, VLRJUROS,"
                       " VLRTARIFAS, VLRPAGO) values (?, ?, ?, ?, 600, 0, 0, ?, 0, 0, ?)"),
        {Escrit, titulo, baixa, hoje.addDays(-3 - 30 * (2 - baixa)),
         Decimal::fromString(QLatin1String(multa)).toVariant(), Decimal::fromString(QLatin1String(pago)).toVariant()});
    // Both write-offs point to the same transaction, so one title shows up in it twice, once for
    // each part.
    n += con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXTT (CODIGOESCRIT, CODIGOTITULO, CODIGOTITULOBAIXA,"
                                          " CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA) values (?, ?, ?, ?, 0, ?)"),
                           {Escrit, titulo, baixa, aluguelAcerto, ContaClientes});
  }
  // Adds the two transaction headers. With one row per insert the result is 15, or 14 when the
  // commission header was already there.
  return n + 2;
}

// The step numbered 88 has to run before 89, which looks up the client it creates.
const DemoStep passo{88, QStringLiteral("Cliente com títulos vencidos e uma negociação"), GravarNegociacao};
const DemoStep passoIntegracoes{89, QStringLiteral("Transações de integração de venda e de locação do cliente"),
                                GravarIntegracoes};

}  // namespace
