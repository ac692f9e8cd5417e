#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <envguard.h>
#include <gtest/gtest.h>
#include <qtprint.h>
#include <testclock.h>

using namespace platform;

static QString U(const char* s) { return QString::fromUtf8(s); }

class FilesTest : public ::testing::Test {
 protected:
  QTemporaryDir FPasta{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("files-XXXXXX")};
  QString caminho(const QString& nome) const { return FPasta.filePath(nome); }

  QByteArray bytesDe(const QString& arquivo) const {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void gravarBytes(const QString& arquivo, const QByteArray& b) const {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
};

TEST_F(FilesTest, GravarArquivoWritesCp1252AndReadsBack) {
  const QString arquivo = caminho("sub/remessa.txt");
  Nutilarquivo::GravarArquivo(U("Ação € 1ª\r\n"), arquivo, true);
  EXPECT_EQ(bytesDe(arquivo), QByteArray("A\xE7\xE3o \x80 1\xAA\r\n"));
  EXPECT_EQ(Nutilarquivo::LerArquivo(arquivo), U("Ação € 1ª\r\n"));

  Nutilarquivo::GravarArquivo("novo", arquivo, true);
  EXPECT_EQ(bytesDe(arquivo), QByteArray("novo"));
  EXPECT_THROW(Nutilarquivo::GravarArquivo("outro", arquivo, false), Error);
  EXPECT_EQ(bytesDe(arquivo), QByteArray("novo"));  // kept
}

TEST_F(FilesTest, LerArquivoTellsUtf8FromCp1252) {
  Nutilarquivo::SalvarArquivoComoUTF8(U("<a>São</a>"), caminho("u.xml"));
  EXPECT_EQ(bytesDe(caminho("u.xml")), QByteArray("<a>S\xC3\xA3o</a>"));
  EXPECT_EQ(Nutilarquivo::LerArquivo(caminho("u.xml")), U("<a>São</a>"));
  gravarBytes(caminho("bom.txt"), "\xEF\xBB\xBFJo\xC3\xA3o");
  EXPECT_EQ(Nutilarquivo::LerArquivo(caminho("bom.txt")), U("João"));
  gravarBytes(caminho("ansi.txt"), "Jo\xE3o");
  EXPECT_EQ(Nutilarquivo::LerArquivo(caminho("ansi.txt")), U("João"));
  EXPECT_THROW(Nutilarquivo::LerArquivo(caminho("falta.txt")), Error);
  EXPECT_EQ(Nutilarquivo::LerArquivo(caminho("falta.txt"), false), "");
}

TEST_F(FilesTest, CopySizeAndFind) {
  gravarBytes(caminho("a.csv"), "12345");
  gravarBytes(caminho("B.CSV"), "1");
  gravarBytes(caminho("c.txt"), "1");
  EXPECT_EQ(Nutilarquivo::FileSize(caminho("a.csv")), 5);
  EXPECT_EQ(Nutilarquivo::FileSize(caminho("nada")), -1);

  EXPECT_TRUE(Nutilarquivo::CopyFile(caminho("a.csv"), caminho("d.csv"), true));
  EXPECT_FALSE(Nutilarquivo::CopyFile(caminho("c.txt"), caminho("d.csv"), true));
  EXPECT_EQ(Nutilarquivo::FileSize(caminho("d.csv")), 5);
  EXPECT_TRUE(Nutilarquivo::CopyFile(caminho("c.txt"), caminho("d.csv"), false));
  EXPECT_EQ(Nutilarquivo::FileSize(caminho("d.csv")), 1);
  EXPECT_FALSE(Nutilarquivo::CopyFile(caminho("nada"), caminho("e.csv"), false));

  EXPECT_EQ(Nutilarquivo::FindFileInDir(FPasta.path(), "*.csv"),
            QStringList({caminho("a.csv"), caminho("B.CSV"), caminho("d.csv")}));
  EXPECT_TRUE(Nutilarquivo::FindFileInDir(caminho("nao-existe"), "*.csv").isEmpty());
}

TEST_F(FilesTest, PathsJoinWithoutBackslashes) {
  EXPECT_EQ(Nutilarquivo::JuntarCaminho("/dados/", "NFSe\\IPM\\eletron\\entrada\\"), "/dados/NFSe/IPM/eletron/entrada");
  EXPECT_EQ(Nutilarquivo::JuntarCaminho({"/dados", "\\Consulta_RPS_1.xml"}), "/dados/Consulta_RPS_1.xml");
  EXPECT_EQ(Nutilarquivo::JuntarCaminho("", "a/b"), "a/b");
}

TEST_F(FilesTest, TimeStampsAndPausesComeFromTheClock) {
  TestClock relogio(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 45)));
  {
    ClockGuard guarda(relogio);
    EXPECT_EQ(Nutil::CarimboDeTempo(), "240305070809045");
    EXPECT_EQ(Nutilarquivo::NomeComCarimbo("/lotes", "LOTE_RPS_", "xml"), "/lotes/LOTE_RPS_240305070809045.xml");
    EXPECT_EQ(Nutil::Date(), QDate(2024, 3, 5));
    Nutil::Sleep(5000);
    Nutil::Sleep(1000);
    EXPECT_EQ(relogio.pausas(), QList<int>({5000, 1000}));
    EXPECT_EQ(Nutil::Now().time(), QTime(7, 8, 15, 45));
  }
  EXPECT_NE(Nutil::Date(), QDate(2024, 3, 5));  // the machine's clock again
}

TEST_F(FilesTest, PegarDirTempIsCreatedUnderTheDataFolder) {
  {
    test::EnvGuard env("ZULI_SETTINGS", caminho("zuli.ini").toUtf8());
    Settings::reload();
    Settings::current().setValue("dataFolder", caminho("dados"));
    const QString temp = Nutil::PegarDirTemp();
    EXPECT_EQ(temp, QDir::cleanPath(caminho("dados/temp")));
    EXPECT_TRUE(QDir(temp).exists());
  }
  Settings::reload();
}

// Old Mac files end lines with a CR alone; a CR inside quotes stays in the value.
TEST(Csv, CarriageReturnAloneEndsALine) {
  Nutilcsv::ReaderCsvRow leitor(U("a;b\r1;x\r\r2;\"um\rdois\"\r3;y\r\n4;z"));
  const QList<QPair<int, QStringList>> esperadas = {
      {1, {"a", "b"}}, {2, {"1", "x"}}, {4, {"2", "um\rdois"}}, {6, {"3", "y"}}, {7, {"4", "z"}}};
  QStringList campos;
  for (const auto& [linha, valores] : esperadas) {
    ASSERT_TRUE(leitor.next(campos)) << linha;
    EXPECT_EQ(campos, valores) << linha;
    EXPECT_EQ(leitor.linha(), linha);
  }
  EXPECT_FALSE(leitor.next(campos));
}

TEST(Csv, QuotesSeparatorsAndLineBreaks) {
  const QString texto =
      U("codigo;nome;valor\r\n"
        "1;\"Silva; Irmãos\";1.234,56\r\n"
        "2;\"Diz \"\"olá\"\"\";\r\n"
        "\r\n"
        "3;\"linha um\r\nlinha dois\";x\n"
        "4;;\n"
        "5");
  Nutilcsv::ReaderCsvRow leitor(texto);
  QList<QStringList> esperadas = {
      {"codigo", "nome", "valor"},
      {"1", U("Silva; Irmãos"), "1.234,56"},
      {"2", U("Diz \"olá\""), ""},
      {"3", "linha um\r\nlinha dois", "x"},
      {"4", "", ""},
      {"5"},
  };
  QList<int> linhas = {1, 2, 3, 5, 7, 8};
  QStringList campos;
  for (int i = 0; i < esperadas.size(); ++i) {
    ASSERT_TRUE(leitor.next(campos)) << i;
    EXPECT_EQ(campos, esperadas[i]) << i;
    EXPECT_EQ(leitor.linha(), linhas[i]) << i;
  }
  EXPECT_FALSE(leitor.next(campos));

  EXPECT_EQ(Nutilcsv::ReaderCsvRow("a,\"b,c\"\n", u',').todas(), QList<QStringList>({{"a", "b,c"}}));
  Nutilcsv::ReaderCsvRow aberto("1;\"sem fim\n2;3\n");
  EXPECT_THROW(aberto.todas(), Error);
}

TEST_F(FilesTest, CsvFromAnAnsiFile) {
  gravarBytes(caminho("r.csv"), "nome;cidade\r\nJo\xE3o;S\xE3o Paulo\r\n");
  EXPECT_EQ(Nutilcsv::ReaderCsvRow::fromFile(caminho("r.csv")).todas(),
            QList<QStringList>({{"nome", "cidade"}, {U("João"), U("São Paulo")}}));
}
