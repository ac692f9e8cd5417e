// Demo rows: the month's rent payment split over the office's two cost
// centres, and the energy supplier paid by an own cheque from the bank.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

// These codes must match rows that already exist; where the rows are absent, the steps below
// return 0 and write nothing.
constexpr int Escrit = 1;
constexpr int ContaAluguel = 13;
constexpr int ContaEnergia = 14;
constexpr int ContaBanco = 4;

// Turns a refused save into an exception, so a step cannot report rows it did not write. The first
// message is used if there is one; the fixed text covers an empty list, on which first() must not
// be called.
void salvar(kux::TTransacao& t) {
  if (!t.Salvar())
    throw Error(t.Mensagens().isEmpty() ? QStringLiteral("Transação de demonstração recusada.")
                                        : t.Mensagens().first().Mensagem);
}

// Answers 0 when a table, an unsplit rent payment or a second cost centre is lacking, and 2, one
// per cost centre, once the split is saved.
int RatearAluguel() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXACERTOCX")) || !TabelaExiste(con, QStringLiteral("KUXCENTROCUSTO")))
    return 0;
  // The not exists leaves out rent rows that already have a split, so running again never splits
  // the same row twice; it takes the next unsplit one by code, if any.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select first 1 X.CODIGOACERTO, X.CODIGOCAIXA from KUXACERTOCX X where X.CODIGOESCRIT = ? and"
                     " X.CODIGOCONTA = ? and not exists (select 1 from KUXCAIXACUSTO C where C.CODIGOESCRIT ="
                     " X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA) order by X.CODIGOACERTO"),
      {Escrit, ContaAluguel});
  if (!q.next()) return 0;
  QSqlQuery centros = con.ExecuteQuery(
      QStringLiteral("select first 2 CODIGOCENTROCUSTO, DESCRCENTROCUSTO from KUXCENTROCUSTO where TIPOCENTROCUSTO = 2"
                     " order by CODIGOCENTROCUSTO"));
  QList<std::pair<qint64, QString>> lista;
  while (centros.next()) lista.push_back({centros.value(0).toLongLong(), centros.value(1).toString()});
  // Both lista[0] and lista[1] are read below, so fewer than two centres ends the step before
  // anything is loaded.
  if (lista.size() < 2) return 0;
  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.CodigoTransacao = q.value(0).toInt();
  if (!t.CarregarTransacao()) return 0;
  for (kux::TConta* c : t.ContasOrigem()) {
    if (c->CodigoConta != ContaAluguel) continue;
    // The administration takes 60%, the accounting department the rest.
    const Decimal total = c->ValorMovimento();
    // Only the first share is rounded; the second is what remains, so the two always add up to the
    // total. For 1000.01, 60% is 600.006, rounded to 600.01, and the rest is 400.00.
    const Decimal primeira = Nutil::RoundValor(total * Decimal::fromString(QStringLiteral("0.6")), 2);
    for (const auto& [centro, valor] : {std::pair{lista[0], primeira}, std::pair{lista[1], total - primeira}}) {
      auto r = std::make_unique<kux::TRateioCentroCusto>();
      r->CodigoCentroCusto = centro.first;
      r->Descricao = centro.second;
      r->Valor = valor;
      // Worked out from the rounded amount, not fixed at 60: 600.01 of 1000.01 is about 60.0004.
      r->Percentual = Dividir(valor * Decimal(100), total);
      // Ownership passes to the account line, so each share needs an object of its own.
      c->AddRateioCC(std::move(r));
    }
  }
  t.RecalcularTotais();
  salvar(t);
  return 2;
}

// Builds a complete payment in memory and saves it once, answering 1. Every check comes before the
// transaction is created, so a 0 means nothing was written.
int PagarComChequeProprio() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("KUXCHEQUE")) || !TabelaExiste(con, QStringLiteral("PESSOACONTABANC")))
    return 0;
  // Any cheque of this office, not just the demo one, stops the step; this also keeps a second run
  // from adding another.
  if (con.ExecuteQuery(QStringLiteral("select 1 from KUXCHEQUE where CODIGOESCRIT = ?"), {Escrit}).next()) return 0;
  QSqlQuery banco = con.ExecuteQuery(
      QStringLiteral("select K.CODIGOPESSOACONTA, K.CODIGOCONTABANC, B.CODIGOAGENCIABANC, B.NRCONTABANC, B.DGCONTABANC"
                     " from KUXCONTA K join PESSOACONTABANC B on B.CODIGOPESSOAFIN = K.CODIGOPESSOACONTA and"
                     " B.CODIGOCONTABANC = K.CODIGOCONTABANC where K.CODIGOCONTA = ? and K.TIPOCONTA = 2"),
      {ContaBanco});
  QSqlQuery energia = con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ? and TIPOCONTA = 2"),
                                       {ContaEnergia});
  // Besides testing that both accounts exist, next() places banco on its row, which the cheque
  // fields below read by position.
  if (!banco.next() || !energia.next()) return 0;
  // The payee is the energy supplier; its history row names it, not the
  // office that holds the bank account.
  QSqlQuery fornecedor = con.ExecuteQuery(QStringLiteral(
      "select first 1 CODIGOPESSOAFIN, NOME from PESSOAFINANCEIRO where NOME = 'Companhia de Energia Elétrica'"));
  if (!fornecedor.next()) return 0;
  const QString nominal = fornecedor.value(1).toString();
  const QDate hoje = Nutil::Date();
  const Decimal valor = Decimal::fromString(QStringLiteral("80.00"));
  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.DataTransacao = hoje;
  t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
  // The reference matters: the transaction holds the line, and a copy would leave the saved one
  // unfilled.
  kux::TConta& o = t.NovaContaOrigem();
  o.SetCodigoConta(ContaEnergia);
  o.TipoMovimento = kux::MovDebito;
  o.SetValorConta(valor);
  o.HistoricoCaixa = QStringLiteral("Religação de energia");
  // The bank is credited with the same 80.00 that the energy account is debited, so both sides of
  // the payment agree.
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(ContaBanco);
  d.TipoMovimento = kux::MovCredito;
  d.SetValorConta(valor);
  d.HistoricoCaixa = o.HistoricoCaixa;
  // The person and the nominal name are the supplier's, while branch, account number and digit
  // come from the office's bank account, because the cheque is drawn on it.
  auto ch = std::make_unique<kux::TnCheque>();
  ch->CodigoEscrit = Escrit;
  ch->CodigoPessoaFin = fornecedor.value(0).toInt();
  ch->CodigoContaBanco = banco.value(1).toInt();
  ch->CodigoAgenciaBanc = banco.value(2).toInt();
  ch->NrContaBanc = banco.value(3).toString();
  ch->DgContaBanco = banco.value(4).toString();
  ch->NumeroCheque = 1001;
  ch->DataEmissao = ch->DataPrevisao = hoje;
  ch->Nominal = nominal;
  ch->Valor = valor;
  ch->TipoCheque = 1;
  ch->StatusCheque = ch->StatusAtual = 6;
  ch->Historico = QStringLiteral("Cheque emitido na data %1").arg(hoje.toString(QStringLiteral("dd/MM/yyyy")));
  // Moved into the bank line, whose amount equals the cheque's; ch is empty afterwards, so every
  // field has to be set before this.
  d.AddCheque(std::move(ch));
  t.RecalcularTotais();
  salvar(t);
  return 1;
}

// After the office's transactions (43) and the supplier's instalments (47).
const DemoStep passoRateio{62, QStringLiteral("Rateio do aluguel entre os centros de custo"), RatearAluguel};
// Needs nothing that the rent step writes, so it can still add its payment when that one returned
// 0.
const DemoStep passoCheque{63, QStringLiteral("Pagamento a fornecedor com cheque próprio"), PagarComChequeProprio};

}  // namespace
