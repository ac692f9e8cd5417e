// The cancellation and deletion of invoices in the database: the effects per
// operation on one fully linked invoice, the one transaction, the guards and
// the summaries.
#include <platform/error.h>
#include <platform/messages.h>

#include "cancelamento_fixture.h"

using namespace platform;

namespace {

// Adds nothing to the shared fixture; it gives the tests below their suite name.
class CancelarNota : public zuli::test::BaseCancelamento {};

// Runs the same fully linked invoice 5 through operation 1 (cancel) and operation 2 (delete). The
// two differ in whether the header and its complement row survive; the checks on the linked tables
// are the same for both.
TEST_F(CancelarNota, EachOperationRemovesOrReleasesWhatHangsOnTheInvoice) {
  const struct {
    int operacao;
    bool cabecalho;  // the header stays, zeroed and marked cancelled
  } casos[] = {{1, true}, {2, false}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.operacao);
    // Called by hand because gtest sets up once per test, not once per case: without it the second
    // case would start from what the first one left, and the exact counts below would not hold.
    SetUp();
    notaCompleta();
    nota(4);  // an invoice outside the selection by number
    auto p = processo(caso.operacao, "5");
    DialogsGuard g(std::make_unique<ScriptedDialogs>());
    // The invoice hangs on a protocol, so the run stops to ask; "Sim" lets it go on. The refusal
    // is covered in SummariesAndQuestions.
    static_cast<ScriptedDialogs&>(g.dialogs()).expect("já foram protocolados", "Sim");
    p->Executar();
    EXPECT_FALSE(p->TemMsgErro()) << p->TextoMensagens().toStdString();
    EXPECT_EQ(contar("SERVICONOTA", "NUMERONS = 5"), caso.cabecalho ? 1 : 0);
    EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NUMERONS = 5"), caso.cabecalho ? 1 : 0);
    if (caso.cabecalho) {
      EXPECT_EQ(valor("SERVICONOTA", "CANCELADANS", "NUMERONS = 5"), "1");
      // All the amounts sit in one condition, so a single value left above zero brings the count
      // from 1 to 0.
      EXPECT_EQ(contar("SERVICONOTA",
                       "NUMERONS = 5 AND VALORBRUTO = 0 AND VALORLIQUIDO = 0 AND BASEISS = 0 AND"
                       " VALORISS = 0 AND VALORISSRETIDO = 0 AND ALIQISSRETIDO = 0"),
                1);
      // The kept header must also let go of its protocol item, not just lose its amounts.
      EXPECT_EQ(contar("SERVICONOTA", "NUMERONS = 5 AND CODIGOPROTOCOLO IS NULL AND SEQITEMPRO IS NULL"), 1);
    }
    for (const char* t : {"SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SNBASEIMPDET", "CONTARECEBER", "SERVICONOTACTB"})
      EXPECT_EQ(contar(t, "NUMERONS = 5"), 0) << t;
    // The variable service is released, not deleted: its row survives with all three columns of
    // the invoice link emptied.
    EXPECT_EQ(contar("SERVICOVARIAVEL", "NUMERONS IS NULL AND SERIENS IS NULL AND SEQSERVNOTAITEM IS NULL"), 1);
    EXPECT_EQ(contar("KUXLCTOCTB"), 0);
    EXPECT_EQ(contar("KUXLCTOGER"), 0);
    EXPECT_EQ(contar("LCTOCTB"), 1);  // invoice 6's key stays
    // None is left for invoice 5 by the loop above, so the one remaining row belongs to another
    // invoice.
    EXPECT_EQ(contar("SERVICONOTACTB"), 1);
    EXPECT_EQ(contar("KUXACERTO"), 0);
    // The protocol item stays in its table and is marked as cancelled.
    EXPECT_EQ(contar("PROTOCOLOITEM", "CANCELADO = 1"), 1);
    // The month of the invoice is undone; the month before stays billed.
    EXPECT_EQ(contar("SERVICOFIXOFATURADO"), 1);
    // Together with the total of 1 above, this proves that the December row went and not the
    // November one.
    EXPECT_EQ(contar("SERVICOFIXOFATURADO", "COMPETENCIA = '2026-11-01'"), 1);
    // Invoice 4 shares the tables but not the selection "5", so it must come out untouched.
    EXPECT_EQ(contar("SERVICONOTA", "NUMERONS = 4 AND CANCELADANS = '0'"), 1);
    EXPECT_TRUE(contem(*p, "A Transação Nº 41 foi removida com o cancelamento dos cheques selecionados!"));
    EXPECT_TRUE(contem(*p, caso.cabecalho ? "1 Nota Fiscal cancelada!" : "1 Nota Fiscal excluída!"));
    EXPECT_TRUE(contem(*p, "Concluído!"));
  }
}

// Compares a dump of the database from before the run with one from after the failure, so a change
// left behind in a dumped table shows up without being named here.
TEST_F(CancelarNota, AFailureAnywhereLeavesEveryTableAsItWas) {
  const struct {
    const char* caso;
    int tipoAcerto;
    // 0 injects no failure: in that case the kind of settlement passed to notaCompleta makes the
    // run fail by itself.
    int comandoFalho;
    const char* erro;
  } casos[] = {
      {"falha no terceiro comando", 1, 3, "falha simulada"},
      {"transação que não pode ser removida", 5, 0, "Erro ao tentar remover a transação Nº 41."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    SetUp();
    notaCompleta(caso.tipoAcerto);
    nota(3);
    // Taken after the data is in place and right before the run, so a difference can come only
    // from the run.
    const QString antes = dump();
    auto p = processo(1);
    DialogsGuard g(std::make_unique<ScriptedDialogs>());
    static_cast<ScriptedDialogs&>(g.dialogs()).expect("já foram protocolados", "Sim");
    if (caso.comandoFalho)
      p->AntesDeComando = [&](int i, const QString&) {
        // Thrown before the third command is sent, when two have already run; the dump matches
        // afterwards only if those two are rolled back.
        if (i == caso.comandoFalho) throw Error(QStringLiteral("falha simulada"));
      };
    // Goes through the runner because the test needs the failure as a status and a message;
    // calling Executar directly would let the exception out into the test.
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8(caso.erro))) << r.mensagem.toStdString();
    EXPECT_EQ(dump(), antes);
    // A rolled-back run must not claim success: neither the summary nor the closing line may be
    // among its messages.
    EXPECT_FALSE(contem(*p, "cancelada")) << p->TextoMensagens().toStdString();
    EXPECT_FALSE(contem(*p, "Concluído!"));
  }
}

// An invoice can be deleted only from the end of its series, and not while it has a receipt. The
// two halves of the test take these rules one at a time.
TEST_F(CancelarNota, DeletionKeepsTheEndOfTheSeriesAndInvoicesWithReceiptsAndSaysWhy) {
  for (int n : {9, 10, 11, 12, 13}) nota(n);
  // Invoice 13 exists but lies outside 10-12, so it blocks all three selected invoices and the
  // five rows remain.
  auto p = processo(2, "10-12");
  p->Executar();
  EXPECT_EQ(contar("SERVICONOTA"), 5);
  EXPECT_TRUE(contem(*p, "3 Notas Fiscais não excluídas, existem notas posteriores na série!"));
  EXPECT_TRUE(contem(*p, "Nenhuma Nota Fiscal foi excluída!"));

  // Without 13 they go, highest first; a receipt keeps its invoice whatever the operation.
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTA WHERE NUMERONS = 13");
  recebimento("A9");
  // 12, 11 and 10 are each the last of the series when their turn comes, so they go; 9 becomes the
  // last as well but is held by its receipt.
  auto q = processo(2, "9-12");
  q->Executar();
  EXPECT_EQ(contar("SERVICONOTA"), 1);
  EXPECT_EQ(contar("SERVICONOTA", "NUMERONS = 9"), 1);
  EXPECT_EQ(contar("CONTARECEBER", "NUMERONS = 9"), 1);
  EXPECT_TRUE(contem(*q, "1 Nota Fiscal não excluída, existe recebimento para a mesma!"));
  EXPECT_TRUE(contem(*q, "3 Notas Fiscais excluídas!"));
  // Kept invoices are listed by series and number, the number padded to six digits.
  EXPECT_TRUE(contem(*q, "    A 000009"));
  const QString t = q->TextoMensagens();
  // The order of the numbers in the messages shows the highest going first. Taken from the lowest
  // up, each invoice would still have later ones behind it and be refused.
  EXPECT_LT(t.indexOf("000012"), t.indexOf("000011"));
  EXPECT_LT(t.indexOf("000011"), t.indexOf("000010"));
}

TEST_F(CancelarNota, TheLatestReceiptIsComparedAsANumber) {
  // "9" is above "10" as text; an instalment document "A12-2" is no number at all.
  for (int n : {8, 9, 10, 12}) nota(n);
  // Renames the receivable's document so that the receipt entered next for invoice 12 carries the
  // instalment form.
  FConexao->ExecuteDirect("UPDATE CONTARECEBER SET NUMERODCTOCR = 'A12-2' WHERE NUMERONS = 12");
  recebimento("A12-2");
  recebimento("A9");
  FConexao->ExecuteDirect("DELETE FROM SERVICONOTA WHERE NUMERONS = 12");  // received, gone from the series
  auto p = processo(2, "8-10");
  p->Executar();
  EXPECT_EQ(contar("SERVICONOTA"), 3) << p->TextoMensagens().toStdString();
  // 10 is the last one but older than the receipt of 12: kept, and 9 and 8 behind it.
  EXPECT_TRUE(contem(*p, "1 Nota Fiscal não excluída por ser anterior a última recebida!"));
  // These two are 9 and 8. Invoice 9 has a receipt of its own, yet it is counted here because 10
  // still follows it in the series.
  EXPECT_TRUE(contem(*p, "2 Notas Fiscais não excluídas, existem notas posteriores na série!"));
}

// Covers the closing messages for none and for several invoices, then the two questions that can
// stop a run before it changes anything.
TEST_F(CancelarNota, SummariesAndQuestions) {
  {
    auto p = processo(1);
    p->Executar();
    // Compared as a whole text: with nothing selected there is one line of information and no
    // "Concluído!".
    EXPECT_EQ(p->TextoMensagens(), "[Informação] Nenhuma Nota Fiscal foi cancelada!\n");
  }
  nota(1);
  nota(2);
  {
    auto p = processo(1);
    p->Executar();
    EXPECT_TRUE(contem(*p, "2 Notas Fiscais canceladas!"));
    EXPECT_TRUE(p->TextoMensagens().trimmed().endsWith("Concluído!"));
  }
  // Starts again from fresh data, without invoices 1 and 2, which were cancelled above.
  SetUp();
  notaCompleta();
  // One dump serves both refusals below; it is compared at the end of the test.
  const QString antes = dump();
  {
    DialogsGuard g(std::make_unique<ScriptedDialogs>());
    static_cast<ScriptedDialogs&>(g.dialogs()).expect("já foram protocolados", "Não");
    auto p = processo(1);
    // A refusal by the user leaves the run as EAbort, and the reason is still found among the
    // messages.
    EXPECT_THROW(p->Executar(), EAbort);
    EXPECT_TRUE(contem(*p, "Operação cancelada pelo usuário!"));
  }
  // Out of test mode the consequences are asked first.
  Settings::current().setValue("modoTeste", false);
  {
    DialogsGuard g(std::make_unique<ScriptedDialogs>());
    // Saying no to this first question ends the run, so no answer is scripted for the protocol
    // question.
    static_cast<ScriptedDialogs&>(g.dialogs()).expect("não pode ser desfeito", "Não");
    auto p = processo(1);
    EXPECT_THROW(p->Executar(), EAbort);
  }
  // The flag is set on the current settings, not on this process, so it has to be put back before
  // anything else runs.
  Settings::current().setValue("modoTeste", true);
  EXPECT_EQ(dump(), antes);
}

TEST_F(CancelarNota, NumberAndClientSelectionsAreBoundAndMalformedOnesRefusedByName) {
  // Invoice 13 belongs to client 8, the others to client 7, so the number and client filters can
  // be told apart.
  for (int n : {10, 11, 12, 13, 15, 16}) nota(n, QDate(2026, 12, 10), n == 13 ? 8 : 7);
  auto p = processo(1, "10;12-15", "7");
  p->Executar();
  // "10;12-15" for client 7 gives 10, 12 and 15: 13 is another client's, 14 does not exist, and 11
  // and 16 lie outside the selection.
  EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1'"), 3) << p->TextoMensagens().toStdString();
  EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1' AND NUMERONS IN (10, 12, 15)"), 3);
  // A statement after the separator, a range without an end and a quoted condition: each must be
  // refused as a malformed selection.
  for (const char* ruim : {"10; drop table SERVICONOTA", "5-", "1' or '1'='1"}) {
    SCOPED_TRACE(ruim);
    // Refused where it is typed (screen, --run) and again by the run itself.
    try {
      processo(1, QString::fromUtf8(ruim))->Executar();
      // Reached only when no exception came, which means the malformed text was accepted.
      ADD_FAILURE() << "aceitou";
    } catch (const EnParam& e) {
      // The error must name the parameter and repeat the text that was typed.
      EXPECT_EQ(e.item(), "pNumeroNS");
      EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(ruim))) << e.mensagem().toStdString();
    }
    EXPECT_THROW(zuli::cancelamento::LerNumeros("pNumeroNS", QString::fromUtf8(ruim)), EnParam);
  }
  // The table is still there with its six rows after the three refused texts.
  EXPECT_EQ(contar("SERVICONOTA"), 6);
}

// The billed fixed service has to be undone for the invoices really cancelled, not for the whole
// range selected.
TEST_F(CancelarNota, AnInvoiceKeptInsideTheRangeKeepsItsBilledFixedService) {
  nota(10, QDate(2026, 12, 10), 7);
  nota(11, QDate(2026, 12, 10), 8);
  nota(12, QDate(2026, 12, 10), 7);
  // Invoice 11, the only one of client 8, has a receipt and is therefore kept although 10-12
  // includes it.
  recebimento("A11");
  for (int cliente : {7, 8})
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " VALUES (1, ?, 1, '2026-12-01')",
        {cliente});
  auto p = processo(1, "10-12");
  p->Executar();
  EXPECT_TRUE(contem(*p, "2 Notas Fiscais canceladas!"));
  // Both clients started with a December row; client 7's goes with invoices 10 and 12, client 8's
  // stays with invoice 11.
  EXPECT_EQ(contar("SERVICOFIXOFATURADO"), 1);
  EXPECT_EQ(contar("SERVICOFIXOFATURADO", "CODIGOPESSOAFIN = 8"), 1);
}

// The return folder is enabled and required for operation 3 alone. Going back to 2 shows that the
// state follows each change of the operation and does not stick once switched on.
TEST_F(CancelarNota, TheFolderFollowsTheOperation) {
  auto p = processo(1);
  EXPECT_FALSE(p->Param("pPathRetornoNFSe").enabled());
  p->Param("pOperacao").SetAsString("3");
  EXPECT_TRUE(p->Param("pPathRetornoNFSe").enabled());
  EXPECT_TRUE(p->Param("pPathRetornoNFSe").required());
  p->Param("pOperacao").SetAsString("2");
  EXPECT_FALSE(p->Param("pPathRetornoNFSe").enabled());
  EXPECT_FALSE(p->Param("pPathRetornoNFSe").required());
}

}  // namespace
