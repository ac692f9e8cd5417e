// The batch's parameters, the problem report of a note, the test environment
// and the refusal of the outside COM component.
#include <platform/error.h>
#include <platform/process.h>

#include "rps_fixture.h"
#include "testclock.h"

using namespace platform;
using zuli::test::BaseRps;

namespace {

// Runs one generator against the fixture's database and folder and checks what each call leaves
// behind: the result of a run, the fields of its context, the file names it builds and the tree of
// messages. Invoices and database rows are put in place before the call that reads them. Most
// checks look at the context directly, so a refusal can be told from a run that loaded data and
// then failed.
class ParametrosRps : public BaseRps {};

TEST_F(ParametrosRps, ARefusedFolderOrRangeStopsTheGeneratorBeforeAnythingIsLoadedOrWritten) {
  nota("A", 5, 7, {{1, "100.00"}});
  const struct {
    const char* caso;
    QString pasta;
    int inicio, fim;
    const char* item;  // empty: accepted
    const char* mensagem;
  } casos[] = {
      {"pasta inexistente", FPasta.filePath("nao-existe"), 5, 5, "pPath", "Pasta de destino do arquivo não existe"},
      {"faixa invertida", FPasta.path(), 6, 5, "pNumNotaFinal", "Número NF-RPS Final é anterior a Inicial, verifique!"},
      {"uma nota", FPasta.path(), 5, 5, "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case starts with an empty folder, so the file count after the run belongs to that run
    // alone.
    for (const QString& f : QDir(FPasta.path()).entryList(QDir::Files)) QFile::remove(FPasta.filePath(f));
    auto g = gerador("A", c.inicio, c.fim);
    g->Param("pPath").SetAsString(c.pasta);
    // What --run does with the parameters given.
    const RunResult r = ProcessRunner().run(*g);
    const QStringList arquivos = QDir(FPasta.path()).entryList(QDir::Files);
    // An empty item is an accepted case: its first character is the terminator, which reads as
    // false.
    if (*c.item) {
      EXPECT_EQ(r.status, RunResult::Status::Recusado);
      EXPECT_EQ(r.item, c.item);
      EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
      EXPECT_FALSE(g->FCtx.curCFGESCRITORIO) << "nada carregado";
      EXPECT_TRUE(arquivos.isEmpty()) << arquivos.join(',').toStdString();
      EXPECT_EQ(g->FCtx.FParCodigoEscrit, 0) << "os campos ficam como estavam";
    } else {
      EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
      ASSERT_EQ(arquivos.size(), 1);
      EXPECT_EQ(g->FCtx.curCFGESCRITORIO->recordCount(), 1);
    }
  }
}

TEST_F(ParametrosRps, TheFolderWithOrWithoutItsClosingSeparatorGivesTheSameFileNames) {
  // The file name carries the time to the millisecond, so the clock has to stand still for three
  // names to be equal: 2024-01-31 15:45:10.123 becomes 240131154510123.
  TestClock parado(QDateTime(QDate(2024, 1, 31), QTime(15, 45, 10, 123)));
  ClockGuard relogio(parado);
  QStringList nomes;
  for (const QString& pasta : {FPasta.path(), FPasta.path() + "/", FPasta.path() + "//"}) {
    auto g = gerador("A", 1, 1, 12);
    g->Param("pPath").SetAsString(pasta);
    g->ValidarCarregarParametros();
    EXPECT_TRUE(g->FCtx.FParPath.endsWith(QDir::separator()));
    nomes << g->CriarNomeArquivoXML("EnviarLote", true);
  }
  EXPECT_EQ(nomes.count(nomes.first()), 3) << nomes.join(" | ").toStdString();
  EXPECT_EQ(nomes.first(), QDir::toNativeSeparators(FPasta.path() + "/EnviarLote_12_240131154510123.xml"));
}

TEST_F(ParametrosRps, AProblemOfANoteNamesSeriesAndNumberAndMarksTheBatchOnlyWhenAsked) {
  nota("A1", 15, 7, {{1, "100.00"}});
  auto g = gerador("A1", 15, 15);
  g->CarregarDadosRps();
  // The text holds a percent sign, %s and %d on purpose: it must reach the message unchanged and
  // never be used as a format.
  g->RelatarProblemaGeracaoRPS("desconto de 10% sem motivo %s %d", false);
  EXPECT_FALSE(g->FCtx.FOcorreramErros);
  g->RelatarProblemaGeracaoRPS("outro", true);
  EXPECT_TRUE(g->FCtx.FOcorreramErros);
  // This is a reference to the live list, so the two messages added further down appear as entries
  // 2 and 3 without fetching it again.
  const auto& raizes = g->GetMsgTreeLista()->roots();
  ASSERT_EQ(raizes.size(), 2u);
  EXPECT_EQ(raizes[0]->text, "RPS \"A1 15\": desconto de 10% sem motivo %s %d");
  EXPECT_EQ(raizes[0]->kind, static_cast<int>(TnTipoMensagem::ntMsgAviso));

  TnStringArray filhos{"um", "dois"};
  g->MostrarMensagemNaTree("cabeça", TnTipoMensagem::ntMsgErro, &filhos);
  g->MostrarMensagemNaTree("só", TnTipoMensagem::ntMsgAviso);
  EXPECT_EQ(raizes[2]->children.size(), 2u);
  // The children are informational even though their parent is an error.
  EXPECT_EQ(raizes[2]->children[1]->kind, static_cast<int>(TnTipoMensagem::ntMsgInformacao));
  EXPECT_TRUE(raizes[3]->children.empty());
}

TEST_F(ParametrosRps, OnlyEnvironmentTwoIsTheTestEnvironment) {
  FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
  auto g = gerador("A", 1, 1);
  g->ValidarCarregarParametros();
  EXPECT_FALSE(g->EhAmbienteHomologacao()) << "sem configuração";
  FConexao->ExecuteDirect("INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE) VALUES (1, 'NFSE', '1')");
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  // The parameters were loaded once, before the configuration row existed. The answer therefore
  // has to follow the rows as they are at each call: none and '1' give false, '2' gives true.
  EXPECT_FALSE(g->EhAmbienteHomologacao());
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET TIPOAMBIENTE = '2'");
  EXPECT_TRUE(g->EhAmbienteHomologacao());
}

TEST(ComponenteNfse, IsRefusedWithAClearErrorAndNothingRuns) {
  try {
    zuli::rps::CriarComNfse();
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("não está disponível nesta plataforma")) << e.mensagem().toStdString();
  }
}

}  // namespace
