// Transactions saved, loaded and deleted as one database transaction each:
// their cash entries, lines, shares and the payables they settle.
#include "fixture_modelo.h"

using namespace kux;
using platform::Decimal;

namespace {

// The only date with a dollar quotation in this fixture, so a transaction that touches the dollar
// account has to stay on it; the refusal case for a missing quotation moves just one day forward.
const QDate dia(2026, 3, 2);

Decimal D(const char* v) { return Decimal::fromString(v); }

// The static builders only fill a TTransacao in memory and leave saving to the test, so a test can
// alter a line first. Rollback and round-trip checks work by comparing despejo() snapshots taken
// before and after. Classes derived from this one reuse its rows and add their own titles.
class Transacoes : public ModeloTeste {
 protected:
  // The base SetUp has to run first: accounts such as 3, 4, 10 and 13, used by the builders, are
  // not created here.
  void SetUp() override {
    ModeloTeste::SetUp();
    conta(6, 2, "1.01.004", "Conta em Dólar", 5);
    // Giving account 6 currency 1 makes its line values dollars: 100.00 on it balances 500.00 on
    // an ordinary account at the quotation of 5 inserted below.
    FConexao->ExecuteDirect("update KUXCONTA set CODIGOMOEDA = 1 where CODIGOCONTA = 6");
    conta(30, 2, "4.02.001", "Juros Pagos");
    conta(31, 2, "3.02.001", "Descontos Obtidos");
    // Account 20 belongs to office 2, while the transactions here are of office 1. That is what
    // lets a refusal case ask for an account that exists but must not be found.
    conta(20, 2, "3.01.009", "Receita do Escritório 2", 0, 2);
    FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (1, 'Dólar')");
    FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, ?, 5)", {dia});
    // These settings drive several tests: interest paid is posted to account 30 and discounts
    // obtained to 31, no transaction may be dated before 2026-01-01, and cost centres are in use
    // from that same day.
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO,"
        " INICIOUTILCENTROCUSTO, CONTAJUROSDEB, CONTADESCONTODEB, CODIGOHISTDEB, CODIGOHISTCRED)"
        " values (1, '2026-01-01', '1', '2026-01-01', 30, 31, 2, 1)");
    // Header of the payable that pagamento() settles. It and its single instalment start in
    // situation 1; the tests expect 3 when fully settled, and 2 for an instalment settled in part.
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
        " VALORPAGCAB, PARCELASCAB, SITUACAOPAG) values (1, 1, 1, 13, 100, 1, 1)");
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
        " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA,"
        " CODIGOPESSOAFIN) values (1, 1, 1, 1, '2026-02-01', '2026-03-01', 100, 100, 1, 13, 1)");
    // Centre 1 is of type 1 and is the parent in the classification; a share on it is refused.
    // Centres 2 and 3 are of type 2 and accept shares.
    for (const auto& [codigo, tipo, classif] :
         {std::tuple{1, 1, "1"}, std::tuple{2, 2, "1.01"}, std::tuple{3, 2, "1.02"}})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO,"
          " DESCRCENTROCUSTO) values (?, ?, ?, ?)",
          {codigo, tipo, classif, QStringLiteral("Centro %1").arg(classif)});
  }

  // The value is assigned straight to the field, not through SetValorConta(), which the automatic
  // apportionment test calls when it wants the shares to follow the value.
  static void linha(TConta& c, int conta, const char* valor) {
    c.SetCodigoConta(conta);
    c.ValorConta = D(valor);
  }

  // Payment of the payable (100,00 with the given interest) from the bank.
  static void pagamento(TTransacao& t, const char* valor = "100.00", const char* juro = "2.00") {
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = TFinalidadeAcerto::tsPagamento;
    TConta& titulo = t.NovaContaOrigem();
    linha(titulo, 13, valor);
    // Interest is kept apart from the line's value and gets no line of its own here. Saving is
    // what adds the calculated line on the settings' interest account.
    titulo.ValorJuro = D(juro);
    titulo.Titulo = std::make_unique<TTitulo>();
    titulo.Titulo->CodigoEscrit = 1;
    titulo.Titulo->CodigoCab = 1;
    titulo.Titulo->CodigoTitulo = 1;
    // Totals are brought up to date with the title line before the destination is added.
    t.RecalcularTotais();
    // The bank pays value plus interest, 100.00 + 2.00 = 102.00 by default, so the transaction
    // balances. The temporary byte array lives until the end of this statement, long enough for
    // linha() to read its characters.
    linha(t.NovaContaDestino(), 4, (D(valor) + D(juro)).toString().toLatin1().constData());
  }

  // Receipt of fees into the dollar account, split between two cost centres.
  static void recebimentoEmDolar(TTransacao& t) {
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = TFinalidadeAcerto::tsRecebimento;
    TConta& receita = t.NovaContaOrigem();
    linha(receita, 10, "500.00");
    // Only the origin gets a history text; the round-trip test expects the saved entry of the
    // dollar account to carry the same one.
    receita.HistoricoCaixa = "Honorários de março";
    // The shares add up to the line, 300.00 + 200.00 = 500.00. A sum above the line's value would
    // be refused on saving.
    for (const auto& [centro, valor] : {std::pair{2, "300.00"}, std::pair{3, "200.00"}}) {
      auto r = std::make_unique<TRateioCentroCusto>();
      r->CodigoCentroCusto = centro;
      r->Valor = D(valor);
      receita.AddRateioCC(std::move(r));
    }
    linha(t.NovaContaDestino(), 6, "100.00");  // USD 100 at 5,0
  }

  // Cash to bank.
  static void transferencia(TTransacao& t, const char* valor = "50.00") {
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = TFinalidadeAcerto::tsMovimentacao;
    // The same value on both sides keeps the transaction balanced, so a test that changes one line
    // has to change the other too, unless the imbalance is what it wants.
    linha(t.NovaContaOrigem(), 3, valor);
    linha(t.NovaContaDestino(), 4, valor);
  }

  // Concatenates the rows of the tables a transaction touches into one list, so equal lists mean
  // equal stored state. The ordered selects keep the comparison stable. KUXACERTO's
  // DATAHORAALTERACAO is left out, so a save that changes nothing but that stamp still compares
  // equal. Cheque tables are not included and are checked separately where they matter.
  QStringList despejo() {
    QStringList d;
    d << linhas(
        "select CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO, ORIGEMDADO"
        " from KUXACERTO order by 1, 2");
    d << linhas(
        "select CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, VALORJURO, ORIGEMCAIXA,"
        " CODIGOPAGARCAB, CODIGOPAGAR, INDICE from KUXACERTOCX order by 1, 2");
    d << caixas();
    d << linhas("select CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO from KUXCAIXACUSTO order by 1, 2");
    d << saldos();
    d << linhas("select * from KUXACERTOCP order by 1, 2, 3, 4");
    d << linhas(
        "select CODIGOPAGBAIXA, DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, CODIGOACERTO"
        " from KUXCONTAPAGARBAIXA order by 1");
    d << linhas("select CODIGOPAGAR, SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR");
    d << linhas("select SITUACAOPAG from KUXCONTAPAGARCAB");
    return d;
  }
};

TEST_F(Transacoes, PagamentoComJurosQuitaOTituloEAExclusaoDevolve) {
  // Snapshot of the untouched fixture, which the deletion at the end has to reproduce row for row.
  const QStringList antes = despejo();
  TTransacao t;
  pagamento(t);
  // Paid by an own cheque drawn on the bank.
  auto ch = std::make_unique<TnCheque>();
  ch->CodigoEscrit = 1;
  ch->CodigoPessoaFin = 1;
  ch->NumeroCheque = 900;
  ch->DataEmissao = dia;
  // The cheque covers the whole bank line, interest included: 102.00 and not the title's 100.00.
  ch->Valor = D("102.00");
  ch->TipoCheque = 1;
  ch->StatusCheque = 6;
  // The destination line takes ownership of the cheque; ch is null from here on.
  t.ContasDestino()[0]->AddCheque(std::move(ch));
  // On failure the first message explains why. value(0) gives a default message when the list is
  // empty, where indexing would go out of range.
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  ASSERT_EQ(t.Mensagens().size(), 1);
  EXPECT_EQ(t.Mensagens()[0].Mensagem, "Transação Nº 1 gravada.");
  EXPECT_EQ(t.Mensagens()[0].Tipo, TnTipoMensagem::ntMsgConfirmacao);
  EXPECT_EQ(linhas("select CODIGOPAGBAIXA, VALORBAIXA, VALORJUROBAIXA, CODIGOACERTO from KUXCONTAPAGARBAIXA"),
            QStringList{"1|100.00|2.00|1"});
  // Only the 100.00 of the line reduces the balance; the 2.00 of interest does not count toward
  // it.
  EXPECT_EQ(linhas("select SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR"), QStringList{"0.00|3"});
  // With its single instalment settled, the header moves to situation 3 as well.
  EXPECT_EQ(linhas("select SITUACAOPAG from KUXCONTAPAGARCAB"), QStringList{"3"});
  // The title line, the interest calculated on the settings' account, the bank.
  EXPECT_EQ(
      linhas("select CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, ORIGEMCAIXA from KUXACERTOCX order by 5, 1"),
      (QStringList{"1|13|1|100.00|1", "3|4|-1|102.00|2", "2|30|1|2.00|3"}));
  // The stored value is what leaves the bank, 100.00 + 2.00. The lines above cancel out by
  // movement sign, 100.00 + 2.00 - 102.00 = 0, and the interest entry takes number 2, before the
  // bank's 3.
  EXPECT_EQ(linhas("select VALORACERTO from KUXACERTO"), QStringList{"102.00"});
  // The cheque hangs on cash entry 3, the bank line, through both KUXACERTOCH and CHEQUEDETALHE.
  EXPECT_EQ(linhas("select C.CODIGOCHEQUE, C.STATUSCHEQUE, C.VALOR, H.CODIGOCAIXA, D.CODIGOACERTO, D.CODIGOCAIXA from"
                   " KUXCHEQUE C join KUXACERTOCH H on H.CODIGOCHEQUE = C.CODIGOCHEQUE join CHEQUEDETALHE D on"
                   " D.CODIGOCHEQUE = C.CODIGOCHEQUE"),
            QStringList{"1|6|102.00|3|1|3"});
  EXPECT_EQ(divergencias(), QStringList{});

  // Loaded into a fresh object and saved unchanged: the same rows, the cheque kept.
  const QStringList gravado = despejo();
  // despejo() does not read the cheque details, so a save that replaced them would go unnoticed
  // without this second snapshot.
  const QStringList cheques = linhas("select * from CHEQUEDETALHE");
  // Office and number are enough to identify a stored transaction; they have to be set before
  // CarregarTransacao().
  TTransacao l;
  l.CodigoEscrit = 1;
  l.CodigoTransacao = 1;
  ASSERT_TRUE(l.CarregarTransacao());
  // The title's balance is already 0.00 here, so the save has to discount the transaction's own
  // earlier write-off, or settling the same 100.00 again would exceed the balance.
  ASSERT_TRUE(l.Salvar()) << l.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(despejo(), gravado);
  EXPECT_EQ(linhas("select * from CHEQUEDETALHE"), cheques);

  // Deletion works from the key alone, without loading the transaction first.
  TTransacao x;
  x.CodigoEscrit = 1;
  x.CodigoTransacao = 1;
  ASSERT_TRUE(x.Deletar()) << x.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(x.Mensagens().value(0).Mensagem, "Transação Nº 1 excluída.");
  EXPECT_EQ(despejo(), antes);
  // Removing the write-off gives the 100.00 back and returns the title from situation 3 to 1.
  EXPECT_EQ(linhas("select SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR"), QStringList{"100.00|1"});
  EXPECT_EQ(linhas("select count(*) from KUXCHEQUE"), QStringList{"0"});  // the cheque it issued goes with it
}

TEST_F(Transacoes, IdaEVoltaDeUmRecebimentoEmDolarComRateio) {
  const QStringList antes = despejo();
  TTransacao t;
  recebimentoEmDolar(t);
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  // The origin of a receipt moves with sign -1, so its total is negative although the line's value
  // is stored as positive.
  EXPECT_EQ(t.TotalOrigem(), D("-500.00"));
  const QStringList gravado = despejo();
  EXPECT_EQ(
      linhas("select CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, HISTORICOCAIXA from KUXCAIXA order by 1"),
      // The dollar line in dollars; the money's side tells what it received.
      (QStringList{"1|10|-1|500.00|Honorários de março", "2|6|1|100.00|Honorários de março"}));
  // The shares take the movement sign of the line they split, here -1.
  EXPECT_EQ(linhas("select CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO from KUXCAIXACUSTO order by 2"),
            (QStringList{"1|2|300.00|-1", "1|3|200.00|-1"}));
  // The transaction's value is in the local currency: 100.00 dollars at 5 make 500.00.
  EXPECT_EQ(linhas("select VALORACERTO from KUXACERTO"), QStringList{"500.00"});

  // Loaded into a fresh object and saved unchanged: the same rows.
  TTransacao outra;
  outra.CodigoEscrit = 1;
  outra.CodigoTransacao = t.CodigoTransacao;
  ASSERT_TRUE(outra.CarregarTransacao());
  ASSERT_EQ(outra.ContasOrigem().size(), 1);
  EXPECT_EQ(outra.ContasOrigem()[0]->Rateios().size(), 2u);
  // The quotation is back on the loaded dollar line, so it can be converted again on the next
  // save.
  EXPECT_EQ(outra.ContasDestino()[0]->Cotacao, D("5"));
  ASSERT_TRUE(outra.Salvar()) << outra.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(despejo(), gravado);

  // One line changed: its rows change, its cash entry keeps its number.
  outra.ContasDestino()[0]->ValorConta = D("90.00");
  outra.ContasOrigem()[0]->ValorConta = D("450.00");
  outra.ContasOrigem()[0]->Rateios()[0]->Valor = D("250.00");
  ASSERT_TRUE(outra.Salvar()) << outra.Mensagens().value(0).Mensagem.toStdString();
  // Entries 1 and 2 are updated in place. Deleting and inserting them anew would break anything
  // that refers to their numbers.
  EXPECT_EQ(linhas("select CODIGOCAIXA, VALORCAIXA from KUXCAIXA order by 1"), (QStringList{"1|450.00", "2|90.00"}));
  EXPECT_EQ(divergencias(), QStringList{});

  // The same object can be deleted after two saves, with no reload in between.
  ASSERT_TRUE(outra.Deletar());
  EXPECT_EQ(despejo(), antes);
}

TEST_F(Transacoes, CopiaVelhaNaoGravaPorCimaDeOutra) {
  TTransacao t;
  transferencia(t);
  ASSERT_TRUE(t.Salvar());
  TTransacao a, b;
  // Both copies are loaded from the same stored state before either is saved, which is what makes
  // the second one stale.
  for (TTransacao* x : {&a, &b}) {
    x->CodigoEscrit = 1;
    x->CodigoTransacao = t.CodigoTransacao;
    ASSERT_TRUE(x->CarregarTransacao());
  }
  // Both sides change by the same amount, so the later refusal of b cannot come from an imbalance.
  a.ContasOrigem()[0]->ValorConta = a.ContasDestino()[0]->ValorConta = D("60.00");
  ASSERT_TRUE(a.Salvar());
  const QStringList depois = despejo();
  b.ContasOrigem()[0]->ValorConta = b.ContasDestino()[0]->ValorConta = D("70.00");
  // The stored transaction has changed since b was loaded. The save is refused as a whole, and the
  // values written by a stay.
  EXPECT_FALSE(b.Salvar());
  ASSERT_EQ(b.Mensagens().size(), 1);
  EXPECT_EQ(b.Mensagens()[0].Mensagem, TKuxMensagens::TransacaoAlteradaOutroUsuario());
  EXPECT_EQ(b.Mensagens()[0].Tipo, TnTipoMensagem::ntMsgErro);
  EXPECT_FALSE(b.Salvo());
  EXPECT_EQ(despejo(), depois);
}

TEST_F(Transacoes, RecusasNaoGravamNada) {
  // One refusal per row: montar builds a transaction that is valid but for one defect, and
  // mensagem is the text that defect has to produce.
  struct Caso {
    const char* nome;
    std::function<void(TTransacao&)> montar;
    QString mensagem;
  };
  const std::vector<Caso> casos = {
      {"desbalanceada",
       [](TTransacao& t) {
         transferencia(t);
         // Origin 50.00 against destination 50.01: the message names the difference, 0,01. There
         // is no tolerance for a single cent.
         t.ContasDestino()[0]->ValorConta = D("50.01");
       },
       TKuxMensagens::TransacaoDesbalanceada("0,01")},
      {"conta sintética",
       [](TTransacao& t) {
         transferencia(t);
         // Account 2 is a grouping account, and entries are accepted on analytical ones only.
         linha(*t.ContasOrigem()[0], 2, "50.00");
       },
       TKuxMensagens::ContaAnalitica()},
      {"conta de outro escritório",
       [](TTransacao& t) {
         transferencia(t);
         linha(*t.ContasOrigem()[0], 20, "50.00");
       },
       TKuxMensagens::ContaNaoLocalizada()},
      {"sem cotação na data",
       [](TTransacao& t) {
         // 10.00 against 2.00 dollars would balance at 5, so the missing quotation is what is
         // wrong. The one from the day before is not carried forward.
         transferencia(t, "10.00");
         t.DataTransacao = QDate(2026, 3, 3);
         linha(*t.ContasDestino()[0], 6, "2.00");
       },
       TKuxMensagens::MoedaSemCotacao("Dólar", QDate(2026, 3, 3))},
      {"título acima do saldo", [](TTransacao& t) { pagamento(t, "100.01", "0"); },
       TKuxMensagens::ContaMaiorQueTitulo()},
      {"rateio acima da conta",
       [](TTransacao& t) {
         transferencia(t);
         auto r = std::make_unique<TRateioCentroCusto>();
         r->CodigoCentroCusto = 2;
         // One cent above the line's 50.00.
         r->Valor = D("50.01");
         t.ContasOrigem()[0]->AddRateioCC(std::move(r));
       },
       TKuxMensagens::RateioMaiorLimite()},
      {"centro sintético",
       [](TTransacao& t) {
         transferencia(t);
         auto r = std::make_unique<TRateioCentroCusto>();
         r->CodigoCentroCusto = 1;
         // The value is well within the line, which leaves the type of centre 1 as the reason for
         // the refusal.
         r->Valor = D("5.00");
         t.ContasOrigem()[0]->AddRateioCC(std::move(r));
       },
       TKuxMensagens::CentroCustoAnalitica()},
      {"antes do início",
       [](TTransacao& t) {
         transferencia(t);
         // The day before the start date in the settings, which is itself the first day accepted.
         t.DataTransacao = QDate(2025, 12, 31);
       },
       TKuxMensagens::DataMenorQueInicialControleCaixa()},
      {"integrada de outro módulo",
       [](TTransacao& t) {
         transferencia(t);
         // A transaction whose type says it came from another module cannot be saved through this
         // ordinary path.
         t.TipoAcerto = TTipoAcerto::taIntegracaoLocacao;
       },
       TKuxMensagens::TransacaoBloqueada()},
      {"sem destino",
       [](TTransacao& t) {
         transferencia(t);
         // Lines are removed by HashCode(), not by position. The origin is then zeroed so that the
         // two sides still add up to the same amount with the destination gone.
         t.RemoverConta(t.ContasDestino()[0]->HashCode());
         t.ContasOrigem()[0]->ValorConta = D("0");
       },
       TKuxMensagens::TransacaoSemOrigemDestino()},
      {"valor zero", [](TTransacao& t) { transferencia(t, "0"); }, TKuxMensagens::ZeroNegativo()},
  };
  // Taken once for the whole table: since a refusal must write nothing, the same snapshot holds
  // after each case.
  const QStringList antes = despejo();
  for (const Caso& c : casos) {
    TTransacao t;
    c.montar(t);
    EXPECT_FALSE(t.Salvar()) << c.nome;
    QStringList textos;
    // One defect may raise more than one message, so the expected text is searched for among them,
    // while each of them has to be an error.
    for (const TMensagem& m : t.Mensagens()) {
      textos << m.Mensagem;
      EXPECT_EQ(m.Tipo, TnTipoMensagem::ntMsgErro) << c.nome;
    }
    EXPECT_TRUE(textos.contains(c.mensagem)) << c.nome << ": " << textos.join(" / ").toStdString();
    EXPECT_EQ(despejo(), antes) << c.nome;
  }
  // Without the office's settings nothing else is looked at.
  FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO");
  TTransacao t;
  transferencia(t);
  EXPECT_FALSE(t.Salvar());
  ASSERT_EQ(t.Mensagens().size(), 1);
  EXPECT_EQ(t.Mensagens()[0].Mensagem, TKuxMensagens::ConfiguracaoNaoLocalizada());
}

TEST_F(Transacoes, FalhaNaTerceiraEscritaDesfazTudo) {
  // Makes the database reject a cash entry whose history is FALHA, with a text containing "falha
  // provocada". A failure in the middle of the writes can then be placed on a chosen line.
  criarFalhaProvocada();
  const QStringList antes = despejo();
  TTransacao t;
  pagamento(t);
  // The title and the calculated interest are entries 1 and 2, so by the time the bank line fails
  // there are rows already written that have to be undone.
  t.ContasDestino()[0]->HistoricoCaixa = "FALHA";  // the third cash entry
  EXPECT_FALSE(t.Salvar());
  ASSERT_EQ(t.Mensagens().size(), 1);
  EXPECT_EQ(t.Mensagens()[0].Tipo, TnTipoMensagem::ntMsgErro);
  EXPECT_TRUE(t.Mensagens()[0].Mensagem.contains("falha provocada")) << t.Mensagens()[0].Mensagem.toStdString();
  // The failed save has to close the transaction it opened; one left open would swallow the work
  // done next on this connection.
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(despejo(), antes);
  // The number drawn for the failed save is not kept in the object, so it still counts as new and
  // can be saved again.
  EXPECT_EQ(t.CodigoTransacao, 0);
}

// Another user takes the transaction number just drawn: alone the save
// repeats on the next number; inside a caller's transaction it reports and
// leaves the caller's rows.
TEST_F(Transacoes, CorridaPeloNumeroDaTransacao) {
  // A second connection to the same database plays the other user: what it writes stands apart
  // from the transactions of FConexao.
  auto outra = platform::nSQLConnectionNew(platform::nDMConexao().settings());
  int vezes = 0;
  // Called by the key drawer with the table and the code just drawn. The order of the condition
  // matters: vezes is counted only for KUXACERTO, so draws for cash entries do not use up the
  // single interference. The first such draw finds 0 and goes on to the insert, later ones return.
  KeyDrawer::GanchoTeste() = [&](const QString& tabela, qint64 codigo) {
    if (tabela != "KUXACERTO" || vezes++ > 0) return;
    outra->ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, '2026-03-01', 1, 3, current_timestamp)",
        {codigo});
  };
  TTransacao t;
  transferencia(t);
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  // Number 1 went to the other user, so the save was repeated and took 2. The repeat leaves no gap
  // in the cash entries, which are still 1 and 2.
  EXPECT_EQ(t.CodigoTransacao, 2);
  EXPECT_EQ(linhas("select CODIGOACERTO, CODIGOCAIXA from KUXACERTOCX order by 2"), (QStringList{"2|1", "2|2"}));

  // Arms the hook again for one more interference.
  vezes = 0;
  // From here the save runs inside a transaction it does not own. Repeating would mean undoing
  // work of the caller, so the collision is reported instead.
  FConexao->StartTransaction();
  // Entry 50 on account 13 is easy to tell from what the transfer would write on accounts 3 and 4.
  caixa(1, 50, dia, 1, 13, "1.00");  // the caller's own row
  TTransacao n;
  transferencia(n);
  EXPECT_FALSE(n.Salvar());
  ASSERT_EQ(n.Mensagens().size(), 1);
  EXPECT_EQ(n.Mensagens()[0].Tipo, TnTipoMensagem::ntMsgErro);
  // The caller's transaction has to stay open and usable: the commit below must still store entry
  // 50.
  ASSERT_TRUE(FConexao->InTransaction());
  FConexao->Commit();
  EXPECT_EQ(linhas("select CODIGOCAIXA from KUXCAIXA where CODIGOCONTA = 13"), QStringList{"50"});
  EXPECT_EQ(linhas("select CODIGOACERTO from KUXACERTO order by 1"),
            (QStringList{"1", "2", "3"}));  // 3: the other user's
  // Number 3 has no lines, which shows that the refused save left nothing attached to the other
  // user's transaction.
  EXPECT_EQ(linhas("select count(*) from KUXACERTOCX where CODIGOACERTO = 3"), QStringList{"0"});
  // The hook is shared state that outlives the test and holds references to vezes and outra, so it
  // is cleared before they go out of scope.
  KeyDrawer::GanchoTeste() = nullptr;
}

}  // namespace

namespace {

// The account's apportionment proposes the split and follows the value until
// the user touches it; the last share takes what rounding left.
TEST_F(Transacoes, RateioAutomaticoSegueOValor) {
  // Account 13 gets an automatic apportionment of 33.33% to centre 2 and 66.67% to centre 3. These
  // rows must exist before the account is set on a line, since that is when the split is proposed.
  FConexao->ExecuteDirect("insert into KUXCONTARATEIOAUTOR (CODIGOCONTA) values (13)");
  FConexao->ExecuteDirect(
      "insert into KUXCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (13, 2, 33.33)");
  FConexao->ExecuteDirect(
      "insert into KUXCONTACUSTO (CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC) values (13, 3, 66.67)");
  // Writes the shares as centre:value in their order, so that a whole split is compared at once.
  auto partes = [](const TConta& c) {
    QStringList s;
    for (const auto& r : c.Rateios()) s << QStringLiteral("%1:%2").arg(r->CodigoCentroCusto).arg(r->Valor.toString());
    return s;
  };
  TTransacao t;
  transferencia(t, "10.00");
  TConta& c = *t.ContasDestino()[0];
  // The setters are used on purpose. With the value already in place, setting account 13 proposes
  // the split: 33.33% of 10.00 is 3.333, rounded to 3.33, and the last share takes the remaining
  // 6.67.
  c.SetValorConta(D("10.00"));
  c.SetCodigoConta(13);
  EXPECT_TRUE(c.GetTemRateioCentroCusto());
  EXPECT_EQ(partes(c), (QStringList{"2:3.33", "3:6.67"}));
  // The split is worked out again from the new value: 33.33% of 100.01 rounds to 33.33, and 100.01
  // - 33.33 leaves 66.68. The shares thus add up to the line exactly.
  c.SetValorConta(D("100.01"));
  EXPECT_EQ(partes(c), (QStringList{"2:33.33", "3:66.68"}));
  // The origin follows the destination's new value, or the save would be refused as unbalanced.
  t.ContasOrigem()[0]->SetValorConta(D("100.01"));
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(linhas("select CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO from KUXCAIXACUSTO order by 1"),
            (QStringList{"2|33.33|1", "3|66.68|1"}));
  // Edited by the user, the split no longer follows.
  c.MarcarRateioEditado();
  c.SetValorConta(D("50.00"));
  EXPECT_EQ(partes(c), (QStringList{"2:33.33", "3:66.68"}));
  // Before the office split by cost centre, nothing is proposed.
  TTransacao antes;
  transferencia(antes);
  // Set after transferencia(), which puts its own date in, and before the new line gets its
  // account. The settings start cost centres on 2026-01-01, so this date falls before their use.
  antes.DataTransacao = QDate(2025, 12, 1);
  TConta& n = antes.NovaContaDestino();
  // The line carries a date of its own, set here to the transaction's before the setters run, as
  // the proposal is made inside them.
  n.DataCaixa = antes.DataTransacao;
  n.SetValorConta(D("10.00"));
  n.SetCodigoConta(13);
  EXPECT_FALSE(n.GetTemRateioCentroCusto());
  EXPECT_TRUE(n.Rateios().empty());
}

}  // namespace

namespace {

// Two payables (100,00 with 2,00 interest and 50,00) paid from the bank in
// one destination, one transaction per title.
class PorTitulo : public Transacoes {
 protected:
  // Adds a second payable, header 2, of 50.00. Its instalment is numbered 1 like that of the
  // first, so the header code is what tells the two titles apart.
  void SetUp() override {
    Transacoes::SetUp();
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
        " VALORPAGCAB, PARCELASCAB, SITUACAOPAG) values (1, 2, 1, 13, 50, 1, 1)");
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
        " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA,"
        " CODIGOPESSOAFIN) values (1, 2, 1, 1, '2026-02-01', '2026-03-01', 50, 50, 1, 13, 1)");
  }

  // Builds two title lines against a single destination: 100.00 + 2.00 + 50.00 = 152.00. The flag
  // is what asks for the split; a second destination would prevent it.
  static void doisTitulos(TTransacao& t) {
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = TFinalidadeAcerto::tsPagamento;
    t.GerarUmaTransacaoPorTitulo = true;
    for (const auto& [cab, valor, juro] : {std::tuple{1, "100.00", "2.00"}, std::tuple{2, "50.00", "0"}}) {
      TConta& c = t.NovaContaOrigem();
      linha(c, 13, valor);
      c.ValorJuro = D(juro);
      c.Titulo = std::make_unique<TTitulo>();
      c.Titulo->CodigoEscrit = 1;
      c.Titulo->CodigoCab = cab;
      c.Titulo->CodigoTitulo = 1;
    }
    linha(t.NovaContaDestino(), 4, "152.00");
  }
};

TEST_F(PorTitulo, CadaTituloGanhaSuaTransacaoNumaSoGravacao) {
  const QStringList antes = despejo();
  TTransacao t;
  doisTitulos(t);
  // Says whether saving will split the transaction, and can be asked beforehand without changing
  // the lines.
  ASSERT_TRUE(t.DividePorTitulo());
  EXPECT_EQ(t.QuantidadeTituloSelecionado(), 2);
  // Original titles are those present when the transaction was loaded; lines added since do not
  // count.
  EXPECT_FALSE(t.PossuiTituloOriginalmente(1));  // new lines
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  QStringList textos;
  for (const auto& m : t.Mensagens()) textos << m.Mensagem;
  // One confirmation for each transaction stored, although Salvar() was called once.
  EXPECT_EQ(textos, (QStringList{"Transação Nº 1 gravada.", "Transação Nº 2 gravada."}));
  // The destination's 152.00 is divided by what each title costs: 100.00 + 2.00 for the first,
  // 50.00 for the second.
  EXPECT_EQ(linhas("select CODIGOACERTO, VALORACERTO from KUXACERTO order by 1"), (QStringList{"1|102.00", "2|50.00"}));
  // The interest stays with its title; each transaction pays its own net amount from the bank.
  EXPECT_EQ(linhas("select CODIGOACERTO, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, ORIGEMCAIXA, CODIGOPAGARCAB from"
                   " KUXACERTOCX order by 1, 5"),
            (QStringList{"1|13|1|100.00|1|1", "1|4|-1|102.00|2|0", "1|30|1|2.00|3|0", "2|13|1|50.00|1|2",
                         "2|4|-1|50.00|2|0"}));
  // A title without interest shows a blank in its write-off, not 0.00.
  EXPECT_EQ(
      linhas("select CODIGOPAGARCAB, VALORBAIXA, VALORJUROBAIXA, CODIGOACERTO from KUXCONTAPAGARBAIXA order by 1"),
      (QStringList{"1|100.00|2.00|1", "2|50.00||2"}));
  EXPECT_EQ(linhas("select SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR order by CODIGOPAGARCAB"),
            (QStringList{"0.00|3", "0.00|3"}));
  EXPECT_EQ(divergencias(), QStringList{});
  // Two transactions now stand for what the object held, so it ends empty, with no number. Going
  // on with one of them means loading it by its code, as below.
  EXPECT_EQ(t.CodigoTransacao, 0);
  EXPECT_TRUE(t.ContasOrigem().isEmpty());

  // Loaded, the title is there as loaded even after its line is removed.
  TTransacao l;
  l.CodigoEscrit = 1;
  l.CodigoTransacao = 1;
  ASSERT_TRUE(l.CarregarTransacao());
  EXPECT_EQ(l.QuantidadeTituloSelecionado(), 1);
  EXPECT_TRUE(l.PossuiTituloOriginalmente(1));
  EXPECT_FALSE(l.PossuiTituloOriginalmente(2));
  EXPECT_EQ(l.PegarContasOrigemTitulo(1, 2).size(), 0);
  ASSERT_EQ(l.PegarContasOrigemTitulo(1, 1).size(), 1);
  // The current selection and the original titles are separate records: removing the line brings
  // the count to 0, while the title is still known as one the transaction was loaded with.
  l.RemoverConta(l.PegarContasOrigemTitulo(1, 1)[0]->HashCode());
  EXPECT_EQ(l.QuantidadeTituloSelecionado(), 0);
  EXPECT_TRUE(l.PossuiTituloOriginalmente(1));

  // The two transactions are independent once stored, and each deletion reopens its own title.
  for (int codigo : {1, 2}) {
    TTransacao x;
    x.CodigoEscrit = 1;
    x.CodigoTransacao = codigo;
    ASSERT_TRUE(x.Deletar()) << x.Mensagens().value(0).Mensagem.toStdString();
  }
  EXPECT_EQ(despejo(), antes);
}

// A failure on the second title's transaction leaves the first unwritten too,
// and the object as it was.
TEST_F(PorTitulo, FalhaNoSegundoTituloNaoGravaNenhum) {
  criarFalhaProvocada();
  const QStringList antes = despejo();
  TTransacao t;
  doisTitulos(t);
  // The text sits on the second title, so the failure comes after the first transaction's rows
  // have been written.
  t.ContasOrigem()[1]->HistoricoCaixa = "FALHA";
  EXPECT_FALSE(t.Salvar());
  ASSERT_EQ(t.Mensagens().size(), 1);
  EXPECT_TRUE(t.Mensagens()[0].Mensagem.contains("falha provocada")) << t.Mensagens()[0].Mensagem.toStdString();
  EXPECT_EQ(despejo(), antes);
  // The division must not show in the object after a failure: both origins and the undivided
  // 152.00 are still there, ready to be corrected and saved again.
  EXPECT_EQ(t.ContasOrigem().size(), 2);
  EXPECT_EQ(t.ContasDestino().size(), 1);
  EXPECT_EQ(t.ContasDestino()[0]->ValorConta, D("152.00"));
  // Without the flag, a stored code or with two destinations the transaction stays whole.
  t.ContasOrigem()[1]->HistoricoCaixa.clear();
  t.GerarUmaTransacaoPorTitulo = false;
  EXPECT_FALSE(t.DividePorTitulo());
  t.GerarUmaTransacaoPorTitulo = true;
  // 100.00 + 52.00 still add up to 152.00, so the second destination alone is what stops the
  // split: with two, there is no single line to divide among the titles.
  t.ContasDestino()[0]->ValorConta = D("100.00");
  linha(t.NovaContaDestino(), 3, "52.00");
  EXPECT_FALSE(t.DividePorTitulo());
}

}  // namespace

namespace {

// Works on a lone TConta with no fixture and no database: ConverterObservacao() builds
// HistoricoCaixa from ComplementoHistorico and the fields of the line's title.
TEST(ConverterObservacao, FichasDoTituloSoNaOrigem) {
  TConta c;
  c.Titulo = std::make_unique<TTitulo>();
  c.Titulo->CodigoCab = 7;
  // The trailing blank is deliberate: the expected text has a single space between the number and
  // the next word.
  c.Titulo->Documento = "NF 123 ";
  c.Titulo->NomePessoa = "Padaria Sol";
  c.Titulo->DescricaoDocumento = "Nota fiscal";
  c.Titulo->Observacao = "março";
  c.Titulo->QuantidadeParcelas = 3;
  // The cases cover a tag in lower case, numeric fields, the destination side and an empty
  // template. On the destination the tags are replaced by nothing and the blanks left over are
  // collapsed, so the text comes out as "Pgto de".
  const struct {
    const char* complemento;
    TTipoChamada tipo;
    const char* historico;
  } casos[] = {
      {"Pgto [NRDOCUMENTO] de [nomeclifor]", TTipoChamada::Origem, "Pgto NF 123 de Padaria Sol"},
      {"[CODPAGAR]/[QTDPARC] [DESCRDOC] [OBSERV]", TTipoChamada::Origem, "7/3 Nota fiscal março"},
      {"Pgto [NRDOCUMENTO] de [NOMECLIFOR]", TTipoChamada::Destino, "Pgto de"},
      {"", TTipoChamada::Origem, ""},
  };
  for (const auto& caso : casos) {
    c.ComplementoHistorico = caso.complemento;
    c.ConverterObservacao(caso.tipo);
    EXPECT_EQ(c.HistoricoCaixa, caso.historico) << caso.complemento;
  }
  // A text longer than 300 characters is cut at 300 instead of being refused.
  c.ComplementoHistorico = QString(310, 'x');
  c.ConverterObservacao(TTipoChamada::Origem);
  EXPECT_EQ(c.HistoricoCaixa.size(), 300);
  // An origin line without a title behaves like the destination side: the tag disappears and the
  // trailing blank goes with it.
  TConta semTitulo;
  semTitulo.ComplementoHistorico = "Pgto [NRDOCUMENTO]";
  semTitulo.ConverterObservacao(TTipoChamada::Origem);
  EXPECT_EQ(semTitulo.HistoricoCaixa, "Pgto");
}

// New lines take the settings' history and complement by operation and side;
// a history typed on the line stays.
TEST_F(Transacoes, HistoricoPadraoDaConfiguracao) {
  // Gives the two sides of a payment different defaults: the origin keeps history 2 and gets one
  // complement, the destination gets history 5 and the other.
  FConexao->ExecuteDirect(
      "update KUXCFGFINANCEIRO set CODIGOHISTCONTDEB = 5, COMPLHISTDEB = 'Pgto [NRDOCUMENTO]',"
      " COMPLHISTCONTDEB = 'Saída [NRDOCUMENTO]'");
  TTransacao t;
  pagamento(t);
  // The templates are filled during the save, so the document has to be on the title before it.
  t.ContasOrigem()[0]->Titulo->Documento = "NF 9";
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  // The destination's tag comes out empty, as titles are described on the origin side only. The
  // calculated interest line takes the origin's history code 2 but no text.
  EXPECT_EQ(linhas("select X.ORIGEMCAIXA, C.CODIGOCONTA, C.CODIGOHISTCTB, C.HISTORICOCAIXA from KUXACERTOCX X join"
                   " KUXCAIXA C on C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA order by 1"),
            (QStringList{"1|13|2|Pgto NF 9", "2|4|5|Saída", "3|30|2|"}));

  TTransacao m;
  transferencia(m);
  // The typed code and text must survive the save. The other line is left blank to show that a
  // transfer takes neither of the payment's defaults: it is stored with code 0 and no text.
  m.ContasOrigem()[0]->HistoricoCaixa = "Suprimento";
  m.ContasOrigem()[0]->CodigoHistCtb = 8;
  ASSERT_TRUE(m.Salvar()) << m.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(linhas("select C.CODIGOHISTCTB, C.HISTORICOCAIXA from KUXACERTOCX X join KUXCAIXA C on C.CODIGOESCRIT ="
                   " X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA where X.CODIGOACERTO = 2 order by X.ORIGEMCAIXA"),
            (QStringList{"8|Suprimento", "0|"}));
}

}  // namespace

namespace {

// A title of 100,00 settled with 2,00 interest and 5,00 discount: the line pays
// 95,00 toward it, the discount settles the rest, and 97,00 changes hands.
class Receber : public Transacoes {
 protected:
  // The fixture above has to run first, since it creates the settings row updated here. Receipts
  // get accounts of their own for interest and discount, 32 and 33, beside the 30 and 31 used by
  // payments.
  void SetUp() override {
    Transacoes::SetUp();
    conta(32, 2, "3.01.010", "Juros Recebidos");
    conta(33, 2, "4.02.002", "Descontos Concedidos");
    FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTAJUROSCRED = 32, CONTADESCONTOCRED = 33");
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
        " VALORRECCAB, PARCELASCAB) values (1, 1, 1, 10, 100, 1)");
    // The receivable has the same codes and the same 100.00 as the payable, so one test body can
    // run on either side.
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, PARCELAREC,"
        " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, SITUACAOREC, CODIGOCONTA,"
        " CODIGOPESSOAFIN) values (1, 1, 1, 1, '2026-02-01', '2026-03-01', 100, 100, 1, 10, 1)");
  }

  // Receivable (1) into cash, or payable (2) from the bank.
  static void baixa(TTransacao& t, int tipo = 1) {
    // The discount settles part of the title without money moving: 95.00 + 5.00 close the 100.00,
    // while the destination carries 95.00 + 2.00 = 97.00. Tipo tells which kind of title the codes
    // refer to, since both kinds have a title 1.
    t.CodigoEscrit = 1;
    t.DataTransacao = dia;
    t.Finalidade = tipo == 1 ? TFinalidadeAcerto::tsRecebimento : TFinalidadeAcerto::tsPagamento;
    TConta& c = t.NovaContaOrigem();
    linha(c, tipo == 1 ? 10 : 13, "95.00");
    c.ValorJuro = D("2.00");
    c.ValorDesconto = D("5.00");
    c.Titulo = std::make_unique<TTitulo>();
    c.Titulo->CodigoEscrit = 1;
    c.Titulo->Tipo = tipo;
    c.Titulo->CodigoCab = 1;
    c.Titulo->CodigoTitulo = 1;
    linha(t.NovaContaDestino(), tipo == 1 ? 3 : 4, "97.00");
  }
  static void recebimento(TTransacao& t) { baixa(t, 1); }

  // Adds the receivable tables and the discount columns, which despejo() does not read. Tests with
  // discounts or receivables should compare this snapshot.
  QStringList despejoReceber() {
    QStringList d = despejo();
    d << linhas(
        "select CODIGOACERTO, ORIGEMCAIXA, CODIGORECEBERCAB, CODIGORECEBER, VALORDESCONTO from KUXACERTOCX"
        " order by 1, 2");
    d << linhas("select * from KUXACERTOCR order by 1, 2, 3, 4");
    d << linhas(
        "select CODIGORECBAIXA, DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORDESCBAIXA, CODIGOACERTO"
        " from KUXCONTARECEBERBAIXA order by 1");
    d << linhas("select CODIGOPAGBAIXA, VALORDESCBAIXA from KUXCONTAPAGARBAIXA order by 1");
    d << linhas("select SALDOREC, SITUACAOREC from KUXCONTARECEBER");
    return d;
  }
};

TEST_F(Receber, BaixaComJurosEDescontoIdaEVolta) {
  const struct {
    int tipo;
    const char* baixas;       // write-offs of the title's kind
    const char* situacao;     // its balance and situation
    // The line keeps the 95.00 that was typed, while the cash entry of the same title is posted
    // with the discount added, 100.00. The two lists therefore differ in that row, and also in
    // order.
    QStringList linhasCx;     // account|movement|line value|list of KUXACERTOCX
    QStringList lancamentos;  // account|movement|value of KUXCAIXA
  } casos[] = {
      {1,
       "select CODIGORECBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORDESCBAIXA, CODIGOACERTO from KUXCONTARECEBERBAIXA",
       "select SALDOREC, SITUACAOREC from KUXCONTARECEBER",
       {"10|-1|95.00|1", "3|1|97.00|2", "32|-1|2.00|3", "33|1|5.00|3"},
       {"3|1|97.00", "10|-1|100.00", "32|-1|2.00", "33|1|5.00"}},
      {2,
       "select CODIGOPAGBAIXA, VALORBAIXA, VALORJUROBAIXA, VALORDESCBAIXA, CODIGOACERTO from KUXCONTAPAGARBAIXA",
       "select SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR",
       {"13|1|95.00|1", "4|-1|97.00|2", "30|1|2.00|3", "31|-1|5.00|3"},
       {"4|-1|97.00", "13|1|100.00", "30|1|2.00", "31|-1|5.00"}},
  };
  // Both kinds run one after the other on the same database, so each round has to leave it as it
  // found it; the deletion at the end takes care of that.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tipo);
    const QStringList antes = despejoReceber();
    TTransacao t;
    baixa(t, caso.tipo);
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
    // The number is read from the object and used in the queries below, so the expectations hold
    // whichever number a round draws.
    const int codigo = t.CodigoTransacao;
    EXPECT_EQ(linhas(caso.baixas), QStringList{QStringLiteral("1|95.00|2.00|5.00|%1").arg(codigo)});
    EXPECT_EQ(linhas(caso.situacao), QStringList{"0.00|3"});
    EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, ORIGEMCAIXA from KUXACERTOCX where CODIGOACERTO = ?"
                     " order by 4, 1",
                     {codigo}),
              caso.linhasCx);
    EXPECT_EQ(linhas("select C.CODIGOCONTA, C.TIPOMOVCAIXA, C.VALORCAIXA from KUXCAIXA C join KUXACERTOCX X on"
                     " X.CODIGOESCRIT = C.CODIGOESCRIT and X.CODIGOCAIXA = C.CODIGOCAIXA where X.CODIGOACERTO = ?"
                     " order by 1",
                     {codigo}),
              caso.lancamentos);
    // Debits and credits have to cancel out. For the receivable: 97.00 - 100.00 - 2.00 + 5.00 = 0.
    EXPECT_EQ(linhas("select sum(TIPOMOVCAIXA * VALORCAIXA) from KUXCAIXA"), QStringList{"0.00"});
    EXPECT_EQ(divergencias(), QStringList{});

    // Reloaded and saved unchanged: the same rows.
    const QStringList gravado = despejoReceber();
    TTransacao l;
    l.CodigoEscrit = 1;
    l.CodigoTransacao = codigo;
    ASSERT_TRUE(l.CarregarTransacao());
    ASSERT_EQ(l.ContasOrigem().size(), 1);
    ASSERT_TRUE(l.ContasOrigem()[0]->Titulo);
    EXPECT_EQ(l.ContasOrigem()[0]->Titulo->Tipo, caso.tipo);
    // Loading must bring back the typed 95.00 and not the posted 100.00, or the next save would
    // add the discount a second time.
    EXPECT_EQ(l.ContasOrigem()[0]->ValorConta, D("95.00"));
    EXPECT_TRUE(l.Saldo().isZero());
    // The title stands at 0.00 by now. Saving again is accepted only because what this transaction
    // itself settled is not held against it.
    ASSERT_TRUE(l.Salvar()) << l.Mensagens().value(0).Mensagem.toStdString();
    EXPECT_EQ(despejoReceber(), gravado);

    // One line changed: 45,00 paid toward it and the 5,00 discount leave 50,00 open.
    l.ContasOrigem()[0]->ValorConta = D("45.00");
    l.ContasDestino()[0]->ValorConta = D("47.00");
    ASSERT_TRUE(l.Salvar()) << l.Mensagens().value(0).Mensagem.toStdString();
    EXPECT_EQ(linhas(caso.situacao), QStringList{"50.00|2"});
    EXPECT_EQ(linhas(caso.baixas), QStringList{QStringLiteral("1|45.00|2.00|5.00|%1").arg(codigo)});
    EXPECT_EQ(linhas("select sum(TIPOMOVCAIXA * VALORCAIXA) from KUXCAIXA"), QStringList{"0.00"});

    // More than the open balance, discount included, is refused, nothing written.
    const QStringList parcial = despejoReceber();
    // 96.00 + 5.00 = 101.00 exceeds the title's 100.00, though 96.00 alone would fit. The
    // destination is set to 96.00 + 2.00 = 98.00, so the transaction balances and the title's
    // limit is what refuses it.
    l.ContasOrigem()[0]->ValorConta = D("96.00");
    l.ContasDestino()[0]->ValorConta = D("98.00");
    EXPECT_FALSE(l.Salvar());
    EXPECT_EQ(l.Mensagens().value(0).Mensagem, TKuxMensagens::ContaMaiorQueTitulo());
    EXPECT_EQ(despejoReceber(), parcial);

    TTransacao x;
    x.CodigoEscrit = 1;
    x.CodigoTransacao = codigo;
    ASSERT_TRUE(x.Deletar()) << x.Mensagens().value(0).Mensagem.toStdString();
    EXPECT_EQ(despejoReceber(), antes);
    EXPECT_EQ(linhas(caso.situacao), QStringList{"100.00|1"});
  }
}

// The shares of a title line split its cash entry: value plus discount.
TEST_F(Receber, RateioDaLinhaDeTituloVaiAteOLancamento) {
  // The limit is the posted 95.00 + 5.00 = 100.00, not the line's 95.00: 60.00 + 40.00 is accepted
  // and 60.00 + 40.01 is refused.
  for (const auto& [segunda, aceito] : {std::pair{"40.00", true}, std::pair{"40.01", false}}) {
    TTransacao t;
    baixa(t, 2);
    TConta& titulo = *t.ContasOrigem()[0];
    // Starts from no shares, so that the two added below are the whole split.
    titulo.LimparRateio();
    for (const auto& [centro, valor] : {std::pair{2, "60.00"}, std::pair{3, segunda}}) {
      auto r = std::make_unique<TRateioCentroCusto>();
      r->CodigoCentroCusto = centro;
      r->Valor = D(valor);
      titulo.AddRateioCC(std::move(r));
    }
    EXPECT_EQ(t.Salvar(), aceito) << segunda;
    if (aceito) {
      EXPECT_EQ(linhas("select R.CODIGOCENTROCUSTO, R.VALORCUSTO, C.VALORCAIXA from KUXCAIXACUSTO R join KUXCAIXA C on"
                       " C.CODIGOESCRIT = R.CODIGOESCRIT and C.CODIGOCAIXA = R.CODIGOCAIXA order by 1"),
                (QStringList{"2|60.00|100.00", "3|40.00|100.00"}));
      // Reopens the title for the next round, whose refusal would otherwise come from a settled
      // title and not from the shares.
      ASSERT_TRUE(t.Deletar()) << t.Mensagens().value(0).Mensagem.toStdString();
    } else {
      EXPECT_EQ(t.Mensagens().value(0).Mensagem, TKuxMensagens::RateioMaiorLimite());
    }
  }
}

// A receivable title on a payment, or a payable on a receipt, is not found.
TEST_F(Receber, TituloDoOutroLadoNaoELocalizado) {
  const QStringList antes = despejoReceber();
  TTransacao t;
  recebimento(t);
  // A payable with these very codes exists, so the refusal comes from its kind not matching a
  // receipt, not from a missing row.
  t.ContasOrigem()[0]->Titulo->Tipo = 2;
  EXPECT_FALSE(t.Salvar());
  QStringList textos;
  for (const auto& m : t.Mensagens()) textos << m.Mensagem;
  EXPECT_TRUE(textos.contains(TKuxMensagens::TituloNaoLocalizado())) << textos.join('\n').toStdString();
  EXPECT_EQ(despejoReceber(), antes);
}

}  // namespace

namespace {

TEST_F(Transacoes, ContabilizacaoPorOperacaoEIntegracao) {
  TTransacao t;
  t.CodigoEscrit = 1;
  // In an ordinary transaction the operation decides the accounting source. In the integrated
  // receipts listed here the type of integration decides it, although the operation is the same in
  // all three.
  const struct {
    TFinalidadeAcerto operacao;
    TTipoAcerto tipo;
    TnGerarContabilizacao fonte;
  } casos[] = {
      {TFinalidadeAcerto::tsRecebimento, TTipoAcerto::taTransacao, TnGerarContabilizacao::gcRecebimento},
      {TFinalidadeAcerto::tsPagamento, TTipoAcerto::taTransacao, TnGerarContabilizacao::gcPagamento},
      {TFinalidadeAcerto::tsMovimentacao, TTipoAcerto::taTransacao, TnGerarContabilizacao::gcTransferencia},
      {TFinalidadeAcerto::tsRecebimento, TTipoAcerto::taIntegracaoFaturamento, TnGerarContabilizacao::gcFaturamento},
      {TFinalidadeAcerto::tsRecebimento, TTipoAcerto::taIntegracaoVenda, TnGerarContabilizacao::gcVenda},
      {TFinalidadeAcerto::tsRecebimento, TTipoAcerto::taIntegracaoIncorporacao, TnGerarContabilizacao::gcIncorporacao},
  };
  for (const auto& c : casos) {
    t.Finalidade = c.operacao;
    t.TipoAcerto = c.tipo;
    EXPECT_EQ(t.GerarContabilizacao(), c.fonte) << static_cast<int>(c.tipo) << "/" << static_cast<int>(c.operacao);
  }
  // Only a stored transaction of an office that keeps accounts.
  EXPECT_FALSE(t.GetPodeContabilizar());
  // The number alone is not enough while the settings do not say that the office keeps accounts.
  t.CodigoTransacao = 1;
  EXPECT_FALSE(t.GetPodeContabilizar());
  // The same object answers differently right after the update, so the setting must not be kept
  // from the earlier call.
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '1'");
  EXPECT_TRUE(t.GetPodeContabilizar());
  t.CodigoTransacao = 0;
  EXPECT_FALSE(t.GetPodeContabilizar());
}

}  // namespace

namespace {

// A billing receipt's origins stand for one unified line per title; the
// destination screen asks which accounts those lines are on.
TEST_F(Transacoes, RecebimentoFaturamentoEContasUnificadas) {
  // The object is not saved until the end; the table first shows that it takes both the billing
  // type and the receipt operation, since either one alone gives false.
  TTransacao t;
  const struct {
    TTipoAcerto tipo;
    TFinalidadeAcerto operacao;
    bool faturamento;
  } casos[] = {{TTipoAcerto::taIntegracaoFaturamento, TFinalidadeAcerto::tsRecebimento, true},
               {TTipoAcerto::taIntegracaoFaturamento, TFinalidadeAcerto::tsPagamento, false},
               {TTipoAcerto::taTransacao, TFinalidadeAcerto::tsRecebimento, false}};
  for (const auto& c : casos) {
    t.TipoAcerto = c.tipo;
    t.Finalidade = c.operacao;
    EXPECT_EQ(t.EhRecebimentoFaturamento(), c.faturamento)
        << static_cast<int>(c.tipo) << "/" << static_cast<int>(c.operacao);
  }

  t.CodigoEscrit = 1;
  t.DataTransacao = dia;
  t.TipoAcerto = TTipoAcerto::taIntegracaoFaturamento;
  t.Finalidade = TFinalidadeAcerto::tsRecebimento;
  // Creates the unified line outside the transaction, which is why its value enters no total. It
  // is held by a shared pointer because several origins may stand for the same one.
  const auto unificada = [](int conta, const char* valor) {
    auto u = std::make_shared<TConta>();
    u->CodigoConta = conta;
    u->ValorConta = D(valor);
    return u;
  };
  const auto origem = [&](int conta, const char* valor, const std::shared_ptr<TConta>& u) -> TConta& {
    TConta& c = t.NovaContaOrigem();
    linha(c, conta, valor);
    c.ContaUnificada = u;
    return c;
  };
  EXPECT_TRUE(t.PegarContasUnificadas().isEmpty());
  // The first title's receipt split into its service and a withheld tax.
  const auto a = unificada(10, "980.00");
  origem(20, "1000.00", a);
  origem(30, "20.00", a).TipoMovimento = MovDebito;
  // A second title whose receipt is on the same account.
  origem(20, "50.00", unificada(10, "50.00"));
  linha(t.NovaContaOrigem(), 31, "5.00");  // an ordinary line stands for nothing
  // Three origins point to two unified lines, both on account 10, and the account is listed once.
  EXPECT_EQ(t.PegarContasUnificadas(), QList<int>{10});
  TConta& outra = origem(20, "70.00", unificada(5, "70.00"));
  // Accounts come in the order in which the origins first bring them, not sorted by code.
  EXPECT_EQ(t.PegarContasUnificadas(), (QList<int>{10, 5}));
  // The list is worked out from the lines present, so account 5 disappears with the one origin
  // that referred to it.
  t.RemoverConta(outra.HashCode());
  EXPECT_EQ(t.PegarContasUnificadas(), QList<int>{10});
  // The unified lines count in no total.
  t.RecalcularTotais();
  // Only the real origins count: -(1000.00 + 50.00 + 5.00) + 20.00 = -1035.00.
  EXPECT_EQ(t.TotalOrigem(), D("-1035.00"));

  // Without the finance module's receipts register, a receipt of its
  // receivables is refused naming it, and nothing is written.
  for (TConta* c : t.ContasOrigem()) {
    c->Titulo = std::make_unique<kux::TTitulo>();
    c->Titulo->CodigoEscrit = 1;
    c->Titulo->Tipo = kux::TipoTituloFaturamento;
    c->Titulo->Documento = QStringLiteral("R1");
  }
  linha(t.NovaContaDestino(), 3, "1035.00");
  EXPECT_FALSE(t.Salvar());
  EXPECT_TRUE(std::any_of(t.Mensagens().begin(), t.Mensagens().end(), [](const kux::TMensagem& m) {
    return m.Mensagem.contains(QLatin1String("TZuliDMContaRecebida"));
  }));
  EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
  EXPECT_TRUE(caixas().isEmpty());
}

// A save is one database transaction, its checks included; a refused save
// inside a caller's transaction leaves the caller's level and rows as they were.
TEST_F(Transacoes, SalvarEhUmaTransacaoSoDoBanco) {
  // Reads outside a transaction share the connection's kept one: the count is
  // read in a transaction of its own, which starts one each time.
  const auto numero = [&] {
    FConexao->StartTransactionRO();
    const qint64 n = FConexao->PrimeiraLinha("select current_transaction from rdb$database")->at(0).toLongLong();
    FConexao->Commit();
    return n;
  };
  TTransacao t;
  pagamento(t);
  // The first two readings give the cost of measuring, b - a. With 10 and 11, a save in one
  // transaction takes 12 and the next reading gives 13: 13 - 11 = (11 - 10) + 1. A separate
  // transaction for the checks would make it larger.
  const qint64 a = numero(), b = numero();
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_EQ(numero() - b, (b - a) + 1);

  FConexao->StartTransaction();
  // A row of the caller's own, which has to survive the refused save and be there after the
  // commit.
  FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (3, 'Libra')");
  TTransacao recusada;
  transferencia(recusada);
  recusada.ContasDestino()[0]->ValorConta = D("50.01");
  EXPECT_FALSE(recusada.Salvar());
  EXPECT_EQ(recusada.Mensagens().value(0).Mensagem, TKuxMensagens::TransacaoDesbalanceada("0,01"));
  // Depth 1 is the caller's level alone: the save has closed whatever level it opened, without
  // touching this one.
  EXPECT_EQ(FConexao->depth(), 1);
  FConexao->Commit();
  EXPECT_EQ(linhas("select * from KUXMOEDA where CODIGOMOEDA = 3").size(), 1);
  EXPECT_EQ(linhas("select * from KUXACERTO").size(), 1);
}

// Saves inside a caller's transaction (a bank return's receipts) draw each
// code from what the transaction holds by then: the earlier saves' rows and
// any other row written in it meanwhile.
TEST_F(Transacoes, SalvasNumaTransacaoDoChamadorTiramCodigosDoQueElaJaTem) {
  FConexao->StartTransaction();
  TTransacao a;
  transferencia(a);
  ASSERT_TRUE(a.Salvar()) << a.Mensagens().value(0).Mensagem.toStdString();
  // Code 10 is written behind the key drawer's back, in the same uncommitted transaction. The next
  // saves have to go on from 11; counting on from the first save would give 2.
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 10, ?, 1, 1, current_timestamp)",
      {dia});
  for (const char* valor : {"20.00", "30.00"}) {
    TTransacao t;
    transferencia(t, valor);
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  }
  FConexao->Commit();
  EXPECT_EQ(linhas("select CODIGOACERTO from KUXACERTO order by 1"), (QStringList{"1", "10", "11", "12"}));
  // Cash entries are numbered on their own: they run from 1 to 6 without a gap although the
  // transactions jump from 1 to 11.
  EXPECT_EQ(linhas("select CODIGOACERTO, CODIGOCAIXA from KUXACERTOCX order by 2"),
            (QStringList{"1|1", "1|2", "11|3", "11|4", "12|5", "12|6"}));
}

// A batch's saves count their codes on from one to the next; a rollback, of
// a row's level or of the whole, and a new transaction read them again.
TEST_F(Transacoes, ChavesDoLoteContamDeUmaGravacaoAOutra) {
  // Codes are counted from one save to the next while this object lives, so it is created before
  // the first save and spans all the transactions below.
  const ChavesDoLote lote(*FConexao);
  const auto salvar = [&](const char* valor) {
    TTransacao t;
    transferencia(t, valor);
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  };
  FConexao->StartTransaction();
  salvar("10.00");
  // An inner level, as for one row of a batch. The save in it draws 2; after its rollback the
  // 30.00 has to draw 2 again, so the count kept by the batch cannot be trusted past a rollback.
  FConexao->StartTransaction();
  salvar("20.00");
  FConexao->RollBack();
  salvar("30.00");
  FConexao->Commit();
  // Another writer took the next code between two transactions of the batch.
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " VALORACERTO, DATAHORAALTERACAO) values (1, 3, ?, 1, 1, 99, current_timestamp)",
      {dia});
  // The saves of 40.00 and 50.00 draw 4 and 5. The inner commit only hands its rows to the outer
  // level, so the outer rollback discards both, and the 60.00 draws 4 once more.
  FConexao->StartTransaction();
  salvar("40.00");
  FConexao->StartTransaction();
  salvar("50.00");
  FConexao->Commit();
  FConexao->RollBack();
  FConexao->StartTransaction();
  salvar("60.00");
  FConexao->Commit();
  EXPECT_EQ(linhas("select CODIGOACERTO, cast(VALORACERTO as varchar(20)) from KUXACERTO order by 1"),
            (QStringList{"1|10.00", "2|30.00", "3|99.00", "4|60.00"}));
  // Cash entries are read again in the same way: the discarded saves leave no gap, and the last
  // one takes 5 and 6.
  EXPECT_EQ(linhas("select CODIGOACERTO, CODIGOCAIXA from KUXACERTOCX order by 2"),
            (QStringList{"1|1", "1|2", "2|3", "2|4", "4|5", "4|6"}));
}

// Two programs' batches with their transactions open at once, each blind to
// the other's rows, never draw the same code; what a batch's last block holds
// past its last code goes back at the batch's end, and the next draw, in a
// batch or alone, goes on from there.
TEST_F(Transacoes, DoisLotesAbertosNuncaTiramOMesmoCodigo) {
  auto outra = platform::nSQLConnectionNew(platform::nDMConexao().settings());
  // The expected codes are given relative to the highest one stored, so the test does not depend
  // on the table starting empty.
  const qint64 base =
      linhas("select coalesce(max(CODIGOACERTO), 0) from KUXACERTO where CODIGOESCRIT = 1").value(0).toLongLong();
  // Each call is a batch of its own: the batch object ends when the function returns, which is
  // when the unused rest of its last block goes back.
  const auto tirar = [](platform::TnDMConexao& c, int quantos) {
    const ChavesDoLote lote(c);
    KeyDrawer k(c);
    QList<qint64> codigos;
    for (int i = 0; i < quantos; ++i) codigos << k.Proximo("KUXACERTO", "CODIGOACERTO", "CODIGOESCRIT = ?", {1});
    return codigos;
  };
  // Both transactions stay open throughout, so neither side can learn of the other's codes by
  // reading its rows.
  FConexao->StartTransaction();
  outra->StartTransaction();
  QList<qint64> meus, deles;
  // Batches of a single draw leave nothing over, so the two connections simply alternate: 1, 3, 5
  // here and 2, 4, 6 there, counted from base.
  for (int i = 0; i < 3; ++i) {
    meus << tirar(*FConexao, 1);
    deles << tirar(*outra, 1);
  }
  deles << tirar(*outra, 4);  // blocks of 1, 2 and 4: base + 11 to 13 go back
  // Four draws take 7, then 8 and 9, then 10 from a block reaching 13. As 11 to 13 were given
  // back, the other connection gets 11 and not 14.
  meus << tirar(*FConexao, 1);
  EXPECT_EQ(meus, (QList<qint64>{base + 1, base + 3, base + 5, base + 11}));
  EXPECT_EQ(deles, (QList<qint64>{base + 2, base + 4, base + 6, base + 7, base + 8, base + 9, base + 10}));
  outra->RollBack();
  FConexao->RollBack();
  // A draw with no batch open goes on from the same count: 12 follows 11, even though both
  // transactions were rolled back.
  KeyDrawer sozinho(*FConexao);
  EXPECT_EQ(sozinho.Proximo("KUXACERTO", "CODIGOACERTO", "CODIGOESCRIT = ?", {1}), base + 12);
}

// Reads outside any transaction share one, which keeps nothing; inside a
// caller's transaction they are the caller's.
TEST_F(Transacoes, LeiturasForaDeTransacaoDividemUmaSo) {
  // Opens no transaction of its own, unlike the counter in the test on saving, because here the
  // point is to see which one a plain reading falls in.
  const auto numero = [&] {
    return FConexao->PrimeiraLinha("select current_transaction from rdb$database")->at(0).toLongLong();
  };
  {
    // With no transaction open, the guard opens one for as long as it lives, so the two readings
    // below give the same number.
    LeituraUnica leitura(*FConexao);
    EXPECT_TRUE(FConexao->InTransaction());
    EXPECT_EQ(numero(), numero());
    // Written to show that the shared transaction is discarded at the end of the block: the row
    // must be gone afterwards. The guard is for reading only.
    FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (2, 'Euro')");
  }
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_TRUE(linhas("select * from KUXMOEDA where CODIGOMOEDA = 2").isEmpty());

  FConexao->StartTransaction();
  FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (3, 'Libra')");
  const qint64 doChamador = numero();
  {
    // Inside a caller's transaction the guard adds no level and ends nothing, so the caller's
    // insert survives it and is committed below.
    LeituraUnica leitura(*FConexao);
    EXPECT_EQ(FConexao->depth(), 1);
    EXPECT_EQ(numero(), doChamador);
  }
  EXPECT_EQ(FConexao->depth(), 1);
  FConexao->Commit();
  EXPECT_EQ(linhas("select * from KUXMOEDA where CODIGOMOEDA = 3").size(), 1);

  // A save outside any transaction leaves none open.
  TTransacao t;
  pagamento(t);
  ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  EXPECT_FALSE(FConexao->InTransaction());
}

}  // namespace
