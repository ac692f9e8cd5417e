// The invoice copy between two Firebird files: the period's invoices of one
// office with what they need, in one transaction of the destination.
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include "../ZuliDPExportNF.h"
#include "servidor_firebird.h"
#include "test_database.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Copies invoices from the test database to a second Firebird file and judges the result by what
// that file holds. The source rows are seeded once for the suite, with exact decimals from D, and
// the tests only read them. A test that needs a destination builds one under its own name with
// NovoDestino, runs the process through Rodar and counts rows with Contar, whose separate
// connection sees only committed data. The failure tests also check the run's status, its message
// and the absence of the word that marks success.
QVariant D(const char* v) { return Decimal::fromString(QLatin1String(v)).toVariant(); }

class ExportNF : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    // Office 1 is given a company, and the clients below a company and a person, so that the copy
    // has references to empty.
    con.ExecuteDirect(
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'UM', 1, 1)");
    con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (2, 'DOIS')");
    for (int c : {1, 2})
      con.ExecuteDirect(
          "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOPESSOA) values (?,"
          " ?, 5, 6)",
          {c, QStringLiteral("CLIENTE %1").arg(c)});
    // Writes an invoice and its receivable, tied by office, series 'A' and number; the amounts are
    // the same in both.
    const auto nota = [&](int escrit, int numero, int cliente, QDate data) {
      con.ExecuteDirect(
          "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
          " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS,"
          " BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
          " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
          " ALIQISSRETIDO) values (?, 'A', ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,"
          " current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)",
          {escrit, numero, cliente, data, data, D("100.10"), D("100.10"), D("100.10")});
      con.ExecuteDirect(
          "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
          " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, 'A', ?, ?, ?, ?, 1,"
          " current_timestamp, 1)",
          {escrit, QStringLiteral("R%1").arg(numero), cliente, numero, data, data, D("100.10")});
    };
    // Five invoices around December 2026: 1 and 2 fall on its first and last day, 3 and 4 one day
    // outside it, and 5 inside it but in the other office. Only 1 and 2 belong in the copy.
    nota(1, 1, 1, {2026, 12, 1});
    nota(1, 2, 1, {2026, 12, 31});
    nota(1, 3, 2, {2026, 11, 30});
    nota(1, 4, 2, {2027, 1, 1});
    nota(2, 5, 2, {2026, 12, 10});
    // A receivable of the office without an invoice.
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, 'AVULSO', 1, '2026-12-05', '2026-12-05', 1, 1,"
        " current_timestamp, 1)");
    // The seed rows are one transaction and last beyond this function only through this commit.
    g.commit();
  }

  // A second database file with the system's tables.
  static QString NovoDestino(const QString& nome) {
    const QString caminho = QFileInfo(test::CaminhoBancoTeste()).dir().filePath(nome);
    // A file left by an earlier run would bring its rows into the counts, so the schema is built
    // from nothing.
    QFile::remove(caminho);
    ConnectionSettings s;
    s.path = caminho;
    s.user = QStringLiteral("SYSDBA");
    auto con = nSQLConnectionNew(s);
    SchemaRegistry::instance().upgrade(*con);
    return caminho;
  }
  static int Contar(const QString& caminho, const QString& sql) {
    ConnectionSettings s;
    s.path = caminho;
    s.user = QStringLiteral("SYSDBA");
    auto con = nSQLConnectionNew(s);
    const auto l = con->PrimeiraLinha(sql);
    // -1 tells a query that returned no row from a true count of 0.
    return l ? (*l)[0].toInt() : -1;
  }

  struct Run {
    // The process is handed back with the result because the tests read its messages after the
    // run.
    DMPtr<TZuliDPExportNF> p;
    RunResult r;
  };
  Run Rodar(const QString& destino, const char* banco = "1", std::function<void(TZuliDPExportNF&)> preparar = {}) {
    auto p = CriarDMNovoAs<TZuliDPExportNF>(QStringLiteral("TZuliDPExportNF"));
    p->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pDataInicial")).SetAsString(QStringLiteral("01/12/2026"));
    p->Param(QStringLiteral("pDataFinal")).SetAsString(QStringLiteral("31/12/2026"));
    p->Param(QStringLiteral("pArquivo")).SetAsString(destino);
    p->Param(QStringLiteral("pUsuario")).SetAsString(QStringLiteral("SYSDBA"));
    // The value holds a recognisable word, so the messages can be searched for a password that
    // slipped into them.
    p->Param(QStringLiteral("pSenha")).SetAsString(QStringLiteral(" segredo "));
    p->Param(QStringLiteral("pBanco")).SetAsString(QLatin1String(banco));
    // Runs after the defaults, so a test can replace any parameter or hang a hook on the process
    // before it starts.
    if (preparar) preparar(*p);
    RunResult r = ProcessRunner().run(*p);
    return {std::move(p), r};
  }
};

TEST_F(ExportNF, CopiesThePeriodOfTheOfficeWithItsReferences) {
  const QString destino = NovoDestino(QStringLiteral("copia_ok.fdb"));
  const Run a = Rodar(destino);
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.r.mensagem.toStdString();
  const QString t = a.p->TextoMensagens();
  EXPECT_TRUE(t.contains(QString::fromUtf8("Concluído"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QLatin1String("segredo")));
  // The limits are in, the other office and the days outside are not.
  EXPECT_EQ(Contar(destino, "select count(*) from SERVICONOTA"), 2);
  EXPECT_EQ(Contar(destino, "select count(*) from SERVICONOTA where NUMERONS in (1, 2) and CODIGOESCRIT = 1"), 2);
  EXPECT_EQ(Contar(destino, "select count(*) from CONTARECEBER"), 2);
  // This receivable is of the right office and period; only the missing invoice keeps it out.
  EXPECT_EQ(Contar(destino, "select count(*) from CONTARECEBER where NUMERODCTOCR = 'AVULSO'"), 0);
  // A client of two invoices once; the references the copy does not carry are left empty.
  EXPECT_EQ(Contar(destino, "select count(*) from CLIENTE"), 1);
  EXPECT_EQ(Contar(destino, "select count(*) from CLIENTE where CODIGOEMPRESA is null and CODIGOPESSOA is null"), 1);
  // Both offices go over, although no invoice of office 2 does.
  EXPECT_EQ(Contar(destino, "select count(*) from ESCRITORIO"), 2);
  EXPECT_EQ(Contar(destino, "select count(*) from ESCRITORIO where CODIGOEMPRESA is not null"), 0);
}

TEST_F(ExportNF, AConnectionThatFailsCopiesNothingAndSaysWhy) {
  // The folder does not exist, so the destination can be neither opened nor created.
  const Run a = Rodar(QStringLiteral("/nao/existe/copia.fdb"));
  EXPECT_EQ(a.r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(
      a.r.mensagem.startsWith(QString::fromUtf8("Ocorreu um problema com a nova conexão!\r\nMsg Original: \r\n")))
      << a.r.mensagem.toStdString();
  EXPECT_FALSE(a.p->TextoMensagens().contains(QString::fromUtf8("Concluído")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("/nao/existe/copia.fdb")));

  // Naming the source database as its own destination is refused with a message of its own.
  const Run b = Rodar(test::CaminhoBancoTeste());
  EXPECT_EQ(b.r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(b.r.mensagem.contains(QString::fromUtf8("é o próprio banco do sistema"))) << b.r.mensagem.toStdString();
}

TEST_F(ExportNF, OracleIsRefusedBeforeAnyConnection) {
  const Run a = Rodar(QStringLiteral("/nao/existe/copia.fdb"), "0");
  // The path is the one that gives Falhou when a connection is tried; Recusado with the item
  // pBanco therefore shows that the parameter check came first.
  EXPECT_EQ(a.r.status, RunResult::Status::Recusado);
  EXPECT_EQ(a.r.item, QStringLiteral("pBanco"));
  EXPECT_TRUE(a.r.mensagem.contains(QLatin1String("FireBird"))) << a.r.mensagem.toStdString();
}

TEST_F(ExportNF, AFailingStepLeavesTheDestinationAsItWas) {
  const QString destino = NovoDestino(QStringLiteral("copia_falha.fdb"));
  {
    ConnectionSettings s;
    s.path = destino;
    auto con = nSQLConnectionNew(s);
    // With one table gone from the destination, the copy breaks at the step that needs it. The
    // block closes this connection before the export opens the same file.
    con->ExecuteDefinition(QStringLiteral("drop table SERVICONOTAIMPOSTO"));
  }
  const Run a = Rodar(destino);
  EXPECT_EQ(a.r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(a.r.mensagem.contains(QLatin1String("SERVICONOTAIMPOSTO"))) << a.r.mensagem.toStdString();
  EXPECT_TRUE(a.r.mensagem.startsWith(QString::fromUtf8("Ocorreu um problema durante a exportação dos dados!")));
  EXPECT_FALSE(a.p->TextoMensagens().contains(QString::fromUtf8("Concluído")));
  // The copy is a single transaction, so rows written before the failing step disappear with it.
  EXPECT_EQ(Contar(destino, "select count(*) from SERVICONOTA"), 0);
  EXPECT_EQ(Contar(destino, "select count(*) from ESCRITORIO"), 0);
}

TEST_F(ExportNF, TheUserStopsAndEachStepLeftSaysSo) {
  const QString destino = NovoDestino(QStringLiteral("copia_abortada.fdb"));
  // RDB$DATABASE has exactly one row, which makes the sum of the three counts a single value. It
  // is compared with the count taken before the run and not with zero, since a new schema may
  // already hold rows in these tables.
  const char* const contagem =
      "select (select count(*) from KUXCFGCONTA) + (select count(*) from KUXCONTA) + (select count(*) from"
      " SERVICOESCRIT) from RDB$DATABASE";
  const int antes = Contar(destino, contagem);
  const Run a = Rodar(destino, "1", [](TZuliDPExportNF& p) {
    // The hook receives the step number and cancels at step 3. It keeps a reference to the
    // process, which outlives the run that calls it.
    p.AoPasso = [&p](int passo) {
      if (passo == 3) p.GetProgresso().Cancelar();
    };
  });
  // A stop by the user is an orderly end, so the status is Concluido and only the messages tell
  // that nothing was stored.
  ASSERT_EQ(a.r.status, RunResult::Status::Concluido) << a.r.mensagem.toStdString();
  const QString t = a.p->TextoMensagens();
  // Each step that was left must report the stop, twelve in all, not just the one where it
  // happened.
  EXPECT_EQ(t.count(QString::fromUtf8("Abortado pelo usuário!")), 12) << t.toStdString();
  EXPECT_FALSE(t.contains(QString::fromUtf8("Concluído")));
  EXPECT_TRUE(t.contains(QString::fromUtf8("nada foi gravado")));
  EXPECT_EQ(Contar(destino, contagem), antes);
}

TEST_F(ExportNF, AWrongPasswordOnAServerCopiesNothing) {
  // Only a server checks the password here, so the test is skipped where none is installed.
  if (!test::ServidorTeste::Instalado()) GTEST_SKIP() << "Firebird server not installed";
  test::ServidorTeste servidor;
  const QString falha = servidor.iniciar();
  ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
  const QString destino = NovoDestino(QStringLiteral("copia_servidor.fdb"));
  const Run a =
      Rodar(QStringLiteral("127.0.0.1/%1:%2").arg(servidor.porta()).arg(destino), "1", [&](TZuliDPExportNF& p) {
        // Overrides the user and password already set by Rodar: the user is real, so the password
        // alone is at fault.
        p.Param(QStringLiteral("pUsuario")).SetAsString(servidor.usuario());
        p.Param(QStringLiteral("pSenha")).SetAsString(QStringLiteral("errada"));
      });
  EXPECT_EQ(a.r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(a.r.mensagem.startsWith(QString::fromUtf8("Ocorreu um problema com a nova conexão!\r\nMsg Original: ")))
      << a.r.mensagem.toStdString();
  // The server's own message is passed on to the user, but the rejected password must not be in
  // it.
  EXPECT_FALSE(a.r.mensagem.contains(QLatin1String("errada")));
  EXPECT_FALSE(a.p->TextoMensagens().contains(QString::fromUtf8("Concluído")));
  EXPECT_EQ(Contar(destino, "select count(*) from SERVICONOTA"), 0);
}

}  // namespace
