// General receivables through their registers: the header written with its
// plan, instalments, notes and accounting in one database transaction; the
// field rules and refusals; boletos and promissory notes kept in step with
// the header and the instalments; the guarantors; the deletion.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "fixture_boletos.h"
#include "KuxDMKUXContaReceber.h"
#include "KuxDMKuxContaReceberCab.h"
#include "../../entries/KuxDMKuxLctoCtb.h"
#include "gravar_registro.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/finance/titles.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/reports.h>

using namespace platform;
using kux::TKuxMensagens;
using platform::test::AposRecusa;
using platform::test::Gravar;

namespace {

// The first due date used by default is 31/01/2028, later than this. 2028 is a leap year, which
// shows in the February due dates.
const QDate emissao(2028, 1, 5);

Decimal D(const char* v) { return Decimal::fromString(QLatin1String(v)); }

// Stands for the bank-collection library's boleto service.
class ServicoBoletoEspia : public DataModule {
  Q_OBJECT
 public:
  // The registry creates the instances, so a test has none at hand to ask. The calls and the
  // settings are therefore static, and SetUp must reset them before each test.
  static inline QStringList chamadas;
  // The code handed to the next boleto; it advances only when one is generated.
  static inline int proximo = 12;
  // Instalments are numbered from 1, so 0 means that none is refused.
  static inline int falharNaParcela = 0;
  // The call is recorded before the possible refusal, so a refused instalment still shows in
  // chamadas. The configuration comes from an object property, not from the map.
  Q_INVOKABLE int GerarBoletos(const QVariantMap& t) {
    chamadas << QStringLiteral("GerarBoletos cfg %1 parcela %2 doc %3")
                    .arg(property("CodigoCfgBoleto").toInt())
                    .arg(t["Parcela"].toInt())
                    .arg(t["Documento"].toString());
    // Thrown ahead of the increment: a refused instalment uses up no code.
    if (t["Parcela"].toInt() == falharNaParcela) throw Error("banco recusou o boleto");
    return proximo++;
  }
  // Returns no code: a recreated boleto stays under the one it was given in CodigoBoleto.
  Q_INVOKABLE void RecriarBoleto(const QVariantMap& t) {
    chamadas << QStringLiteral("RecriarBoleto cfg %1 boleto %2 %3 vence %4")
                    .arg(property("CodigoCfgBoleto").toInt())
                    .arg(t["CodigoBoleto"].toInt())
                    .arg(t["Valor"].toString(), t["DataVencimento"].toDate().toString(Qt::ISODate));
  }
  Q_INVOKABLE void ExcluirBoleto(int codigo) { chamadas << QStringLiteral("ExcluirBoleto %1").arg(codigo); }
  Q_INVOKABLE void AtualizarNossoNumero() { chamadas << "AtualizarNossoNumero"; }
  Q_INVOKABLE void FinalizarConfiguracoesBoleto() { chamadas << "FinalizarConfiguracoesBoleto"; }
};

// Stands for the accounting library's module: records each generation.
class LctoCtbEspia : public TnDMPowerParam {
  Q_OBJECT
 public:
  static inline QStringList chamadas;
  // Reads the parameters as text, so the value appears with a decimal comma, as in 100,00.
  Q_INVOKABLE void GerarContabilizacao() {
    chamadas << QStringLiteral("Gerar %1 cab %2 cliente %3 valor %4")
                    .arg(Param("pCodigoEscrit").GetAsString(), Param("pCodigoCabecalho").GetAsString(),
                         Param("pCodigoPessoaFin").GetAsString(), Param("pValor").GetAsString());
  }
  // Loading and deleting entries leave no trace in chamadas, which therefore holds generations
  // alone.
  Q_INVOKABLE void CarregarContabilizacao() {}
  Q_INVOKABLE void ExcluirContabilizacao() {}
};

// Gives each test an open header register for office 1, with scripted answers for the dialogs and
// spies in place of outside services. Tests save through novo and editar, which return the refused
// field and message, and check the outcome with SQL and not with the register's own data.
class ContasReceber : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    // Account 9 is of type 1, the kind a header must not use; the validation test relies on it.
    conta(9, 1, "3.01", "Receitas de Serviços");
    FConexao->ExecuteDirect("delete from KUXCONTARECEBERFIADOR");
    for (const auto& [codigo, nome] :
         {std::pair{900, "Construtora Teste"}, {901, "Fiador Um"}, {902, "Fiador Dois"}, {903, "Fiador Três"}})
      FConexao->ExecuteDirect(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
          " (?, ?, 2, '11.222.333/0001-81') matching (CODIGOPESSOAFIN)",
          {codigo, QString::fromUtf8(nome)});
    configurarFinanceiro();
    // From here on, saving a header generates its accounting in the spy, until TearDown
    // unregisters it.
    nRegisterClass({.name = "TnKuxDMKUXLCTOCTB", .kind = "DM", .create = fabrica<LctoCtbEspia>});
    // Static members keep what the previous test left in them.
    LctoCtbEspia::chamadas.clear();
    ServicoBoletoEspia::chamadas.clear();
    ServicoBoletoEspia::proximo = 12;
    ServicoBoletoEspia::falharNaParcela = 0;
    // The guard on the next line takes ownership; FRoteiro stays a plain pointer, valid until
    // FGuarda is reset.
    FRoteiro = new ScriptedDialogs;
    FGuarda = std::make_unique<DialogsGuard>(std::unique_ptr<Dialogs>(FRoteiro));
    FCab = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
    // The register holds the headers of office 1 and no other.
    FCab->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  }
  void TearDown() override {
    // These rows point to headers, and one test inserts one, so they go before the base class
    // cleans up.
    FConexao->ExecuteDirect("delete from KUXACERTONEGOCIACAO");
    // The register is released while the dialogs and the registered classes it may use are still
    // there.
    FCab.reset();
    // Fails the test if a scripted question was not asked. It must come before the reset below,
    // which destroys the script.
    EXPECT_TRUE(FRoteiro->done());
    FGuarda.reset();
    // Destroys a report recorder installed by the test, so pointers to it end here.
    ReportService::install(nullptr);
    nUnRegisterClass(kux::TnListaTitulos::ClasseServicoBoleto);
    nUnRegisterClass("TnKuxDMKUXLCTOCTB");
    // Dropped here and not in the test that creates them, so that they also go when an assertion
    // ends that test early. The trigger goes first because Firebird refuses to drop an exception
    // that a trigger still uses.
    if (!linhas("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'KUX_TESTE_PARCELA'").isEmpty())
      FConexao->ExecuteDefinition("DROP TRIGGER KUX_TESTE_PARCELA");
    if (!linhas("select 1 from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'KUX_TESTE_PARCELA'").isEmpty())
      FConexao->ExecuteDefinition("DROP EXCEPTION KUX_TESTE_PARCELA");
    ModeloTeste::TearDown();
  }
  // Keeps the program's own boleto service out of the test, so a configuration is refused until
  // instalarBoletos registers the spy. BoletosDoModuloGeral puts the service back with Devolver.
  SemServicoBoleto FSemServico;
  static void instalarBoletos() {
    nRegisterClass(
        {.name = kux::TnListaTitulos::ClasseServicoBoleto, .kind = "DM", .create = fabrica<ServicoBoletoEspia>});
  }

  // The defaults make a valid header: 100.00 in three monthly instalments from 31/01/2028. A test
  // names just the fields it changes, as in novo({.parcelas = 2, .tipoDoc = 3}).
  struct Cabecalho {
    const char* valor = "100.00";
    int parcelas = 3;
    int tipo = 0;
    int dias = 0;
    QDate vencimento = QDate(2028, 1, 31);
    // A variant, so that a test can leave the type null.
    QVariant tipoDoc = 1;
    QVariant cfgBoleto;
    int conta = 10;
    // The qualifier is needed: without it the name would mean this member itself.
    QDate emissao = ::emissao;
  };
  // Appends a header, fills it and saves it. An empty mensagem in the result means it was saved;
  // otherwise campo names the field that refused, when there is one.
  test::Gravacao novo(const Cabecalho& c, AposRecusa apos = AposRecusa::Cancelar) {
    FCab->nClientDataSet.append();
    return Gravar(*FCab, apos, [&c](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["CODIGOPESSOAFIN"].setValue(900);
      ds["DATALANCAMENTORECCAB"].setValue(c.emissao);
      ds["DATAENTRADARECCAB"].setValue(c.emissao);
      ds["CODIGOCONTA"].setValue(c.conta);
      // The type goes in before the configuration, because setting type 3 empties the
      // configuration.
      ds["TIPODOCCAB"].setValue(c.tipoDoc);
      ds["CODIGOEMPRESACFGBOLETO"].setValue(c.cfgBoleto);
      ds["ESPECIENF"].setValue(QStringLiteral("NF"));
      ds["SERIENF"].setValue(QStringLiteral("1"));
      ds["NUMERONF"].setValue(123);
      ds["TIPOVENCTOCAB"].setValue(c.tipo);
      ds["DIASVENCTOCAB"].setValue(c.dias);
      ds["PARCELASCAB"].setValue(c.parcelas);
      ds["DATAVENCTORECCAB"].setValue(c.vencimento);
      ds["VALORRECCAB"].setValue(D(c.valor).toVariant());
    });
  }
  // Works on the header the register stands on, which after novo is the one just saved.
  test::Gravacao editar(const std::function<void(Dataset&)>& f) {
    return Gravar(*FCab, AposRecusa::Cancelar, [&f](Dataset& ds) {
      ds.edit();
      f(ds);
    });
  }
  // On an empty table max is null and the result is 0. An unchanged result after a refused save
  // shows that no header was added.
  int ultimoCab() { return linhas("select max(CODIGORECEBERCAB) from KUXCONTARECEBERCAB").value(0).toInt(); }
  // Each text reads number, due date, value, balance, nominal, situation, boleto, note. The
  // coalesce shows a missing boleto or note as -1, where a null would be an empty piece.
  QStringList parcelas(int cab) {
    return linhas(
        "select PARCELAREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, SITUACAOREC,"
        " coalesce(CODIGOBOLETO, -1), coalesce(CODIGONOTAPROMISSORIA, -1) from KUXCONTARECEBER where CODIGORECEBERCAB "
        "= ? order by PARCELAREC",
        {cab});
  }
  // Gives empty text when the header no longer exists.
  QString cabecalho(int cab) {
    return linhas("select PARCELASCAB, VALORRECCAB from KUXCONTARECEBERCAB where CODIGORECEBERCAB = ?", {cab}).value(0);
  }
  QStringList notas() {
    return linhas(
        "select CODIGONOTAPROMISSORIA, NUMERONOTAPROMISSORIA, VALORPROMISSORIA, DATAVENCIMENTO from"
        " NOTAPROMISSORIA order by 1");
  }
  // The current instalment's due date changed on its page: the refusal, empty when saved.
  static QString mudarVencimento(TnKuxDMKUXContaReceber& rec, const QDate& data) {
    return Gravar(rec, AposRecusa::Cancelar,
                  [&data](Dataset& d) {
                    d.edit();
                    d["DATAVENCIMENTOREC"].setValue(data);
                  })
        .mensagem;
  }
  // Opens a separate register on the instalments of one header. It holds the rows as they were
  // when opened, so call Refresh after changing them by SQL.
  DMPtr<TnKuxDMKUXContaReceber> parcelasDe(int cab) {
    auto dm = CriarDMNovoAs<TnKuxDMKUXContaReceber>(QStringLiteral("TnKuxDMKUXContaReceber"));
    dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = 1 and T_T.CODIGORECEBERCAB = ?"), {cab});
    return dm;
  }
  // Writes a receipt straight to the tables, past the registers, so an open register must be
  // refreshed to notice it. The write-off code is fixed at 1, which allows one call per
  // instalment.
  void baixa(int cab, int parcela, const char* valor) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA) select CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, 1, ?, ? from"
        " KUXCONTARECEBER where CODIGORECEBERCAB = ? and PARCELAREC = ?",
        {emissao, D(valor).toVariant(), cab, parcela});
    // The balance drops and the instalment becomes partly settled: 10.00 off an instalment of
    // 33.33 leaves 23.33.
    FConexao->ExecuteDirect(
        "update KUXCONTARECEBER set SALDOREC = SALDOREC - ?, SITUACAOREC = 2 where CODIGORECEBERCAB = ? and"
        " PARCELAREC = ?",
        {D(valor).toVariant(), cab, parcela});
  }

  // Not owned here; FGuarda holds the object.
  ScriptedDialogs* FRoteiro = nullptr;
  std::unique_ptr<DialogsGuard> FGuarda;
  DMPtr<TnKuxDMKuxContaReceberCab> FCab;
};

TEST_F(ContasReceber, NovoCabecalhoGravaPlanoEContabilizaNumaTransacao) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  // 100.00 in three gives 33.33, and the last instalment takes the missing cent: 33.33 + 33.33 +
  // 33.34. The due day is clipped to 29 in February and is back at 31 in March, so it is counted
  // from the first due date and not from the previous one.
  EXPECT_EQ(parcelas(cab),
            (QStringList{"1|2028-01-31|33.33|33.33|33.33|1|-1|-1", "2|2028-02-29|33.33|33.33|33.33|1|-1|-1",
                         "3|2028-03-31|33.34|33.34|33.34|1|-1|-1"}));
  EXPECT_EQ(cabecalho(cab), "3|100.00");
  // One generation for the whole header, with its total, and not one per instalment.
  EXPECT_EQ(LctoCtbEspia::chamadas, QStringList{QStringLiteral("Gerar 1 cab %1 cliente 900 valor 100,00").arg(cab)});
  // The document is made of the kind, series and number of the invoice, and is shared by the
  // instalments.
  EXPECT_EQ(linhas("select distinct DOCUMENTOREC from KUXCONTARECEBER"), QStringList{"NF/1/123"});
  // Once instalments exist the plan is frozen.
  for (const char* c : {"VALORRECCAB", "PARCELASCAB", "DATAVENCTORECCAB", "TIPOVENCTOCAB"})
    EXPECT_FALSE(FCab->EdEnabledField(FCab->nClientDataSet[c])) << c;
  // The disabled field is also refused when code writes to it, so the rule does not depend on the
  // screen.
  EXPECT_EQ(editar([](Dataset& ds) { ds["VALORRECCAB"].setValue(D("120.00").toVariant()); }).campo, "VALORRECCAB");
  // Only the observation changed: no boleto, note or accounting work.
  EXPECT_EQ(editar([](Dataset& ds) { ds["HISTORICOCAIXACAB"].setValue(QStringLiteral("revisado")); }).mensagem, "");
  // Still the one generation from the insertion.
  EXPECT_EQ(LctoCtbEspia::chamadas.size(), 1);

  // A fault at the third instalment leaves neither header nor instalments.
  FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_PARCELA 'parcela recusada'");
  // The fault comes after two instalments have been inserted, so the checks below can tell a full
  // rollback from a partial one.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER KUX_TESTE_PARCELA FOR KUXCONTARECEBER BEFORE INSERT AS BEGIN"
      " IF (NEW.PARCELAREC = 3) THEN EXCEPTION KUX_TESTE_PARCELA; END");
  // Type 3 adds promissory notes to the work, which must be undone as well.
  EXPECT_NE(novo({.tipoDoc = 3}).mensagem, "");
  EXPECT_EQ(ultimoCab(), cab);
  // The three are those of the first header.
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER").value(0), "3");
  EXPECT_TRUE(notas().isEmpty());
}

TEST_F(ContasReceber, RecusasNaOrdemDoParcelamentoEDaValidacao) {
  struct Caso {
    const char* nome;
    Cabecalho c;
    const char* campo;
    QString mensagem;
  };
  // "Gerar Parcelamento" on the header being typed.
  const Caso plano[] = {
      {"emissão depois do vencimento vem antes de tudo",
       {.valor = "0.00", .parcelas = 0, .vencimento = QDate(2028, 1, 4)},
       "DATALANCAMENTORECCAB",
       "A data do primeiro vencimento não pode ser menor que a data de emissão!"},
      {"sem parcelas",
       {.valor = "0.00", .parcelas = 0},
       "PARCELASCAB",
       "Antes de gerar o parcelamento, informe o número de parcelas!"},
      {"dia variável sem prazo",
       {.valor = "0.00", .tipo = 1, .dias = 0},
       "DIASVENCTOCAB",
       "Antes de gerar o parcelamento, informe o prazo entre as parcelas!"},
      {"valor zero", {.valor = "0.00"}, "VALORRECCAB", "Antes de gerar o parcelamento, informe o valor do título!"},
      {"sem vencimento",
       {.vencimento = QDate()},
       "DATAVENCTORECCAB",
       "Antes de gerar o parcelamento, informe a data do primeiro vencimento!"},
  };
  // The order of the checks is what counts. The first case has a bad date, no instalments and no
  // value, yet only the date may be reported; the following cases correct one fault at a time, so
  // the next check answers.
  for (const Caso& k : plano) {
    SCOPED_TRACE(k.nome);
    FCab->nClientDataSet.append();
    // novo is not used here because the plan has to be asked for while the header is still being
    // typed, inside the callback.
    const test::Gravacao g = Gravar(*FCab, AposRecusa::Cancelar, [&](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["DATALANCAMENTORECCAB"].setValue(emissao);
      ds["TIPOVENCTOCAB"].setValue(k.c.tipo);
      ds["DIASVENCTOCAB"].setValue(k.c.dias);
      ds["PARCELASCAB"].setValue(k.c.parcelas);
      // An invalid date stands for a due date left blank, so the field is not touched.
      if (k.c.vencimento.isValid()) ds["DATAVENCTORECCAB"].setValue(k.c.vencimento);
      ds["VALORRECCAB"].setValue(D(k.c.valor).toVariant());
      FCab->Parcelamento();
    });
    EXPECT_EQ(g.campo, k.campo);
    EXPECT_EQ(g.mensagem, k.mensagem);
  }
  // Confirming a header: the four checks of the header itself.
  const Caso validacao[] = {
      {"sem parcelas", {.parcelas = 0}, "PARCELASCAB", TKuxMensagens::NumeroDeParcelasMaiorQueZero()},
      {"dia variável sem prazo",
       {.tipo = 1, .dias = 0},
       "DIASVENCTOCAB",
       TKuxMensagens::PrazoEntreParcelasMaiorQueZero()},
      {"valor negativo", {.valor = "-5.00"}, "VALORRECCAB", TKuxMensagens::ZeroNegativoTitulo()},
      {"conta sintética", {.conta = 9}, "CODIGOCONTA", TKuxMensagens::TipoContaSintetica()},
      {"emissão depois do vencimento",
       {.vencimento = QDate(2028, 1, 4)},
       "DATALANCAMENTORECCAB",
       "A data do primeiro vencimento não pode ser menor que a data de emissão!"},
  };
  // Here each case has a single fault on an otherwise valid header, so the field named is the one
  // that was changed.
  for (const Caso& k : validacao) {
    SCOPED_TRACE(k.nome);
    const test::Gravacao g = novo(k.c);
    EXPECT_EQ(g.campo, k.campo);
    EXPECT_EQ(g.mensagem, k.mensagem);
  }
  // None of the ten refused headers reached the table, and none was posted.
  EXPECT_TRUE(linhas("select 1 from KUXCONTARECEBERCAB").isEmpty());
  EXPECT_TRUE(LctoCtbEspia::chamadas.isEmpty());
}

TEST_F(ContasReceber, RegrasDosCampos) {
  Dataset& ds = FCab->nClientDataSet;
  ds.append();
  ds["CODIGOESCRIT"].setValue(1);
  Field& conta = ds["CODIGOCONTA"];
  // Typed text is taken as a code when it is a number; 0 empties the field, and other text is
  // looked up as an account description.
  conta.setText("15");
  EXPECT_EQ(conta.value().toInt(), 15);
  conta.setText("0");
  EXPECT_TRUE(conta.isNull());
  // The description is found and stored as its code, 10.
  conta.setText("Honorários Contábeis");
  EXPECT_EQ(conta.value().toInt(), 10);
  try {
    conta.setText("Conta que não existe");
    // Reached only if the unknown description was accepted.
    FAIL() << "aceita";
  } catch (const EnField& e) {
    EXPECT_EQ(e.mensagem(), TKuxMensagens::ContaNaoLocalizada());
  }
  // A refused text leaves the earlier value in place.
  EXPECT_EQ(conta.value().toInt(), 10);
  // A promissory receivable has no boleto configuration; 99 is described.
  ds["CODIGOEMPRESACFGBOLETO"].setValue(4);
  // Changing the type to 3 empties the configuration 4 set just before, and the field is then
  // closed.
  ds["TIPODOCCAB"].setValue(3);
  EXPECT_TRUE(ds["CODIGOEMPRESACFGBOLETO"].isNull());
  EXPECT_FALSE(FCab->EdEnabledField(ds["CODIGOEMPRESACFGBOLETO"]));
  EXPECT_FALSE(FCab->EdEnabledField(ds["DESCRTIPODOCCAB"]));
  ds["TIPODOCCAB"].setValue(99);
  EXPECT_TRUE(FCab->EdEnabledField(ds["DESCRTIPODOCCAB"]));
  EXPECT_TRUE(FCab->EdEnabledField(ds["CODIGOEMPRESACFGBOLETO"]));
  // Type 1 uses a number of days between instalments, so that field opens.
  ds["TIPOVENCTOCAB"].setValue(1);
  EXPECT_TRUE(FCab->EdEnabledField(ds["DIASVENCTOCAB"]));
  // Drops the half-typed header, so that novo starts from a clean register.
  ds.cancel();

  // After a write-off the account and the configuration are frozen.
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  EXPECT_TRUE(FCab->EdEnabledField(ds["CODIGOCONTA"]));
  baixa(cab, 1, "10.00");
  // baixa wrote past the register, which learns of the receipt only by reading again.
  FCab->Refresh();
  EXPECT_FALSE(FCab->EdEnabledField(ds["CODIGOCONTA"]));
  EXPECT_FALSE(FCab->EdEnabledField(ds["CODIGOEMPRESACFGBOLETO"]));
  // As with the plan, writing to the closed field is refused too.
  EXPECT_EQ(editar([](Dataset& d) { d["CODIGOCONTA"].setValue(13); }).campo, "CODIGOCONTA");
  // A header with a received instalment is not deleted: the list says why.
  try {
    // The refusal comes at remove itself, before any ApplyUpdates.
    ds.remove();
    FAIL() << "removido";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "A parcela 1 tem recebimento: os títulos não podem ser removidos.");
  }
  EXPECT_EQ(parcelas(cab).size(), 3);
}

TEST_F(ContasReceber, ContaNovaSegueParaAsParcelas) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOCONTA"].setValue(13); }).mensagem, "");
  // A single distinct value shows that all three instalments followed the header.
  EXPECT_EQ(linhas("select distinct CODIGOCONTA from KUXCONTARECEBER where CODIGORECEBERCAB = ?", {cab}),
            QStringList{"13"});
}

TEST_F(ContasReceber, BoletosSeguemAConfiguracao) {
  ASSERT_EQ(novo({}).mensagem, "");
  const int cab = ultimoCab();
  // Without the service a configuration is refused and nothing changes.
  EXPECT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].setValue(3); }).mensagem, "não gravado");
  // The refused change is still pending in the register; without this the next edit would start
  // from it.
  FCab->nClientDataSet.cancelUpdates();
  // count on a column skips nulls, so 0 means that the header has no configuration stored.
  EXPECT_EQ(linhas("select count(CODIGOEMPRESACFGBOLETO) from KUXCONTARECEBERCAB"), QStringList{"0"});
  instalarBoletos();
  // A bank refusal at the second boleto links none, and the batch still ends.
  ServicoBoletoEspia::falharNaParcela = 2;
  EXPECT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].setValue(3); }).mensagem, "não gravado");
  FCab->nClientDataSet.cancelUpdates();
  // Instalment 3 is not tried after the refusal and the numbers are not updated, but the
  // configuration is still closed.
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"GerarBoletos cfg 3 parcela 1 doc NF/1/123", "GerarBoletos cfg 3 parcela 2 doc NF/1/123",
                         "FinalizarConfiguracoesBoleto"}));
  // Instalment 1 had received code 12, and that link was undone with the rest.
  EXPECT_EQ(linhas("select count(CODIGOBOLETO) from KUXCONTARECEBER").value(0), "0");
  ServicoBoletoEspia::chamadas.clear();
  ServicoBoletoEspia::falharNaParcela = 0;
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].setValue(3); }).mensagem, "");
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"GerarBoletos cfg 3 parcela 1 doc NF/1/123", "GerarBoletos cfg 3 parcela 2 doc NF/1/123",
                         "GerarBoletos cfg 3 parcela 3 doc NF/1/123", "AtualizarNossoNumero",
                         "FinalizarConfiguracoesBoleto"}));
  // The codes start at 13 because the refused batch had already used 12.
  EXPECT_EQ(linhas("select CODIGOBOLETO from KUXCONTARECEBER where CODIGORECEBERCAB = ? order by PARCELAREC", {cab}),
            (QStringList{"13", "14", "15"}));
  // Another configuration recreates them.
  ServicoBoletoEspia::chamadas.clear();
  // Recreated boletos can be printed again, so the question is asked a second time.
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].setValue(5); }).mensagem, "");
  // The codes 13 to 15 are kept, each with its own value and due date, and no number update
  // follows.
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"RecriarBoleto cfg 5 boleto 13 33.33 vence 2028-01-31",
                         "RecriarBoleto cfg 5 boleto 14 33.33 vence 2028-02-29",
                         "RecriarBoleto cfg 5 boleto 15 33.34 vence 2028-03-31", "FinalizarConfiguracoesBoleto"}));
  // Removed: every link cleared and the header's boletos deleted, another's kept.
  for (int b : {13, 14, 15, 99})
    FConexao->ExecuteDirect(
        "insert into BOLETO (CODIGOBOLETO, CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, DATAVENCIMENTO,"
        " VALOR, NOSSONUMERO) values (?, 1, 5, 1, '2028-01-31', 1, ?)",
        {b, b});
  // The spy writes no BOLETO rows, so they were inserted by hand. 13, 14 and 15 are linked to
  // instalments and go; 99 has no link and stays.
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].clear(); }).mensagem, "");
  EXPECT_EQ(linhas("select count(CODIGOBOLETO) from KUXCONTARECEBER").value(0), "0");
  EXPECT_EQ(linhas("select CODIGOBOLETO from BOLETO"), QStringList{"99"});
  FConexao->ExecuteDirect("delete from BOLETO");
}

TEST_F(ContasReceber, NovoCabecalhoComBoletosPerguntaEImprimeOsAbertos) {
  instalarBoletos();
  auto gravador = std::make_unique<RecordingReports>();
  // Taken before the move: the report service becomes the owner, and the pointer is valid until
  // TearDown.
  RecordingReports* relatorios = gravador.get();
  ReportService::install(std::move(gravador));
  // The answer Sim makes the save itself print, which is the one request checked below.
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Sim");
  ASSERT_EQ(novo({.cfgBoleto = 3}).mensagem, "");
  const int cab = ultimoCab();
  EXPECT_EQ(linhas("select CODIGOBOLETO from KUXCONTARECEBER order by PARCELAREC"), (QStringList{"12", "13", "14"}));
  ASSERT_EQ(relatorios->requests().size(), 1);
  // A settled instalment is left out of the print.
  FConexao->ExecuteDirect("update KUXCONTARECEBER set SITUACAOREC = 3 where PARCELAREC = 2");
  // Changing the link shows that printing reads the codes from the database and does not reuse
  // those of the generation.
  FConexao->ExecuteDirect("update KUXCONTARECEBER set CODIGOBOLETO = 15 where PARCELAREC = 3");
  relatorios->clear();
  // Called directly, it asks nothing; no question is scripted for it.
  FCab->Boletos();
  ASSERT_EQ(relatorios->requests().size(), 1);
  const ReportRequest& r = relatorios->requests().first();
  EXPECT_EQ(r.name, "BuroRRBoletoGrafico");
  // Instalment 2 is settled, which leaves 12 from the first and 15 from the third, joined by a
  // semicolon.
  EXPECT_EQ(r.param("pCodigoBolRecibo"), "12;15");
  EXPECT_EQ(r.param("pBanco"), "0");
  EXPECT_EQ(r.param("pOrigemLctoCaixa"), "2");
  EXPECT_EQ(r.param("pOrdem"), "0");
  EXPECT_EQ(r.param("pConfiguracaoBoleto"), "3");
  // The emission date of the header, not its first due date.
  EXPECT_EQ(r.param("pCompetInicial"), "05/01/2028");
  // No open instalment with a boleto: no report.
  FConexao->ExecuteDirect("update KUXCONTARECEBER set SITUACAOREC = 3 where CODIGORECEBERCAB = ?", {cab});
  relatorios->clear();
  // With nothing to print it returns empty text and does not count as an error.
  EXPECT_EQ(FCab->Boletos(), "");
  EXPECT_TRUE(relatorios->requests().isEmpty());
}

TEST_F(ContasReceber, NotasPromissoriasSeguemOTipo) {
  auto gravador = std::make_unique<RecordingReports>();
  RecordingReports* relatorios = gravador.get();
  ReportService::install(std::move(gravador));
  // Without a type and then another type: no notes.
  ASSERT_EQ(novo({.tipoDoc = QVariant()}).mensagem, "");
  // No question is scripted, so this change of type must not offer to print.
  ASSERT_EQ(editar([](Dataset& ds) { ds["TIPODOCCAB"].setValue(1); }).mensagem, "");
  EXPECT_TRUE(notas().isEmpty());
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Sim");
  // Changing to type 3 on a saved header creates one note per existing instalment.
  ASSERT_EQ(editar([](Dataset& ds) { ds["TIPODOCCAB"].setValue(3); }).mensagem, "");
  EXPECT_EQ(notas(), (QStringList{"1|1|33.33|2028-01-31", "2|2|33.33|2028-02-29", "3|3|33.34|2028-03-31"}));
  EXPECT_EQ(linhas("select CODIGONOTAPROMISSORIA from KUXCONTARECEBER order by PARCELAREC"),
            (QStringList{"1", "2", "3"}));
  ASSERT_EQ(relatorios->requests().size(), 1);
  const ReportRequest& r = relatorios->requests().first();
  EXPECT_EQ(r.name, "WemoRRNotaPromissoria");
  EXPECT_EQ(r.param("pTipoPromissoria"), "1");
  EXPECT_EQ(r.param("pCodigoReceberCab"), QString::number(ultimoCab()));
  // Leaving type 3 deletes the notes and clears the links, again without a question.
  ASSERT_EQ(editar([](Dataset& ds) { ds["TIPODOCCAB"].setValue(1); }).mensagem, "");
  EXPECT_TRUE(notas().isEmpty());
  EXPECT_EQ(linhas("select count(CODIGONOTAPROMISSORIA) from KUXCONTARECEBER").value(0), "0");
  // A new promissory header gets its notes with the plan.
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.parcelas = 2, .tipoDoc = 3}).mensagem, "");
  // The codes start again at 1, since the earlier notes were deleted.
  EXPECT_EQ(notas(), (QStringList{"1|1|50.00|2028-01-31", "2|2|50.00|2028-02-29"}));
}

TEST_F(ContasReceber, ParcelasCorrigidasMantemCabecalhoBoletoENota) {
  instalarBoletos();
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.cfgBoleto = 3}).mensagem, "");
  const int cab = ultimoCab();
  auto rec = parcelasDe(cab);
  int avisos = 0;
  // The cache must exist before the save for its notices to be counted; it is destroyed at the end
  // of the test.
  TListaCds& cache = TListaCds::Criar();
  Dataset& ds = rec->nClientDataSet;
  // A new value: balance and nominal follow, the header's total is the sum, the boleto is made again.
  ServicoBoletoEspia::chamadas.clear();
  // The key is office, header and instalment code; the lowest code belongs to instalment 1.
  ASSERT_TRUE(rec->LocalizarChave({1, cab, linhas("select min(CODIGORECEBER) from KUXCONTARECEBER").value(0)}));
  ASSERT_EQ(Gravar(*rec, AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["VALORREC"].setValue(D("50.00").toVariant());
                   })
                .mensagem,
            "");
  avisos = cache.Avisos(QStringLiteral("CONTARECPAG/1/1"));
  // One save gives one notice, although it changes the instalment and the header.
  EXPECT_EQ(avisos, 1);
  // Balance and nominal take the new value, and the boleto keeps code 12.
  EXPECT_EQ(parcelas(cab).value(0), "1|2028-01-31|50.00|50.00|50.00|1|12|-1");
  // 50.00 + 33.33 + 33.34 = 116.67; the other instalments are not adjusted to keep the old total.
  EXPECT_EQ(cabecalho(cab), "3|116.67");
  // Only the boleto of the edited instalment is recreated.
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"RecriarBoleto cfg 3 boleto 12 50.00 vence 2028-01-31", "FinalizarConfiguracoesBoleto"}));
  // With a write-off the value stays.
  baixa(cab, 2, "5.00");
  // baixa left situation 2, which would already refuse the edit. Back at 1, the refusal can come
  // only from the write-off itself.
  FConexao->ExecuteDirect("update KUXCONTARECEBER set SITUACAOREC = 1 where PARCELAREC = 2");
  rec->Refresh();
  ASSERT_TRUE(ds.Locate("PARCELAREC", {2}, 0));
  const test::Gravacao g = Gravar(*rec, AposRecusa::Cancelar, [](Dataset& d) {
    d.edit();
    d["VALORREC"].setValue(D("40.00").toVariant());
  });
  EXPECT_EQ(g.campo, "VALORREC");
  EXPECT_EQ(g.mensagem, TKuxMensagens::NaoPodeTrocarValor());
  // Negotiated, settled or partly settled instalments are not edited.
  for (int situacao : {2, 3, 4}) {
    SCOPED_TRACE(situacao);
    FConexao->ExecuteDirect("update KUXCONTARECEBER set SITUACAOREC = ? where PARCELAREC = 3", {situacao});
    rec->Refresh();
    ASSERT_TRUE(ds.Locate("PARCELAREC", {3}, 0));
    try {
      // Refused on entering edit mode, before a field can change; the dataset must stay in browse
      // state.
      ds.edit();
      FAIL() << "editado";
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(),
                "Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!");
    }
    EXPECT_EQ(ds.state(), DataSetState::Browse);
  }
  TListaCds::Destruir();
}

TEST_F(ContasReceber, NegociadaTravaValorEVencimentoEExclusaoLevaOBoleto) {
  instalarBoletos();
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.parcelas = 2, .cfgBoleto = 3}).mensagem, "");
  const int cab = ultimoCab();
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 900, '2028-01-05', 2, 1, current_timestamp)");
  // The link is made with the header, so it locks the value and due date of its instalments
  // although their situation is still open.
  FConexao->ExecuteDirect(
      "insert into KUXACERTONEGOCIACAO (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB) values (1, 900, ?)", {cab});
  auto rec = parcelasDe(cab);
  Dataset& ds = rec->nClientDataSet;
  EXPECT_FALSE(rec->EdEnabledField(ds["VALORREC"]));
  EXPECT_FALSE(rec->EdEnabledField(ds["DATAVENCIMENTOREC"]));
  // Both fields are tried separately, so that one refusal cannot hide the lack of the other.
  for (const char* campo : {"VALORREC", "DATAVENCIMENTOREC"}) {
    SCOPED_TRACE(campo);
    const test::Gravacao g = Gravar(*rec, AposRecusa::Cancelar, [campo](Dataset& d) {
      d.edit();
      if (QLatin1String(campo) == QLatin1String("VALORREC"))
        d[campo].setValue(D("10.00").toVariant());
      else
        d[campo].setValue(QDate(2028, 6, 1));
    });
    EXPECT_EQ(g.campo, campo);
  }
  // An observation still goes.
  EXPECT_EQ(Gravar(*rec, AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["HISTORICOREC"].setValue(QStringLiteral("cliente avisado"));
                   })
                .mensagem,
            "");
  // A deleted instalment takes its boleto along.
  FConexao->ExecuteDirect("delete from KUXACERTONEGOCIACAO");
  // The spy returned codes 12 and 13 without writing rows, so the rows are supplied here for the
  // deletion to act on.
  for (int codigo : {12, 13})
    FConexao->ExecuteDirect(
        "insert into BOLETO (CODIGOBOLETO, CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, DATAVENCIMENTO,"
        " VALOR, NOSSONUMERO) values (?, 1, 3, 1, '2028-01-31', 50, ?)",
        {codigo, codigo});
  rec->Refresh();
  ASSERT_TRUE(ds.Locate("PARCELAREC", {1}, 0));
  ds.remove();
  // ApplyUpdates returns the number of errors, so 0 means that the deletion was written.
  ASSERT_EQ(rec->ApplyUpdates(), 0);
  // Boleto 12 went with instalment 1; 13 belongs to the one that remains.
  EXPECT_EQ(linhas("select CODIGOBOLETO from BOLETO"), QStringList{"13"});
  // The header's count and total are reduced from 2 and 100.00.
  EXPECT_EQ(cabecalho(cab), "1|50.00");
  FConexao->ExecuteDirect("delete from BOLETO");
}

TEST_F(ContasReceber, ExcluirAUnicaParcelaReabreOPlanoELevaANota) {
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.parcelas = 1, .tipoDoc = 3}).mensagem, "");
  const int cab = ultimoCab();
  ASSERT_EQ(notas().size(), 1);
  // A new due date moves the note.
  auto rec = parcelasDe(cab);
  ASSERT_EQ(mudarVencimento(*rec, QDate(2028, 2, 10)), "");
  // The note keeps its code, number and value, and only its date moves.
  EXPECT_EQ(notas(), QStringList{"1|1|100.00|2028-02-10"});
  EXPECT_EQ(cabecalho(cab), "1|100.00");
  // An emission after the new due date is refused.
  const test::Gravacao g = Gravar(*rec, AposRecusa::Cancelar, [](Dataset& d) {
    d.edit();
    // 1 January is before the emission date of 5 January.
    d["DATAVENCIMENTOREC"].setValue(QDate(2028, 1, 1));
  });
  EXPECT_EQ(g.mensagem, TKuxMensagens::DataLctoMenorVcto());
  rec->nClientDataSet.remove();
  ASSERT_EQ(rec->ApplyUpdates(), 0);
  // The header itself stays, with count and total at zero.
  EXPECT_EQ(cabecalho(cab), "0|0.00");
  EXPECT_TRUE(notas().isEmpty());
  // The header changed through the other register, so it is read again before its fields are
  // asked.
  FCab->Refresh();
  EXPECT_TRUE(FCab->EdEnabledField(FCab->nClientDataSet["VALORRECCAB"]));
  // Instalments are not added on the page.
  EXPECT_THROW(rec->nClientDataSet.append(), EAbort);
}

// A header left without instalments takes a new plan, with its boletos, once.
TEST_F(ContasReceber, CabecalhoSemParcelasGanhaNovoPlanoComBoletos) {
  ASSERT_EQ(novo({.parcelas = 1}).mensagem, "");
  const int cab = ultimoCab();
  auto rec = parcelasDe(cab);
  rec->nClientDataSet.remove();
  ASSERT_EQ(rec->ApplyUpdates(), 0);
  // Brings in the count and total of zero, without which the plan would still look frozen.
  FCab->Refresh();
  // Registered only now, so the first plan was made without boletos.
  instalarBoletos();
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(editar([](Dataset& ds) {
              ds["PARCELASCAB"].setValue(2);
              ds["VALORRECCAB"].setValue(D("100.00").toVariant());
              ds["CODIGOEMPRESACFGBOLETO"].setValue(3);
            }).mensagem,
            "");
  // The new plan starts at the due date still stored in the header, 31/01/2028.
  EXPECT_EQ(parcelas(cab),
            (QStringList{"1|2028-01-31|50.00|50.00|50.00|1|12|-1", "2|2028-02-29|50.00|50.00|50.00|1|13|-1"}));
  EXPECT_EQ(cabecalho(cab), "2|100.00");
  // Plan and configuration arrive in the same save, yet the boletos are generated in one batch and
  // not recreated after it.
  EXPECT_EQ(ServicoBoletoEspia::chamadas,
            (QStringList{"GerarBoletos cfg 3 parcela 1 doc NF/1/123", "GerarBoletos cfg 3 parcela 2 doc NF/1/123",
                         "AtualizarNossoNumero", "FinalizarConfiguracoesBoleto"}));
}

// The general module's own boleto service, on a database that holds the finance
// program's cash account: a BB account, agreement 1234567, wallet 17, numbered
// from 41.
class BoletosDoModuloGeral : public ContasReceber {
 protected:
  void SetUp() override {
    ContasReceber::SetUp();
    // Puts the program's own service back in place of none, so no spy takes part in these tests.
    FSemServico.Devolver();
    // The name before :: is looked up among namespaces and types only, so the member function
    // boletos() below does not hide the namespace.
    boletos::CriarTabelaCaixaConta(*FConexao);
    // Boletos, then configurations, then the cash account: dependants first.
    for (const char* t : {"BOLETO", "EMPRESACFGBOLETO", "CAIXACONTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    boletos::GravarContaBB(*FConexao);
  }
  // Instalment, number as stored and printed, due date, value, and the
  // barcode without its general digit: bank 001, currency 9, due factor,
  // value in cents, then six zeros, the agreement, the number and the wallet.
  QStringList boletos() {
    // Positions 1-4, 6-9, 10-19 and 20-44 are joined with dots; position 5, the general digit, is
    // skipped. The join leaves out boletos that no instalment links to.
    return linhas(
        "select r.PARCELAREC, b.NOSSONUMERO, b.NOSSONUMEROIMPRESSO, b.DATAVENCIMENTO, b.VALOR,"
        " substring(b.CODIGOBARRA from 1 for 4) || '.' || substring(b.CODIGOBARRA from 6 for 4) || '.' ||"
        " substring(b.CODIGOBARRA from 10 for 10) || '.' || substring(b.CODIGOBARRA from 20 for 25)"
        " from BOLETO b join KUXCONTARECEBER r on r.CODIGOBOLETO = b.CODIGOBOLETO order by r.PARCELAREC");
  }
};

TEST_F(BoletosDoModuloGeral, GeradosAtualizadosERemovidosPeloCadastro) {
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.cfgBoleto = 3}).mensagem, "");
  const int cab = ultimoCab();
  // Factors: 31/01/2028 is day 11073 after 07/10/1997, past 9999 counted again from 1000.
  EXPECT_EQ(boletos(),
            (QStringList{"1|41|12345670000000041|2028-01-31|33.33|0019.2073.0000003333.0000001234567000000004117",
                         "2|42|12345670000000042|2028-02-29|33.33|0019.2102.0000003333.0000001234567000000004217",
                         "3|43|12345670000000043|2028-03-31|33.34|0019.2133.0000003334.0000001234567000000004317"}));
  // Three numbers were taken from 41 on, so 44 is the next.
  EXPECT_EQ(linhas("select PROXIMONOSSONUMERO from EMPRESACFGBOLETO where CODIGOEMPRESACFGBOLETO = 3"),
            QStringList{"44"});

  // A new due date on an instalment: its boleto keeps its number and takes the new factor.
  auto rec = parcelasDe(cab);
  ASSERT_TRUE(rec->nClientDataSet.Locate("PARCELAREC", {1}, 0));
  ASSERT_EQ(mudarVencimento(*rec, QDate(2028, 2, 10)), "");
  // 10 February is ten days after 31 January, so the factor goes from 2073 to 2083; the number 41
  // and the value stay.
  EXPECT_EQ(boletos().value(0),
            "1|41|12345670000000041|2028-02-10|33.33|0019.2083.0000003333.0000001234567000000004117");

  // Without the configuration the boletos go; set again, they are new numbers, gone with the header.
  FCab->Refresh();
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].clear(); }).mensagem, "");
  EXPECT_EQ(linhas("select count(*) from BOLETO"), QStringList{"0"});
  EXPECT_EQ(linhas("select count(CODIGOBOLETO) from KUXCONTARECEBER"), QStringList{"0"});
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(editar([](Dataset& ds) { ds["CODIGOEMPRESACFGBOLETO"].setValue(3); }).mensagem, "");
  // The numbers of the deleted boletos, 41 to 43, are not used again.
  EXPECT_EQ(linhas("select NOSSONUMERO from BOLETO order by 1"), (QStringList{"44", "45", "46"}));
  FCab->nClientDataSet.remove();
  ASSERT_EQ(FCab->ApplyUpdates(), 0);
  // Deleting the header removes its instalments and their boletos in the same save.
  EXPECT_EQ(linhas("select count(*) from BOLETO"), QStringList{"0"});
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER"), QStringList{"0"});
}

// A configuration whose cash account is not in the database refuses the header, nothing written.
TEST_F(BoletosDoModuloGeral, ContaCaixaAusenteRecusaOCabecalho) {
  QStringList erros;
  auto& provedor = FCab->nDataSetProvider;
  // Records the error text and then calls the earlier handler, which is copied into the lambda
  // before being replaced, so the refusal still takes its normal course. erros is held by
  // reference, so no save may run on this register after the test body ends.
  provedor.OnReconcileError = [&erros, anterior = provedor.OnReconcileError](const Delta& d, const QString& e,
                                                                             UpdateKind k, ReconcileAction& a) {
    erros << e;
    anterior(d, e, k, a);
  };
  EXPECT_EQ(novo({.cfgBoleto = 7}).mensagem, "não gravado");
  // The text exists only if the handler ran, so this guards the access to erros[0].
  ASSERT_EQ(erros.size(), 1);
  EXPECT_TRUE(
      erros[0].contains("A configuração de boleto 7 do escritório 1 usa a conta caixa 9, que não foi encontrada."))
      << erros[0].toStdString();
  // The header was part of the same transaction and is gone too.
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBERCAB"), QStringList{"0"});
  EXPECT_EQ(linhas("select count(*) from BOLETO"), QStringList{"0"});
}

TEST_F(ContasReceber, FiadoresSoEmPromissoriaEAteDois) {
  FRoteiro->expect("Deseja imprimir os boletos/promissórias?", "Não");
  ASSERT_EQ(novo({.tipoDoc = 3}).mensagem, "");
  const int promissoria = ultimoCab();
  ASSERT_EQ(novo({}).mensagem, "");
  const int comum = ultimoCab();
  auto fiadores = CriarDMNovoAs<TnKuxDMKUXCONTARECEBERFIADOR>(QStringLiteral("TnKuxDMKUXCONTARECEBERFIADOR"));
  fiadores->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = 1"));
  // Appends a guarantor and saves it; a refused row is cancelled, so the next call starts clean.
  const auto incluir = [&](int cab, int pessoa) {
    fiadores->nClientDataSet.append();
    return Gravar(*fiadores, AposRecusa::Cancelar, [&](Dataset& ds) {
      ds["CODIGOESCRIT"].setValue(1);
      ds["CODIGORECEBERCAB"].setValue(cab);
      ds["CODIGOPESSOAFIN"].setValue(pessoa);
    });
  };
  EXPECT_EQ(incluir(promissoria, 901).mensagem, "");
  EXPECT_EQ(incluir(promissoria, 902).mensagem, "");
  EXPECT_EQ(incluir(promissoria, 903).mensagem, "Não é permitido informar mais do que dois fiadores.");
  // Editing one of the two passes.
  ASSERT_TRUE(fiadores->LocalizarChave({1, promissoria, 901}));
  // With both places taken, saving an existing guarantor must not count it as a third.
  EXPECT_EQ(Gravar(*fiadores, AposRecusa::Cancelar, [](Dataset& ds) { ds.edit(); }).mensagem, "");
  // Not a promissory receivable: the insertion is dropped.
  incluir(comum, 901);
  EXPECT_EQ(linhas("select CODIGORECEBERCAB, CODIGOPESSOAFIN from KUXCONTARECEBERFIADOR order by 1, 2"),
            (QStringList{QStringLiteral("%1|901").arg(promissoria), QStringLiteral("%1|902").arg(promissoria)}));
  // Without an office there is no header to ask.
  fiadores->nClientDataSet.append();
  // The answer depends on the office and header typed in the current row, so it is false while
  // they are blank.
  EXPECT_FALSE(fiadores->EhPromissoria());
  fiadores->nClientDataSet["CODIGOESCRIT"].setValue(1);
  fiadores->nClientDataSet["CODIGORECEBERCAB"].setValue(promissoria);
  EXPECT_TRUE(fiadores->EhPromissoria());
  fiadores->nClientDataSet.cancel();
  // Deleting the header takes its guarantors along.
  ASSERT_TRUE(FCab->LocalizarChave({1, promissoria}));
  FCab->nClientDataSet.remove();
  ASSERT_EQ(FCab->ApplyUpdates(), 0);
  EXPECT_TRUE(linhas("select 1 from KUXCONTARECEBERFIADOR").isEmpty());
  EXPECT_TRUE(parcelas(promissoria).isEmpty());
  EXPECT_TRUE(notas().isEmpty());
}

// The real accounting module and engine: a new header posts by its revenue
// account's table for receivables, once; an office that does not post gets
// nothing, and its header still stands.
TEST_F(ContasReceber, NovoCabecalhoLancaPelaTabelaDaContaDeReceita) {
  // Replaces the spy with the real module, so entries are written to the tables and chamadas plays
  // no part here.
  nUnRegisterClass("TnKuxDMKUXLCTOCTB");
  nRegisterClass({.name = "TnKuxDMKuxLctoCtb", .kind = "DP", .create = fabrica<TnKuxDMKuxLctoCtb>});
  for (const char* t : {"KUXCONTARECEBERCABCTB", "KUXLCTOCTB", "KUXCONTATABELACTB", "TABELACTBREGRA", "TABELACTB"})
    FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
  FConexao->ExecuteDirect(
      "insert into TABELACTB (CODIGOTABELACTB, DESCRTABELACTB, CODIGOMODULO) values (50, 'Receitas', 52)");
  // Two rules make one entry: nature 1 gives the debit account 11201 and nature -1 the credit
  // account 31001. The history is filled in from its brackets, giving NF 123 Construtora Teste.
  for (const auto& [regra, natureza, conta] : {std::tuple{1, 1, 11201}, {2, -1, 31001}})
    FConexao->ExecuteDirect(
        "insert into TABELACTBREGRA (CODIGOTABELACTB, CODIGOREGRA, ORIGEMCONTACTB, NATUREZAREGRA, CONTACTB,"
        " CODIGOHISTORICO, COMPLEMENTOHIST, REGRAVALOR) values (50, ?, 0, ?, ?, 1, 'NF [NumNF] [NomePessoa]', 'VALOR')",
        {regra, natureza, conta});
  // The table serves receivables (kind 0) only: the payable kind of the same account must not post.
  FConexao->ExecuteDirect(
      "insert into KUXCONTATABELACTB (CODIGOCONTA, TIPOCONTACTB, CODIGOTABELACTB) values (10, 0, 50)");
  // The join shows linked entries only, in the order of their keys.
  const auto lancados = [this] {
    return linhas(
        "select V.CODIGORECEBERCAB, L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB, L.DATALCTOCTB, L.HISTORICOLCTOCTB"
        " from KUXLCTOCTB L join KUXCONTARECEBERCABCTB V on V.CODIGOESCRIT = L.CODIGOESCRIT and V.KUXCHAVELCTOCTB ="
        " L.KUXCHAVELCTOCTB order by L.KUXCHAVELCTOCTB");
  };

  // An office that does not post.
  ASSERT_EQ(novo({}).mensagem, "");
  // The header was saved all the same; it appears below as cab - 1.
  EXPECT_TRUE(lancados().isEmpty());

  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '1' where CODIGOESCRIT = 1");
  ASSERT_EQ(novo({.valor = "250.00"}).mensagem, "");
  const int cab = ultimoCab();
  // The earlier header of the day, never posted, is posted with it; each once.
  EXPECT_EQ(lancados(),
            (QStringList{QStringLiteral("%1|11201|31001|100.00|2028-01-05|NF 123 Construtora Teste").arg(cab - 1),
                         QStringLiteral("%1|11201|31001|250.00|2028-01-05|NF 123 Construtora Teste").arg(cab)}));
  ASSERT_EQ(novo({.valor = "10.00", .emissao = QDate(2028, 1, 6)}).mensagem, "");
  // Three and not more: the new day's header is posted without posting the earlier two again.
  EXPECT_EQ(lancados().size(), 3);

  // The header's page of entries reads its own.
  DMPtr<> dm = CriarDMNovo(QStringLiteral("TnKuxDMKuxLctoCtb"));
  // The registry returns the general module type, so the cast is needed to reach the accounting
  // methods; the check below stops the test if another class was registered.
  auto* lcto = dynamic_cast<TnKuxDMKuxLctoCtb*>(dm.get());
  ASSERT_NE(lcto, nullptr);
  for (const auto& [alias, valor] : {std::pair{"pCodigoEscrit", QStringLiteral("1")},
                                     {"pCodigoCabecalho", QString::number(cab)},
                                     {"pOrigemCabecalho", QStringLiteral("KUXCONTARECEBERCAB")}}) {
    // Adds a parameter only where the module does not have it yet, so the loop does not declare
    // one twice.
    if (!lcto->npqPowerParam.ParamUnCheck(QLatin1String(alias)))
      lcto->npqPowerParam.AddParam({.alias = QLatin1String(alias)});
    lcto->Param(QLatin1String(alias)).SetAsString(valor);
  }
  lcto->CarregarContabilizacao();
  // Three entries exist by now, and the page must show the single one of this header.
  ASSERT_EQ(lcto->nClientDataSet.recordCount(), 1);
  EXPECT_EQ(lcto->nClientDataSet["VALORLCTOCTB"].asDecimal(), D("250.00"));

  // A deleted header takes its entries along; the others stay.
  ASSERT_TRUE(FCab->LocalizarChave({1, cab}));
  FCab->nClientDataSet.remove();
  ASSERT_EQ(FCab->ApplyUpdates(), 0);
  // Three entries less the one of the deleted header.
  EXPECT_EQ(lancados().size(), 2);
  EXPECT_TRUE(linhas("select 1 from KUXCONTARECEBERCABCTB where CODIGORECEBERCAB = ?", {cab}).isEmpty());
  // Counted in the entries table itself, because the joined list would not show an entry left
  // behind without its link.
  EXPECT_EQ(linhas("select count(*) from KUXLCTOCTB").value(0), "2");
}

}  // namespace

#include "test_contas_receber.moc"
