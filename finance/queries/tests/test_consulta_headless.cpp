// A saved custom query through the program: --list shows it as the command
// that runs it, --run writes its rows as CSV into ZULI_REPORT_DIR and prints
// the path, and an unknown code exits 1 naming it.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

namespace {

using Resultado = platform::test::Saida;

class ConsultaPersonalizadaHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE);
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    QDir().mkpath(FPrograma->caminho("relatorios"));
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  static void TearDownTestSuite() { delete FPrograma; }

  static Resultado rodar(const QStringList& args) {
    FPrograma->ambiente("ZULI_REPORT_DIR", FPrograma->caminho("relatorios"));
    return FPrograma->rodar("consulta.fdb", args);
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(ConsultaPersonalizadaHeadless, TheDemoQueryIsListedAndRunsIntoTheReportFolder) {
  const Resultado lista = rodar({"--list"});
  ASSERT_EQ(lista.rc, 0) << lista.err.toStdString();
  EXPECT_TRUE(
      lista.out.contains("TZuliDPConsultaPersonalizada pCodigoConsulta=1\tDP\tZuliPkDevExpress\t"
                         "Consultas > Consultas Personalizadas > Contas a receber por cliente\n"))
      << lista.out.toStdString();
  EXPECT_TRUE(lista.out.contains("TZuliDPConfiguradorConsultaPersonalizada\tDP\tZuliPkDevExpress\t"));

  const Resultado r = rodar({"--run", "TZuliDPConsultaPersonalizada", "pCodigoConsulta=1"});
  ASSERT_EQ(r.rc, 0) << (r.out + r.err).toStdString();
  const QString caminho = r.out.trimmed().split('\n').last();
  EXPECT_TRUE(caminho.startsWith(FPrograma->caminho("relatorios") + "/")) << caminho.toStdString();
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
  const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_GT(linhas.size(), 1);
  EXPECT_EQ(linhas[0], "NUMERODCTOCR;DATAVCTOCR;VALORCR;NOME");

  const Resultado ruim = rodar({"--run", "TZuliDPConsultaPersonalizada", "pCodigoConsulta=99"});
  EXPECT_EQ(ruim.rc, 1);
  EXPECT_TRUE((ruim.out + ruim.err).contains("Consulta personalizada 99 não cadastrada"))
      << (ruim.out + ruim.err).toStdString();
}

}  // namespace
