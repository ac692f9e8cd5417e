// The upload text files through the program's --run on the demo office, one
// system at a time: the file written and its path printed; for system 21 the
// result file read back by "Consultar Lote de RPS". Refusals exit 1.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

class TextoHeadless
    : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<std::pair<int, const char*>>> {
 protected:
  // GoogleTest runs this once per suite, so the instantiated TEST_P cases share one opening and
  // the plain TEST_F gets another.
  static void SetUpTestSuite() {
    Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}, {TEXTO_TESTE_LIB, "libZzTextoTeste.so"}}, "t",
          false);
  }
};

TEST_P(TextoHeadless, EscreveOArquivo) {
  const auto [sistema, arquivo] = GetParam();
  // Each case loads the demo office for its own system first; ASSERT stops here because the later
  // runs would have no data to work on.
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  // One folder per system, since four of the systems write the same name, Lote_RPS_7.txt, and a
  // leftover from one would satisfy another's check.
  const QString pasta = FPrograma->caminho(QStringLiteral("texto%1").arg(sistema));
  QDir().mkpath(pasta);
  // The range 900 to 901 must be refused without leaving a file. This has to come before the good
  // run, which fills the same folder.
  const auto vazia = Rodar(sistema, Gerar(pasta, 900, 901));
  EXPECT_NE(vazia.rc, 0) << vazia.tudo().toStdString();
  EXPECT_TRUE(QDir(pasta).isEmpty());
  const auto r = Rodar(sistema, Gerar(pasta));
  const QString caminho = QDir(pasta).filePath(QString::fromLatin1(arquivo));
  EXPECT_EQ(r.rc, 0) << r.tudo().toStdString();
  EXPECT_TRUE(QFile::exists(caminho)) << r.tudo().toStdString();
  EXPECT_TRUE(r.tudo().contains("Arquivo gerado com sucesso em " + caminho)) << r.tudo().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sistemas, TextoHeadless,
                         ::testing::Values(std::pair{10, "LOTE_RPS_NOTABLU_BLUMENAU-SC00007.txt"},
                                           std::pair{14, "Lote_RPS_7.txt"}, std::pair{21, "Lote_RPS_7_layout_2.txt"},
                                           std::pair{46, "Lote_RPS_7.txt"}, std::pair{20, "Lote_RPS_7.txt"},
                                           std::pair{83, "Lote_RPS_7.txt"}));

// System 21's result file, named to "Consultar Lote de RPS": the notes marked and counted.
TEST_F(TextoHeadless, ResultadoDoSP0563) {
  // A TEST_F has no parameter, so the system is fixed at 21 here; calling GetParam() would abort.
  const auto demo = Rodar(21, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  QByteArray linha = "2" + QByteArray(8, '0') + "00000901" + "20261202101500" + "VERIF001" + QByteArray(5, '0') +
                     "1    " + "000000000001" + QByteArray(16, ' ') + "N";
  // The fields above take 78 bytes, so 869 spaces are added to reach the fixed width of 947.
  linha += QByteArray(947 - linha.size(), ' ');
  const QString arquivo = FPrograma->caminho("resultado21.txt");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1\r\n" + linha + "\r\n9\r\n");
  // Closing flushes the buffer, so the program finds the whole file when it reads it.
  f.close();
  const QStringList consulta{"--run",
                             "TZuliDPConsultarLoteRPSBase",
                             "pCodigoEscrit=1",
                             "pNumeroLoteRPS=40",
                             "pNomeArquivoOrigem=" + arquivo,
                             "--office",
                             "1"};
  const auto q = Rodar(21, consulta);
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  EXPECT_TRUE(q.tudo().contains("localizou a geração de 1 NFSe")) << q.tudo().toStdString();
  // A separate run exports the table, which shows the code VERIF001 was stored and not just
  // reported.
  const QString marcadas = Rodar(21, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  EXPECT_TRUE(marcadas.contains("VERIF001")) << marcadas.toStdString();
  // Same bytes under another extension, so only the name can cause the refusal.
  QFile::copy(arquivo, FPrograma->caminho("resultado21.csv"));
  QStringList csv = consulta;
  // Index 4 is the pNomeArquivoOrigem entry; reordering the list above would overwrite a different
  // argument.
  csv[4] = "pNomeArquivoOrigem=" + FPrograma->caminho("resultado21.csv");
  const auto recusa = Rodar(21, csv);
  EXPECT_NE(recusa.rc, 0);
  EXPECT_TRUE(recusa.tudo().contains("Extensão do arquivo é inválida")) << recusa.tudo().toStdString();
}

}  // namespace
