// The conversion of an old-model database: every step in its own
// transaction with its record, the resume at the first step not recorded,
// and the old tables retired into their backups only at the end.
#include "ZuliDPAjustarDadosContaPagarConv.h"
#include "ZuliDPConverterFinanceiro.h"

#include <platform/conversao.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {}  // namespace
// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace Qt's own types are in. With it a failed comparison prints the rows joined by " ; ".
QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(" ; ").toStdString(); }
QT_END_NAMESPACE
namespace {

// First column of the first row as trimmed text. A query without rows gives "<nenhuma>", while a
// null value gives an empty string, so a failed check tells the two apart.
QString v(const QString& sql, const QVariantList& binds = {}) {
  auto l = nDMConexao().PrimeiraLinha(sql, binds);
  return l ? l->value(0).toString().trimmed() : QStringLiteral("<nenhuma>");
}

// Turns each row into one string with its fields joined by "|" and null written out, so a whole
// result is compared at once. Queries that can return several rows need an "order by", since the
// list comparison depends on their order.
QStringList linhas(const QString& sql) {
  QStringList r;
  auto q = nDMConexao().ExecuteQueryView(sql);
  for (q->first(); !q->eof(); q->next()) {
    QStringList c;
    for (int i = 0; i < q->fieldCount(); ++i) c << (q->field(i).isNull() ? "null" : q->field(i).asString().trimmed());
    r << c.join("|");
  }
  return r;
}

// Builds a small old-model database, runs the converter on it through rodar and reads the result
// back with v and linhas. The seeded rows are chosen together with the expected strings: a changed
// code, status or amount shifts the expectations of several tests.
class ConverterFinanceiro : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  // A fresh old-model database for each test: the conversion drops tables.
  void SetUp() override {
    BancoTeste::SetUp();
    // The log file is deleted so that the renumbering line a test looks for can only come from its
    // own run.
    Settings::current().remove("ArquivoIntegracaoFinKux");
    QFile::remove(Nutil::ArquivoIntegracaoFinKux());
    TnDMConexao& con = *FConexao;
    TnDMConvBase conv(con);
    // The offices below are inserted while PESSOAFINANCEIRO is still empty, the state the
    // conversion starts from, so this constraint has to go first.
    conv.DeletarCONSTRAINTS("ESCRITORIO", "FKESCRITORIOPESSOAFIN");
    // CONTAPAGA goes before CONTAPAGAR because its foreign key refers to it. The backups are
    // dropped too, since an earlier test's conversion may have left them.
    for (const char* t : {"CAIXAPLANESCRITBACKUP", "CAIXAPLANESCRIT", "CHEQUEEMITIDOBACKUP", "CHEQUERECEBIDOBACKUP",
                          "CONTAPAGABACKUP", "CONTAPAGARBACKUP", "CAIXABACKUP", "CONTAPAGA", "CONTAPAGAR"})
      conv.DeletarTabela(t);
    // A finished conversion removes CAIXA, but a stopped one leaves it. It is created only when
    // missing and emptied with the other tables further down.
    if (!conv.TabelaCampoExiste("CAIXA"))
      con.ExecuteDefinition(
          "CREATE TABLE CAIXA (CODIGOESCRIT SMALLINT NOT NULL, SEQLCTO INTEGER NOT NULL, DATALCTO DATE NOT NULL,"
          " TIPOLCTO SMALLINT DEFAULT 1 NOT NULL, CODIGOCLIENTE INTEGER, CODIGOCAIXACONTA SMALLINT,"
          " CODIGOCAIXAPLANO INTEGER, VALORLCTO NUMERIC(18,2) DEFAULT 0 NOT NULL, HISTORICOLCTO VARCHAR(100),"
          " CONSTRAINT PKCAIXA PRIMARY KEY (CODIGOESCRIT, SEQLCTO))");
    // This table also marks the database as old-model: without it the converter refuses to start,
    // as BancoJaNoModeloGeralNaoEConvertido shows.
    con.ExecuteDefinition(
        "CREATE TABLE CAIXAPLANESCRIT (CODIGOESCRIT INTEGER NOT NULL, CODIGOCAIXAPLANO INTEGER NOT NULL,"
        " DATASALDO DATE, DESPESARECEITA SMALLINT, SALDOINICIAL NUMERIC(18,2),"
        " CONSTRAINT PKCAIXAPLANESCRIT PRIMARY KEY (CODIGOESCRIT, CODIGOCAIXAPLANO))");
    // The old cheques are seeded straight into tables with the backup name; the conversion takes
    // them from there.
    con.ExecuteDefinition(
        "CREATE TABLE CHEQUEEMITIDOBACKUP (CODIGOESCRIT INTEGER, CODIGOCAIXACONTA SMALLINT, NUMEROCHEQUEEMITIDO"
        " INTEGER, DATACHEQUEEMITIDO DATE, NOMINALEMITIDO VARCHAR(100), VALORCHEQUEEMITIDO NUMERIC(18,2),"
        " PREDATADOEMITIDO DATE, SITUACAOCHEMIT SMALLINT)");
    con.ExecuteDefinition(
        "CREATE TABLE CHEQUERECEBIDOBACKUP (CODIGOESCRIT INTEGER, CODIGOBANCO SMALLINT, NUMEROAGENCIA INTEGER,"
        " NUMEROCHEQUERECEBIDO INTEGER, DATACHEQUERECEBIDO DATE, NOMESAIDACHEQUE VARCHAR(100),"
        " VALORCHEQUERECEBIDO NUMERIC(18,2), PREDATADORECEBIDO DATE, NUMEROCONTA VARCHAR(20), SITUACAOCHREC SMALLINT)");
    con.ExecuteDefinition(
        "CREATE TABLE CONTAPAGAR (CODIGOESCRIT SMALLINT NOT NULL, CODIGOPESSOA INTEGER NOT NULL, NUMERODCTOCP"
        " VARCHAR(15) NOT NULL, VALORCP NUMERIC(18,2) NOT NULL, DATAVCTOCP DATE NOT NULL, STATUSCP SMALLINT NOT NULL,"
        " CONSTRAINT PKCONTAPAGAR PRIMARY KEY (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP))");
    con.ExecuteDefinition(
        "CREATE TABLE CONTAPAGA (CODIGOESCRIT SMALLINT NOT NULL, CODIGOPESSOA INTEGER NOT NULL, NUMERODCTOCP"
        " VARCHAR(15) NOT NULL, SEQCP SMALLINT NOT NULL, DATAPGTOCP DATE, VALORPGTOCP NUMERIC(18,2) DEFAULT 0 NOT NULL,"
        " MULTAPGTOCP NUMERIC(18,2) DEFAULT 0, JUROPGTOCP NUMERIC(18,2) DEFAULT 0, DESCONTOPGTOCP NUMERIC(18,2)"
        " DEFAULT 0 NOT NULL, CONSTRAINT PKCONTAPAGA PRIMARY KEY (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP, SEQCP),"
        " CONSTRAINT FKCONTAPAGACONTAPAGAR FOREIGN KEY (CODIGOESCRIT, CODIGOPESSOA, NUMERODCTOCP) REFERENCES"
        " CONTAPAGAR)");
    con.Reconectar();
    // Dependent rows go before the rows they refer to, such as write-offs before payables and
    // agencies before banks. Emptying VERSAO makes the next run begin at step 1.
    for (const char* t : {"CAIXA",
                          "KUXCONTAPAGARBAIXA",
                          "KUXCONTAPAGAR",
                          "KUXCONTAPAGARCAB",
                          "KUXCHEQUE",
                          "KUXCAIXACUSTO",
                          "KUXACERTOCX",
                          "KUXCAIXA",
                          "KUXACERTO",
                          "KUXCFGFINANCEIRO",
                          "CFGESCRITORIO",
                          "PESSOACONTABANC",
                          "KUXCONTA",
                          "CAIXACONTA",
                          "AGENCIA",
                          "BANCO",
                          "CLIENTE",
                          "ESCRITORIO",
                          "PESSOAFINANCEIRO",
                          "VERSAO",
                          "ZULICONVCONTAESCRIT",
                          "ZULICONVCONTABANCCX"})
      con.ExecuteDirect(QString("delete from %1").arg(t));
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'ESCRITORIO UM')");
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'ESCRITORIO DOIS')");
    // Client 2 holds office 2's code.
    con.ExecuteDirect("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'CLIENTE', '1')");
    // With codes 1 and 2 both taken among the persons, office 2 has to move to 3, the lowest free
    // code.
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (2, 'CLIENTE')");
    // Office 1 has an interest account, 12, and office 2 has none. The settings made from them
    // show both outcomes: 12 is kept for office 1, while office 3, the former 2, falls back to 10.
    for (int e : {1, 2})
      con.ExecuteDirect(
          "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
          " CODIGOHISTCONTCRED, CODIGOCAIXAPLANORCTOJURO) values (?, '0', '0', 0, 0, ?)",
          {e, e == 1 ? QVariant(12) : QVariant()});
    con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (1, 'BANCO')");
    con.ExecuteDirect("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (7, 1, 100)");
    // Each row holds code, type, classification, description and balance nature. Accounts 10 to 12
    // are the plans of the three cash accounts below; 20 and 21 are the counterparts of the two
    // old cash entries.
    const QVariantList contas[] = {{1, 1, "1", "CONTAS", 1},     {10, 2, "1.1", "BANCO", 1},
                                   {11, 2, "1.2", "CAIXA", 1},   {12, 2, "1.3", "OUTRO BANCO", 1},
                                   {20, 2, "3.1", "RECEITA", 2}, {21, 2, "4.1", "DESPESA", 1}};
    for (const QVariantList& c : contas)
      con.ExecuteDirect(
          "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, ?, ?)",
          c);
    // With bank data; without; with an agency missing from AGENCIA.
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO, CODIGOBANCO, NUMEROAGENCIA,"
        " NUMEROCONTA, DIGITOCONTA) values (1, 'BANCO', 10, 1, 100, 12345, '6')");
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO) values (2, 'CAIXA', 11)");
    // Agency 999 has no row in AGENCIA, so the bank account made from this one ends with a null
    // agency but keeps its number 555 and digit 1.
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOCAIXAPLANO, CODIGOBANCO, NUMEROAGENCIA,"
        " NUMEROCONTA, DIGITOCONTA) values (3, 'OUTRO', 12, 1, 999, 555, '1')");
    // Issued: statuses 1, 5, 6, 2 (office 1, account 1), one of office 2 on office 1's account.
    const QVariantList emitidos[] = {{1, 1, 101, 1}, {1, 1, 102, 5}, {1, 1, 103, 6}, {1, 3, 104, 2}, {2, 1, 201, 1}};
    // The values are office, cash account, number and status. Statuses 1 and 5 both become 6, 6
    // becomes 3, and 2 stays 2. Cheque 104 of office 1 is drawn on cash account 3, which the
    // default parameter gives to office 3, so it ends on office 1's second bank account; cheque
    // 201 is the opposite case.
    for (const QVariantList& c : emitidos)
      con.ExecuteDirect(
          "insert into CHEQUEEMITIDOBACKUP values (?, ?, ?, '2024-01-10', 'FORNECEDOR', 50.25, '2024-02-10', ?)",
          {c[0], c[1], c[2], c[3]});
    const QVariantList recebidos[] = {
        {1, 100, 301, 5}, {1, 100, 302, 6}, {1, 100, 303, 7}, {1, 999, 304, 2}, {2, 100, 401, 5}};
    // Here the values are office, agency, number and status, and the statuses map differently: 5
    // becomes 1, 6 becomes 3, 7 becomes 5 and 2 stays 2. Cheque 304 names the missing agency 999
    // to show that it is migrated without one.
    for (const QVariantList& c : recebidos)
      con.ExecuteDirect(
          "insert into CHEQUERECEBIDOBACKUP values (?, 1, ?, ?, '2024-01-11', 'CLIENTE', 10.10, null, '999', ?)",
          {c[0], c[1], c[2], c[3]});
    // The sign turns round in the conversion: -1 here becomes an entry with TIPOMOVCAIXA 1 on
    // account 10, and the 1 on account 11 becomes -1.
    con.ExecuteDirect("insert into CAIXAPLANESCRIT values (1, 10, '2023-12-31', -1, 1500.75)");
    // Old cash: a receipt into the bank, a payment out of the cash.
    con.ExecuteDirect(
        "insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, TIPOLCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, VALORLCTO,"
        " HISTORICOLCTO) values (1, 1, '2024-01-05', 1, 1, 20, 100.00, 'HONORARIOS')");
    // TIPOLCTO 2 reverses the sides of the entry above. The receipt gives 1 on bank plan 10 and -1
    // on account 20; this payment gives -1 on cash plan 11 and 1 on account 21.
    con.ExecuteDirect(
        "insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, TIPOLCTO, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, VALORLCTO)"
        " values (1, 2, '2024-01-06', 2, 2, 21, 30.00)");
    // Payables: partly paid, paid, open (office 2's).
    con.ExecuteDirect("insert into CONTAPAGAR values (1, 2, 'NF1', 300.00, '2024-03-01', 2)");
    con.ExecuteDirect("insert into CONTAPAGAR values (1, 2, 'NF2', 50.00, '2024-03-05', 3)");
    con.ExecuteDirect("insert into CONTAPAGAR values (2, 2, 'NF3', 70.00, '2024-03-10', 1)");
    // The discount settles the debt along with the payment: 300.00 less 99.00 less 1.00 leaves
    // 200.00, situation 2.
    con.ExecuteDirect("insert into CONTAPAGA values (1, 2, 'NF1', 1, '2024-03-01', 99.00, 0, 0, 1.00)");
    // Interest does not count towards the balance: 50.00 paid on 50.00 leaves 0.00, situation 3,
    // and the extra 2.00 does not push it below zero.
    con.ExecuteDirect("insert into CONTAPAGA values (1, 2, 'NF2', 1, '2024-03-05', 50.00, 0, 2.00, 0)");
    con.ExecuteDirect("insert into CAIXAPLANESCRIT values (1, 11, '2023-12-31', 1, 80.00)");
  }

  // Office 2 becomes 3; bank account 1 is office 1's, the other office 3's.
  RunResult rodar(const QString& contas = "1/100/12345/6=1;1/999/555/1=3", std::function<void(int)> aoIniciar = {},
                  bool jaConvertido = false) {
    DMPtr<TZuliDPConverterFinanceiro> dp = CriarDMNovoAs<TZuliDPConverterFinanceiro>("TZuliDPConverterFinanceiro");
    // Each item reads bank/agency/account/digit=office, separated by semicolons. The offices are
    // given by their new codes, hence 3 and not 2.
    dp->Param("pContasEscrit").SetAsString(contas);
    dp->AoIniciarPasso = std::move(aoIniciar);
    auto dialogos = std::make_unique<ScriptedDialogs>();
    // The dialog is scripted only for a database that is already converted, the one case in which
    // a test expects the user to be asked. The guard keeps the script in place until the function
    // returns, so it covers the whole run.
    if (jaConvertido) dialogos->expect("já foi executado com sucesso", "Ok");
    DialogsGuard guarda(std::move(dialogos));
    RunResult r = ProcessRunner().run(*dp);
    // Joins the runner's message with the module's own log, so tests can search one string for
    // either.
    r.mensagem += dp->TextoMensagens();
    // Copied to the fixture because the module does not outlive this function.
    FItens = dp->ItensMarcados();
    return r;
  }
  // The record the converter resumes from. A stopped run leaves the number of the last completed
  // step, 4 when step 5 fails; a full run leaves 11, although thirteen items are marked.
  QString versao() { return v("select DADO from VERSAO where CHAVE = 'V'"); }
  QString FItens;
};

TEST_F(ConverterFinanceiro, UmaExecucaoConverteTudoEAsTabelasAntigasFicamSoNaCopia) {
  const RunResult r = rodar();
  // The checks below make sense only on a converted database, so a failed run ends the test here
  // with its messages.
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_EQ(FItens, "1;2;3;4;5;6;7;8;9;10;11;12;13");
  EXPECT_EQ(versao(), "11");
  // Offices as persons, office 2 renumbered to the lowest free code and logged.
  EXPECT_EQ(linhas("select CODIGOPESSOAFIN, NOME from PESSOAFINANCEIRO order by 1"),
            QStringList({"1|ESCRITORIO UM", "2|CLIENTE", "3|ESCRITORIO DOIS"}));
  EXPECT_EQ(linhas("select CODIGOESCRIT from ESCRITORIO order by 1"), QStringList({"1", "3"}));
  EXPECT_EQ(linhas("select CODIGOESCRIT from CFGESCRITORIO order by 1"), QStringList({"1", "3"}));
  EXPECT_TRUE(
      Nutilarquivo::LerArquivo(Nutil::ArquivoIntegracaoFinKux(), true).contains("Escritório 2 renumerado para 3."));
  // Bank accounts with the first as default; chart modalities 4 and 1.
  EXPECT_EQ(linhas("select CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, PADRAO"
                   " from PESSOACONTABANC order by 1, 2"),
            QStringList({"1|1|7|12345|6|1", "1|2|null|555|1|0", "3|1|null|555|1|1", "3|2|7|12345|6|0"}));
  // Cash accounts 1 and 3 carry bank data, so their plans 10 and 12 get modality 4 with the owner
  // and the bank account. Account 2 has none, and its plan 11 gets modality 1 and no owner.
  EXPECT_EQ(linhas("select CODIGOCONTA, MODALIDADECONTA, CODIGOPESSOACONTA, CODIGOCONTABANC from KUXCONTA"
                   " where CODIGOCONTA between 10 and 12 order by 1"),
            QStringList({"10|4|1|1", "11|1|null|null", "12|4|3|1"}));
  // One setting per office, the default account where the office had none.
  EXPECT_EQ(
      linhas("select CODIGOESCRIT, CONTAJUROSCRED, CONTAMULTACRED, CONTATARIFADEB from KUXCFGFINANCEIRO order by 1"),
      QStringList({"1|12|10|10", "3|10|10|10"}));
  // Cheques: statuses mapped, codes consecutive per office, none dropped.
  EXPECT_EQ(linhas("select CODIGOESCRIT, CODIGOCHEQUE, TIPOCHEQUE, NUMEROCHEQUE, STATUSCHEQUE, CODIGOCONTABANC,"
                   " CODIGOAGENCIABANC from KUXCHEQUE order by 1, 2"),
            QStringList({"1|1|1|101|6|1|7", "1|2|1|102|6|1|7", "1|3|1|103|3|1|7", "1|4|1|104|2|2|null",
                         "1|5|2|301|1|null|7", "1|6|2|302|3|null|7", "1|7|2|303|5|null|7", "1|8|2|304|2|null|null",
                         "3|1|1|201|6|2|7", "3|2|2|401|1|null|7"}));
  // A cheque whose agency is unknown is kept and reported, so the user can complete it later.
  EXPECT_TRUE(r.mensagem.contains("Cheque recebido 304 do escritório 1 migrado sem agência"))
      << r.mensagem.toStdString();
  // Opening balances with their sign, the balances kept by the database.
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, cast(VALORCAIXA as varchar(20)) from KUXCAIXA"
                   " order by DATACAIXA, CODIGOCAIXA"),
            QStringList({"10|1|1500.75", "11|-1|80.00", "20|-1|100.00", "10|1|100.00", "11|-1|30.00", "21|1|30.00"}));
  // One per old cash entry; the opening balances have none. The six rows of KUXCAIXA are therefore
  // two opening balances and two sides for each of the two entries.
  EXPECT_EQ(v("select count(*) from KUXACERTO"), "2");
  // The description goes to both sides of the entry, which is why a single old text is found
  // twice.
  EXPECT_EQ(v("select count(*) from KUXCAIXA where HISTORICOCAIXA = 'HONORARIOS'"), "2");
  // The balances the database keeps equal the entries.
  EXPECT_EQ(v("select count(*) from (select CODIGOESCRIT, CODIGOCONTA, sum(iif(TIPOMOVCAIXA = 1, VALORCAIXA, 0)) D,"
              " sum(iif(TIPOMOVCAIXA = -1, VALORCAIXA, 0)) C from KUXCAIXA group by 1, 2) E"
              " join (select CODIGOESCRIT, CODIGOCONTA, sum(VALORDEB) D, sum(VALORCRED) C from KUXCONTASALDO"
              " group by 1, 2) S on S.CODIGOESCRIT = E.CODIGOESCRIT and S.CODIGOCONTA = E.CODIGOCONTA"
              " and S.D = E.D and S.C = E.C"),
            "4");
  // The join above counts just the accounts that agree. This count shows that no others exist: 10,
  // 11, 20 and 21 are all there are.
  EXPECT_EQ(v("select count(distinct CODIGOCONTA) from KUXCONTASALDO"), "4");
  // Payables with their write-offs, balances and situations.
  EXPECT_EQ(linhas("select CODIGOESCRIT, DOCUMENTOPAG, cast(VALORPAG as varchar(20)), cast(SALDOPAG as varchar(20)),"
                   " SITUACAOPAG from KUXCONTAPAGAR order by 1, 2"),
            QStringList({"1|NF1|300.00|200.00|2", "1|NF2|50.00|0.00|3", "3|NF3|70.00|70.00|1"}));
  // One each for NF1 and NF2; NF3 is open and has none.
  EXPECT_EQ(v("select count(*) from KUXCONTAPAGARBAIXA"), "2");
  // The four old tables only as their backups.
  TnDMConvBase conv;
  for (const char* t : {"CONTAPAGA", "CONTAPAGAR", "CAIXA", "CAIXAPLANESCRIT"}) {
    EXPECT_FALSE(conv.TabelaCampoExiste(t)) << t;
    EXPECT_TRUE(conv.TabelaCampoExiste(TnDMConvBase::NomeBackup(t))) << t;
  }
  // The backup must hold the rows, not just the structure: both seeded balances are there.
  EXPECT_EQ(v("select count(*) from CAIXAPLANESCRITBACKUP"), "2");

  // Again: the done message, nothing changed.
  const QStringList antes = linhas("select CODIGOESCRIT, CODIGOCHEQUE from KUXCHEQUE order by 1, 2");
  // No owners are passed and the done dialog is scripted, so the run has to stop at the finished
  // record before it would need the parameter.
  const RunResult segunda = rodar("", {}, true);
  EXPECT_TRUE(segunda.mensagem.contains("O processo de conversão já foi executado com sucesso."));
  EXPECT_EQ(linhas("select CODIGOESCRIT, CODIGOCHEQUE from KUXCHEQUE order by 1, 2"), antes);
  EXPECT_EQ(v("select count(*) from KUXCAIXA"), "6");
}

TEST_F(ConverterFinanceiro, FalhaNaEtapa5DeixaVersao4EORecomecoUsaAsEscolhasGravadas) {
  FConexao->ExecuteDirect("delete from VERSAO");
  // The callback changes the chart and then throws as step 5 begins. The update is there to be
  // undone: if the step had no transaction of its own, modality 9 would survive.
  const RunResult falha = rodar("1/100/12345/6=1;1/999/555/1=3", [](int passo) {
    if (passo == 5) {
      nDMConexao().ExecuteDirect("update KUXCONTA set MODALIDADECONTA = 9");
      throw Error("falha injetada");
    }
  });
  EXPECT_FALSE(falha.semErros);
  EXPECT_TRUE(falha.mensagem.contains("Etapa 5 (Ajustes Planos de Contas) desfeita: falha injetada"))
      << falha.mensagem.toStdString();
  EXPECT_EQ(versao(), "4");
  EXPECT_EQ(v("select count(*) from KUXCONTA where MODALIDADECONTA <> 0"), "0");
  // An item is marked when its step starts, so the failed step 5 is listed although the record
  // says 4.
  EXPECT_EQ(FItens, "1;2;3;4;5");
  // The owners come from the database: no parameter this time.
  const RunResult retomada = rodar("");
  ASSERT_TRUE(retomada.semErros) << retomada.mensagem.toStdString();
  EXPECT_EQ(versao(), "11");
  // Owner 3 was named only in the first run's parameter; finding it here shows that the choice was
  // stored with step 3 and read back.
  EXPECT_EQ(linhas("select CODIGOCONTA, MODALIDADECONTA, CODIGOPESSOACONTA from KUXCONTA where CODIGOCONTA = 12"),
            QStringList({"12|4|3"}));
  // Client and two offices. A larger number would mean that the resumed run had repeated the step
  // that turns offices into persons.
  EXPECT_EQ(v("select count(*) from PESSOAFINANCEIRO"), "3");
}

TEST_F(ConverterFinanceiro, EtapasQueNaoSePreenchemParamSemGravarNemAposentarTabelas) {
  // Two offices and no owners given: step 3 stops.
  const RunResult sem = rodar("");
  // With one office the owner could be left unsaid, but here there are two and the step cannot
  // choose, so it names the parameter it needs.
  EXPECT_FALSE(sem.semErros);
  EXPECT_TRUE(
      sem.mensagem.contains("Etapa 3 (Seleção escritório para geração de Contas Bancárias e Planos de Contas)"
                            " não executada"))
      << sem.mensagem.toStdString();
  EXPECT_TRUE(sem.mensagem.contains("pContasEscrit"));
  EXPECT_EQ(versao(), "2");
  // A cash account without plan stops step 6; an old cash entry stops step 10.
  FConexao->ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (4, 'SEM PLANO')");
  // Resumes at step 3, this time with owners, and gets as far as the cash account just added. The
  // message names the module in which the user can link it to a plan, and the record stays at 5.
  const RunResult semPlano = rodar();
  EXPECT_TRUE(semPlano.mensagem.contains("Etapa 6")) << semPlano.mensagem.toStdString();
  EXPECT_TRUE(semPlano.mensagem.contains("TZuliDPAssociarContaCaixaPlanoContas"));
  EXPECT_EQ(versao(), "5");
  FConexao->ExecuteDirect("update CAIXACONTA set CODIGOCAIXAPLANO = 11 where CODIGOCAIXACONTA = 4");
  // An old entry without a plan account stops step 10 naming it.
  FConexao->ExecuteDirect(
      "insert into CAIXA (CODIGOESCRIT, SEQLCTO, DATALCTO, VALORLCTO) values (1, 3, '2024-01-02', 5)");
  // The owners were stored by the run before, so the parameter can be empty again.
  const RunResult caixa = rodar("");
  EXPECT_TRUE(caixa.mensagem.contains("Etapa 10 (Geração de Transações no Caixa) desfeita: Lançamento de caixa 1/3"))
      << caixa.mensagem.toStdString();
  // Entries 1/1 and 1/2 are valid, yet nothing of them remains: the failure at 1/3 undoes the
  // whole step, not just the entry at fault.
  EXPECT_EQ(v("select count(*) from KUXACERTO"), "0");
  // Steps 6 to 9 stay committed. They ran after entry 1/3 was added, so the start date checked at
  // the end is that entry's 2024-01-02 and not the 2024-01-05 of the seeded ones.
  EXPECT_EQ(versao(), "9");
  // Item 13 did not run: the old tables stand.
  EXPECT_TRUE(TnDMConvBase().TabelaCampoExiste("CAIXAPLANESCRIT"));
  EXPECT_FALSE(TnDMConvBase().TabelaCampoExiste("CAIXAPLANESCRITBACKUP"));
  // The start date of the settings is the office's first old cash entry.
  EXPECT_EQ(v("select DATAINICIOUTILKUX from KUXCFGFINANCEIRO where CODIGOESCRIT = 1"), "2024-01-02");
}

TEST_F(ConverterFinanceiro, BancoJaNoModeloGeralNaoEConvertido) {
  // Removing this one table is enough to make the database look as if it were already on the
  // general model.
  TnDMConvBase().DeletarTabela("CAIXAPLANESCRIT");
  const RunResult r = rodar();
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE(r.mensagem.contains("não está no modelo financeiro antigo")) << r.mensagem.toStdString();
  // Just the seeded client: the offices were not added and no step was recorded, so the refusal
  // comes before step 1.
  EXPECT_EQ(v("select count(*) from PESSOAFINANCEIRO"), "1");
  EXPECT_EQ(v("select count(*) from VERSAO"), "0");
}

// The repair works on the backups a finished conversion leaves, so its test first runs the
// inherited rodar and then damages the result.
class RepararContasPagar : public ConverterFinanceiro {
 protected:
  // Wraps the real migration to observe it: how often it is called, whether a transaction is open
  // at that moment, and, on request, a failure.
  struct Falha : TZuliDPAjustarDadosContaPagarConv {
    int FChamadas = 0;
    bool FNaTransacao = false;
    bool FFalhar = false;
    int Migrar() override {
      ++FChamadas;
      FNaTransacao = nDMConexao().InTransaction();
      const int n = TZuliDPAjustarDadosContaPagarConv::Migrar();
      // Throws after the real migration has done its work, so there are inserted rows for the
      // rollback to undo. Thrown earlier, it would prove nothing.
      if (FFalhar) throw Error("falha injetada na migração");
      return n;
    }
  };
  RunResult reparar(Falha& dp) {
    // The module is built directly by the test, not through CriarDMNovoAs as in rodar, so its
    // creation step is called here before the run.
    dp.DataModuleCreate();
    RunResult r = ProcessRunner().run(dp);
    r.mensagem += dp.TextoMensagens();
    return r;
  }
  // The repair's indexes on the two backup tables are temporary and must be gone after a failure
  // as well as after a success.
  void SemIndices() {
    TnDMConvBase conv;
    EXPECT_FALSE(conv.IndiceExiste("IXCONTAPAGARBACKUP"));
    EXPECT_FALSE(conv.IndiceExiste("IXCONTAPAGABACKUP"));
  }
};

TEST_F(RepararContasPagar, CompletaAsContasQueFaltamEDesfazAFalhaSemDeixarIndices) {
  const RunResult conversao = rodar();
  ASSERT_TRUE(conversao.semErros) << conversao.mensagem.toStdString();
  // NF3 is the payable without write-offs, so it can be deleted without touching
  // KUXCONTAPAGARBAIXA.
  FConexao->ExecuteDirect("delete from KUXCONTAPAGAR where DOCUMENTOPAG = 'NF3'");
  {
    Falha falha;
    falha.FFalhar = true;
    const RunResult r = reparar(falha);
    EXPECT_FALSE(r.semErros);
    EXPECT_TRUE(r.mensagem.contains("Ajuste das contas a pagar desfeito: falha injetada")) << r.mensagem.toStdString();
    // Still 2: the NF3 that the migration put back went away with the rollback.
    EXPECT_EQ(v("select count(*) from KUXCONTAPAGAR"), "2");
    SemIndices();
  }
  // An index a killed run left does not stop the next.
  TnDMConvBase().CriarIndice("CONTAPAGARBACKUP", "IXCONTAPAGARBACKUP", "CODIGOESCRIT, NUMERODCTOCP, CODIGOPESSOA");
  // FFalhar stays false here, so this object only counts the call and notes the transaction.
  Falha boa;
  const RunResult r = reparar(boa);
  EXPECT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_EQ(boa.FChamadas, 1);
  EXPECT_TRUE(boa.FNaTransacao);
  EXPECT_TRUE(r.mensagem.contains("Concluído."));
  // NF3 is back under office 3, the renumbered code, and the two payables that were never missing
  // are not duplicated.
  EXPECT_EQ(linhas("select CODIGOESCRIT, DOCUMENTOPAG from KUXCONTAPAGAR order by 1, 2"),
            QStringList({"1|NF1", "1|NF2", "3|NF3"}));
  SemIndices();
}

TEST(ConversaoBase, IndicesCriadosSoSeFaltamEApagadosSoSeExistem) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  TnDMConvBase conv(con);
  // The table may remain from an earlier run on the same test database, so it is created only when
  // absent.
  if (!conv.TabelaCampoExiste("CONVTESTE")) con.ExecuteDefinition("CREATE TABLE CONVTESTE (A INTEGER, B VARCHAR(5))");
  // The return value says whether anything was done: the first call creates the index and gives
  // true, the second finds it and gives false. Deleting follows the same rule, so callers can
  // repeat either one without an error.
  EXPECT_TRUE(conv.CriarIndice("CONVTESTE", "IXCONVTESTE", "A, B"));
  EXPECT_FALSE(conv.CriarIndice("CONVTESTE", "IXCONVTESTE", "A, B"));
  EXPECT_TRUE(conv.DeletarIndice("IXCONVTESTE"));
  EXPECT_FALSE(conv.DeletarIndice("IXCONVTESTE"));
  EXPECT_FALSE(conv.IndiceExiste("IXCONVTESTE"));
}

}  // namespace
