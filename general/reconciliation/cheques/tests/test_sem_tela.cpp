// The program headless over a demo database: both statements write their
// report, the agenda prints the month and a day's hand-over text, and the
// cheque compensation saves only when its question is answered.
#include <platform/decimal.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Saida {
  int rc;
  QString out, err;
};

// Runs the real program as a separate process for every call. The calls share only the temporary
// folder, which holds the settings, the reports and the database, so what one run saves the next
// one sees.
class SemTela : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FDir = new QTemporaryDir;
    // The demo office is written by the finance program, every library loaded.
    ASSERT_TRUE(rodar({"--demo"}, "7").rc == 0);
  }
  static void TearDownTestSuite() { delete FDir; }

  // Static because the suite's setup calls it before any test object exists. The offscreen
  // platform lets Qt start without a display, and the caller's arguments follow the database and
  // the module.
  static Saida rodar(const QStringList& args, const char* modulo = "51") {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZULI_PASSWORD", "s");
    e.insert("ZULI_ADMIN_PASSWORD", "s");
    e.insert("ZULI_SETTINGS", FDir->filePath("zuli.ini"));
    e.insert("ZULI_REPORT_DIR", FDir->filePath("relatorios"));
    e.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(e);
    p.start(ZULI_EXE,
            QStringList{"--database", FDir->filePath("demo.fdb"), "--module", QString::fromLatin1(modulo)} + args);
    // A run has three minutes (180000 ms) to end before the test is marked as failed.
    EXPECT_TRUE(p.waitForFinished(180000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
  }
  // A pointer, so that the folder is created in the suite's setup and removed with its contents
  // when the teardown deletes it.
  static inline QTemporaryDir* FDir = nullptr;
};

TEST_F(SemTela, StatementsWriteTheirReportAndRefuseABackwardPeriod) {
  for (const char* classe : {"TnKuxDPConsultaExtratoCliente", "TnKuxDPConsultaExtratoFornecedor"}) {
    SCOPED_TRACE(classe);
    Saida s = rodar({"--run", classe, "pDataInicial=01/01/2026", "pDataFinal=31/12/2027", "--office", "1"});
    ASSERT_EQ(s.rc, 0) << s.err.toStdString();
    // The report's path is the last line printed. Trimming comes first, since a closing line break
    // would make the last section empty.
    const QString pdf = s.out.trimmed().section('\n', -1);
    EXPECT_TRUE(pdf.endsWith(".pdf") && QFile::exists(pdf)) << s.out.toStdString();
    // The start is later than the end, so the run must stop with exit code 1 and the message.
    s = rodar({"--run", classe, "pDataInicial=31/12/2026", "pDataFinal=01/12/2026", "--office", "1"});
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(s.err.contains("Data inicial das vendas não pode ser maior que a data final. Verifique!"));
  }
}

TEST_F(SemTela, TheAgendaPrintsTheMonthAndADaysHandOver) {
  const QDate hoje = QDate::currentDate();
  const QDate dez(hoje.year(), hoje.month(), 10);
  Saida s = rodar({"--run", "TnKuxDPAgendaFinanceira", "--office", "1"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  // The demo's instalments of the 10th, 600,00 of them this client's; other demo rows may fall due that day too.
  const auto dia =
      QRegularExpression(QRegularExpression::escape(dez.toString("dd/MM/yyyy")) + R"( 10: A Receber ([\d.]+,\d\d))")
          .match(s.out);
  ASSERT_TRUE(dia.hasMatch()) << s.out.toStdString();
  // Compared as decimals and not as text, because an amount such as 1.200,00 has a thousands
  // separator and would sort before 600,00.
  EXPECT_GE(platform::Decimal::parseBr(dia.captured(1)), platform::Decimal::parseBr("600,00")) << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Hoje "));
  s = rodar({"--run", "TnKuxDPAgendaFinanceira", "pData=" + dez.toString("dd/MM/yyyy"), "--office", "1"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_TRUE(s.out.contains("Títulos a Receber com Vencimento em " + dez.toString("dd/MM/yyyy")));
  // Requires two entries joined by a semicolon, each a 1 and two further numbers closed by a bar,
  // so a day with a single title would not match.
  const QRegularExpression lista(R"(pListaTitulosBaixar=1\|\d+\|\d+\|;1\|\d+\|\d+\|)");
  EXPECT_TRUE(lista.match(s.out).hasMatch()) << s.out.toStdString();
  // 31 February does not exist, so the parameter is refused.
  s = rodar({"--run", "TnKuxDPAgendaFinanceira", "pData=31/02/2027", "--office", "1"});
  EXPECT_EQ(s.rc, 1);
}

// The order of the runs matters, since all work on the three demo cheques in status 1. The first
// two must leave them alone for the third to save 3, and the fourth shows that the save lasted
// beyond its process.
TEST_F(SemTela, ChequesAreSavedOnlyWhenTheQuestionIsAnswered) {
  const QStringList args{"--run",         "TnKuxDPCompensacaoCheque", "pCodigoEscrit=1",
                         "pTipoCheque=2", "pStatusSelecao=1",         "pStatusTroca=2"};
  // Without --answer the question is printed but left open, and the run ends with code 1.
  Saida s = rodar(args);
  EXPECT_EQ(s.rc, 1);
  EXPECT_TRUE((s.out + s.err).contains("Confirma a troca de status de 3 cheque(s)?")) << (s.out + s.err).toStdString();
  s = rodar(args + QStringList{"--answer", "Não"});
  EXPECT_EQ(s.rc, 1);
  s = rodar(args + QStringList{"--answer", "Sim"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Processo realizado com sucesso. Foram salvos 3 detalhes de cheque."))
      << s.out.toStdString();
  // Saved: none is left in the status "Recebido".
  s = rodar(args + QStringList{"--answer", "Sim"});
  EXPECT_TRUE(s.out.contains("Nenhum cheque a trocar de status.")) << s.out.toStdString();
  // The detail works on the current cheque of a batch, which a run of its own does not have.
  s = rodar({"--run", "TnKuxDPCompensacaoChequeDetalhamento", "pCodigoEscrit=1"});
  EXPECT_NE(s.rc, 0);
}

}  // namespace
