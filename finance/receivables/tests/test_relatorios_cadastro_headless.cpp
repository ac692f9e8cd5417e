// The registers' prints through the program's --print on the demo office:
// the PDF in ZULI_REPORT_DIR with its path printed, each report by name and
// the first by default, rows narrowed by --where; an unknown report, a
// register without prints and an unknown column refused with exit 1.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

namespace {

using Resultado = platform::test::Saida;

class RelatoriosHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE);
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    QDir().mkpath(FPrograma->caminho("relatorios"));
    FPrograma->ambiente("ZULI_REPORT_DIR", FPrograma->caminho("relatorios"));
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto();
  }
  static void TearDownTestSuite() { delete FPrograma; }
  static Resultado rodar(const QStringList& args) { return FPrograma->rodar("relatorios.fdb", args); }
  static QString texto(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(RelatoriosHeadless, CadaRelatorioDoCadastroSaiEmPdfNaPastaDosRelatorios) {
  const struct {
    QStringList args;
    const char* titulo;
  } casos[] = {
      {{"TZuliDMContaReceber"}, "Contas a Receber"},
      {{"TZuliDMContaReceber", "ZuliRRConferNossoNumero"}, "Conferência do Nosso Número"},
      {{"TZuliDMCaixaConta", "zulirrcaixaconta"}, "Contas Caixa"},
      {{"TZuliDMServicoNota", "ZuliRRImpressaoNotaFiscal"}, "Notas Fiscais"},
      {{"TZuliDMServicoNota", "ZuliRRReciboNotaFiscalGraf"}, "Recibos das Notas Fiscais"},
      {{"TZuliDMServicoNota", "ZuliRRReciboNotaFiscalCont"}, "Recibos das Notas Fiscais (Contínuo)"},
      {{"TZuliDMServicoNota", "ZuliRRReciboNotaFiscalGrafLogotipo"}, "Recibos das Notas Fiscais com Logotipo"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Resultado r = rodar(QStringList{"--print"} + c.args);
    ASSERT_EQ(r.rc, 0) << r.texto();
    const QString pdf = r.out.trimmed().split(u'\n').last();
    EXPECT_TRUE(pdf.startsWith(FPrograma->caminho("relatorios"))) << r.texto();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << r.texto();
    EXPECT_TRUE(texto(pdf).contains(QString::fromUtf8(c.titulo))) << texto(pdf).toStdString();
  }
  // Narrowed to one client: the other's heading is gone.
  const Resultado um = rodar({"--print", "TZuliDMContaReceber", "--where", "CODIGOCLIENTE=3"});
  ASSERT_EQ(um.rc, 0) << um.texto();
  const QString t = texto(um.out.trimmed().split(u'\n').last());
  EXPECT_TRUE(t.contains("Cliente: 3 - ")) << t.toStdString();
  EXPECT_FALSE(t.contains("Cliente: 2 - ")) << t.toStdString();
}

TEST_F(RelatoriosHeadless, RelatorioOuColunaDesconhecidosSaoRecusados) {
  const struct {
    QStringList args;
    const char* mensagem;
  } casos[] = {
      {{"--print", "TZuliDMCaixaConta", "ZuliRRContaReceber"},
       "O cadastro TZuliDMCaixaConta não tem o relatório ZuliRRContaReceber (relatórios: ZuliRRCaixaConta)."},
      {{"--print", "TZuliDMContaReceber", "--where", "NAOEXISTE=1"}, "A coluna NAOEXISTE não existe em"},
      {{"--print", "TZuliDPDefLctoUsu"}, "TZuliDPDefLctoUsu"},
      {{"--print"}, "--print"},
  };
  const int antes = static_cast<int>(QDir(FPrograma->caminho("relatorios")).entryList(QDir::Files).size());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Resultado r = rodar(c.args);
    EXPECT_NE(r.rc, 0) << r.texto();
    EXPECT_TRUE(r.tudo().contains(QString::fromUtf8(c.mensagem))) << r.texto();
  }
  EXPECT_EQ(QDir(FPrograma->caminho("relatorios")).entryList(QDir::Files).size(), antes);
}

}  // namespace
