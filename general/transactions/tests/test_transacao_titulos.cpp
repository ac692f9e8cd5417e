// Titles settled on the transaction page: the picker's filters and marks,
// the lines they leave in the transaction, the save, reload, unmark and
// deletion with the balances and situations after each step; the titles to
// settle marked without a window; the client's contract cash account
// proposed as destination.
#include "fixture_pagina.h"
#include "KuxDPTransacaoTitulo.h"
#include "KuxGerenciadorTitulosRecebFat.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>
#include <platform/ui_service.h>

#include <functional>

using namespace platform;
using platform::test::EntrarComoAdministrador;
using Lista = TnKuxDPTransacao::Lista;

namespace {

// The page is opened on this date in every test here; the general titles fall due on both sides of
// it, from 01/12 to 20/12.
const QDate dia(2026, 12, 10);
Decimal D(const char* v) { return Decimal::fromString(v); }

// The clerk at the picker's window: it runs the filter, then does what the test says.
class Balcao : public HeadlessUi {
 public:
  // Holds the test's own steps and checks, run while the picker is open. An ASSERT in it leaves
  // just the lambda, so the test body goes on after AbrirTitulos.
  std::function<void(TnKuxDPTransacaoTitulo&)> FAcao;
  // Counts picker openings, so a test can tell a picker that opened once from marking done with no
  // window at all.
  int FVezes = 0;
  using HeadlessUi::ShowFormModal;
  // The using line above keeps the base overloads visible, which this override would otherwise
  // hide. Any module other than the picker gets false; the picker gets true whatever FAcao did.
  bool ShowFormModal(DataModule& dm, QObject*, int, int) override {
    auto* p = dynamic_cast<TnKuxDPTransacaoTitulo*>(&dm);
    if (!p) return false;
    ++FVezes;
    // The filter runs before FAcao so that the dataset is already filled with the parameters the
    // page passed; the reload test reads its marks without a run of its own.
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    if (FAcao) FAcao(*p);
    return true;
  }
};

// Seeds a small ledger for the tests, where a title is named header/title. Payables are 1/1 and
// 1/2 of supplier 1 and 2/1 of supplier 2; receivables are 7/1 and 7/2 of client 3 and 8/1 of
// client 5.
class Titulos : public PaginaTeste {
 protected:
  void SetUp() override {
    PaginaTeste::SetUp();
    // SERVICOCONTRATO goes first because its rows carry codes from the other two tables. Rows left
    // here would clash with the fixed codes inserted below and in the contract test.
    for (const char* t : {"SERVICOCONTRATO", "CAIXACONTA", "PESSOAFINANCEIRO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    for (const auto& [codigo, nome] : {std::pair{1, "Fornecedor Um"}, std::pair{2, "Fornecedor Dois"},
                                       std::pair{3, "Cliente Três"}, std::pair{5, "Cliente Cinco"}})
      FConexao->ExecuteDirect("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (?, ?, '1')",
                              {codigo, nome});
    // Payables: supplier 1 owes two instalments, the second partly paid by
    // transaction 99 (50,00 with 2,00 interest); supplier 2 one.
    titulo(2, 1, 1, 1, 13, "100.00", "100.00", 1, QDate(2026, 12, 5));
    // The balance is the value less the principal written off, 200.00 - 50.00 = 150.00; the 2,00
    // of interest does not lower it. Situation 2 marks it partly paid.
    titulo(2, 1, 2, 1, 13, "200.00", "150.00", 2, QDate(2026, 12, 20));
    titulo(2, 2, 1, 2, 13, "300.00", "300.00", 1, QDate(2026, 12, 8));
    // This write-off belongs to transaction 99, not to one the tests save, so undoing a test's
    // payment must bring title 1/2 back to 150.00 and situation 2, never to 200.00.
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, VALORJUROBAIXA, CODIGOACERTO) values (1, 1, 2, 1, '2026-11-10', 50, 2, 99)");
    // General receivables of clients 3 and 5.
    titulo(1, 7, 1, 3, 10, "80.00", "80.00", 1, QDate(2026, 12, 1));
    titulo(1, 7, 2, 3, 10, "120.00", "120.00", 1, QDate(2026, 12, 15));
    titulo(1, 8, 1, 5, 10, "40.00", "40.00", 1, QDate(2026, 12, 3));
    auto ui = std::make_unique<Balcao>();
    // The pointer is taken before the move, since install receives the ownership.
    FBalcao = ui.get();
    UiService::install(std::move(ui));
    criarPagina();
  }
  // The page goes first, while the UI service it was created under is still installed; the base
  // fixture is torn down last.
  void TearDown() override {
    FPagina.reset();
    UiService::install(nullptr);
    PaginaTeste::TearDown();
  }

  // Type 2 writes a payable, any other value a receivable. The header is updated or inserted, so a
  // second instalment reuses it and overwrites its value: header 1 ends with 200.00, the value of
  // its last title. Balance and situation are stored as given, so the caller must keep them
  // consistent.
  void titulo(int tipo, int cab, int codigo, int pessoa, int conta, const char* valor, const char* saldo, int situacao,
              const QDate& vencto) {
    const bool pagar = tipo == 2;
    FConexao->ExecuteDirect(
        QStringLiteral("update or insert into %1 (CODIGOESCRIT, %2, CODIGOPESSOAFIN, CODIGOCONTA, %3, PARCELASCAB)"
                       " values (1, ?, ?, ?, ?, 2) matching (CODIGOESCRIT, %2)")
            .arg(pagar ? "KUXCONTAPAGARCAB" : "KUXCONTARECEBERCAB", pagar ? "CODIGOPAGARCAB" : "CODIGORECEBERCAB",
                 pagar ? "VALORPAGCAB" : "VALORRECCAB"),
        {cab, pessoa, conta, D(valor).toVariant()});
    // This suffix completes the column names below: VALOR%4 becomes VALORPAG or VALORREC. The
    // title code is bound twice, as code and as instalment number, and the document comes out as
    // NF-2/1 for title 1 of header 2.
    const QString s = pagar ? QStringLiteral("PAG") : QStringLiteral("REC");
    FConexao->ExecuteDirect(
        QStringLiteral("insert into %1 (CODIGOESCRIT, %2, %3, PARCELA%4, DATALANCAMENTO%4, DATAVENCIMENTO%4, VALOR%4,"
                       " SALDO%4, SITUACAO%4, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTO%4) values (1, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, ?)")
            .arg(pagar ? "KUXCONTAPAGAR" : "KUXCONTARECEBER", pagar ? "CODIGOPAGARCAB" : "CODIGORECEBERCAB",
                 pagar ? "CODIGOPAGAR" : "CODIGORECEBER", s),
        {cab, codigo, codigo, QDate(2026, 11, 1), vencto, D(valor).toVariant(), D(saldo).toVariant(), situacao, conta,
         pessoa, QStringLiteral("NF-%1/%2").arg(cab).arg(codigo)});
  }

  // Operation 1 is used with receivables and 2 with payables. Code 0 opens a new transaction. The
  // last argument lists titles to settle as office|header|title| joined by semicolons:
  // "1|7|1|;1|7|2|" asks for 7/1 and 7/2.
  RunResult abrir(int operacao, int codigo = 0, const QString& baixar = {}) {
    return abrirPagina(operacao, codigo, dia, baixar);
  }
  // The picker's rows left by the filter: "header/title" each.
  static QStringList visiveis(TnKuxDPTransacaoTitulo& p) {
    // The rows come in the dataset's own order, which the tests compare too. The walk leaves the
    // cursor past the last row, so position it with irPara before marking anything.
    QStringList s;
    Dataset& ds = p.CdsTitulos();
    for (ds.first(); !ds.eof(); ds.next()) s << ds["CODIGOCABECALHO"].asString() + u'/' + ds["CODIGOTITULO"].asString();
    return s;
  }
  // On success the cursor stays on the title found, ready for Alternar; on failure it is at the
  // end. The title code is compared as text because billing titles have codes such as R2.
  static bool irPara(TnKuxDPTransacaoTitulo& p, int cab, int tit) {
    Dataset& ds = p.CdsTitulos();
    for (ds.first(); !ds.eof(); ds.next())
      if (ds["CODIGOCABECALHO"].asInteger() == cab && ds["CODIGOTITULO"].asString() == QString::number(tit))
        return true;
    return false;
  }
  QStringList origens() {
    // Reads the entity's lines, not the grid, as header/title|value, for example 1/2|150.00; a
    // line without a title shows as 0/0.
    QStringList s;
    for (const kux::TConta* c : FPagina->Entidade().ContasOrigem())
      s << QStringLiteral("%1/%2|%3")
               .arg(c->Titulo ? c->Titulo->CodigoCab : 0)
               .arg(c->Titulo ? c->Titulo->CodigoTitulo : 0)
               .arg(c->ValorConta.toString());
    return s;
  }
  // Confirms the proposed destination by Enter: the balancing value saves.
  void destinoESalvar(int conta) {
    // Follows the clerk's steps in order: new row, account typed, account left, Enter, value left.
    // No save action is called, yet callers find the payment in the database right after.
    FPagina->Linhas().SetListaAtiva(Lista::Destinos);
    FPagina->Linhas().CdsDestino.append();
    FPagina->Linhas().DigitarConta(Lista::Destinos, QString::number(conta));
    FPagina->Linhas().SairConta(Lista::Destinos);
    int tecla = Qt::Key_Return;
    FPagina->Linhas().TeclaGrade(Lista::Destinos, tecla, Qt::NoModifier);
    FPagina->Linhas().SairValor(Lista::Destinos);
    // A failure here returns from this helper alone; the calling test carries on.
    ASSERT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
  }
  QStringList pagar() {
    // Reads the stored rows as header|title|balance|situation, so it shows what a save wrote
    // rather than what the picker displays.
    return linhas("select CODIGOPAGARCAB, CODIGOPAGAR, SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR order by 1, 2");
  }

  // Borrowed pointer: UiService owns the object until TearDown installs null.
  Balcao* FBalcao = nullptr;
};

TEST_F(Titulos, FiltersLeaveTheTitlesAskedFor) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  struct Caso {
    const char* nome;
    QList<std::pair<const char*, const char*>> params;
    QStringList linhas;
  };
  // The period 06/12 to 31/12 drops 1/1, due on 05/12, but a start date alone filters nothing, so
  // 1/1 stays. The balance filter looks at what is left, not the face value: 150,00 finds 1/2,
  // issued for 200.00. The person filter takes lists and ranges.
  const Caso casos[] = {
      {"nenhum", {}, {"1/1", "2/1", "1/2"}},
      {"pessoa 1;3-5", {{"pCodigoPessoaFin", "1;3-5"}}, {"1/1", "1/2"}},
      {"pessoa 2", {{"pCodigoPessoaFin", "2"}}, {"2/1"}},
      {"vencimento", {{"pDataInicial", "06/12/2026"}, {"pDataFinal", "31/12/2026"}}, {"2/1", "1/2"}},
      {"só data inicial", {{"pDataInicial", "06/12/2026"}}, {"1/1", "2/1", "1/2"}},
      {"situações 1;2", {{"pSituacao", "1;2"}}, {"1/1", "2/1", "1/2"}},
      {"parcial", {{"pSituacao", "2"}}, {"1/2"}},
      {"saldo", {{"pSaldo", "150,00"}}, {"1/2"}},
      {"título", {{"pTitulo", "2"}}, {"1/2"}},
      {"documento", {{"pDocumento", "NF-2/1"}}, {"2/1"}},
      // No such column on the general model's titles: the parameter is ignored.
      {"nosso número", {{"pNossoNumero", "123"}}, {"1/1", "2/1", "1/2"}},
  };
  FBalcao->FAcao = [&casos](TnKuxDPTransacaoTitulo& p) {
    EXPECT_FALSE(p.npqPowerParam.Param("pNossoNumero").visible());
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      // Parameters keep their values between runs of the same picker, so each case clears them all
      // first; otherwise one case's filter would narrow the next.
      for (const char* a : {"pCodigoPessoaFin", "pDataInicial", "pDataFinal", "pSituacao", "pSaldo", "pTitulo",
                            "pDocumento", "pNossoNumero"})
        p.npqPowerParam.Param(QLatin1String(a)).Clear();
      for (const auto& [a, v] : c.params) p.npqPowerParam.Param(QLatin1String(a)).SetAsString(QString::fromUtf8(v));
      ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
      EXPECT_EQ(visiveis(p), c.linhas);
    }
  };
  FPagina->AbrirTitulos();
  // The checks live in the callback, so without this count a picker that never opened would let
  // the test pass.
  EXPECT_EQ(FBalcao->FVezes, 1);
}

TEST_F(Titulos, APaymentOfTwoInstalmentsIsPickedSavedReloadedUnmarkedAndDeleted) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  FBalcao->FAcao = [this](TnKuxDPTransacaoTitulo& p) {
    p.npqPowerParam.Param("pCodigoPessoaFin").SetAsString("1");
    p.npqPowerParam.Param("pSituacao").SetAsString("1;2");
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
    ASSERT_EQ(visiveis(p), (QStringList{"1/1", "1/2"}));
    for (int tit : {1, 2}) {
      // Alternar toggles the row under the cursor, and visiveis has just left the cursor at the
      // end.
      ASSERT_TRUE(irPara(p, 1, tit));
      p.Alternar();
    }
    EXPECT_EQ(p.Quantidade(), 2);
    // The total adds balances, 100.00 + 150.00, not face values, which would give 300,00.
    EXPECT_EQ(p.TextoTotal(), "250,00");
    EXPECT_EQ(p.PegarEstiloCelula(0, "SALDO").texto, 0x008000);
    EXPECT_TRUE(p.DetalhamentoHabilitado());
  };
  FPagina->AbrirTitulos();
  // The partly paid title pays what is left of it: 200,00 less the 50,00 written off.
  EXPECT_EQ(origens(), (QStringList{"1/1|100.00", "1/2|150.00"}));
  EXPECT_EQ(FPagina->Linhas().CdsOrigem.recordCount(), 2);
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  destinoESalvar(4);
  // Both titles are settled, with balance zero and situation 3; supplier 2's title must not move.
  EXPECT_EQ(pagar(), (QStringList{"1|1|0.00|3", "1|2|0.00|3", "2|1|300.00|1"}));
  EXPECT_TRUE(divergencias().isEmpty());
  // Takes the first row, which relies on the saved payment being the sole transaction stored.
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0).toInt();
  ASSERT_GT(codigo, 0);

  // Reloaded: both titles marked again, each counted once; one unmarked after the question.
  ASSERT_EQ(abrir(2, codigo).status, RunResult::Status::Concluido);
  FBalcao->FAcao = [](TnKuxDPTransacaoTitulo& p) {
    EXPECT_EQ(p.Quantidade(), 2);
    EXPECT_EQ(p.TextoTotal(), "250,00");
    ASSERT_TRUE(irPara(p, 1, 2));
    EXPECT_EQ(p.CdsTitulos()["SELECIONADO"].asInteger(), 1);
    // The stored balance is 0.00 by now; while its own transaction is open, the picker shows the
    // 150.00 that this transaction pays.
    EXPECT_EQ(p.CdsTitulos()["SALDO"].asDecimal(), D("150.00"));
    auto* dlg = new ScriptedDialogs;
    // The answers are used in order: the first toggle is refused and leaves the mark, the second
    // is confirmed and removes it.
    dlg->expect("Deseja Realmente Cancelar a Seleção deste Título?", "Não")
        .expect("Deseja Realmente Cancelar a Seleção deste Título?", "Sim");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    p.Alternar();
    EXPECT_EQ(p.Quantidade(), 2);
    p.Alternar();
    EXPECT_EQ(p.Quantidade(), 1);
    EXPECT_EQ(p.TextoTotal(), "100,00");
    EXPECT_EQ(p.CdsTitulos()["SELECIONADO"].asInteger(), 0);
  };
  FPagina->AbrirTitulos();
  EXPECT_EQ(origens(), QStringList{"1/1|100.00"});
  // The destination was saved with 250.00. With just 1/1 left among the origins it must come down
  // to 100.00, or the two sides would not balance on saving.
  FPagina->Linhas().CdsDestino.first();
  FPagina->Linhas().CdsDestino.edit();
  FPagina->Linhas().CdsDestino["VALOR"].setValue(QVariant::fromValue(D("100.00")));
  FPagina->Linhas().CdsDestino.post();
  FPagina->actGravarExecute();
  ASSERT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
  // Title 1/2 returns to its state before this transaction, 150.00 and situation 2, because the
  // write-off of transaction 99 still stands.
  EXPECT_EQ(pagar(), (QStringList{"1|1|0.00|3", "1|2|150.00|2", "2|1|300.00|1"}));
  EXPECT_TRUE(divergencias().isEmpty());

  ASSERT_EQ(abrir(2, codigo).status, RunResult::Status::Concluido);
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Deseja remover a transação ?", "Sim");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    FPagina->ExcluirTransacao();
  }
  // Deletion reopens 1/1 in full with situation 1; 1/2 had already been released by the previous
  // save.
  EXPECT_EQ(pagar(), (QStringList{"1|1|100.00|1", "1|2|150.00|2", "2|1|300.00|1"}));
  EXPECT_TRUE(saldos().isEmpty());
}

TEST_F(Titulos, TitlesToSettleAreMarkedWithoutAWindowAndAContractAccountIsProposed) {
  // Client 3's contract pays into the cash account whose plan is the bank.
  FConexao->ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (1, 'BANCO', 4)");
  // Links client 3 to cash account 1, whose plan account is 4; that is the code expected as
  // destination below.
  FConexao->ExecuteDirect(
      "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
      " CODIGOCAIXACONTA, VENCIMENTOFIXOVAR, VCTOSABDOMFER) values (1, 3, '0', '0', '0', '0', '0', '0', 1, 1, 1)");
  ASSERT_EQ(abrir(1, 0, "1|7|1|;1|7|2|").status, RunResult::Status::Concluido);
  FPagina->MarcarTitulosPendentes();
  EXPECT_EQ(FBalcao->FVezes, 0);
  // Marking uses up the pending list.
  EXPECT_TRUE(FPagina->Entidade().ListaTitulosBaixar.isEmpty());
  EXPECT_EQ(origens(), (QStringList{"7/1|80.00", "7/2|120.00"}));
  ASSERT_EQ(FPagina->Linhas().CdsDestino.recordCount(), 1);
  EXPECT_EQ(FPagina->Linhas().CdsDestino["CODIGOCONTA"].asInteger(), 4);
  EXPECT_EQ(FPagina->Linhas().CdsDestino["ContaSugerida"].asInteger(), 1);
  // The proposed line takes the sum of the marked titles, 80.00 + 120.00, which brings the
  // transaction's balance to zero.
  EXPECT_EQ(FPagina->Linhas().CdsDestino["VALOR"].asDecimal(), D("200.00"));
  EXPECT_EQ(FPagina->Entidade().Saldo(), Decimal());
  // Another account picked: no longer the suggestion.
  FPagina->Linhas().DigitarConta(Lista::Destinos, "3");
  EXPECT_EQ(FPagina->Linhas().CdsDestino["ContaSugerida"].asInteger(), 0);
  // Drops the grid row's edit left by the typed account before the page itself is cancelled and
  // reopened.
  FPagina->Linhas().CdsDestino.cancel();
  FPagina->actCancelarExecute();

  // Titles of two clients: nothing proposed.
  ASSERT_EQ(abrir(1, 0, "1|7|1|;1|8|1|").status, RunResult::Status::Concluido);
  FPagina->MarcarTitulosPendentes();
  EXPECT_EQ(origens(), (QStringList{"7/1|80.00", "8/1|40.00"}));
  // Client 3 still has the contract, yet its account is not proposed once a title of client 5 is
  // marked as well.
  EXPECT_TRUE(FPagina->Entidade().ContasDestino().isEmpty());
  // Nothing was written by the marking.
  EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
}

TEST_F(Titulos, SeveralDestinationsRefuseOneTransactionPerTitle) {
  ASSERT_EQ(abrir(1).status, RunResult::Status::Concluido);
  // Two blank destination lines are enough for the refusal; they need neither account nor value.
  FPagina->Entidade().NovaContaDestino();
  FPagina->Entidade().NovaContaDestino();
  FBalcao->FAcao = [](TnKuxDPTransacaoTitulo& p) {
    TnpqParamItem& item = p.npqPowerParam.Param("pGerarUmaTransacaoPorTitulo");
    EXPECT_TRUE(item.enabled());
    item.SetAsInteger(1);
    try {
      // The refusal is an exception from the change handler; the next line is reached only if the
      // option was accepted.
      p.npqPowerParamParamChange(item);
      ADD_FAILURE() << "aceito";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), "Para Recebimento com Múltiplas Transações deve Informar Apenas uma Conta no Destino.");
    }
  };
  FPagina->AbrirTitulos();
  EXPECT_EQ(FBalcao->FVezes, 1);
}

}  // namespace

namespace {

TEST_F(Titulos, BillingReceiptsMarkThroughTheLineBuilderAndARefusedMarkChangesNothing) {
  // Both settings are in place before the page opens; the ASSERT after abrir confirms that it then
  // treats the receipt as a billing one, which the rest of the test depends on.
  Settings::current().setValue(QStringLiteral("produto"), 0);
  Settings::current().setValue(QStringLiteral("modoTeste"), true);
  FConexao->ExecuteDirect("delete from CONTARECEBIDA");
  FConexao->ExecuteDirect("delete from CONTARECEBER");
  // Apart from their numbers, the receipts differ only in the plan account and NOSSONUMERO: R1 has
  // both and can be marked, R2 has neither and is refused.
  for (const auto& [doc, plano, nosso] :
       {std::tuple{"R1", QVariant(10), QVariant(555)}, std::tuple{"R2", QVariant(), QVariant()}})
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, NOSSONUMERO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, 3, ?, ?, 100, 1, ?, ?, 1, current_timestamp, 1)",
        {doc, dia, dia, plano, nosso});
  ASSERT_EQ(abrir(1).status, RunResult::Status::Concluido);
  ASSERT_TRUE(FPagina->Entidade().EhRecebimentoFaturamento());
  FBalcao->FAcao = [](TnKuxDPTransacaoTitulo& p) {
    // On billing titles this parameter is shown and filters, unlike on the general model's titles.
    EXPECT_TRUE(p.npqPowerParam.Param("pNossoNumero").visible());
    p.npqPowerParam.Param("pNossoNumero").SetAsString("555");
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
    ASSERT_EQ(p.CdsTitulos().recordCount(), 1);
    p.Alternar();
    EXPECT_EQ(p.Quantidade(), 1);
    EXPECT_EQ(p.CdsTitulos()["HASHCODE"].asInteger(), 0);
    p.npqPowerParam.Param("pNossoNumero").Clear();
    // Running the filter again brings R2 into view and must keep R1's mark; the count and total
    // checked after the refusal still stand for R1.
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
    Dataset& ds = p.CdsTitulos();
    // The empty loop stops on R2; the check below it catches the case where the filter did not
    // bring it.
    for (ds.first(); !ds.eof() && ds["CODIGOTITULO"].asString() != "R2"; ds.next()) {
    }
    ASSERT_FALSE(ds.eof());
    // The transaction instance is shared, so a known value is set first; after the exception it
    // shows that the refused mark left nothing behind.
    kux::TTransacao::GetInstance().Movimentacao = 0;
    EXPECT_THROW(p.Alternar(), EValidacaoTituloRecebFat);
    EXPECT_EQ(kux::TTransacao::GetInstance().Movimentacao, 0);
    EXPECT_EQ(ds["SELECIONADO"].asInteger(), 0);
    // The row must not stay in edit after the exception, or a later move of the cursor could post
    // a half-made mark.
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(p.Quantidade(), 1);
    EXPECT_EQ(p.TextoTotal(), "100,00");
    // The date and the per-title flag go back to the page.
    p.npqPowerParam.Param("pDataOperacao").SetAsDate(QDate(2026, 12, 11));
    p.npqPowerParam.Param("pGerarUmaTransacaoPorTitulo").SetAsInteger(1);
  };
  FPagina->AbrirTitulos();
  ASSERT_EQ(FPagina->Entidade().ContasOrigem().size(), 1);
  const kux::TConta* c = FPagina->Entidade().ContasOrigem().front();
  EXPECT_EQ(c->Titulo->Documento, "R1");
  EXPECT_EQ(c->Titulo->Tipo, kux::TipoTituloFaturamento);
  EXPECT_TRUE(c->ContaUnificada);
  // The date chosen in the picker has to reach the page's parameter, the entity and the status
  // text, which would otherwise still say 10/12.
  EXPECT_EQ(FPagina->npqPowerParam.Param("pDataOper").GetAsDate(), QDate(2026, 12, 11));
  EXPECT_EQ(FPagina->Entidade().DataTransacao, QDate(2026, 12, 11));
  EXPECT_TRUE(FPagina->Tela().status.contains("11/12/2026"));
  EXPECT_TRUE(FPagina->Entidade().GerarUmaTransacaoPorTitulo);
  // A billing receipt's origin is detailed from the picker.
  FPagina->Linhas().SetListaAtiva(Lista::Origens);
  try {
    FPagina->AbrirDetalhamento();
    ADD_FAILURE() << "aberto";
  } catch (const Error& e) {
    // The whole text is compared, including the space after (F6).
    EXPECT_EQ(
        e.mensagem(),
        "Para acessar o detalhamento, por favor abra a tela de títulos (Shift+Ctrl+T), selecione um dos registros "
        "e clique no botão \"Detalhamento\" (F6) ");
  }
}

}  // namespace
