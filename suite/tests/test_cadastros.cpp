#include "gravar_registro.h"
#include "test_database.h"

#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/fields.h>
#include <platform/lookup.h>
#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTextStream>

using namespace platform;

namespace {

using Linha = QList<QPair<QString, QString>>;

class Cadastros : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoDemo(); }
  QVariant valor(const QString& tabela, const QString& coluna, const QString& cond, const QVariantList& binds) {
    return nDMSQLDataSet().PegarValorCampo(tabela, coluna, cond, binds);
  }
};

// A spreadsheet of clients brought in through the register's import mode: the
// federal number's digits and duplicates are checked there too.
TEST_F(Cadastros, ClientImportPostsGoodRowsAndRefusesBadNumbers) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  // A client's code is its finance person's: the first new one comes after the persons.
  const qint64 primeiro = nDMSQLDataSet().PegarProximoCodigo("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", {}, 0, 1);
  auto cli = CriarDMNovoAs<TnDMClientDataSet>("THiroDMCliente");
  const struct {
    Linha linha;
    QString recusa;
  } casos[] = {
      {{{"RAZAOSOCIALCLIENTE", "ALFA LTDA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "11.222.333/0001-81"}}, ""},
      {{{"RAZAOSOCIALCLIENTE", "BETA LTDA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "11.222.333/0001-00"}},
       "CNPJ inválido: 11.222.333/0001-00. Confira os dígitos."},
      {{{"RAZAOSOCIALCLIENTE", "GAMA LTDA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "60300176000190"}}, ""},  // unmasked
      {{{"RAZAOSOCIALCLIENTE", "DELTA SILVA"}, {"TIPOINSCR", "1"}, {"INSCRFEDERAL", "529.982.247-25"}}, ""},
      {{{"RAZAOSOCIALCLIENTE", "EPSILON SOUZA"},
        {"TIPOINSCR", "1"},
        {"INSCRFEDERAL", "111.444.777-35"},
        {"DATAINICIOATIVCLIENTE", "01/02/2020"}},
       ""},
      {{{"RAZAOSOCIALCLIENTE", "ZETA"}, {"TIPOINSCR", "1"}, {"INSCRFEDERAL", "529.982.247-24"}},
       "CPF inválido: 529.982.247-24. Confira os dígitos."},
      {{{"RAZAOSOCIALCLIENTE", "CNPJ COMO CPF"}, {"TIPOINSCR", "1"}, {"INSCRFEDERAL", "11.222.333/0001-81"}},
       "CPF inválido: 11.222.333/0001-81. Confira os dígitos."},
      {{{"RAZAOSOCIALCLIENTE", "ALFA DE NOVO"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "11222333000181"}},
       QStringLiteral("Já existe um cliente com a inscrição 11.222.333/0001-81 (código %1).").arg(primeiro)},
      {{{"TIPOINSCR", "2"}, {"INSCRFEDERAL", "09.123.456/0001-13"}}, "O campo \"Razão Social\" é obrigatório."},
      {{{"RAZAOSOCIALCLIENTE", "SEM NUMERO"}, {"TIPOINSCR", "2"}}, "O campo \"CNPJ/CPF\" é obrigatório."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linha.front().second.toStdString());
    EXPECT_EQ(cli->ImportarRegistro(c.linha), c.recusa);
  }
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", ""), 4);
  EXPECT_EQ(valor("CLIENTE", "INSCRFEDERAL", "RAZAOSOCIALCLIENTE = ?", {"GAMA LTDA"}).toString(), "60.300.176/0001-90");
  EXPECT_EQ(valor("CLIENTE", "LOCALPRESTACAOSERVICO", "RAZAOSOCIALCLIENTE = ?", {"ALFA LTDA"}).toString().trimmed(),
            "E");

  // A CNPJ with letters: kept with them, upper-cased and masked; the same one
  // typed without punctuation or in lower case is a repeat; a wrong check digit is refused.
  EXPECT_EQ(cli->ImportarRegistro(
                {{"RAZAOSOCIALCLIENTE", "OMEGA LTDA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "12.abc.345/01de-35"}}),
            "");
  EXPECT_EQ(valor("CLIENTE", "INSCRFEDERAL", "RAZAOSOCIALCLIENTE = ?", {"OMEGA LTDA"}).toString(),
            "12.ABC.345/01DE-35");
  const QString omega = valor("CLIENTE", "CODIGOCLIENTE", "RAZAOSOCIALCLIENTE = ?", {"OMEGA LTDA"}).toString();
  for (const char* repetido : {"12ABC34501DE35", "12abc34501de35"})
    EXPECT_EQ(cli->ImportarRegistro(
                  {{"RAZAOSOCIALCLIENTE", "OMEGA DE NOVO"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", repetido}}),
              "Já existe um cliente com a inscrição 12.ABC.345/01DE-35 (código " + omega + ").")
        << repetido;
  // One stored before the mask was applied is the same number too.
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '12abc34501de35' where CODIGOCLIENTE = ?", {omega});
  EXPECT_EQ(cli->ImportarRegistro(
                {{"RAZAOSOCIALCLIENTE", "OMEGA DE NOVO"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "12.ABC.345/01DE-35"}}),
            "Já existe um cliente com a inscrição 12.ABC.345/01DE-35 (código " + omega + ").");
  EXPECT_EQ(cli->ImportarRegistro(
                {{"RAZAOSOCIALCLIENTE", "OMEGA ERRADA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "12.ABC.345/01DE-36"}}),
            "CNPJ inválido: 12.ABC.345/01DE-36. Confira os dígitos.");
  // Gone with the finance person and the person its registration made.
  const QVariant pessoaOmega = valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = ?", {omega});
  FConexao->ExecuteDirect("delete from CLIENTE where CODIGOCLIENTE = ?", {omega});
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN = ?", {omega});
  if (!pessoaOmega.isNull()) FConexao->ExecuteDirect("delete from PESSOA where CODIGOPESSOA = ?", {pessoaOmega});

  // a row of a key already there is edited, and its own number is no duplicate
  EXPECT_EQ(cli->ImportarRegistro({{"CODIGOCLIENTE", QString::number(primeiro)},
                                   {"RAZAOSOCIALCLIENTE", "ALFA S.A."},
                                   {"INSCRFEDERAL", "11.222.333/0001-81"}}),
            "");
  EXPECT_EQ(valor("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = ?", {primeiro}).toString(), "ALFA S.A.");

  // Each new client is its own finance person, with a person of the fiscal
  // records behind it: billing's accounting posts it to its own account.
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = ?", {primeiro}).toString(), "ALFA LTDA");
  const QVariant pessoa = valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = ?", {primeiro});
  ASSERT_FALSE(pessoa.isNull());
  EXPECT_EQ(valor("PESSOA", "NOMEPESSOA || '|' || INSCRFEDERAL", "CODIGOPESSOA = ?", {pessoa}).toString(),
            "ALFA LTDA|11.222.333/0001-81");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "*", "CODIGOPESSOAFIN >= ?", {primeiro}), 4);
  // A code typed by hand that another taxpayer's person holds is refused;
  // the same taxpayer's is its own.
  const QVariant outro = valor("PESSOAFINANCEIRO", "min(CODIGOPESSOAFIN)", "CODIGOPESSOAFIN < ?", {primeiro});
  const QString nomeOutro = valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = ?", {outro}).toString().trimmed();
  EXPECT_EQ(
      cli->ImportarRegistro({{"CODIGOCLIENTE", outro.toString()},
                             {"RAZAOSOCIALCLIENTE", "OUTRO LTDA"},
                             {"TIPOINSCR", "2"},
                             {"INSCRFEDERAL", "09.123.456/0001-13"}}),
      QStringLiteral("O código %1 já é da pessoa \"%2\": informe outro código.").arg(outro.toInt()).arg(nomeOutro));
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values (900, 'MESMA', 2,"
      " '09.123.456/0001-13')");
  EXPECT_EQ(cli->ImportarRegistro({{"CODIGOCLIENTE", "900"},
                                   {"RAZAOSOCIALCLIENTE", "MESMA LTDA"},
                                   {"TIPOINSCR", "2"},
                                   {"INSCRFEDERAL", "09123456000113"}}),
            "");
  EXPECT_FALSE(valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = 900", {}).isNull());
}

// A file of clients checks every number for a repeat whether the one before
// it is in the table or earlier in the same file; a row the table refused
// leaves no number behind it.
TEST_F(Cadastros, ClientFileRefusesANumberRepeatedInTheFileOrInTheTable) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  // Codes past the demo's finance persons: each is the client's own.
  auto cli = CriarDMNovoAs<TnDMClientDataSet>("THiroDMCliente");
  ASSERT_EQ(cli->ImportarRegistro({{"CODIGOCLIENTE", "101"},
                                   {"RAZAOSOCIALCLIENTE", "ALFA LTDA"},
                                   {"TIPOINSCR", "2"},
                                   {"INSCRFEDERAL", "11.222.333/0001-81"}}),
            "");
  // The table itself refuses one row, after the register's checks passed it.
  FConexao->ExecuteDefinition(
      "create trigger TST_CLIENTE_RECUSA for CLIENTE before insert as begin"
      " if (new.RAZAOSOCIALCLIENTE = 'GAMA RECUSADA') then new.TIPOINSCR = null; end");
  const auto semGatilho = qScopeGuard([&] { FConexao->ExecuteDefinition("drop trigger TST_CLIENTE_RECUSA"); });
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/clientes_repetidos.csv";
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "CODIGOCLIENTE;RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL\r\n"
      "110;BETA LTDA;2;60300176000190\r\n"
      "111;BETA DE NOVO;2;60.300.176/0001-90\r\n"
      "112;ALFA DE NOVO;2;11222333000181\r\n"
      "113;GAMA RECUSADA;2;45712389000136\r\n"
      "114;GAMA LTDA;2;45.712.389/0001-36\r\n"
      "101;ALFA S.A.;2;11.222.333/0001-81\r\n");
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("THiroDMCliente", arquivo, {}, err);
  err.flush();
  const QStringList relato = saida.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(relato.size(), 4) << saida.toStdString();
  EXPECT_EQ(relato[0], "Linha 3: Já existe um cliente com a inscrição 60.300.176/0001-90 (código 110).");
  EXPECT_EQ(relato[1], "Linha 4: Já existe um cliente com a inscrição 11.222.333/0001-81 (código 101).");
  EXPECT_EQ(relato[2], "Linha 5: O campo \"Tipo de Inscrição\" é obrigatório.");
  EXPECT_EQ(relato[3], "3 registro(s) gravado(s), 3 recusado(s).");
  EXPECT_EQ(r.gravados, 3);
  EXPECT_EQ(valor("CLIENTE", "CODIGOCLIENTE", "INSCRFEDERAL = ?", {"45.712.389/0001-36"}).toInt(), 114);
  EXPECT_EQ(valor("CLIENTE", "RAZAOSOCIALCLIENTE", "CODIGOCLIENTE = ?", {101}).toString(), "ALFA S.A.");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", ""), 3);
}

// A file's new clients take persons one after another; a row refused after
// it drew its person leaves no hole behind it.
TEST_F(Cadastros, ClientFileNumbersItsPersonsOnPastARefusedRow) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN between 941 and 943");
  const qint64 primeira = nDMSQLDataSet().PegarProximoCodigo("PESSOA", "CODIGOPESSOA", {}, 0, 1);
  FConexao->ExecuteDefinition("create exception TST_PESSOA_RECUSADA 'pessoa recusada'");
  FConexao->ExecuteDefinition(
      "create trigger TST_PESSOA_RECUSA for PESSOA before insert as begin"
      " if (new.NOMEPESSOA = 'BETA RECUSADA') then exception TST_PESSOA_RECUSADA; end");
  const auto semGatilho = qScopeGuard([&] {
    FConexao->ExecuteDefinition("drop trigger TST_PESSOA_RECUSA");
    FConexao->ExecuteDefinition("drop exception TST_PESSOA_RECUSADA");
  });
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/clientes_pessoas_seguidas.csv";
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "CODIGOCLIENTE;RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL\r\n"
      "941;ALFA LTDA;2;11222333000181\r\n"
      "942;BETA RECUSADA;2;60300176000190\r\n"
      "943;GAMA LTDA;2;45712389000136\r\n");
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("THiroDMCliente", arquivo, {}, err);
  err.flush();
  EXPECT_EQ(r.gravados, 2) << saida.toStdString();
  EXPECT_TRUE(saida.contains("Linha 3:")) << saida.toStdString();
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = 941", {}).toLongLong(), primeira);
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = 943", {}).toLongLong(), primeira + 1);
  EXPECT_TRUE(valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = 942", {}).isNull());
}

// A file of clients whose codes meet finance persons in every state: one
// without its person gets one, one with a person keeps it, a new code gets
// both, and a code another taxpayer holds is refused; the rows after each
// read their own finance person, not the one before.
TEST_F(Cadastros, ClientFileMeetsTheFinancePersonsOfItsCodes) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN between 931 and 935");
  const qint64 guardada = nDMSQLDataSet().PegarProximoCodigo("PESSOA", "CODIGOPESSOA", {}, 0, 1);
  FConexao->ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (?, 'GUARDADA')", {guardada});
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
      " (931, 'SEM PESSOA', 2, '11.222.333/0001-81')");
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL, CODIGOPESSOA) values"
      " (932, 'COM PESSOA', 2, '60.300.176/0001-90', ?)",
      {guardada});
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
      " (934, 'OUTRA', 2, '09.123.456/0001-13')");
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/clientes_pessoas.csv";
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "CODIGOCLIENTE;RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL\r\n"
      "931;SEM PESSOA LTDA;2;11222333000181\r\n"
      "932;COM PESSOA LTDA;2;60300176000190\r\n"
      "934;INTRUSO LTDA;2;45712389000136\r\n"
      "933;NOVO LTDA;2;45712389000136\r\n"
      "935;SEGUINTE LTDA;2;09.123.456/0001-13\r\n");
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("THiroDMCliente", arquivo, {}, err);
  err.flush();
  EXPECT_EQ(saida.split('\n', Qt::SkipEmptyParts),
            QStringList({"Linha 4: O código 934 já é da pessoa \"OUTRA\": informe outro código.",
                         "4 registro(s) gravado(s), 1 recusado(s)."}));
  EXPECT_EQ(r.gravados, 4);
  const auto pessoaDe = [&](int codigo) {
    return valor("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = ?", {codigo});
  };
  const auto pessoa = [&](const QVariant& codigo) {
    return valor("PESSOA", "NOMEPESSOA || '|' || coalesce(INSCRFEDERAL, '')", "CODIGOPESSOA = ?", {codigo}).toString();
  };
  // The finance person kept as it was, a person of its client's behind it.
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = 931", {}).toString(), "SEM PESSOA");
  EXPECT_EQ(pessoa(pessoaDe(931)), "SEM PESSOA LTDA|11.222.333/0001-81");
  EXPECT_EQ(pessoaDe(932).toLongLong(), guardada);
  EXPECT_EQ(pessoa(guardada), "GUARDADA|");
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "NOME || '|' || INSCFEDERAL", "CODIGOPESSOAFIN = 933", {}).toString(),
            "NOVO LTDA|45.712.389/0001-36");
  EXPECT_EQ(pessoa(pessoaDe(933)), "NOVO LTDA|45.712.389/0001-36");
  EXPECT_EQ(pessoa(pessoaDe(935)), "SEGUINTE LTDA|09.123.456/0001-13");
  EXPECT_TRUE(pessoaDe(934).isNull());
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOA", "*", "CODIGOPESSOA > ?", {guardada}), 3);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", ""), 4);
}

// A register that imports a second file reads the finance persons again: a
// code taken between the two runs is refused in the second.
TEST_F(Cadastros, ASecondRunOfTheClientsRegisterReadsTheFinancePersonsAgain) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN between 941 and 942");
  auto cli = CriarDMNovoAs<TnDMClientDataSet>("THiroDMCliente");
  cli->SetImportacaoEmLote(true);
  EXPECT_EQ(cli->ImportarRegistro({{"CODIGOCLIENTE", "941"},
                                   {"RAZAOSOCIALCLIENTE", "PRIMEIRA LTDA"},
                                   {"TIPOINSCR", "2"},
                                   {"INSCRFEDERAL", "11222333000181"}}),
            "");
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
      " (942, 'OUTRA', 2, '09.123.456/0001-13')");
  cli->SetImportacaoEmLote(true);
  EXPECT_EQ(cli->ImportarRegistro({{"CODIGOCLIENTE", "942"},
                                   {"RAZAOSOCIALCLIENTE", "SEGUNDA LTDA"},
                                   {"TIPOINSCR", "2"},
                                   {"INSCRFEDERAL", "60300176000190"}}),
            "O código 942 já é da pessoa \"OUTRA\": informe outro código.");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", ""), 1);
}

// Typed on the screen the refusal names its field and the row stays in edit.
TEST_F(Cadastros, TypedRowsRefuseOnTheFieldThatIsWrong) {
  const struct {
    const char* classe;
    QList<QPair<QString, QVariant>> valores;
    const char* campo;
    QString mensagem;
  } casos[] = {
      {"THiroDMEstab",
       {{"CODIGOEMPRESA", 1},
        {"NOMEESTAB", "FILIAL"},
        {"INSCRFEDERAL", "45.712.389/0002-17"},
        {"SIGLAESTADO", "SC"},
        {"CODIGOMUNIC", 9999}},
       "CODIGOMUNIC",
       "Registro 9999 não encontrado (Município)."},  // no such municipality in SC
      {"THiroDMEstab",
       {{"CODIGOEMPRESA", 1},
        {"NOMEESTAB", "FILIAL"},
        {"INSCRFEDERAL", "45.712.389/0002-00"},
        {"SIGLAESTADO", "SC"},
        {"CODIGOMUNIC", 8105}},
       "INSCRFEDERAL",
       "CNPJ inválido: 45.712.389/0002-00. Confira os dígitos."},
      {"TDabuDMEmpresa",
       {{"NOMEESCRIT", "SEM ESTAB"}, {"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 7}},
       "CODIGOESTAB",
       "Registro 7 não encontrado (Estabelecimento)."},
      {"TDabuDMEmpresa",
       {{"NOMEESCRIT", "DATAS"},
        {"CODIGOEMPRESA", 1},
        {"CODIGOESTAB", 1},
        {"DATAINICIALFATUSU", QDate(2024, 5, 1)},
        {"DATAFINALFATUSU", QDate(2024, 4, 30)}},
       "DATAFINALFATUSU",
       "A data final do faturamento é anterior à inicial."},
      {"THiroDMPessoa", {{"NOMEPESSOA", "REPETIDA"}, {"TIPOINSCR", 2}, {"INSCRFEDERAL", "11.222.333/0001-81"}}, "", ""},
      {"THiroDMPessoa",
       {{"NOMEPESSOA", "OUTRA"}, {"TIPOINSCR", 2}, {"INSCRFEDERAL", "11222333000181"}},
       "INSCRFEDERAL",
       "Já existe uma pessoa com a inscrição 11.222.333/0001-81 (código 1)."},
      {"THiroDMPessoa",
       {{"NOMEPESSOA", "OUTRA SEQUENCIA"}, {"TIPOINSCR", 2}, {"INSCRFEDERAL", "11222333000181"}, {"SEQUENCIA", 1}},
       "",
       ""},
      {"TDabuDMPESSOA",
       {{"NOME", "OUTRO ESCRITORIO"}, {"TIPOINSCFEDERAL", 2}, {"INSCFEDERAL", "45712389000136"}},
       "INSCFEDERAL",
       "Já existe uma pessoa financeira com a inscrição 45.712.389/0001-36 (código 1)."},
      {"TDabuDMPESSOA",
       {{"NOME", "CPF ERRADO"}, {"TIPOINSCFEDERAL", 1}, {"INSCFEDERAL", "123.456.789-00"}},
       "INSCFEDERAL",
       "CPF inválido: 123.456.789-00. Confira os dígitos."},
      {"THiroDMCotacao",
       {{"CODIGOMOEDA", 2}, {"DATACOTACAO", QDate(2025, 2, 3)}, {"VALORCOTACAO", "-1"}},
       "VALORCOTACAO",
       "O valor da cotação não pode ser negativo."},
      {"THiroDMImposto",
       {{"CODIGOIMPOSTO", 0}, {"DESCRIMPOSTO", "ZERO"}, {"CODIGOGRUPOIMPOSTO", "1.02"}},
       "CODIGOIMPOSTO",
       "Código do imposto inválido!"},
  };
  FConexao->ExecuteDirect("delete from PESSOA");
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.classe) + " " + c.mensagem.toStdString());
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(c.classe);
    dm->AbrirCondicao("1 = 0");
    dm->nClientDataSet.append();
    for (const auto& [coluna, v] : c.valores) dm->nClientDataSet[coluna].setValue(v);
    if (!*c.campo) {
      dm->nClientDataSet.post();
      EXPECT_EQ(dm->ApplyUpdates(0), 0);
      continue;
    }
    const test::Gravacao g = test::Gravar(*dm, test::AposRecusa::Manter);
    EXPECT_EQ(g.campo, c.campo);
    EXPECT_EQ(g.mensagem, c.mensagem);
    EXPECT_EQ(dm->nClientDataSet.state(), DataSetState::Insert);
  }
}

// One value, two paths: a file's row (the import's row step) and the screen
// (typed, then Gravar) refuse it alike, naming the field.
TEST_F(Cadastros, ValuesAreRefusedAlikeFromAFileAndFromTheScreen) {
  const Linha cliente{{"RAZAOSOCIALCLIENTE", "ALFA LTDA"}, {"TIPOINSCR", "2"}, {"INSCRFEDERAL", "11.222.333/0001-81"}};
  const Linha usuario{{"NOMEUSUARIO", "MARIA"}};
  const struct {
    const char* classe;
    const char* tabela;
    Linha linha;
    const char* campo;
    QString recusa;
  } casos[] = {
      {"THiroDMCliente", "CLIENTE", {{"DATAINICIOATIVCLIENTE", " 01/02/2020 "}}, "", ""},  // the spreadsheet's blanks
      {"THiroDMCliente", "CLIENTE", {{"EMAILCLIENTE", "financeiro@cliente.com.br; fiscal@cliente.com.br"}}, "", ""},
      {"THiroDMCliente",
       "CLIENTE",
       {{"EMAILCLIENTE", "financeiro@cliente"}},
       "EMAILCLIENTE",
       "O campo \"E-mail\" não tem um endereço de e-mail válido: financeiro@cliente."},
      {"THiroDMCliente",
       "CLIENTE",
       {{"EMAILCLIENTE", "a@x.com.br;qualquer texto"}},
       "EMAILCLIENTE",
       "O campo \"E-mail\" não tem um endereço de e-mail válido: qualquer texto."},
      {"THiroDMCliente", "CLIENTE", {{"CLIENTEATIVO", "9"}}, "CLIENTEATIVO", "Valor inválido para o campo \"Ativo\"."},
      {"THiroDMCliente",
       "CLIENTE",
       {{"PRODUTRURAL", "9"}},
       "PRODUTRURAL",
       "Valor inválido para o campo \"Produtor Rural\"."},
      {"THiroDMCliente",
       "CLIENTE",
       {{"DATAINICIOATIVCLIENTE", "01/02/2020"}, {"DATABAIXACLIENTE", "31/01/2020"}},
       "DATABAIXACLIENTE",
       "O campo \"Data da Baixa\" não pode ser anterior a \"Início das Atividades\"."},
      {"THiroDMCliente",
       "CLIENTE",
       {{"DATAINICIOATIVCLIENTE", "01/02/2020"}, {"DATABAIXACLIENTE", "01/02/2020"}},
       "",
       ""},
      // check boxes that name no values of their own hold Sim or Não all the same
      {"TnDMUsuario", "USUARIO", {{"ATIVO", "9"}}, "ATIVO", "Valor inválido para o campo \"Ativo\"."},
      {"TnDMUsuario",
       "USUARIO",
       {{"ADMINISTRADOR", "9"}},
       "ADMINISTRADOR",
       "Valor inválido para o campo \"Administrador\"."},
      {"TnDMUsuario", "USUARIO", {{"ADMINISTRADOR", "0"}}, "", ""},
  };
  // The base client's number is this test's own, whatever client an earlier test left with it.
  FConexao->ExecuteDirect("delete from CLIENTE where INSCRFEDERAL = ?", {cliente.back().second});
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.classe) + " " + c.linha.back().first.toStdString() + " " +
                 c.linha.back().second.toStdString());
    const Linha base = QString(c.tabela) == "CLIENTE" ? cliente : usuario;
    const QString limpar = QString("delete from %1 where %2 = ?").arg(c.tabela, base.front().first);
    FConexao->ExecuteDirect(limpar, {base.front().second});
    auto arquivo = CriarDMNovoAs<TnDMClientDataSet>(c.classe);
    EXPECT_EQ(arquivo->ImportarRegistro(base + c.linha), c.recusa);
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro(c.tabela, "*", base.front().first + " = ?", {base.front().second}),
              c.recusa.isEmpty() ? 1 : 0);

    FConexao->ExecuteDirect(limpar, {base.front().second});
    auto tela = CriarDMNovoAs<TnDMClientDataSet>(c.classe);
    tela->AbrirCondicao("1 = 0");
    tela->nClientDataSet.append();
    const test::Gravacao g = test::Gravar(*tela, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      for (const auto& [coluna, texto] : base + c.linha) {
        // The screen's editor hands over a date, not its text.
        const QDate data = QDate::fromString(texto.trimmed(), "dd/MM/yyyy");
        if (data.isValid())
          ds[coluna].setValue(data);
        else
          DefinirTextoCampo(ds[coluna], texto);
      }
    });
    EXPECT_EQ(g.campo, c.campo);
    EXPECT_EQ(g.mensagem, c.recusa);
  }
}

// A file whose lines end with a CR alone is read line by line, and a value
// with a control character in it is shown escaped, never raw.
TEST_F(Cadastros, CarriageReturnFileIsReadAsLinesAndMessagesShowNoControlCharacter) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  const QString arquivo = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/clientes_cr.csv";
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL;DATAINICIOATIVCLIENTE\r"
      "ALFA LTDA;2;11.222.333/0001-81; 01/02/2020\r"
      "BETA LTDA;2;60300176000190;\"01/02\r2020\"\r");
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("THiroDMCliente", arquivo, "Sim", err);
  err.flush();
  EXPECT_EQ(r.gravados, 1);
  EXPECT_EQ(r.recusados, 1);
  EXPECT_TRUE(saida.contains("Linha 3: Valor inválido para o campo \"Início das Atividades\": 01/02\\r2020."))
      << saida.toStdString();
  EXPECT_FALSE(saida.contains('\r')) << saida.toStdString();
  EXPECT_EQ(valor("CLIENTE", "DATAINICIOATIVCLIENTE", "RAZAOSOCIALCLIENTE = ?", {"ALFA LTDA"}).toDate(),
            QDate(2020, 2, 1));
}

TEST_F(Cadastros, LookupsGiveTheColumnsTheirCallersRead) {
  auto empresa = CriarDMNovoAs<TnDMLookup>("TDabuDCEmpresa");
  empresa->Abrir();
  ASSERT_TRUE(empresa->LocalizarChave({1}));
  EXPECT_EQ(empresa->nClientDataSet["NOMEESCRIT"].asString(), "ESCRITORIO MODELO");
  EXPECT_EQ(empresa->nClientDataSet["NOME"].asString(), "ESCRITORIO MODELO LTDA");  // the office's company
  EXPECT_EQ(empresa->nClientDataSet["CODIGOEMPRESA"].asInteger(), 1);
  empresa->Escolher();
  EXPECT_EQ(empresa->ChaveEscolhida(), QVariantList{1});

  auto escritorio = CriarDMNovoAs<TnDMLookup>("TDabuDCEscritorio");
  escritorio->Abrir();
  ASSERT_TRUE(escritorio->LocalizarChave({1}));
  EXPECT_EQ(escritorio->nClientDataSet["NOME"].asString(), "ESCRITORIO MODELO");

  auto agencia = CriarDMNovoAs<TnDMLookup>("THiroDCAgencia");
  agencia->AbrirPorValores({{"CODIGOBANCO", 1}, {"NUMEROAGENCIA", 3582}});
  ASSERT_EQ(agencia->nClientDataSet.recordCount(), 1);
  EXPECT_EQ(agencia->nClientDataSet["NOMEBANCO"].asString(), "BANCO DO BRASIL S.A.");

  const struct {
    const char* classe;
    QVariantList chave;
    const char* coluna;
    const char* esperado;
  } casos[] = {
      {"THiroDCBanco", {341}, "NOMEBANCO", "ITAU UNIBANCO S.A."},
      {"THiroDCImposto", {1708, 0}, "DESCRIMPOSTO", "IRRF - SERVICOS PROFISSIONAIS"},
      {"THiroDCMunicipio", {"SC", 8105}, "NOMEMUNIC", "FLORIANOPOLIS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.classe);
    auto dc = CriarDMNovoAs<TnDMLookup>(c.classe);
    dc->Abrir();
    ASSERT_TRUE(dc->LocalizarChave(c.chave));
    EXPECT_EQ(dc->nClientDataSet[c.coluna].asString(), c.esperado);
  }

  // a client written off leaves the pick list until inactive rows are asked for;
  // the one written off here is the only one, whatever other tests left
  FConexao->ExecuteDirect("update CLIENTE set DATABAIXACLIENTE = null");
  const auto semBaixas = qScopeGuard([this] { FConexao->ExecuteDirect("update CLIENTE set DATABAIXACLIENTE = null"); });
  FConexao->ExecuteDirect(
      "update CLIENTE set DATABAIXACLIENTE = current_date where CODIGOCLIENTE = (select min(CODIGOCLIENTE) from "
      "CLIENTE)");
  auto cliente = CriarDMNovoAs<TnDMLookup>("THiroDCCliente");
  cliente->Abrir();
  const int ativos = cliente->nClientDataSet.recordCount();
  cliente->SetMostrarInativos(true);
  EXPECT_EQ(cliente->nClientDataSet.recordCount(), ativos + 1);
}

// The office is a finance person under its own code.
TEST_F(Cadastros, NewOfficeBecomesAFinancePersonWithItsEstablishmentsNumber) {
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = ?", {1}).toString(), "ESCRITORIO MODELO");
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "INSCFEDERAL", "CODIGOPESSOAFIN = ?", {1}).toString(), "45.712.389/0001-36");
  EXPECT_EQ(valor("PESSOAFINANCEIRO", "TIPOINSCFEDERAL", "CODIGOPESSOAFIN = ?", {1}).toInt(), 2);
}

}  // namespace

namespace {

// The options show the stored row and a run writes the edited values back.
TEST_F(Cadastros, SystemOptionsShowAndWriteTheOneRow) {
  FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = 1, TIPOCONTROLECAIXA = 2");
  auto opcoes = CriarDMNovoAs<TnDMPowerParam>("THiroDMOpcaoSistema");
  EXPECT_EQ(opcoes->npqPowerParam.Param("TIPOCONTROLECAIXA").GetAsInteger(), 2);
  opcoes->npqPowerParam.Param("RETENCOESFIN").SetAsInteger(2);
  EXPECT_EQ(ProcessRunner().run(*opcoes).status, RunResult::Status::Concluido);
  EXPECT_EQ(valor("OPCAOSISTEMA", "RETENCOESFIN", "", {}).toInt(), 2);
  EXPECT_EQ(valor("OPCAOSISTEMA", "TIPOCONTROLECAIXA", "", {}).toInt(), 2);
}

}  // namespace
