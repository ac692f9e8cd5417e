// The history adjustment: only with its marker file and module 51; each
// transaction's accounting redone and its complements rewritten on a private
// transaction page, failures reported per step and kept in the list.
#include "../KuxDPAjustarHistoricos.h"
#include "fixture_manutencao.h"

#include <platform/actions.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QFile>
#include <QLockFile>
#include <optional>

using namespace platform;

namespace {

// Falls inside the November 2026 period the tests filter by.
const QDate dia(2026, 11, 5);

// Stands in for the accounting module of a transaction: its redo writes the
// entries again, and refuses the transaction named in Falha().
class ContabilFalsa : public TnDMPowerParam {
  Q_OBJECT
 public:
  using TnDMPowerParam::TnDMPowerParam;
  // Only the extra aliases are added here; pCodigoCabecalho, which the redo reads, is not one of
  // them.
  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParam::ConfigurarParametros(params);
    for (const char* a : {"pCodigoEscrit", "pDataEmissao", "pValor"}) params.AddParam({.alias = a});
  }
  Q_INVOKABLE void CarregarContabilizacao() {}
  // The refusal is thrown before the record is made, so Refeitas() holds only transactions whose
  // redo passed. A payment with code 7 is recorded as "7:2".
  Q_INVOKABLE void GerarContabilizacao() {
    const int codigo = static_cast<int>(Param("pCodigoCabecalho").GetAsInteger());
    if (codigo == Falha()) throw Error(QStringLiteral("Conta contábil do banco não configurada."));
    // The operation the page loaded the transaction with.
    Refeitas() << QStringLiteral("%1:%2").arg(codigo).arg(static_cast<int>(kux::TTransacao::GetInstance().Finalidade));
  }
  // Static because the test never holds the instance that the process works with. With 0 no
  // transaction is refused.
  static int& Falha() {
    static int f = 0;
    return f;
  }
  // Gathers the redos of every instance in call order; SetUp() empties it, as it would otherwise
  // carry over between tests.
  static QStringList& Refeitas() {
    static QStringList r;
    return r;
  }
};

// Starts from a receipt with two entries, a payment with one and a payment with none, with the
// redo of the first payment set to fail.
class Ajustar : public Manutencao {
 protected:
  void SetUp() override {
    // The marker sits beside every test binary: tests that make or miss it
    // take turns.
    FTrava.setStaleLockTime(5 * 60 * 1000);
    // Held until the fixture object is destroyed, which comes after TearDown() has removed the
    // marker. Another test process therefore never sees this test's marker while it holds the
    // lock.
    ASSERT_TRUE(FTrava.lock());
    Manutencao::SetUp();
    // Entries left by an earlier test would collide with the fixed keys 1 to 3 and add
    // transactions to the list.
    for (const char* t : {"KUXACERTOCTB", "KUXLCTOGER", "KUXLCTOCTB"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // An update reaches only a row that exists, so it has to follow the base SetUp(), which
    // prepares the finance settings.
    FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '1' where CODIGOESCRIT = 1");
    if (!FindClassInfo("TnKuxDMKUXLCTOCTB"))
      FContabil.emplace(ClassInfo{.name = "TnKuxDMKUXLCTOCTB", .kind = "DP", .create = fabrica<ContabilFalsa>});
    ContabilFalsa::Refeitas().clear();
    FRecebimento = transacao(1, "100.00", dia);
    FPagamento = transacao(2, "80.00", dia.addDays(1));
    // Dated inside the period but given no entry, so it shows that entries, and not dates alone,
    // decide what is listed.
    FSemLancamentos = transacao(2, "10.00", dia);
    // Of the receipt's two entries only this one carries the instalment text; the adjustment is
    // expected to copy it over the other.
    lancamento(FRecebimento, 1, "Recebimento ref. parc 1/2 Cliente Beta");
    lancamento(FRecebimento, 2, "Juros recebidos");
    lancamento(FPagamento, 3, "Pagamento de aluguel");
    ContabilFalsa::Falha() = FPagamento;
    // The module the process asks for; a test that needs it absent replaces the list.
    Session::current().setModulos({Modulo::nKux});
  }
  // The process is released before the registrar of the accounting class it may have used, and
  // both before the base closes the session. Removing a marker that was never made does no harm.
  void TearDown() override {
    QFile::remove(TnKuxDPAjustarHistoricos::ArquivoMarcador());
    Session::current().setModulos({Modulo::Zuli});
    FProcesso.reset();
    FContabil.reset();
    Manutencao::TearDown();
  }
  // The transaction's code serves as origin key and as document number. The date is the same for
  // all entries, also for the payment made a day later.
  void lancamento(int acerto, int chave, const QString& historico) {
    FConexao->ExecuteDirect(
        "insert into KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOORIGLCTOCTB,"
        " CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB, CONTADEBITO, CONTACREDITO, VALORLCTOCTB,"
        " HISTORICOLCTOCTB) values (?, 1, 1, 1, 'KX', ?, 1, ?, ?, 1, 2, 10, ?)",
        {chave, QString::number(acerto), QString::number(acerto), dia, historico});
    // The link that ties the entry to its transaction; it comes second because it refers to the
    // entry's key.
    FConexao->ExecuteDirect("insert into KUXACERTOCTB (CODIGOESCRIT, CODIGOACERTO, KUXCHAVELCTOCTB) values (1, ?, ?)",
                            {acerto, chave});
  }
  // The file is left empty, as its presence is enough for the tests. A failed assertion here ends
  // only this helper, not the test that called it.
  void marcador() {
    QFile f(TnKuxDPAjustarHistoricos::ArquivoMarcador());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // A new process per call, so no filter or message of an earlier listing remains.
  RunResult listar(const QList<QPair<QString, QString>>& filtros) {
    FProcesso = CriarDMNovoAs<TnKuxDPAjustarHistoricos>(QStringLiteral("TnKuxDPAjustarHistoricos"));
    FProcesso->Param("pCodigoEscrit").SetAsInteger(1);
    for (const auto& [alias, valor] : filtros) FProcesso->Param(alias).SetAsString(valor);
    return ProcessRunner().run(*FProcesso);
  }
  QStringList listados() { return Listados(FProcesso->nClientDataSet); }
  // Captions of the actions the class offers for the session's modules. The callback that receives
  // each action does nothing, since only the captions matter.
  static QStringList acoes() {
    ActionList lista;
    FindClassInfo("TnKuxDPAjustarHistoricos")
        ->gerarPrincAction(
            lista, [](Action&) {}, Session::current().modulos());
    QStringList s;
    for (Action* a : lista.all()) s << a->Caption;
    return s;
  }
  // A name of its own, so that holding the lock does not create the marker.
  QLockFile FTrava{TnKuxDPAjustarHistoricos::ArquivoMarcador() + QStringLiteral(".trava")};
  std::optional<ClassRegistrar> FContabil;
  DMPtr<TnKuxDPAjustarHistoricos> FProcesso;
  int FRecebimento = 0, FPagamento = 0, FSemLancamentos = 0;
};

// Takes the two conditions in turn: module without marker, both together, then marker without
// module. The menu action and the reason for having no screen must agree at each step.
TEST_F(Ajustar, OnlyWithItsMarkerFileAndModule51) {
  EXPECT_TRUE(acoes().isEmpty());
  EXPECT_FALSE(CriarDMNovoAs<TnKuxDPAjustarHistoricos>("TnKuxDPAjustarHistoricos")->MotivoSemTela().isEmpty());
  marcador();
  EXPECT_EQ(acoes(), QStringList{"Ajustar Históricos de Transações"});
  EXPECT_TRUE(CriarDMNovoAs<TnKuxDPAjustarHistoricos>("TnKuxDPAjustarHistoricos")->MotivoSemTela().isEmpty());
  Session::current().setModulos({Modulo::Zuli});
  EXPECT_TRUE(acoes().isEmpty());
  EXPECT_FALSE(CriarDMNovoAs<TnKuxDPAjustarHistoricos>("TnKuxDPAjustarHistoricos")->MotivoSemTela().isEmpty());
}

TEST_F(Ajustar, ListsTransactionsWithEntriesAndRefusesNoFilter) {
  // The office is filled in by listar() and does not count as a filter, so the run is refused.
  const RunResult r = listar({});
  EXPECT_NE(r.status, RunResult::Status::Concluido);
  EXPECT_EQ(r.mensagem, "Informe pelo menos um dos seguintes parâmetros: Data Inicial, Data Final ou Transação");
  ASSERT_EQ(listar({{"pDataInicial", "01/11/2026"}}).status, RunResult::Status::Concluido);
  // The payment of 06/11 comes before the receipt of 05/11. The transaction without entries lies
  // in the period too, yet the total is 2.
  EXPECT_EQ(listados(), QStringList({QString::number(FPagamento), QString::number(FRecebimento)}));
  EXPECT_TRUE(FProcesso->GetMsgTreeLista()->toText().contains("Total de transações para ajustar: 2"));
  ASSERT_EQ(listar({{"pCodigoAcerto", QString::number(FRecebimento)}}).status, RunResult::Status::Concluido);
  EXPECT_EQ(listados(), QStringList{QString::number(FRecebimento)});
  // Naming a transaction that has no entries is not refused: the run concludes with an empty list
  // and a message.
  ASSERT_EQ(listar({{"pCodigoAcerto", QString::number(FSemLancamentos)}}).status, RunResult::Status::Concluido);
  EXPECT_TRUE(listados().isEmpty());
  EXPECT_TRUE(FProcesso->GetMsgTreeLista()->toText().contains("Sem transações para ajustar"));
}

TEST_F(Ajustar, FailuresAreReportedPerStepAndAdjustedRowsLeaveTheList) {
  ASSERT_EQ(listar({{"pDataInicial", "01/11/2026"}, {"pDataFinal", "30/11/2026"}}).status,
            RunResult::Status::Concluido);
  // The receipt passes both steps and leaves the list. The payment stops at the redo, so it is
  // missing from the history counts and stays listed.
  FProcesso->AjustarTodas();
  const QString arvore = FProcesso->GetMsgTreeLista()->toText();
  EXPECT_TRUE(arvore.contains("1 transações apresentaram problemas ao refazer a contabilização"))
      << arvore.toStdString();
  EXPECT_TRUE(
      arvore.contains(QStringLiteral("Transação %1: Conta contábil do banco não configurada.").arg(FPagamento)));
  EXPECT_TRUE(arvore.contains("1 transações tiveram a contabilização redefinida com sucesso"));
  EXPECT_TRUE(arvore.contains("1 transações tiveram os dados do histórico ajustados com sucesso"));
  // The 1 after the code is the receipt's operation as the page had it during the redo.
  EXPECT_EQ(ContabilFalsa::Refeitas(), QStringList{QStringLiteral("%1:1").arg(FRecebimento)});
  EXPECT_EQ(listados(), QStringList{QString::number(FPagamento)});
  // Entry 2 said "Juros recebidos" and now has the text of entry 1. The payment's entry is
  // untouched, because its redo failed first.
  EXPECT_EQ(linhas("select HISTORICOLCTOCTB from KUXLCTOCTB order by KUXCHAVELCTOCTB"),
            QStringList({"Recebimento ref. parc 1/2 Cliente Beta", "Recebimento ref. parc 1/2 Cliente Beta",
                         "Pagamento de aluguel"}));
  // Each transaction keeps its own operation.
  EXPECT_EQ(linhas("select FINALIDADEACERTO from KUXACERTO where CODIGOACERTO in (?, ?) order by CODIGOACERTO",
                   {FRecebimento, FPagamento}),
            QStringList({"1", "2"}));

  // The payment's complement has no entry with the prefix: its history step fails once its redo passes.
  ContabilFalsa::Falha() = 0;
  // The payment is the single row left, and 1 names it: the rows are counted from 1.
  FProcesso->AjustarSelecionadas({1});
  EXPECT_EQ(ContabilFalsa::Refeitas().last(), QStringLiteral("%1:2").arg(FPagamento));  // a payment stays a payment
  const QString segunda = FProcesso->GetMsgTreeLista()->toText();
  EXPECT_TRUE(segunda.contains("1 transações apresentaram problemas ao redefinir os dados do histórico"));
  EXPECT_TRUE(segunda.contains("Falha ao tentar ajustar os complementos"));
  // Passing the redo is not enough to leave the list; the history step has to pass as well.
  EXPECT_EQ(listados(), QStringList{QString::number(FPagamento)});
  // With no row chosen nothing runs and the tree is left as it was.
  FProcesso->AjustarSelecionadas({});
  EXPECT_EQ(FProcesso->GetMsgTreeLista()->toText(), segunda);
}

}  // namespace

#include "test_ajustar_historicos.moc"
