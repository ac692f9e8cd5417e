// A finance person's new code, run by the program on a copy of the demo
// office: every row that held the old code holds the new one, an office is
// built under the new code, and a refusal or a failure moves nothing and
// leaves the (INSCFEDERAL, SEQUENCIA) index active.
#include <platform/db.h>
#include <platform/renumeracao.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The process id in the name gives each test process its own folder, so two runs at the same time
// never share a demo or a copy. ZULI_TEST_DIR moves the folder off the system's temporary
// directory.
QString pasta() {
  return qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()) + "/trocar_" +
         QString::number(QCoreApplication::applicationPid());
}

// The texto field joins standard output and then standard error, so a test can look for a message
// without knowing which stream carried it.
struct Saida {
  int codigo = -1;
  QString texto;
};

// Runs the program as a separate process on the given database and waits up to three minutes. The
// test's own connection is closed first and stays closed on return, so a caller that wants to
// query afterwards has to call abrir() again.
Saida zuli(const QString& banco, const QStringList& args) {
  nDMConexao().close();
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  // The settings file lives in the scratch folder, which keeps the user's own settings out of the
  // test.
  e.insert("ZULI_SETTINGS", pasta() + "/zuli.ini");
  e.insert("ZULI_PASSWORD", "s");
  e.insert("ZULI_ADMIN_PASSWORD", "s");
  // Lets the Qt program start on a machine without a display.
  e.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(e);
  p.start(ZULI_EXE, QStringList{"--database", banco} + args);
  EXPECT_TRUE(p.waitForFinished(180000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

void abrir(const QString& banco) {
  ConnectionSettings s;
  s.path = banco;
  s.user = "SYSDBA";
  nDMConexao().open(s);
}

// Rows holding the code, per table column the renumbering moves.
std::map<QString, qint64> contagens(qint64 codigo) {
  // Keys are "TABLE.COLUMN" and do not contain the code, and columns with no rows are kept as
  // zero. That is why the map of an old code taken before a run can be compared directly with the
  // map of the new code after it.
  std::map<QString, qint64> r;
  for (const ColunaPessoa& c : ColunasAMover())
    r[c.tabela + "." + c.coluna] = nDMSQLDataSet().PegarQtdRegistro(c.tabela, c.coluna, c.coluna + " = ?", {codigo});
  return r;
}

// A row that holds the code in two moved columns counts twice, so this is a sum of references, not
// of rows. Zero means that no moved column holds the code.
qint64 total(const std::map<QString, qint64>& m) {
  qint64 t = 0;
  for (const auto& [k, v] : m) t += v;
  return t;
}

// Firebird marks an inactive index with 1 and may leave the flag null on an active one, hence the
// COALESCE to 0.
bool indiceAtivo() {
  return nDMSQLDataSet()
             .PegarValorCampo("RDB$INDICES", "COALESCE(RDB$INDEX_INACTIVE, 0)", "RDB$INDEX_NAME = ?",
                              {"IXPESSOAFININSCFEDERALSEQ"})
             .toInt() == 0;
}

// Table and column become part of the SQL text and only the value is bound, so pass fixed names
// here.
qint64 linhas(const QString& tabela, const QString& coluna, qint64 valor) {
  return nDMSQLDataSet().PegarQtdRegistro(tabela, coluna, coluna + " = ?", {valor});
}

// The demo is expensive to make, so the suite builds it once and each test works on a private
// copy. A test may therefore alter its database freely, even its schema, without touching the
// others.
class TrocarCliente : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    QDir().mkpath(pasta());
    FDemo = pasta() + "/demo.fdb";
    // The suite set-up runs again when the tests are repeated in one process; the demo already
    // made is then reused.
    if (!QFile::exists(FDemo)) {
      // A scratch file made without forced writes, as the in-process tests' are: the demo waits on no disk.
      ConnectionSettings vazio;
      vazio.path = FDemo;
      vazio.user = "SYSDBA";
      vazio.gravacaoForcada = false;
      // The scratch file has to be there with this setting before the program fills it. zuli()
      // closes this connection before the program starts.
      nDMConexao().open(vazio);
      const Saida s = zuli(FDemo, {"--demo"});
      ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    }
  }
  void SetUp() override {
    FBanco = pasta() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".fdb";
    // QFile::copy does not overwrite, so a copy left by an earlier pass has to go first.
    QFile::remove(FBanco);
    ASSERT_TRUE(QFile::copy(FDemo, FBanco));
    // The copy takes over the demo file's permissions; this makes sure the database can be
    // written.
    QFile(FBanco).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    abrir(FBanco);
  }
  void TearDown() override {
    nDMConexao().close();
    QFile::remove(FBanco);
  }
  // Runs the renumbering from the command line and reopens the database, so the checks that follow
  // read what the program left on disk. The answer is given to the program's confirmation
  // question, as nobody is there to reply.
  Saida trocar(const QString& de, const QString& para, const QString& resposta = "Sim") {
    const Saida s = zuli(FBanco, {"--run", "TZuliDPTrocarCliente", "pCodigoCliente=" + de, "pCodigoClienteDest=" + para,
                                  "--answer", resposta});
    abrir(FBanco);
    return s;
  }

  static inline QString FDemo;
  QString FBanco;
};

TEST_F(TrocarCliente, ClientMovesWithEveryRowThatHoldsItsCode) {
  const auto antes = contagens(2);
  // The demo client has its bank data, contracts, services, invoices and receivables.
  for (const char* t : {"PESSOAFINANCEIRO.CODIGOPESSOAFIN", "CLIENTE.CODIGOCLIENTE", "SERVICOCONTRATO.CODIGOCLIENTE",
                        "SERVICONOTA.CODIGOCLIENTE", "CONTARECEBER.CODIGOCLIENTE"})
    EXPECT_GT(antes.at(t), 0) << t;
  const Saida s = trocar("2", "10000");
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_TRUE(s.texto.contains("Concluído!"));
  // That word belongs to the office message, checked in the next test; moving a plain client must
  // not report an office.
  EXPECT_FALSE(s.texto.contains("renumerado"));
  // Compared column by column: a column left behind, or rows lost on the way, breaks the equality
  // even if the totals happened to agree.
  EXPECT_EQ(contagens(10000), antes);
  EXPECT_EQ(total(contagens(2)), 0);
  EXPECT_TRUE(indiceAtivo());
}

TEST_F(TrocarCliente, OfficeIsBuiltUnderTheNewCodeWithItsDependants) {
  const auto antes = contagens(1);
  const qint64 contas = linhas("PESSOACONTABANC", "CODIGOPESSOAFIN", 1);
  const qint64 cheques = linhas("KUXCHEQUE", "CODIGOESCRIT", 1);
  const qint64 contratos = linhas("SERVICOCONTRATO", "CODIGOESCRIT", 1);
  const qint64 notas = linhas("SERVICONOTA", "CODIGOESCRIT", 1);
  // Without these two, the comparisons after the run could pass as zero against zero.
  ASSERT_GT(contas, 0);
  ASSERT_GT(contratos, 0);
  const Saida s = trocar("1", "9001");
  ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
  EXPECT_TRUE(s.texto.contains("Escritório 1 renumerado para 9001."));
  EXPECT_TRUE(s.texto.contains("Concluído!"));
  // The expected name is read from office row 1 after the run, so this check relies on that row
  // still being there, although its finance person has moved to 9001.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = ?", {9001}),
            nDMSQLDataSet().PegarValorCampo("ESCRITORIO", "NOMEESCRIT", "CODIGOESCRIT = ?", {1}));
  EXPECT_EQ(linhas("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", 1), 0);
  EXPECT_EQ(linhas("PESSOACONTABANC", "CODIGOPESSOAFIN", 9001), contas);
  EXPECT_EQ(linhas("ESCRITORIO", "CODIGOESCRIT", 9001), 1);
  EXPECT_EQ(linhas("KUXCHEQUE", "CODIGOESCRIT", 9001), cheques);
  EXPECT_EQ(linhas("SERVICOCONTRATO", "CODIGOESCRIT", 9001), contratos);
  EXPECT_EQ(linhas("SERVICONOTA", "CODIGOESCRIT", 9001), notas);
  EXPECT_EQ(total(contagens(1)), 0);
  // Only the totals are compared here, unlike the client test; the checks above cover single
  // tables.
  EXPECT_EQ(total(contagens(9001)), total(antes));
  EXPECT_TRUE(indiceAtivo());
}

TEST_F(TrocarCliente, RefusalsAndAFailureMoveNothing) {
  // One row per attempt: origin, destination, answer, expected exit code and a text the output
  // must contain. A refusal exits with 1, while answering "Não" exits with 0 because declining is
  // no error.
  const struct {
    const char* de;
    const char* para;
    const char* resposta;
    int codigo;
    const char* texto;
  } casos[] = {
      {"2", "2", "Sim", 1, "Códigos de origem e destino devem ser diferentes!"},
      {"2", "3", "Sim", 1, "Código de destino já existente. Favor escolher outro código!"},
      {"1", "3", "Sim", 1, "Código de destino já existente. Favor escolher outro código!"},  // an office
      {"0", "10000", "Sim", 1, "Pessoa Origem"},
      {"2", "abc", "Sim", 1, "Pessoa Destino"},
      {"999", "10000", "Sim", 1, "999"},
      {"2", "10000", "Não", 0, ""},
  };
  // A failure half-way, after the client's first tables moved.
  nDMConexao().ExecuteDefinition("CREATE EXCEPTION EXFALHATROCA 'falha injetada'");
  // The trigger fires only for the new code 10001. The table's cases aim at other codes and are
  // not disturbed by it. The exception is created first because the trigger refers to it.
  nDMConexao().ExecuteDefinition(
      "CREATE TRIGGER TRFALHATROCA FOR SERVICONOTA BEFORE UPDATE AS BEGIN"
      " IF (NEW.CODIGOCLIENTE = 10001) THEN EXCEPTION EXFALHATROCA; END");
  const auto antes2 = contagens(2);
  const auto antes3 = contagens(3);
  // The cases share one database, so each depends on the one before having moved nothing. The
  // counts taken before the loop stay valid for all of them.
  for (const auto& c : casos) {
    const Saida s = trocar(c.de, c.para, c.resposta);
    EXPECT_EQ(s.codigo, c.codigo) << c.de << ">" << c.para << s.texto.toStdString();
    EXPECT_TRUE(s.texto.contains(QString::fromUtf8(c.texto))) << s.texto.toStdString();
    EXPECT_FALSE(s.texto.contains("Concluído!")) << c.de << ">" << c.para;
    EXPECT_EQ(contagens(2), antes2);
    EXPECT_EQ(total(contagens(10000)), 0);
    EXPECT_TRUE(indiceAtivo());
  }
  // The injected text in the output proves that the run reached SERVICONOTA. The counts for 3 and
  // 10001 then show that the moves made before the failure were undone.
  const Saida s = trocar("3", "10001");
  EXPECT_EQ(s.codigo, 1);
  EXPECT_TRUE(s.texto.contains("falha injetada")) << s.texto.toStdString();
  EXPECT_EQ(contagens(3), antes3);
  EXPECT_EQ(total(contagens(10001)), 0);
  EXPECT_TRUE(indiceAtivo());
}

// Every column that looks like a person's code is either moved or known to hold something else,
// and every foreign key to the finance person is moved.
TEST_F(TrocarCliente, EveryPersonCodeColumnOfTheSchemaIsAccountedFor) {
  QSet<QString> movidas;
  for (const ColunaPessoa& c : ColunasAMover()) movidas.insert(c.tabela + "." + c.coluna);
  // Views and system tables are left out, and the names are trimmed because Firebird pads them
  // with blanks.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name) from rdb$relation_fields rf"
      " join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name"
      " where r.rdb$view_blr is null and coalesce(r.rdb$system_flag, 0) = 0 and rf.rdb$field_name starting 'CODIGO'"
      " and (rf.rdb$field_name containing 'PESSOA' or rf.rdb$field_name containing 'CLIENTE'"
      "  or rf.rdb$field_name containing 'FORNEC' or rf.rdb$field_name containing 'TITULAR')");
  int vistas = 0;
  while (q.next()) {
    ++vistas;
    const QString t = q.value(0).toString(), c = q.value(1).toString();
    // A new column with such a name fails here until it is put in one of the two lists. The second
    // list goes by column name alone, so an entry there excuses that name in every table.
    EXPECT_TRUE(movidas.contains(t + "." + c) || ColunasParecidasNaoPessoa().contains(c))
        << (t + "." + c).toStdString();
  }
  // Keeps the test from passing on a query that finds little or nothing.
  EXPECT_GT(vistas, 20);
  // These must be in the moved list itself; being excused by name is not enough.
  for (const char* fk :
       {"PESSOACONTATO.CODIGOPESSOAFIN", "PESSOAENDERECO.CODIGOPESSOAFIN", "CLIENTECOBRANCA.CODIGOCLIENTE"})
    EXPECT_TRUE(movidas.contains(fk)) << fk;
}

}  // namespace
