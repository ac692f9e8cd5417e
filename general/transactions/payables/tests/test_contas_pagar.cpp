// Payables through their registers: the header written with its plan in one
// database transaction, its validation, the locks that follow the
// instalments and the payments, the "A Vista" payment, and the instalments'
// corrections kept in step with the header.
#include "../../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDMKUXContaPagar.h"
#include "KuxDMKUXContaPagarCab.h"
#include "gravar_registro.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QTemporaryDir>

using namespace platform;
using kux::TKuxMensagens;
using platform::test::AposRecusa;
using platform::test::Gravar;

namespace {

// The issue date of every header made by `novo` and the date of every payment made by `pagar`. Due
// dates are chosen around it: 31 January is accepted, 1 January falls before it and is refused.
const QDate emissao(2027, 1, 5);

Decimal D(const char* v) { return Decimal::fromString(QLatin1String(v)); }

// Tests of the two payable registers over the finance model. `novo` saves headers through FCab,
// `pagar` settles instalments with a transaction outside the registers, and `parcelasDe` opens the
// instalments of one header. The results are read back by SQL, so they show what reached the
// database and not what the dataset holds.
class ContasPagar : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    // The account that the validation cases use to be refused as "sintética"; the ordinary headers
    // use 13.
    conta(11, 1, "4", "Despesas");
    pessoaJuridica(900, "Imobiliária Teste");
    configurarFinanceiro();
    // The guard takes ownership of the dialogs and FRoteiro only points at them, so it may be used
    // only while FGuarda lives. The guard comes before the register so that its questions go to
    // the script.
    FRoteiro = new ScriptedDialogs;
    FGuarda = std::make_unique<DialogsGuard>(std::unique_ptr<Dialogs>(FRoteiro));
    FCab = CriarDMNovoAs<TnKuxDMKUXContaPagarCab>(QStringLiteral("TnKuxDMKUXContaPagarCab"));
    FCab->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  }
  // The order matters: the register goes first, then the script is checked for expected questions
  // that were never asked, and only then is the guard released, since it owns what FRoteiro points
  // at.
  void TearDown() override {
    FCab.reset();
    EXPECT_TRUE(FRoteiro->done());
    FGuarda.reset();
    // Present only when the first test stopped before its own clean-up. Left in place, the trigger
    // would go on refusing every second instalment.
    if (!linhas("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'KUX_TESTE_PARCELA'").isEmpty())
      FConexao->ExecuteDefinition("DROP TRIGGER KUX_TESTE_PARCELA");
    ModeloTeste::TearDown();
  }

  // The defaults are a header that saves: 100.00 in three instalments from 31 January on account
  // 13, with no series or number. A test names only what it changes, and designated initialisers
  // must follow the order of declaration, so a new field's place matters.
  struct Cabecalho {
    const char* valor = "100.00";
    int parcelas = 3;
    int tipo = 0;
    int dias = 0;
    QDate vencimento = QDate(2027, 1, 31);
    QVariant serie;
    QVariant numero;
    int conta = 13;
  };
  // A new header typed and saved; the refusal's text, empty when saved.
  test::Gravacao novo(const Cabecalho& c, AposRecusa apos = AposRecusa::Cancelar) {
    // The row is appended here and filled inside Gravar, which returns the refused field and the
    // message. `apos` chooses what becomes of the row after a refusal.
    FCab->nClientDataSet.append();
    return Gravar(*FCab, apos, [&c](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["CODIGOPESSOAFIN"].setValue(900);
      ds["DATALANCAMENTOPAGCAB"].setValue(emissao);
      ds["CODIGOCONTA"].setValue(c.conta);
      ds["TIPOVENCTOCAB"].setValue(c.tipo);
      ds["DIASVENCTOCAB"].setValue(c.dias);
      ds["PARCELASCAB"].setValue(c.parcelas);
      ds["DATAVENCTOPAGCAB"].setValue(c.vencimento);
      ds["VALORPAGCAB"].setValue(D(c.valor).toVariant());
      ds["SERIENF"].setValue(c.serie);
      ds["NUMERONF"].setValue(c.numero);
    });
  }
  // Relies on a new header taking the highest code, so it must be read right after the save it
  // refers to.
  int ultimoCab() { return linhas("select max(CODIGOPAGARCAB) from KUXCONTAPAGARCAB").value(0).toInt(); }
  // One string per instalment with the columns joined by "|", in the order of the select: number,
  // due date, value, balance, situation, account.
  QStringList parcelas(int cab) {
    return linhas(
        "select PARCELAPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA from KUXCONTAPAGAR"
        " where CODIGOPAGARCAB = ? order by PARCELAPAG",
        {cab});
  }
  // Gives the count, total and situation as one string, or an empty string when the header does
  // not exist, which the deletion test relies on.
  QString cabecalho(int cab) {
    return linhas("select PARCELASCAB, VALORPAGCAB, SITUACAOPAG from KUXCONTAPAGARCAB where CODIGOPAGARCAB = ?", {cab})
        .value(0);
  }
  // Pays `valor` of the instalment from the bank by a transaction.
  void pagar(int cab, int parcela, const char* valor) {
    const QStringList p =
        linhas("select CODIGOPAGAR from KUXCONTAPAGAR where CODIGOPAGARCAB = ? and PARCELAPAG = ?", {cab, parcela});
    // Only the title's keys are given, not its nominal value or balance. The amount may be less
    // than the instalment, which is how the tests make partial payments.
    kux::TTransacao t;
    t.CodigoEscrit = 1;
    t.DataTransacao = emissao;
    t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
    kux::TConta& o = t.NovaContaOrigem();
    o.SetCodigoConta(13);
    o.SetValorConta(D(valor));
    o.Titulo = std::make_unique<kux::TTitulo>();
    o.Titulo->CodigoEscrit = 1;
    o.Titulo->CodigoCab = cab;
    o.Titulo->CodigoTitulo = p.value(0).toInt();
    t.RecalcularTotais();
    kux::TConta& d = t.NovaContaDestino();
    d.SetCodigoConta(4);
    d.SetValorConta(D(valor));
    // A failed ASSERT_TRUE leaves only this helper: the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(t.Salvar()) << t.Mensagens().value(0).Mensagem.toStdString();
  }
  // The caller must keep the returned pointer for as long as it uses the dataset, which belongs to
  // the module.
  DMPtr<TnKuxDMKUXCONTAPAGAR> parcelasDe(int cab) {
    auto dm = CriarDMNovoAs<TnKuxDMKUXCONTAPAGAR>(QStringLiteral("TnKuxDMKUXContaPagar"));
    dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = 1 and T_T.CODIGOPAGARCAB = ?"), {cab});
    return dm;
  }

  ScriptedDialogs* FRoteiro = nullptr;
  std::unique_ptr<DialogsGuard> FGuarda;
  DMPtr<TnKuxDMKUXContaPagarCab> FCab;
};

TEST_F(ContasPagar, NovoCabecalhoGravaSuasParcelasNumaTransacao) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  // 100.00 in three gives 33.33 twice, and the last instalment takes the remaining cent, 33.34.
  // The due dates count from the first one, not from the previous one: 31 January becomes 28
  // February, yet March returns to the 31st.
  EXPECT_EQ(parcelas(cab), (QStringList{"1|2027-01-31|33.33|33.33|1|13", "2|2027-02-28|33.33|33.33|1|13",
                                        "3|2027-03-31|33.34|33.34|1|13"}));
  EXPECT_EQ(cabecalho(cab), "3|100.00|1");
  // Once instalments exist the plan is locked, on screen and on every other path.
  for (const char* c : {"VALORPAGCAB", "PARCELASCAB", "DATAVENCTOPAGCAB", "TIPOVENCTOCAB"})
    EXPECT_FALSE(FCab->EdEnabledField(FCab->nClientDataSet[c])) << c;
  EXPECT_EQ(Gravar(*FCab, AposRecusa::Cancelar,
                   [](Dataset& ds) {
                     ds.edit();
                     ds["VALORPAGCAB"].setValue(D("120.00").toVariant());
                   })
                .campo,
            "VALORPAGCAB");
  // A fault at the second instalment leaves neither header nor instalments.
  FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_PARCELA 'parcela recusada'");
  // Refusing number 2 and not number 1 makes the save fail halfway through the plan, so the test
  // proves a rollback and not just an early refusal.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER KUX_TESTE_PARCELA FOR KUXCONTAPAGAR BEFORE INSERT AS BEGIN"
      " IF (NEW.PARCELAPAG = 2) THEN EXCEPTION KUX_TESTE_PARCELA; END");
  // Taken before the failing save and compared after it; with the highest header code unchanged as
  // well, no row of either table was left behind.
  const QStringList antes = linhas("select CODIGOPAGARCAB, CODIGOPAGAR from KUXCONTAPAGAR order by 1, 2");
  EXPECT_NE(novo({}).mensagem, "");
  EXPECT_EQ(ultimoCab(), cab);
  EXPECT_EQ(linhas("select CODIGOPAGARCAB, CODIGOPAGAR from KUXCONTAPAGAR order by 1, 2"), antes);
  // The trigger goes first: Firebird does not drop an exception that a trigger still uses.
  FConexao->ExecuteDefinition("DROP TRIGGER KUX_TESTE_PARCELA");
  FConexao->ExecuteDefinition("DROP EXCEPTION KUX_TESTE_PARCELA");
}

TEST_F(ContasPagar, ValidacaoNaOrdemEDuplicidadeSoPelosCamposInformados) {
  struct Caso {
    const char* nome;
    Cabecalho c;
    const char* campo;
    QString mensagem;
  };
  // Some cases carry two faults, and the one reported shows the order of the checks. Zero
  // instalments and zero value are each reported ahead of account 11, and account 11 ahead of a
  // due date of 1 January. Reordering the validation breaks these cases even if each check still
  // works.
  const Caso casos[] = {
      {"sem parcelas", {.parcelas = 0, .conta = 11}, "PARCELASCAB", TKuxMensagens::NumeroDeParcelasMaiorQueZero()},
      {"dia variável sem prazo",
       {.tipo = 1, .dias = 0},
       "DIASVENCTOCAB",
       TKuxMensagens::PrazoEntreParcelasMaiorQueZero()},
      {"valor zero", {.valor = "0.00", .conta = 11}, "VALORPAGCAB", TKuxMensagens::ZeroNegativoTitulo()},
      {"conta sintética",
       {.vencimento = QDate(2027, 1, 1), .conta = 11},
       "CODIGOCONTA",
       TKuxMensagens::TipoContaSintetica()},
      {"vencimento antes da emissão",
       {.vencimento = QDate(2027, 1, 1)},
       "DATAVENCTOPAGCAB",
       "O Data do Primeiro Vencimento das Parcelas não Pode ser Anterior a Data de Emissão"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const test::Gravacao g = novo(k.c);
    EXPECT_EQ(g.campo, k.campo);
    EXPECT_EQ(g.mensagem, k.mensagem);
  }
  EXPECT_TRUE(linhas("select 1 from KUXCONTAPAGARCAB").isEmpty());
  // Without number, series and key there is nothing to compare.
  ASSERT_EQ(novo({}).mensagem, "");
  // Identical to the header before it, and no question is scripted: the duplicate check must stay
  // silent here.
  ASSERT_EQ(novo({}).mensagem, "");
  // Compared on the series given: "Não" keeps the row unwritten, "Sim" writes it.
  ASSERT_EQ(novo({.serie = "A"}).mensagem, "");
  // The answer has to be scripted before the save that asks for it.
  FRoteiro->expect("Documento em duplicidade, deseja continuar?", "Não");
  novo({.serie = "A"});
  // Two headers without a series and the first "A"; the one answered "Não" is not among them.
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGARCAB").value(0), "3");
  FRoteiro->expect("Documento em duplicidade, deseja continuar?", "Sim");
  EXPECT_EQ(novo({.serie = "A"}).mensagem, "");
  ASSERT_EQ(novo({.serie = "B"}).mensagem, "");
  // The three before, the "A" confirmed with "Sim" and the "B", which matches nothing and so
  // raises no question.
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGARCAB").value(0), "5");
}

TEST_F(ContasPagar, ContaSegueParaAsParcelasAteOPrimeiroPagamento) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  conta(14, 2, "4.01.002", "Energia");
  ASSERT_EQ(Gravar(*FCab, AposRecusa::Cancelar,
                   [](Dataset& ds) {
                     ds.edit();
                     ds["CODIGOCONTA"].setValue(14);
                   })
                .mensagem,
            "");
  // A single distinct value means that all three instalments took the new account, not just the
  // first.
  EXPECT_EQ(linhas("select distinct CODIGOCONTA from KUXCONTAPAGAR where CODIGOPAGARCAB = ?", {cab}),
            QStringList{"14"});
  // 10.00 of 33.33: a partial payment is enough to lock the account.
  pagar(cab, 1, "10.00");
  // The payment was written outside FCab, so the register is reloaded before its locks are read.
  FCab->Refresh();
  EXPECT_FALSE(FCab->EdEnabledField(FCab->nClientDataSet["CODIGOCONTA"]));
  EXPECT_EQ(Gravar(*FCab, AposRecusa::Cancelar,
                   [](Dataset& ds) {
                     ds.edit();
                     ds["CODIGOCONTA"].setValue(13);
                   })
                .campo,
            "CODIGOCONTA");
  // A header with a payment is not deleted: the title list says why.
  EXPECT_THROW(FCab->nClientDataSet.remove(), Error);
  // The refused change and the refused deletion left the header whole; only its situation moved,
  // from 1 to 2, by the payment.
  EXPECT_EQ(cabecalho(cab), "3|100.00|2");
  EXPECT_EQ(parcelas(cab).size(), 3);
}

TEST_F(ContasPagar, ExclusaoDeCabecalhoLevaAsParcelasOuRecusaComOTextoDaLista) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int pago = ultimoCab();
  pagar(pago, 2, "33.33");
  ASSERT_EQ(novo({}).mensagem, "");
  const int aberto = ultimoCab();
  FCab->Refresh();
  ASSERT_TRUE(FCab->LocalizarChave({1, pago}));
  // The refusal comes from remove() itself, before any ApplyUpdates, and names the instalment that
  // was paid, here 2 and not the first.
  try {
    FCab->nClientDataSet.remove();
    FAIL() << "removido";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "A parcela 2 tem pagamento: os títulos não podem ser removidos.");
  }
  ASSERT_TRUE(FCab->LocalizarChave({1, aberto}));
  FCab->nClientDataSet.remove();
  // For the open header the removal reaches the database only with ApplyUpdates, which takes the
  // instalments along with it.
  ASSERT_EQ(FCab->ApplyUpdates(), 0);
  EXPECT_TRUE(parcelas(aberto).isEmpty());
  EXPECT_EQ(cabecalho(aberto), "");
  EXPECT_EQ(parcelas(pago).size(), 3);
}

TEST_F(ContasPagar, AVistaPagaNaContaEscolhidaOuFicaEmAberto) {
  // "3" is the code of the account that pays, which the balance check below reads.
  FRoteiro->expect("Selecione a conta para realizar a transação...", "3");
  ASSERT_EQ(novo({.valor = "230.00", .parcelas = 1, .tipo = 2, .vencimento = emissao}).mensagem, "");
  const int pago = ultimoCab();
  // Paid in the same save: the balance is 0.00 and the situation 3, on the instalment and on the
  // header alike.
  EXPECT_EQ(parcelas(pago), QStringList{"1|2027-01-05|230.00|0.00|3|13"});
  EXPECT_EQ(cabecalho(pago), "1|230.00|3");
  EXPECT_GT(FCab->UltimaTransacaoAVista(), 0);
  EXPECT_EQ(linhas("select A.FINALIDADEACERTO, X.CODIGOCONTA, X.VALORCAIXA from KUXACERTO A join KUXACERTOCX X on"
                   " X.CODIGOACERTO = A.CODIGOACERTO where X.CODIGOPAGARCAB = ?",
                   {pago}),
            QStringList{"2|13|230.00"});
  EXPECT_EQ(linhas("select VALORCRED from KUXCONTASALDO where CODIGOCONTA = 3"), QStringList{"230.00"});
  EXPECT_TRUE(divergencias().isEmpty());
  // Below 1: the payable stays open, and the user is told.
  FRoteiro->expect("Selecione a conta para realizar a transação...", "0");
  FRoteiro->expectMessage(
      "Parâmetro \"Conta\" requerido. Sem esta informação o respectivo pagamento não será "
      "efetivado.");
  ASSERT_EQ(novo({.valor = "50.00", .parcelas = 1, .tipo = 2, .vencimento = emissao}).mensagem, "");
  EXPECT_EQ(parcelas(ultimoCab()), QStringList{"1|2027-01-05|50.00|50.00|1|13"});
  // Back to 0 after the earlier bill's transaction: the value speaks of the last save only.
  EXPECT_EQ(FCab->UltimaTransacaoAVista(), 0);
}

TEST_F(ContasPagar, ParcelasCorrigidasMantemOCabecalho) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  auto dm = parcelasDe(cab);
  // A reference into `dm`, still valid after its Refresh, so `dm` must outlive it.
  Dataset& ds = dm->nClientDataSet;
  // An open instalment's value: balance, nominal and the header's total follow.
  ds.first();
  ASSERT_EQ(Gravar(*dm, AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["VALORPAG"].setValue(D("40.00").toVariant());
                   })
                .mensagem,
            "");
  EXPECT_EQ(linhas("select VALORPAG, SALDOPAG, NOMINALPAG from KUXCONTAPAGAR where CODIGOPAGARCAB = ? and"
                   " PARCELAPAG = 1",
                   {cab}),
            QStringList{"40.00|40.00|40.00"});
  // 40.00 + 33.33 + 33.34 = 106.67: the total is the sum of the instalments, no longer the 100.00
  // typed.
  EXPECT_EQ(cabecalho(cab), "3|106.67|1");
  // A paid one keeps its value, even raised, and is not deleted.
  pagar(cab, 2, "5.00");
  dm->Refresh();
  ds.setRecNo(2);
  // 50.00 is above both the 33.33 of the instalment and the 5.00 paid, so the refusal comes from
  // the payment itself and not from a value too small to cover it.
  EXPECT_EQ(Gravar(*dm, AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["VALORPAG"].setValue(D("50.00").toVariant());
                   })
                .mensagem,
            TKuxMensagens::NaoPodeTrocarValor());
  try {
    ds.remove();
    FAIL() << "removida";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "A parcela 2 tem pagamento e não pode ser excluída.");
  }
  // The open ones go; the header counts what is left.
  ds.setRecNo(3);
  ds.remove();
  ASSERT_EQ(dm->ApplyUpdates(), 0);
  // 40.00 + 33.33 = 73.33 over the two left; the situation is 2 because instalment 2 is partly
  // paid.
  EXPECT_EQ(cabecalho(cab), "2|73.33|2");
  // The last instalment of an open header: nothing left, the plan open again.
  ASSERT_EQ(novo({.valor = "80.00", .parcelas = 1}).mensagem, "");
  const int unico = ultimoCab();
  auto outra = parcelasDe(unico);
  outra->nClientDataSet.remove();
  ASSERT_EQ(outra->ApplyUpdates(), 0);
  // The header survives its last instalment, with count and total at zero, and can be planned
  // again.
  EXPECT_EQ(cabecalho(unico), "0|0.00|1");
  FCab->Refresh();
  ASSERT_TRUE(FCab->LocalizarChave({1, unico}));
  for (const char* c : {"VALORPAGCAB", "PARCELASCAB", "DATAVENCTOPAGCAB", "TIPOVENCTOCAB"})
    EXPECT_TRUE(FCab->EdEnabledField(FCab->nClientDataSet[c])) << c;
}

}  // namespace
