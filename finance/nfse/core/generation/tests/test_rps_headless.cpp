// A generator on the base through the program's --run: the parameters by
// alias, the file it writes named on standard output, the refusals of the
// folder and the range said with exit 1 and nothing written.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

namespace {

using Resultado = platform::test::Saida;

// Starts the real program as a separate process and judges it by its exit code, its two output
// streams and the files in the target folder. The suite prepares one program folder and loads the
// demo data once, and all tests then run against that same database. Each test therefore uses an
// output folder of its own, so the files it counts are those of its own run.
class RpsHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Shared by the whole suite through a static pointer, because preparing the program and the
    // demo data for each test would repeat the same work. TearDownTestSuite deletes it.
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{GERADOR_TESTE_LIB, "libZzRpsGeradorTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    // The program with its libraries and the test generator's beside it.
    ASSERT_EQ(rodar({"--demo"}).rc, 0);
  }
  static void TearDownTestSuite() { delete FPrograma; }

  static Resultado rodar(const QStringList& args) { return FPrograma->rodar("rps.fdb", args); }
  // The class name must stay at position 1, right after --run: the ABRASF test replaces that entry
  // to run another generator with the same parameters.
  static QStringList parametros(const QString& pasta, const char* inicio, const char* fim) {
    return {"--run",
            "TZuliGerarArqRPSTeste",
            "pCodigoEscrit=1",
            "pSerieNF=1",
            QStringLiteral("pNumNotaInicio=%1").arg(inicio),
            QStringLiteral("pNumNotaFinal=%1").arg(fim),
            "pLote=7",
            "pPath=" + pasta,
            "pObservacao=Lote de teste",
            "pCancelamento=0"};
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(RpsHeadless, TheGeneratorRunsByAliasAndNamesItsFile) {
  const QString saida = FPrograma->caminho("lotes");
  QDir().mkpath(saida);
  const Resultado r = rodar(parametros(saida, "1", "2"));
  ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
  // The end of the name varies with the run, so the file is found by listing the folder and only
  // its fixed start is compared.
  const QStringList arquivos = QDir(saida).entryList(QDir::Files);
  ASSERT_EQ(arquivos.size(), 1);
  EXPECT_TRUE(arquivos.first().startsWith("EnviarLote_7_")) << arquivos.first().toStdString();
  EXPECT_TRUE(r.out.contains(QDir(saida).filePath(arquivos.first()))) << r.out.toStdString();
  QFile f(QDir(saida).filePath(arquivos.first()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Both ends of the range 1 to 2 are included, and nothing else is written to the file.
  EXPECT_EQ(f.readAll(), "<lote>1,2</lote>");
}

TEST_F(RpsHeadless, TheFolderAndRangeRefusalsSayTheirTextAndWriteNothing) {
  const QString saida = FPrograma->caminho("vazia");
  QDir().mkpath(saida);
  const struct {
    QString pasta;
    const char *inicio, *fim, *mensagem;
  } casos[] = {
      {FPrograma->caminho("nao-existe"), "1", "2", "pPath: Pasta de destino do arquivo não existe"},
      {saida, "2", "1", "pNumNotaFinal: Número NF-RPS Final é anterior a Inicial, verifique!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mensagem);
    const Resultado r = rodar(parametros(c.pasta, c.inicio, c.fim));
    EXPECT_EQ(r.rc, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mensagem))) << r.err.toStdString();
    // Checked in both cases: a run refused for its missing folder must not write into another one
    // either.
    EXPECT_TRUE(QDir(saida).entryList(QDir::Files).isEmpty());
    // The missing folder must be refused and not created on the way.
    EXPECT_FALSE(QFileInfo::exists(FPrograma->caminho("nao-existe")));
  }
}

}  // namespace

namespace {

// Uses the generator that writes a fixed file name, Lote_RPS_ and the lot, so the path can be
// stated in advance instead of searched for.
TEST_F(RpsHeadless, TheAbrasfGeneratorWritesTheDemoOfficesBatchOrSaysWhyNot) {
  const QString saida = FPrograma->caminho("abrasf");
  QDir().mkpath(saida);
  QStringList args = parametros(saida, "1", "2");
  args[1] = "TZuliDPGerarArqRPSAbrasf";
  const Resultado r = rodar(args + QStringList{"--office", "1"});
  ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
  const QString arquivo = QDir(saida).filePath("Lote_RPS_7.xml");
  EXPECT_TRUE(QFile::exists(arquivo));
  EXPECT_TRUE(r.out.contains("Arquivo gerado com sucesso em " + QDir::toNativeSeparators(arquivo)))
      << r.out.toStdString();

  // A range without invoices says so, exits 1 and writes nothing.
  const QString vazia = FPrograma->caminho("abrasf-vazia");
  QDir().mkpath(vazia);
  // Builds the list afresh for the second folder, so the class name has to be put in again. The
  // range 500 to 510 is in valid order, which leaves the absence of invoices as the reason for the
  // refusal.
  args = parametros(vazia, "500", "510");
  args[1] = "TZuliDPGerarArqRPSAbrasf";
  const Resultado recusa = rodar(args);
  EXPECT_EQ(recusa.rc, 1);
  EXPECT_TRUE(recusa.out.contains("Não existem notas fiscais com o número dentro da faixa informada."))
      << recusa.out.toStdString();
  // The refusal comes before any file is created, so not even an empty batch remains.
  EXPECT_TRUE(QDir(vazia).entryList(QDir::Files).isEmpty());
}

}  // namespace
