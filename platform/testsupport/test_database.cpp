#include "test_database.h"
#include "linhas_guardadas.h"

#include <platform/demo.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <QSqlQuery>

#include <cstdlib>
#include <stdexcept>

namespace platform::test {

// The registrations the binary made before its first test; -1 before main marked them.
static int alteracoesDoBinario = -1;

// Whether this process opened its database.
static bool bancoAberto = false;

namespace {

// Each test draws new codes from the rows it finds, as it would on a file of
// its own: the codes earlier tests of the process drew are forgotten.
void esquecerCodigosReservados() {
  if (!bancoAberto) return;
  TnDMConexao& con = nDMConexao();
  if (!con.isOpen() || con.InTransaction()) return;
  try {
    con.ExecuteDirect(QStringLiteral("delete from ZULI_CHAVE"));
  } catch (const std::exception&) {
    // a database without the schema has no such table
  }
}

// A test that states steps or hooks of its own (hooks often hold its locals)
// leaves them to no later test: each test ends with the registrations it
// started with, each suite with the binary's own.
class RestauraEsquema : public ::testing::EmptyTestEventListener {
 public:
  explicit RestauraEsquema(SchemaRegistry binario) : FBinario(std::move(binario)), FDoTeste(FBinario) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    FDoTeste = SchemaRegistry::instance();
    esquecerCodigosReservados();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { SchemaRegistry::instance() = FDoTeste; }
  void OnTestSuiteEnd(const ::testing::TestSuite&) override { SchemaRegistry::instance() = FBinario; }

 private:
  SchemaRegistry FBinario;
  SchemaRegistry FDoTeste;
};

}  // namespace

void MarcarEsquemaDoBinario() {
  alteracoesDoBinario = SchemaRegistry::instance().alteracoes();
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestauraEsquema(SchemaRegistry::instance()));
}

// Every test process of a binary would run the same schema steps on its fresh
// file, most of a short test's time. The first one to need the schema saves
// its upgraded file beside the binary's test files; the others copy it. The
// copy stands for the same binary (size and time of the executable), the same
// day (a step may seed dated rows) and registrations no test has touched yet.
static QString modeloDoBinario() {
  const QString pasta = qEnvironmentVariable("ZULI_TEST_DIR");
  if (pasta.isEmpty() || alteracoesDoBinario != SchemaRegistry::instance().alteracoes()) return {};
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  QCryptographicHash chave(QCryptographicHash::Sha1);
  chave.addData(exe.absoluteFilePath().toUtf8());
  chave.addData(QByteArray::number(exe.size()));
  chave.addData(QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
  chave.addData(QDate::currentDate().toString(Qt::ISODate).toUtf8());
  chave.addData(QByteArray::number(alteracoesDoBinario));
  return QDir(pasta).filePath(
      QStringLiteral("modelo_%1.fdb").arg(QString::fromLatin1(chave.result().toHex().left(16))));
}

static void abrirCom(TnDMConexao& con, const QString& caminho) {
  ConnectionSettings s;
  s.path = caminho;
  s.user = QStringLiteral("SYSDBA");
  s.gravacaoForcada = false;  // a scratch file: nothing to keep past a crash
  con.open(s);
}

// Opens the process's file as a copy of the binary's upgraded one, making that
// one first when no other process has; false when no copy may stand in.
static bool abrirDoModelo(TnDMConexao& con) {
  const QString modelo = modeloDoBinario();
  if (modelo.isEmpty()) return false;
  if (!QFileInfo::exists(modelo)) {
    QLockFile trava(modelo + QStringLiteral(".lock"));
    trava.setStaleLockTime(10 * 60 * 1000);  // a dead holder is seen at once anyway
    if (!trava.lock()) return false;
    if (!QFileInfo::exists(modelo)) {
      const QString provisorio = modelo + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
      QFile::remove(provisorio);
      try {
        abrirCom(con, provisorio);
        SchemaRegistry::instance().upgrade(con);
        con.close();
      } catch (...) {
        con.close();
        QFile::remove(provisorio);
        throw;
      }
      // Copies of earlier builds or days go with the new one.
      const QDir pasta = QFileInfo(modelo).dir();
      for (const QString& antigo : pasta.entryList({QStringLiteral("modelo_*.fdb")}, QDir::Files))
        QFile::remove(pasta.filePath(antigo));
      if (!QFile::rename(provisorio, modelo)) {
        QFile::remove(provisorio);
        return false;
      }
    }
  }
  if (!QFile::copy(modelo, CaminhoBancoTeste())) return false;
  abrirCom(con, CaminhoBancoTeste());
  return true;
}

// Runs after the application object closed the connection.
static void removerBancoTeste() { QFile::remove(CaminhoBancoTeste()); }

QString CaminhoBancoTeste() {
  QString pasta = qEnvironmentVariable("ZULI_TEST_DIR");
  if (pasta.isEmpty()) pasta = QDir::tempPath();
  return QDir(pasta).filePath(QStringLiteral("zuli_%1.fdb").arg(QCoreApplication::applicationPid()));
}

TnDMConexao& AbrirBancoTeste(bool aplicarSchema) {
  static bool aberto = false;
  TnDMConexao& con = nDMConexao();
  if (!aberto) {
    QFile::remove(CaminhoBancoTeste());  // left by an earlier process of the same pid
    if (!aplicarSchema || !abrirDoModelo(con)) abrirCom(con, CaminhoBancoTeste());
    std::atexit(removerBancoTeste);
    aberto = true;
    bancoAberto = true;
  }
  if (aplicarSchema) SchemaRegistry::instance().upgrade(con);
  return con;
}

TnDMConexao& AbrirBancoDemo() {
  static bool feito = false;
  TnDMConexao& con = AbrirBancoTeste(true);
  if (!feito) DemoRegistry::executar();
  feito = true;
  return con;
}

TnDMConexao& EntrarComoAdministrador() {
  TnDMConexao& con = AbrirBancoTeste(true);
  if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador(QStringLiteral("admin"), QStringLiteral("s"));
  Session::current().login(QStringLiteral("admin"), QStringLiteral("s"));
  return con;
}

void LinhasGuardadas::Restaurar(TnDMConexao& con) {
  const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  const QString nomeSuite = suite ? QString::fromUtf8(suite->name()) : QString();
  if (nomeSuite != FSuite)
    for (Tabela& t : FTabelas) t.linhas.clear();
  FSuite = nomeSuite;
  if (FTabelas.empty()) {
    for (const QString& nome : FNomes) {
      Tabela t{.nome = nome.toUpper()};
      QSqlQuery c = con.ExecuteQuery(
          "select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME ="
          " rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = ? and f.RDB$COMPUTED_BLR is null"
          " order by rf.RDB$FIELD_POSITION",
          {t.nome});
      while (c.next()) t.colunas << c.value(0).toString();
      QSqlQuery k = con.ExecuteQuery(
          "select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS r join RDB$INDEX_SEGMENTS s on"
          " s.RDB$INDEX_NAME = r.RDB$INDEX_NAME where r.RDB$RELATION_NAME = ? and r.RDB$CONSTRAINT_TYPE ="
          " 'PRIMARY KEY' order by s.RDB$FIELD_POSITION",
          {t.nome});
      while (k.next()) t.chave << static_cast<int>(t.colunas.indexOf(k.value(0).toString()));
      if (t.colunas.isEmpty() || t.chave.isEmpty() || t.chave.contains(-1))
        throw std::runtime_error("LinhasGuardadas: " + t.nome.toStdString() + " has no primary key");
      FTabelas.push_back(std::move(t));
    }
  }
  for (Tabela& t : FTabelas) {
    QStringList atribuicoes, condicao;
    for (int i = 0; i < t.colunas.size(); ++i)
      (t.chave.contains(i) ? condicao : atribuicoes) << t.colunas[i] + QStringLiteral(" = ?");
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select %1 from %2").arg(t.colunas.join(", "), t.nome));
    std::vector<QVariantList> mudadas;
    while (q.next()) {
      QVariantList linha;
      QStringList chave;
      for (int i = 0; i < t.colunas.size(); ++i) linha << q.value(i);
      for (int i : t.chave) chave << linha[i].toString();
      const QString k = chave.join(QChar(0x1f));
      const auto guardada = t.linhas.constFind(k);
      if (guardada == t.linhas.cend())
        t.linhas.insert(k, linha);
      else if (*guardada != linha)
        mudadas.push_back(*guardada);
    }
    if (atribuicoes.isEmpty()) continue;
    for (const QVariantList& linha : mudadas) {
      QVariantList binds;
      for (int i = 0; i < linha.size(); ++i)
        if (!t.chave.contains(i)) binds << linha[i];
      for (int i : t.chave) binds << linha[i];
      con.ExecuteDirect(
          QStringLiteral("update %1 set %2 where %3").arg(t.nome, atribuicoes.join(", "), condicao.join(" and ")),
          binds);
    }
  }
}

}  // namespace platform::test
