// Bulk deletion of transactions: integration rows never marked, refused
// deletions reported with their reason and left marked, the others gone with
// their cash entries; rights on marking; the filters.
#include "../KuxDPExcluirTransacao.h"
#include "fixture_manutencao.h"

#include <platform/error.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// Base date of the transactions; the filter test spreads others over the following thirty days.
const QDate dia(2026, 11, 5);

// Keeps one deletion process per test, listed again by listar() and moved to a row by irPara()
// before marking.
class Excluir : public Manutencao {
 protected:
  void SetUp() override {
    Manutencao::SetUp();
    FProcesso = CriarDMNovoAs<TnKuxDPExcluirTransacao>(QStringLiteral("TnKuxDPExcluirTransacao"));
  }
  void TearDown() override {
    FProcesso.reset();
    Manutencao::TearDown();
  }
  // Clears the filters of the previous listing and goes back to office 1 and all three operations;
  // the given filters come last, so they can replace these defaults.
  RunResult listar(const QList<QPair<QString, QString>>& filtros = {}) {
    TnpqPowerParam& p = FProcesso->npqPowerParam;
    for (const char* a : {"pFinalidade", "pDataInicial", "pDataFinal", "pValor", "pCodigoAcerto", "pCodigoConta",
                          "pCodigoPessoaFin", "pCodigoPagarCab", "pContaReceber"})
      p.Param(a).Clear();
    p.Param("pCodigoEscrit").SetAsInteger(1);
    p.Param("pOperacao").SetAsString("1;2;3");
    for (const auto& [alias, valor] : filtros) p.Param(alias).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }
  QStringList listados() { return Listados(FProcesso->nClientDataSet); }
  // Leaves the cursor on the row with that code, which is the row Selecionar() acts on. When the
  // code is not listed the test is marked as failed, but the caller goes on.
  void irPara(int codigo) {
    Dataset& ds = FProcesso->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      if (ds["CodigoAcerto"].asInteger() == codigo) return;
    FAIL() << "transação " << codigo << " não listada";
  }
  DMPtr<TnKuxDPExcluirTransacao> FProcesso;
};

TEST_F(Excluir, MarkedRowsAreDeletedRefusedOnesStayMarkedAndIntegrationRowsAreNeverMarked) {
  // Here a and b can be deleted; c, d and e each have a different reason to stay.
  const int a = transacao(2, "100.00", dia), b = transacao(1, "250.00", dia), c = transacao(2, "70.00", dia),
            d = transacao(1, "30.00", dia), e = transacao(2, "45.00", dia);
  // The type makes the deletion fail later on but does not prevent marking, so c counts among the
  // rows that can be marked.
  tipo(c, 2);  // a negotiation: undone on its own page, never here
  tipo(d, 5);  // integrated from the rental module
  // e paid with cheque 321, which a compensation moved afterwards.
  FConexao->ExecuteDirect(
      "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, NUMEROCHEQUE, DATAEMISSAO, VALOR, TIPOCHEQUE, STATUSCHEQUE)"
      " values (1, 1, 321, ?, 45, 1, 2)",
      {dia});
  FConexao->ExecuteDirect(
      "insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOACERTO, DATADETALHE, STATUSCHEQUE)"
      " values (1, 1, 1, ?, ?, 6)",
      {e, dia});
  // The later cheque movement, dated a day after and tied to no transaction. It is what makes the
  // deletion of e be refused.
  FConexao->ExecuteDirect(
      "insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, DATADETALHE, STATUSCHEQUE)"
      " values (1, 1, 2, ?, 2)",
      {dia.addDays(1)});
  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  EXPECT_EQ(listados().size(), 5);
  // All five are listed and d, from integration, is the one left out of the count.
  EXPECT_EQ(FProcesso->QuantidadeExcluiveis(), 4);

  {
    // The plain pointer is used to set the expected message before the guard takes ownership. The
    // guard covers this block only, so the marking further down runs without the script.
    auto* dlg = new ScriptedDialogs;
    dlg->expectMessage(
        "Transações de integração não podem ser excluídas, essa operação deve ser feita no módulo de "
        "origem da mesma!");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    irPara(d);
    FProcesso->Selecionar();
    EXPECT_EQ(FProcesso->nClientDataSet["ExluirTransacao"].asInteger(), 0);
  }
  for (int codigo : {a, b, c, e}) {
    irPara(codigo);
    FProcesso->Selecionar();
  }
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 4);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  // Returns true although two deletions are refused: the refusals go to the message tree, and one
  // does not stop the others.
  EXPECT_TRUE(FProcesso->Gravar());

  const QString arvore = FProcesso->GetMsgTreeLista()->toText();
  for (int codigo : {a, b})
    EXPECT_TRUE(arvore.contains(
        QStringLiteral("A Transação Nº %1 foi removida com o cancelamento dos cheques selecionados!").arg(codigo)))
        << arvore.toStdString();
  for (int codigo : {c, e})
    EXPECT_TRUE(arvore.contains(QStringLiteral("Erro ao tentar remover a transação Nº %1").arg(codigo)));
  EXPECT_TRUE(arvore.contains(kux::TKuxMensagens::NaoEhTransacao())) << arvore.toStdString();
  EXPECT_TRUE(arvore.contains(kux::TKuxMensagens::ChequeMovimentadoDepois(321, 0))) << arvore.toStdString();
  // Two refused transactions with two error messages each give 4.
  EXPECT_EQ(FProcesso->GetMsgTreeLista()->count(TnTipoMensagem::ntMsgErro), 4);  // each entry and its reason
  const QStringList ficam{QString::number(c), QString::number(d), QString::number(e)};
  EXPECT_EQ(listados(), ficam);
  // Refused rows keep their mark, so the user can see them and try again; this is also why the
  // process still reports a change.
  for (int codigo : {c, e}) {
    irPara(codigo);
    EXPECT_EQ(FProcesso->nClientDataSet["ExluirTransacao"].asInteger(), 1);
  }
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 2);
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  EXPECT_EQ(linhas("select CODIGOACERTO from KUXACERTO order by 1"), ficam);
  // Three transactions remain with two cash lines each, so 6 of the original 10 are left.
  EXPECT_EQ(linhas("select count(*) from KUXCAIXA").value(0), "6");
  // Both cheque rows are still there: the refused deletion of e left its cheque as it was.
  EXPECT_EQ(linhas("select count(*) from CHEQUEDETALHE").value(0), "2");
  EXPECT_TRUE(divergencias().isEmpty());

  // Cancel unmarks every row.
  EXPECT_TRUE(FProcesso->Cancelar());
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 0);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
}

// The first part runs with the administrator's rights from the fixture; the second logs in as a
// user who may delete receipts only.
TEST_F(Excluir, SelectAllTwiceLeavesNothingMarkedAndMarkingNeedsTheDeletionRight) {
  const int a = transacao(2, "100.00", dia), b = transacao(1, "50.00", dia), d = transacao(1, "30.00", dia);
  // Type 8 is treated as integration, like type 5 in the test above.
  tipo(d, 8);
  ASSERT_EQ(listar().status, RunResult::Status::Concluido);
  FProcesso->SelecionarTodos();
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 2);  // the integration row skipped silently
  // With every row that can be marked already marked, the same call clears them.
  FProcesso->SelecionarTodos();
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 0);
  EXPECT_FALSE(FProcesso->GetTemAlteracao());
  irPara(a);
  FProcesso->Selecionar();
  EXPECT_TRUE(FProcesso->GetTemAlteracao());
  // Row 0 is the marked payment and row 2 the integration receipt; each state has its own
  // background.
  EXPECT_EQ(FProcesso->PegarEstiloCelula(0, "CodigoAcerto").fundo, 0x90EE90);
  EXPECT_EQ(FProcesso->PegarEstiloCelula(2, "CodigoAcerto").fundo, 0xD3D3D3);

  const int usuario = Session::criarUsuario("caixa", "senha-caixa", false);
  // The right is given for receipts alone, so the outcome depends on the operation of the row
  // under the cursor.
  Session::definirDireito(usuario, "dirRecebimentoExclusao", u'8');
  Session::current().logout();
  Session::current().login("caixa", "senha-caixa");
  irPara(a);  // a payment: no right
  // The payment was marked before the login changed. The right is checked before the mark is
  // touched, so the row stays at 1, and unmarking needs the right as well.
  EXPECT_THROW(FProcesso->Selecionar(), Error);
  EXPECT_EQ(FProcesso->nClientDataSet["ExluirTransacao"].asInteger(), 1);
  irPara(b);  // a receipt: allowed
  FProcesso->Selecionar();
  EXPECT_EQ(FProcesso->QuantidadeMarcadas(), 2);
}

// Most amounts are equal on purpose, so that dates, persons and keys have to tell the transactions
// apart.
TEST_F(Excluir, FiltersSelectTheTransactionsTheyName) {
  const int pago1 = transacao(2, "100.00", dia), pago2 = transacao(2, "100.00", dia.addDays(30)),
            zero = transacao(3, "10.00", dia, 4, 5), recebido = transacao(1, "100.00", dia.addDays(2)),
            outro = transacao(2, "100.00", dia.addDays(3));
  // Set directly in the table, as the transaction was saved with 10.00. It shows that a filter of
  // 0 searches for zero and is not taken as an empty filter.
  FConexao->ExecuteDirect("update KUXACERTO set VALORACERTO = 0 where CODIGOACERTO = ?", {zero});
  // Payable 7 has two instalments, each settled by its own transaction, so filtering by its key
  // must bring both.
  parcelaPaga(7, 1, 2, pago1, "100.00", dia);
  parcelaPaga(7, 2, 2, pago2, "100.00", dia.addDays(30));
  // Another payable of the same person: the person filter finds it and the filter by key 7 does
  // not.
  parcelaPaga(8, 1, 1, outro, "100.00", dia);
  parcelaRecebida(3, 1, recebido, dia);
  // Turns codes into the texts Listados() returns, in the order given.
  const auto n = [](std::initializer_list<int> l) {
    QStringList s;
    for (int v : l) s << QString::number(v);
    return s;
  };
  // The lists are compared in order as well as content. The period from 06/11 to 08/11 keeps the
  // receipt of 07/11 and the payment of 08/11, its last day. From 01/12 with no end only pago2
  // remains, dated 05/12.
  const struct {
    const char* caso;
    QList<QPair<QString, QString>> filtros;
    QStringList esperado;
  } casos[] = {
      {"nenhum", {}, n({pago1, pago2, zero, recebido, outro})},
      {"valor zero", {{"pValor", "0"}}, n({zero})},
      {"valor", {{"pValor", "100,00"}}, n({pago1, pago2, recebido, outro})},
      {"chave do pagar", {{"pCodigoPagarCab", "7"}}, n({pago1, pago2})},
      // With a payable key the receivable filter is ignored and the person matches payables only.
      {"chave do pagar e receber", {{"pCodigoPagarCab", "7"}, {"pContaReceber", "3"}}, n({pago1, pago2})},
      {"pessoa do pagar", {{"pCodigoPessoaFin", "50"}}, n({pago1, pago2, outro})},
      {"pessoa do receber", {{"pCodigoPessoaFin", "60"}}, n({recebido})},
      {"duas pessoas: a união", {{"pCodigoPessoaFin", "50;60"}}, n({pago1, pago2, recebido, outro})},
      {"conta a receber", {{"pContaReceber", "3"}}, n({recebido})},
      {"período", {{"pDataInicial", "06/11/2026"}, {"pDataFinal", "08/11/2026"}}, n({recebido, outro})},
      {"só início", {{"pDataInicial", "01/12/2026"}}, n({pago2})},
      {"operação", {{"pOperacao", "3"}}, n({zero})},
      {"transação", {{"pCodigoAcerto", QString::number(pago2)}}, n({pago2})},
      {"conta", {{"pCodigoConta", "5"}}, n({zero})},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A filter that excludes rows is no refusal, so the run must conclude in each of the cases.
    ASSERT_EQ(listar(c.filtros).status, RunResult::Status::Concluido);
    EXPECT_EQ(listados(), c.esperado);
  }
  // The end falls one day before the start, so the run is refused with a message instead of giving
  // an empty list.
  const RunResult r = listar({{"pDataInicial", "10/11/2026"}, {"pDataFinal", "09/11/2026"}});
  EXPECT_NE(r.status, RunResult::Status::Concluido);
  EXPECT_EQ(r.mensagem, "A Data Final não pode inferior a Data Inicial, verifique!");
}

}  // namespace
