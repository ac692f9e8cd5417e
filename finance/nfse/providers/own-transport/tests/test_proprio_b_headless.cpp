// NotaControl, DSF and IPM through the program's --run on the demo office:
// every written file's path printed, the send reaching the loopback fake;
// IPM without its desktop client says so and keeps its files.
#include <QDir>
#include <gtest/gtest.h>

#include "nfse_fake.h"
#include "programa_sem_tela.h"

namespace {

// The replies nest one XML document inside another. The inner one must travel as escaped text, so
// "<Protocolo>" goes out as "&lt;Protocolo&gt;"; unescaped, its elements would become part of the
// envelope itself.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

// The program and the fake are built once for the suite and shared by its cases through static
// pointers. What the cases leave in the fake is therefore visible to the next one, while the
// databases and folders are kept apart by the system number in their names.
class ProprioB : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{PROPRIO_B_TESTE_LIB, "libZzProprioBTeste.so"}});
    // A failed ASSERT leaves this function at once, before the fake exists. FFake then stays null,
    // which the delete in TearDownTestSuite accepts.
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FFake = new platform::test::FakeNfse;
    FPrograma->instalarCertificadoNfse();
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  // The demo on the system, then the batch of invoices 1 to 3 into its own folder.
  static platform::test::Saida Gerar(int sistema, QString& pasta) {
    // The three variables must be set before the demo run, because Preparar, in the test library,
    // reads them while that run builds the office.
    FPrograma->ambiente("ZULI_TESTE_URL", FFake->url(""));
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    FPrograma->ambiente("ZULI_TESTE_PASTA", FPrograma->caminho(QStringLiteral("eletron%1").arg(sistema)));
    // Both runs must name the same database: the batch reads the office the demo run left there.
    // System 3 gives s3.fdb.
    const QString banco = QStringLiteral("s%1.fdb").arg(sistema);
    const platform::test::Saida demo = FPrograma->rodar(banco, {"--demo"});
    // EXPECT, since an ASSERT needs a function returning void. After a failed demo the batch still
    // runs, and the caller sees its result too.
    EXPECT_EQ(demo.rc, 0) << demo.texto();
    pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
    QDir().mkpath(pasta);
    return FPrograma->rodar(
        banco, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                "pNumNotaFinal=3", "pLote=7", "pPath=" + pasta, "--office", "1", "--period", "01/12/2026-31/12/2026"});
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
};

TEST_F(ProprioB, NotaControlEnviaEImprimeOsArquivos) {
  // The case ends by counting exactly one request, so the shared fake has to start afresh.
  FFake->Limpar();
  // The path has to match the "/nc" that Preparar appends to URLAmbiente, and the second argument
  // is the SOAP action the program must send.
  FFake->Responder(
      "/nc", "http://www.notacontrol.com.br/webservice/nfd/RecepcionarLoteRps",
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><RecepcionarLoteRpsResponse>"
      "<RecepcionarLoteRpsResult>" +
          Esc("<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento/><Protocolo>NC-1</Protocolo>"
              "</EnviarLoteRpsResposta>") +
          "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>");
  QString pasta;
  const platform::test::Saida s = Gerar(3, pasta);
  EXPECT_EQ(s.rc, 0) << s.texto();
  // The batch, its signed copy and the reply.
  const QStringList arquivos = QDir(pasta).entryList({"NOTACONTROL_*.xml"}, QDir::Files);
  // ASSERT, because the loop below would pass over an empty list without checking anything.
  ASSERT_EQ(arquivos.size(), 3) << s.texto();
  for (const QString& a : arquivos) EXPECT_TRUE(s.tudo().contains(QDir(pasta).filePath(a))) << a.toStdString();
  EXPECT_TRUE(s.tudo().contains("O protocolo de recebimento é NC-1.")) << s.texto();
  // Three invoices go out as one batch, hence a single request.
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
}

TEST_F(ProprioB, DsfEnviaPeloTransporteDaInstalacao) {
  FFake->Limpar();
  const std::string retorno =
      "<ns1:RetornoEnvioLoteRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>1</CodCidade>"
      "<Sucesso>true</Sucesso><NumeroLote>DSF-5</NumeroLote></Cabecalho></ns1:RetornoEnvioLoteRPS>";
  FFake->Responder("/nc", "",
                   "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><enviarResponse>"
                   "<enviarReturn>" +
                       Esc(retorno) + "</enviarReturn></enviarResponse></s:Body></s:Envelope>");
  QString pasta;
  const platform::test::Saida s = Gerar(7, pasta);
  // The message pairs two numbers: 7 is the batch number passed as pLote, DSF-5 the one the fake's
  // reply gives.
  EXPECT_TRUE(
      s.tudo().contains("O lote RPS número 7 foi enviado com sucesso. O número do Lote RPS no sistema da "
                        "prefeitura é: DSF-5."))
      << s.texto();
  EXPECT_EQ(s.rc, 0) << s.texto();
  // The reply's file does not match this pattern, because in its name the 7 is followed by a
  // hyphen and not by ".xml". Only the batch itself is counted here.
  EXPECT_EQ(QDir(pasta).entryList({"*_7.xml"}, QDir::Files).size(), 1) << s.texto();
  // The batch and the send's reply, each path printed.
  const QStringList arquivos = QDir(pasta).entryList({"*_7.xml", "DSF_RETORNO_ENVIO_7-*.xml"}, QDir::Files);
  EXPECT_EQ(arquivos.size(), 2) << s.texto();
  for (const QString& a : arquivos) EXPECT_TRUE(s.tudo().contains(QDir(pasta).filePath(a))) << a.toStdString();
}

// No answer is registered in the fake: the run is expected to end with exit code 1 and still leave
// its files in the folder.
TEST_F(ProprioB, IpmSemEletronDizOQueFaltaEGuardaOsArquivos) {
  QString pasta;
  const platform::test::Saida s = Gerar(4, pasta);
  EXPECT_EQ(s.rc, 1) << s.texto();
  EXPECT_TRUE(s.tudo().contains("você deve executar e logar no sistema Eletron")) << s.texto();
  // Here the three files match the three invoices, unlike the NotaControl case, where they are the
  // batch, its signed copy and the reply.
  const QStringList arquivos = QDir(pasta).entryList({"IPM_NF_1-*_ENVIO_*.xml"}, QDir::Files);
  EXPECT_EQ(arquivos.size(), 3) << s.texto();
  for (const QString& a : arquivos) EXPECT_TRUE(s.tudo().contains(QDir(pasta).filePath(a))) << a.toStdString();
}

}  // namespace
