// The process providers through the program's --run on the demo office
// against the loopback fake: the batch and the exchange logs written in the
// folder named and their paths printed, the query marking the invoices;
// Dueto's file alone; no file holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// The outcome of one program run: the exit code and the text it printed. The same text serves for
// messages and for the rows of an --export.
struct Resultado {
  int rc;
  QString texto;
};

// Escapes markup so that a whole XML document can travel as the text of another element: "<a>"
// becomes "&lt;a&gt;". Systems 51 and 67 get their answers this way.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
std::string Nfses() {
  return "<ConsultarLoteRpsResposta><ListaNfse>" + zuli::provedores_teste::Comps() +
         "</ListaNfse></ConsultarLoteRpsResposta>";
}
// SOAP 1.1 wrapping. The answer for system 51 is spelled out in the test instead, because it uses
// the SOAP 1.2 namespace.
std::string Envelope(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}
// Situation 4 lets the query go on and fetch the batch.
const std::string kSituacao4 =
    "<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>";

// The test parameter is the system number, which picks the answers of the fake, the demo office
// and the folders.
class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  // Runs once for the suite, so the seven systems share what is opened here and each test has to
  // clear the fake for itself.
  static void SetUpTestSuite() { Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}}); }
  static Resultado Rodar(int sistema, const QStringList& args) {
    const platform::test::Saida s = ProgramaProvedores::Rodar(sistema, args);
    return {s.rc, s.tudo()};
  }
};

TEST_P(Headless, EnviaEConsultaPeloPrograma) {
  const int sistema = GetParam();
  // Drops the requests and answers of the system tested before; the checks below that no request
  // was made depend on it.
  FFake->Limpar();
  // Each system gets the accepted batch in its own shape: 51 and 67 escaped inside a wrapper
  // element, 31 as plain child elements of the result, the others as the bare document.
  if (sistema == 51)
    FFake->Responder("/envio", "urn:recepcionarLoteRps",
                     "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
                     "<recepcionarLoteRpsResponse><return>" +
                         Esc(kAceito) + "</return></recepcionarLoteRpsResponse></env:Body></env:Envelope>");
  else if (sistema == 67)
    FFake->Responder("/envio", "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
                     Envelope("<WS_RecepcionarLoteRps.ExecuteResponse xmlns=\"FISS-LEX\"><Enviarloterpsresposta>" +
                              Esc(kAceito) + "</Enviarloterpsresposta></WS_RecepcionarLoteRps.ExecuteResponse>"));
  else if (sistema == 31)
    FFake->Responder("/envio", "Envio_Lote",
                     Envelope("<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult><NumeroLote>7</NumeroLote>"
                              "<Protocolo>P-77</Protocolo></RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>"));
  else
    FFake->Responder("/envio", "Envio_Lote", kAceito);
  // System 67 gets no situation answer because it asks for the batch directly; the others ask for
  // the situation first and the batch after it.
  if (sistema == 31) {
    FFake->Responder("/consulta", "Consulta_Situacao_Lote",
                     Envelope("<ConsultarSituacaoLoteRpsResponse><Situacao>4</Situacao>"
                              "</ConsultarSituacaoLoteRpsResponse>"));
    FFake->Responder("/consulta", "Consulta_Lote",
                     Envelope("<ConsultarLoteRpsResponse><ConsultarLoteRpsResult>" + Nfses() +
                              "</ConsultarLoteRpsResult></ConsultarLoteRpsResponse>"));
  } else if (sistema == 67) {
    FFake->Responder("/consulta", "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute",
                     Envelope("<WS_ConsultaLoteRps.ExecuteResponse xmlns=\"FISS-LEX\"><Consultarloterpsresposta>" +
                              Esc(Nfses()) + "</Consultarloterpsresposta></WS_ConsultaLoteRps.ExecuteResponse>"));
  } else {
    FFake->Responder("/consulta", "Consulta_Situacao_Lote", kSituacao4);
    FFake->Responder("/consulta", "Consulta_Lote", Nfses());
  }
  // Everything below works on the data of the demo office, so a failure here ends the test.
  const Resultado demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();

  // One folder per system, so that the file checks see nothing written for another one.
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  // A range backwards is refused before anything is built or sent.
  const Resultado invertida =
      Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=2",
                      "pNumNotaFinal=1", "pLote=7", "pPath=" + pasta, "--office", "1"});
  // The backwards range runs before the good one because the folder and the request list must
  // still be empty for these checks to mean anything.
  EXPECT_NE(invertida.rc, 0) << invertida.texto.toStdString();
  EXPECT_TRUE(QDir(pasta).isEmpty()) << invertida.texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  const Resultado r =
      Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                      "pNumNotaFinal=2", "pLote=7", "pPath=" + pasta, "--office", "1"});
  EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << r.texto.toStdString();
  // System 8 writes the batch file and stops: no request, no logs, nothing to query. The answers
  // registered for it above stay unused.
  if (sistema == 8) {
    EXPECT_TRUE(r.texto.contains("Arquivo gerado com sucesso em " + QDir(pasta).filePath("Lote_RPS_7.xml")))
        << r.texto.toStdString();
    EXPECT_TRUE(FFake->Pedidos().empty());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Lote_RPS_7.xml"});
    return;
  }
  EXPECT_TRUE(r.texto.contains(QDir(pasta).filePath("Envio_Lote_7_response.xml"))) << r.texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Envio_Lote_7_request.xml")));
  // The run queries by itself after sending. System 67 makes two requests, send and batch; the
  // others make three, send, situation and batch.
  EXPECT_EQ(FFake->Pedidos().size(), sistema == 67 ? 2u : 3u) << r.texto.toStdString();

  // The query again, by itself.
  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  // No answers are registered again, so those set up for the first run serve this query too. Its
  // own folder shows that the response log comes from this run.
  const Resultado q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                      "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.texto.toStdString();
  EXPECT_TRUE(q.texto.contains(QDir(consulta).filePath("Consulta_Lote_7_response.xml"))) << q.texto.toStdString();
  // The marks are read back through the program's own export, so they are seen as a later run
  // would see them.
  const QString marcadas = Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).texto;
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
  SemSegredos(pasta);
  SemSegredos(consulta);
}

// The generator names the cases by system, as in Sistema51; googletest accepts just letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(51, 15, 42, 8, 29, 31, 67),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
