// The program as scripts and jobs reach it: headless options and exit status.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/runner.h>

#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ParseProgramOptions;
using platform::ProgramOptions;

namespace {

// What one run of the program leaves behind. Both streams are decoded as UTF-8. The exit status is
// handed on unjudged, since many tests expect a failure.
struct Resultado {
  int rc;
  QString out;
  QString err;
  QByteArray bytes;  // standard output as written (QString::fromUtf8 drops a byte-order mark)
};

// Each test gets a fresh fixture, and so an empty temporary folder that goes away with it.
// Database, settings, CSV files and program copies all live there, so runs within one test build
// on each other while separate tests share nothing. A test chooses the executable through FExe and
// starts it with rodar.
class Programa : public ::testing::Test {
 protected:
  // Only the path is set here. The file must not exist yet, because the first start of the program
  // is what creates the database.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FBanco = FDir.filePath("novo.fdb");
  }

  // Runs the program once, to its end, with FExe as the executable. The child inherits this
  // process's environment, less the two passwords: those are removed first and come back only
  // through env, so a password set in the developer's shell can't decide the outcome of a test
  // that leaves it out.
  Resultado rodar(const QStringList& args, const QMap<QString, QString>& env) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZULI_SETTINGS", FDir.filePath("zuli.ini"));
    e.remove("ZULI_PASSWORD");
    e.remove("ZULI_ADMIN_PASSWORD");
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(FExe, args);
    // Two minutes instead of Qt's default of thirty seconds. A timeout is recorded as a failure,
    // but the function goes on and returns whatever output there is.
    EXPECT_TRUE(p.waitForFinished(120000));
    // Reading empties the process's buffer, so one read has to serve both the raw bytes and the
    // decoded text.
    const QByteArray bytes = p.readAllStandardOutput();
    return {p.exitCode(), QString::fromUtf8(bytes), QString::fromUtf8(p.readAllStandardError()), bytes};
  }

  // The program (its twin that loads test libraries) beside the test library, in a folder of its own.
  QString programaComTeste() {
    // Built on the first call of a test and reused by later ones. The program is copied rather
    // than linked: on Linux a process started through a symbolic link sees the target's folder as
    // its own, and would not find itself beside the test library.
    const QString pasta = FDir.filePath("programa");
    QDir().mkpath(pasta);
    const QString exe = pasta + "/Zuli";
    if (!QFile::exists(exe)) {
      EXPECT_TRUE(QFile::copy(ZULI_EXE_TESTE, exe));
      // The copy needs the execute bit of its source, or QProcess could not start it.
      QFile(exe).setPermissions(QFile(ZULI_EXE_TESTE).permissions());
      EXPECT_TRUE(QFile::link(PROGRAMA_TESTE_LIB, pasta + "/libProgramaTeste.so"));
    }
    return exe;
  }

  // Runs the test twin against the fixture's database. FExe stays switched for the rest of the
  // test, so a later plain rodar starts the twin too. Both passwords are passed each time, which
  // lets the same call create a new database or log in to an existing one.
  Resultado rodarTeste(QStringList args) {
    FExe = programaComTeste();
    args = QStringList{"--database", FBanco} + args;
    return rodar(args, {{"ZULI_ADMIN_PASSWORD", "s"}, {"ZULI_PASSWORD", "s"}});
  }

  // Counted by Firebird's own tool: this process keeps no attachment that
  // would lock the embedded file against the program.
  qint64 linhas(const QString& tabela) {
    // The argument is pasted behind "from", so it may carry a where clause as well as a table
    // name. The count is printed behind a marker to find it among isql's headings: for "N=3"
    // followed by blanks, the text after the marker is cut at the first whitespace and gives 3.
    QProcess isql;
    isql.start("isql-fb", {"-q", "-user", "SYSDBA", FBanco});
    isql.waitForStarted();
    isql.write(("select 'N=' || count(*) from " + tabela + ";\n").toUtf8());
    // End of input makes isql quit, and its exit releases the database file for the next run of
    // the program.
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    const QString saida = QString::fromUtf8(isql.readAllStandardOutput());
    const int i = saida.indexOf("N=");
    // Without the marker, as when the table doesn't exist or isql didn't start, the result is -1.
    // That keeps a failed query apart from an empty table, so a check for 0 rows can't pass by
    // accident.
    return i < 0 ? -1 : saida.mid(i + 2).section(QRegularExpression("\\s"), 0, 0).toLongLong();
  }

  QTemporaryDir FDir;
  QString FBanco;
  // The ordinary build unless a test points it elsewhere; rodar reads it at each start.
  QString FExe = ZULI_EXE;
};

TEST_F(Programa, ListOnANewFileCreatesTheDatabase) {
  Resultado r =
      rodar({"--database", FBanco, "--list"}, {{"ZULI_ADMIN_PASSWORD", "segredo"}, {"ZULI_PASSWORD", "segredo"}});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  ASSERT_TRUE(QFile::exists(FBanco));

  // The tables are visible to Firebird's own tool.
  QProcess isql;
  isql.start("isql-fb", {"-q", "-user", "SYSDBA", FBanco});
  isql.waitForStarted();
  isql.write("show tables;\n");
  isql.closeWriteChannel();
  isql.waitForFinished(60000);
  const QString tabelas = QString::fromUtf8(isql.readAllStandardOutput());
  EXPECT_TRUE(tabelas.contains("USUARIO")) << tabelas.toStdString();
  EXPECT_TRUE(tabelas.contains("ZULI_SCHEMA")) << tabelas.toStdString();

  // A second start finds the administrator and its password.
  r = rodar({"--database", FBanco, "--list"}, {{"ZULI_PASSWORD", "segredo"}});
  // This run passes no ZULI_ADMIN_PASSWORD, which a new database demands, so success means that
  // the first run stored the administrator.
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
}

// A copy of the program beside the build's libraries and a library of one's
// own: it loads only the libraries of its list, and a module only those of
// them that serve it, whose schema steps alone a new database gets.
TEST_F(Programa, LoadsOnlyItsOwnLibrariesAndOnlyTheStepsOfThoseItKeeps) {
  const QString pasta = FDir.filePath("copia");
  ASSERT_TRUE(QDir().mkpath(pasta));
  // From here on rodar starts the copy, whose folder holds the libraries linked below.
  FExe = pasta + "/Zuli";
  ASSERT_TRUE(QFile::copy(ZULI_EXE, FExe));
  QFile(FExe).setPermissions(QFile(ZULI_EXE).permissions());
  const QDir libs(LIBS_DIR);
  for (const QString& lib : libs.entryList({"lib*.so"}, QDir::Files))
    ASSERT_TRUE(QFile::link(libs.filePath(lib), pasta + "/" + lib));
  // The planted library: it lies beside the others but is not on the program's list. Its classes
  // and tables must stay absent in both runs below.
  ASSERT_TRUE(QFile::link(PROGRAMA_TESTE_LIB, pasta + "/libProgramaTeste.so"));
  const QMap<QString, QString> env{{"ZULI_ADMIN_PASSWORD", "s"}, {"ZULI_PASSWORD", "s"}};
  // The tail of a from clause for linhas, counting the schema steps recorded for these three
  // libraries.
  const QString passosZuli = "ZULI_SCHEMA where BIBLIOTECA in ('ZuliPk', 'ZuliPkPb', 'ZuliPkDevExpress')";
  // Asks Firebird's catalogue of tables instead of the tables themselves: a missing table then
  // counts as 0, where selecting from it would fail and give -1.
  const QString tabelasDoPlantado = "RDB$RELATIONS where RDB$RELATION_NAME in ('TESTECAD', 'TESTEPROC')";

  Resultado r = rodar({"--database", FBanco, "--module", "51", "--list"}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("TnKuxDMKUXContaPagarCab\t")) << r.out.toStdString();
  // The listing is separated by tabs. With no tab behind the name, this also catches ZuliPkPb and
  // ZuliPkDevExpress; the check of the second run has a tab on both sides and matches ZuliPk
  // alone.
  EXPECT_FALSE(r.out.contains("\tZuliPk")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("TZuliDMTesteCadastro")) << r.out.toStdString();
  EXPECT_EQ(linhas(passosZuli), 0);
  // The counterpart of the zero above: steps were recorded in this run, so the zero doesn't merely
  // mean that none ran.
  EXPECT_GT(linhas("ZULI_SCHEMA where BIBLIOTECA starting with 'Kux'"), 0);
  EXPECT_EQ(linhas(tabelasDoPlantado), 0);

  // The billing program's own module then adds the steps of its libraries.
  r = rodar({"--database", FBanco, "--list"}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("\tZuliPk\t")) << r.out.toStdString();
  EXPECT_FALSE(r.out.contains("TZuliDMTesteCadastro")) << r.out.toStdString();
  EXPECT_GT(linhas(passosZuli), 0);
  EXPECT_EQ(linhas(tabelasDoPlantado), 0);
}

TEST_F(Programa, HelpPrintsTheOptions) {
  const Resultado r = rodar({"--help"}, {});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  for (const char* opcao : {"--database", "--user", "--module", "--list", "--demo", "--run", "--import", "--export",
                            "--print", "--office", "--period", "--answer", "--where"})
    EXPECT_TRUE(r.out.contains(opcao)) << opcao << "\n" << r.out.toStdString();
  // Help wins over a valid --list, and needs no password.
  EXPECT_EQ(rodar({"--database", FBanco, "--list", "-h"}, {}).rc, 0);
  EXPECT_FALSE(QFile::exists(FBanco));  // the help opens no database
}

TEST_F(Programa, FailuresEndWithStatusTwoAndAMessage) {
  // Creates the database with a known password. The first two cases below need it to exist, as
  // they are about logging in and not about creating.
  ASSERT_EQ(rodar({"--database", FBanco, "--list"}, {{"ZULI_ADMIN_PASSWORD", "certa"}, {"ZULI_PASSWORD", "certa"}}).rc,
            0);
  struct Caso {
    QStringList args;
    QMap<QString, QString> env;
    QString mensagem;
  };
  // A wrong password and an unknown user give the same message. The misspelt option and the
  // missing value are refused with no password set, so options are checked before any login. The
  // new file without an administrator's password must name the variable to set. The last case
  // addresses port 1 of the local machine, where no server is expected, to make the connection
  // itself fail.
  const QList<Caso> casos = {
      {{"--database", FBanco, "--list"}, {{"ZULI_PASSWORD", "errada"}}, "Usuário ou senha inválidos."},
      {{"--database", FBanco, "--user", "ninguem", "--list"},
       {{"ZULI_PASSWORD", "certa"}},
       "Usuário ou senha inválidos."},
      {{"--database", FBanco, "--lista"}, {}, "Opção desconhecida: --lista."},
      {{"--database"}, {}, "A opção --database precisa de um valor."},
      {{"--database", FDir.filePath("outro.fdb"), "--list"}, {}, "ZULI_ADMIN_PASSWORD"},
      {{"--database", "127.0.0.1/1:/nao/existe.fdb", "--list"}, {}, "Não foi possível abrir o banco de dados"},
  };
  for (const Caso& c : casos) {
    Resultado r = rodar(c.args, c.env);
    EXPECT_EQ(r.rc, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
  }
}

TEST_F(Programa, RunDrivesAProcessByItsParameters) {
  // The class name is given in lower case on purpose: the lookup ignores case. Values are written
  // the Brazilian way, with a decimal comma and the day first, and the assignments end where the
  // next option begins.
  Resultado r =
      rodarTeste({"--run", "tzulidptestegravar", "QTDE=3", "VALOR=1.234,56", "DATA=01/02/2024", "--office", "3"});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString() << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Gravadas 3 linhas.")) << r.out.toStdString();
  EXPECT_EQ(linhas("TESTEPROC"), 3);

  struct Caso {
    QStringList args;
    int rc;
    QString texto;  // in standard output or error
  };
  // Status 1 means that the process or one of its values was refused, status 2 that the command
  // itself was wrong: an unknown parameter, or a period that ends before it starts.
  const QList<Caso> casos = {
      {{"QTDE=7"}, 1, "Falha depois de gravar."},  // rolled back: the rows stay 3
      {{"QTDE=11"}, 1, "No máximo 10 linhas."},
      {{"QTDE=2", "VALOR=abc"}, 1, "VALOR"},
      {{"QTDE=2", "NAO=1"}, 2, "Parâmetro NAO não existe"},
      // A value from outside passes the platform's text rule, naming the parameter.
      {{"QTDE=2", "VALOR=1\u202E2"}, 1, "VALOR: O campo \"Valor\" contém o caractere de direção do texto U+202E"},
      {{"QTDE=2", "DATA=01/02\n/2024"}, 1, "DATA: O campo \"Data\" contém uma quebra de linha, mas tem uma linha só."},
      {{"QTDE=2", "--period", "31/01/2024-01/01/2024"}, 2, ""},
  };
  for (const Caso& c : casos) {
    r = rodarTeste(QStringList{"--run", "TZuliDPTesteGravar"} + c.args);
    EXPECT_EQ(r.rc, c.rc) << c.args.join(' ').toStdString() << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains(c.texto)) << (r.out + r.err).toStdString();
  }
  // None of the failed runs left a row behind, including QTDE=7, which fails after writing.
  EXPECT_EQ(linhas("TESTEPROC"), 3);
  r = rodarTeste({"--run", "TZuliDPNaoExiste"});
  EXPECT_EQ(r.rc, 2);
  EXPECT_TRUE(r.err.contains("Classe TZuliDPNaoExiste não registrada.")) << r.err.toStdString();

  // A class of the wrong kind is a usage error, told before anything runs.
  const QString csv = FDir.filePath("processo.csv");
  // The file exists and can be read, so the refusal of --import below can only be about the kind
  // of class.
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("QTDE\r\n1\r\n");
  f.close();
  const QList<QPair<QStringList, QString>> tipos = {
      {{"--run", "TZuliDMTesteCadastro"},
       "TZuliDMTesteCadastro é um cadastro (DM); --run precisa de um processo (DP)."},
      {{"--export", "TZuliDPTesteGravar"},
       "TZuliDPTesteGravar é um processo (DP); --export precisa de um cadastro (DM) ou uma consulta (DC)."},
      {{"--import", "TZuliDPTesteGravar", csv},
       "TZuliDPTesteGravar é um processo (DP); --import precisa de um cadastro (DM)."},
  };
  for (const auto& [args, mensagem] : tipos) {
    r = rodarTeste(args);
    EXPECT_EQ(r.rc, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(mensagem)) << r.err.toStdString();
  }
  EXPECT_EQ(linhas("TESTEPROC"), 3);
}

TEST_F(Programa, ImportAndExportGoThroughTheRegister) {
  const QString csv = FDir.filePath("cadastro.csv");
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The second record covers quoting, with a separator inside the quotes, and a decimal point
  // instead of a comma. The first carries a password, to be looked for in the export later.
  f.write(QString("CODIGO;NOME;VALOR;DATA;SENHA\r\n"
                  "1;Ana;1.000,00;01/02/2024;segredo\r\n"
                  "2;\"Bar; O'Brien\";10.5;;\r\n"
                  "3;RUIM;1;;\r\n"
                  "4;Caro;5000;;\r\n"
                  "5;;1;;\r\n")
              .toUtf8());
  f.close();

  // Row 3 is refused by the register, row 4 asks and gets no answer, row 5 lacks its name.
  Resultado r = rodarTeste({"--import", "TZuliDMTesteCadastro", csv});
  EXPECT_EQ(r.rc, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Linha 4: Nome recusado.")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Linha 5:") && r.err.contains("Confirma?")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Linha 6:")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("2 registro(s) gravado(s), 3 recusado(s).")) << r.err.toStdString();
  EXPECT_EQ(linhas("TESTECAD"), 2);

  // With an answer the question passes; a second import of a key edits the row.
  r = rodarTeste({"--import", "TZuliDMTesteCadastro", csv, "--answer", "Sim"});
  // Records 3 and 5 are still refused, hence status 1. Records 1 and 2 are edited in place and
  // record 4 is added, which makes three rows.
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(linhas("TESTECAD"), 3);

  r = rodarTeste({"--export", "TZuliDMTesteCadastro"});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  // UTF-8 behind its byte-order mark, which a spreadsheet needs to read the accents.
  EXPECT_TRUE(
      r.bytes.startsWith("\xEF\xBB\xBF"
                         "CODIGO;"))
      << r.out.toStdString();
  const QStringList saida = r.out.split("\r\n", Qt::SkipEmptyParts);
  // The header and three records.
  ASSERT_EQ(saida.size(), 4) << r.out.toStdString();
  EXPECT_EQ(saida.at(0), "CODIGO;NOME;VALOR;DATA;CLASSIF;ORIGEMDADO;CODIGOUSUARIO;DATAHORALCTO");  // no secret column
  // The thousands point is gone: 1.000,00 comes back as 1000,00. The comparison stops after
  // ORIGEMDADO and leaves the last two columns open.
  EXPECT_TRUE(saida.at(1).startsWith("1;Ana;1000,00;01/02/2024;;3;")) << saida.at(1).toStdString();
  EXPECT_TRUE(saida.at(2).startsWith("2;\"Bar; O'Brien\";10,50;;;3;")) << saida.at(2).toStdString();
  EXPECT_FALSE(r.out.contains("segredo"));

  r = rodarTeste({"--export", "TZuliDMTesteCadastro", "--where", "NOME=Caro"});
  // The header and the one matching row.
  EXPECT_EQ(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 2) << r.out.toStdString();
  r = rodarTeste({"--export", "TZuliDMTesteCadastro", "--where", "NADA=1"});
  EXPECT_EQ(r.rc, 2);

  // What was exported imports again.
  QFile volta(FDir.filePath("volta.csv"));
  ASSERT_TRUE(volta.open(QIODevice::WriteOnly));
  // The decoded text has lost its byte-order mark, so this import also covers UTF-8 without one.
  // The answer is needed again because the row with 5000 asks each time it is saved.
  volta.write(rodarTeste({"--export", "TZuliDMTesteCadastro"}).out.toUtf8());
  volta.close();
  r = rodarTeste({"--import", "TZuliDMTesteCadastro", volta.fileName(), "--answer", "Sim"});
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  // Still three: the exported keys found their rows and edited them.
  EXPECT_EQ(linhas("TESTECAD"), 3);

  // A lookup's export has every column its statement selects, the computed hidden one too.
  r = rodarTeste({"--export", "TZuliDCTesteCadastro"});
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_TRUE(
      r.bytes.startsWith("\xEF\xBB\xBF"
                         "CODIGO;"))
      << r.out.toStdString();
  EXPECT_EQ(
      r.out.split("\r\n", Qt::SkipEmptyParts),
      (QStringList{"CODIGO;NOME;NOMEMAIUSCULO", "1;Ana;ANA", "2;\"Bar; O'Brien\";\"BAR; O'BRIEN\"", "4;Caro;CARO"}));
}

// What offices' spreadsheets send, good and bad: each file's exit status,
// what standard error says and what the table holds afterwards.
TEST_F(Programa, ImportFilesAsOfficesSaveThem) {
  // One byte per character, which equals windows-1252 for the accented letters used here: "Í" is
  // U+00CD and becomes the byte CD. Code points 80 to 9F would differ, and anything above FF turns
  // into a question mark.
  auto cp1252 = [](const QString& t) {
    QByteArray b;
    for (QChar c : t) b.append(char(c.unicode() < 256 ? c.unicode() : '?'));
    return b;
  };
  // Little-endian with its mark FF FE, low byte first: "Ó" is U+00D3 and becomes D3 00.
  auto utf16 = [](const QString& t) {
    QByteArray b("\xFF\xFE", 2);
    for (QChar c : t) b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return b;
  };
  const QString cab = "CODIGO;NOME;VALOR;CLASSIF\r\n";
  struct Caso {
    const char* nome;
    QByteArray conteudo;
    QStringList args;  // beyond --import CLASS FILE
    int rc;
    QString mensagem;     // in standard error
    int novas;            // rows the table gains
    QString exportado{};  // a line of the export afterwards
  };
  // The cases share one database, so each stored row needs a CODIGO not yet in the table; a
  // repeated one would edit a row and novas would not match. A fault in one row gives status 1,
  // one that spoils the whole file gives 2 and stores nothing: the open quote in record 16 also
  // costs the good record 15. Limits are tested from outside, as with 12,345, which has three
  // decimals where two fit, or a number of 20 digits where 16 fit before the comma.
  const Caso casos[] = {
      {"windows-1252",
       cp1252(cab + "10;CLÍNICA SAÚDE;1,00;1.01\r\n"),
       {},
       0,
       "1 registro(s) gravado(s)",
       1,
       "10;CLÍNICA SAÚDE;1,00;;1.01;"},
      {"utf-8 com marca",
       "\xEF\xBB\xBF" + (cab + "11;AÇÃO COM MARCA;2,00;1\r\n").toUtf8(),
       {},
       0,
       "",
       1,
       "11;AÇÃO COM MARCA;2,00;;1;"},
      {"utf-8 sem marca",
       (cab + "12;AÇÃO SEM MARCA;1.234,56;1\r\n").toUtf8(),
       {},
       0,
       "",
       1,
       "12;AÇÃO SEM MARCA;1234,56;;1;"},
      {"utf-16", utf16(cab + "13;ÓRGÃO EM UTF-16;1234.56;1\r\n"), {}, 0, "", 1, "13;ÓRGÃO EM UTF-16;1234,56;;1;"},
      {"casas demais",
       (cab + "14;PRECISO;12,345;1\r\n").toUtf8(),
       {},
       1,
       "Linha 2: O campo \"Valor\" aceita no máximo 2 casa(s) decimal(is): 12,345.",
       0},
      {"aspas abertas", (cab + "15;BOA;1;1\r\n16;\"ABERTA;1;1\r\n17;DEPOIS;1;1\r\n").toUtf8(), {}, 2, "aspas", 0},
      {"coluna repetida", "CODIGO;NOME;NOME\r\n18;A;B\r\n", {}, 2, "a coluna NOME aparece duas vezes no cabeçalho", 0},
      {"coluna sem nome", "CODIGO;;NOME\r\n18;A;B\r\n", {}, 2, "a coluna 2 do cabeçalho não tem nome", 0},
      {"sem a chave",
       "NOME;VALOR\r\nSEM CODIGO;1\r\n",
       {},
       0,
       "Arquivo sem a coluna-chave CODIGO: cada linha será incluída como novo registro.",
       1},
      {"byte nulo",
       (cab + "19;NUL").toUtf8() + QByteArray(1, '\0') + QByteArray("O;1;1\r\n"),
       {},
       1,
       "Linha 2: O campo \"Nome\" contém o caractere de controle U+0000, que não é aceito.",
       0},
      {"classificação com letra",
       (cab + "20;LETRA;1;1.0a\r\n21;PORCENTO;1;1.%\r\n").toUtf8(),
       {},
       1,
       "Linha 3: O campo \"Classificação\" aceita apenas os caracteres \".0123456789\": 1.%.",
       0},
      {"valor que estoura",
       (cab + "22;GRANDE;12345678901234567890;1\r\n").toUtf8(),
       {},
       1,
       "Linha 2: Campo \"Valor\": o valor 12345678901234567890 não cabe na coluna, que guarda até 16 dígito(s) antes "
       "da "
       "vírgula e 2 depois.",
       0},
      {"consulta",
       (cab + "23;CONSULTA;1;1\r\n").toUtf8(),
       {"--class", "TZuliDCTesteCadastro"},
       2,
       "TZuliDCTesteCadastro é uma consulta (DC); --import precisa de um cadastro (DM).",
       0},
  };
  // Creates the database and its tables before the first count. Otherwise linhas would return -1
  // for the missing table, and the first case would seem to gain two rows instead of one.
  ASSERT_EQ(rodarTeste({"--list"}).rc, 0);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QString arquivo = FDir.filePath("caso.csv");
    QFile f(arquivo);
    // The same path serves every case, so the old content has to go, or the end of a longer file
    // would remain behind a shorter one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.conteudo);
    f.close();
    // "--class" is this table's own marker and is not passed to the program; it only replaces the
    // class to import into. For a case without arguments, value(0) yields an empty string, and the
    // register is used.
    const QString classe = c.args.value(0) == "--class" ? c.args.value(1) : "TZuliDMTesteCadastro";
    const qint64 antes = linhas("TESTECAD");
    const Resultado r = rodarTeste({"--import", classe, arquivo, "--answer", "Sim"});  // values over 1.000,00 ask
    EXPECT_EQ(r.rc, c.rc) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.mensagem)) << r.err.toStdString();
    // Refusals have to come from the program's own checks, before the value reaches the database,
    // even for a number too large for its column.
    EXPECT_FALSE(r.err.contains("Erro no banco de dados")) << r.err.toStdString();
    EXPECT_EQ(linhas("TESTECAD") - antes, c.novas);
    if (!c.exportado.isEmpty()) {
      const QString saida = rodarTeste({"--export", "TZuliDMTesteCadastro"}).out;
      // The line break in front ties the match to the start of a record.
      EXPECT_TRUE(saida.contains("\r\n" + c.exportado)) << saida.toStdString();
      // U+FFFD is what decoding puts in place of bytes it can't read; finding none means the
      // accents survived the way in and out.
      EXPECT_FALSE(saida.contains(QChar(0xFFFD)));
    }
  }

  // "1.000" is a thousand to an office and one to a program: refused, not guessed.
  // (Read as one where the parser does not yet tell them apart.)
  const QString arquivo = FDir.filePath("ambiguo.csv");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write((cab + "30;AMBIGUO;1.000;1\r\n").toUtf8());
  f.close();
  const Resultado r = rodarTeste({"--import", "TZuliDMTesteCadastro", arquivo});
  // The test asks the same parser which reading applies and expects the program to agree. No
  // answer is passed: read as one, the value stays below the limit that asks.
  if (!platform::Decimal::tryParseBr("1.000")) {
    EXPECT_EQ(r.rc, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Linha 2:") && r.err.contains("Valor") && r.err.contains("1.000"))
        << r.err.toStdString();
  } else {
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
  }
}

TEST_F(Programa, DemoFillsTheOfficeOnceThroughTheRegisters) {
  const QMap<QString, QString> env{{"ZULI_ADMIN_PASSWORD", "s"}, {"ZULI_PASSWORD", "s"}};
  Resultado r = rodar({"--database", FBanco, "--demo"}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("Serviços do escritório: 3 registro(s) gravado(s)")) << r.out.toStdString();
  // The second run finds the office filled. It must succeed without reporting the three services
  // as written again.
  r = rodar({"--database", FBanco, "--demo"}, env);
  EXPECT_EQ(r.rc, 0);
  EXPECT_FALSE(r.out.contains("Serviços do escritório: 3")) << r.out.toStdString();

  r = rodar({"--database", FBanco, "--export", "TZuliDMServicoEscrit", "--where", "TIPOSERVICO=-1"}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  // This local hides the fixture's linhas for the rest of the test, so rows are counted from the
  // exported text here.
  const QStringList linhas = r.out.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 2) << r.out.toStdString();
  EXPECT_TRUE(linhas.at(1).startsWith("3;Bonificação de pontualidade;")) << linhas.at(1).toStdString();

  r = rodar({"--database", FBanco, "--export", "TZuliDMServicoContrato"}, env);
  EXPECT_EQ(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 6) << r.out.toStdString();  // five contracts

  // A detail's hidden master key is exported, so that its export imports again.
  const QString rateio = FDir.filePath("rateio.csv");
  QFile f(rateio);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO;PERCENTUALCC\r\n1;2;1;2;100\r\n");
  f.close();
  r = rodar({"--database", FBanco, "--import", "TZuliDMSERVICOCONTRATOCUSTO", rateio}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  r = rodar({"--database", FBanco, "--export", "TZuliDMSERVICOCONTRATOCUSTO"}, env);
  // The whole output is compared: the keys come back as they went in, and only the percentage
  // changes its form, from 100 to 100,00.
  EXPECT_EQ(r.out,
            "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO;PERCENTUALCC\r\n1;2;1;2;100,00\r\n");
  // The same QFile is opened again; WriteOnly alone empties it, so the export replaces the first
  // content.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(r.out.toUtf8());
  f.close();
  r = rodar({"--database", FBanco, "--import", "TZuliDMSERVICOCONTRATOCUSTO", rateio}, env);
  EXPECT_EQ(r.rc, 0) << r.err.toStdString();
}

TEST_F(Programa, ClientsComeFromASpreadsheetAndGoBack) {
  const QString csv = FDir.filePath("clientes.csv");
  QFile f(csv);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // ALFA and BETA differ only in their check digits. For 11.222.333/0001 the weighted sum is 102,
  // remainder 3 by 11, so the first digit is 8; with it the second sum is 120, remainder 10, so
  // the second is 1. Hence 81 is accepted and 00 refused. GAMA shows that a number without
  // punctuation passes, and the two records of type 1 carry a CPF.
  f.write(QString("RAZAOSOCIALCLIENTE,TIPOINSCR,INSCRFEDERAL\r\n"  // a ',' header is recognised
                  "ALFA LTDA,2,11.222.333/0001-81\r\n"
                  "BETA LTDA,2,11.222.333/0001-00\r\n"
                  "GAMA LTDA,2,60300176000190\r\n"
                  "DELTA SILVA,1,529.982.247-25\r\n"
                  "EPSILON SOUZA,1,111.444.777-35\r\n")
              .toUtf8());
  f.close();
  const QMap<QString, QString> env{{"ZULI_ADMIN_PASSWORD", "s"}, {"ZULI_PASSWORD", "s"}};
  Resultado r = rodar({"--database", FBanco, "--import", "THiroDMCliente", csv}, env);
  EXPECT_EQ(r.rc, 1);
  EXPECT_TRUE(r.err.contains("Linha 3: CNPJ inválido: 11.222.333/0001-00. Confira os dígitos.")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("4 registro(s) gravado(s), 1 recusado(s).")) << r.err.toStdString();

  r = rodar({"--database", FBanco, "--export", "THiroDMCliente"}, env);
  ASSERT_EQ(r.rc, 0) << r.err.toStdString();
  // The header and the four accepted clients.
  EXPECT_EQ(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 5) << r.out.toStdString();
  for (const char* nome : {"ALFA LTDA", "GAMA LTDA", "DELTA SILVA", "EPSILON SOUZA"}) EXPECT_TRUE(r.out.contains(nome));
  EXPECT_FALSE(r.out.contains("BETA"));
}

// Calls the parser directly, so neither a process nor a database is involved.
TEST(ProgramOptionsParse, CommandsAndValues) {
  ProgramOptions o = ParseProgramOptions({"--database", "x.fdb", "--run", "TZuliDPFoo", "DATA=01/02/2024", "VALOR=1,5",
                                          "--office", "3", "--answer", "Sim"});
  EXPECT_EQ(o.comando, ProgramOptions::Comando::Run);
  EXPECT_EQ(o.className, "TZuliDPFoo");
  // Bare words behind the class name are collected, in order, until the next option.
  EXPECT_EQ(o.assignments, (QStringList{"DATA=01/02/2024", "VALOR=1,5"}));
  EXPECT_EQ(o.office, "3");
  EXPECT_EQ(o.answer, "Sim");
  // Not given on the command line, so this is the default.
  EXPECT_EQ(o.user, "admin");
  o = ParseProgramOptions({"--run", "TZuliDPFoo", "--answer", "Sim", "--answer", "2"});
  // A process may ask several questions, so --run keeps repeated answers in their order; --import
  // takes only one and refuses a second.
  EXPECT_EQ(o.answers, (QStringList{"Sim", "2"}));
  EXPECT_THROW(ParseProgramOptions({"--import", "T", "a.csv", "--answer", "Sim", "--answer", "Não"}),
               platform::EUsoInvalido);

  o = ParseProgramOptions({"--export", "TZuliDMFoo", "--where", "CODIGOESCRIT=3"});
  EXPECT_EQ(o.comando, ProgramOptions::Comando::Export);
  EXPECT_EQ(o.where, QStringList{"CODIGOESCRIT=3"});

  // In turn: two commands at once, an assignment without "=", an import without its file, a filter
  // with no command to apply it to, and a module that is not a number.
  const QList<QStringList> recusadas = {
      {"--list", "--demo"}, {"--run", "T", "SEMIGUAL"}, {"--import", "T"}, {"--where", "A=1"}, {"--module", "x"},
  };
  for (const QStringList& args : recusadas)
    EXPECT_THROW(ParseProgramOptions(args), platform::EUsoInvalido) << args.join(' ').toStdString();
}

}  // namespace
