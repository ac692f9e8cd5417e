// The program's headless batch query and cancellation over the real call
// objects, on offices of systems 13, 82, 106, 30, 80 and 108 against the
// recording fake:
// the request and answer files land in the folder named, their paths printed.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

#include "nfse_fake.h"

namespace {

// SOAP 1.1 envelope, told from the 1.2 one below by its namespace. In these tests system 13 is
// answered in 1.2, while 82, 106, 30 and 80 get 1.1.
std::string Env11(const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corpo +
         "</s:Body></s:Envelope>";
}
std::string Env12(const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>" + corpo + "</s:Body></s:Envelope>";
}
// For services that return their XML as text inside a result element: "<NOTA>" becomes
// "&lt;NOTA&gt;", so the envelope's parser sees a string and the client has to parse it a second
// time.
std::string Escapar(const std::string& xml) { return QString::fromStdString(xml).toHtmlEscaped().toStdString(); }

// Invoice 800n for RPS n: 4 gives number 8004, code CV4 and RPS 4 of series A.
std::string Inf(int n) {
  const std::string s = std::to_string(n);
  return "<InfNfse><Numero>800" + s + "</Numero><CodigoVerificacao>CV" + s +
         "</CodigoVerificacao><DataEmissao>2026-12-11T09:10:11</DataEmissao><IdentificacaoRps><Numero>" + s +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse>";
}
// The same values as Inf, but with the RPS nested inside the declaration, as the Betha answer
// carries it.
std::string InfBetha(int n) {
  const std::string s = std::to_string(n);
  return "<InfNfse><Numero>800" + s + "</Numero><CodigoVerificacao>CV" + s +
         "</CodigoVerificacao><DataEmissao>2026-12-11T09:10:11</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
         s +
         "</Numero><Serie>A</Serie></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse>";
}
// The test for system 13 cuts the outer element off by counting characters, so renaming
// CancelarNfseResposta means changing the numbers there too.
const std::string Confirmada =
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-22T08:00:00"
    "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";
const std::string Ops = "http://www.e-governeapps2.com.br";
// This value and the password below are given to the program and later searched for in the files
// it writes, so they have to be texts that would not turn up there by chance.
const char* const SegredoSoftplan = "5be0c4a19d3f7e2680b1a4c9d7e3f215";
const char* const SenhaPrefeitura = "senha-da-prefeitura-84";

// Runs the built program without a screen and reads its output. The program wrapper and the fake
// are shared by the tests of a suite, so a test clears the fake after its demo run, before it
// registers replies or counts requests.
class PortasHeadless : public ::testing::Test {
 protected:
  // The wrapper must exist and be valid before the certificate, settings and environment are given
  // to it. The derived suite inherits this function, so it runs again there and makes its own pair
  // of objects.
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{PORTAS_TESTE_LIB, "libZzPortasTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FFake = new platform::test::FakeNfse;
    FPrograma->instalarCertificadoNfse();
    FPrograma->configurar("SoftplanTokenClienteId", "zuli-cliente-headless");
    FPrograma->configurar("SoftplanTokenClienteSecret", SegredoSoftplan);
    FPrograma->ambiente("ZULI_TESTE_SENHA", SenhaPrefeitura);
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  // Sets the service address and system in the environment before starting the program, then
  // returns its whole output; rc is filled only when given. The database is named after the
  // system, p13.fdb for 13, so the demo run and the runs after it in a test work on the same data.
  static QString Rodar(int sistema, const QString& caminho, const QStringList& args, int* rc = nullptr) {
    FPrograma->ambiente("ZULI_TESTE_URL", FFake->url(caminho.toUtf8().constData()));
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    const platform::test::Saida s = FPrograma->rodar(QStringLiteral("p%1.fdb").arg(sistema), args);
    if (rc) *rc = s.rc;
    return s.tudo();
  }
  // Every path the output names under the folder exists; the folder holds the exchange's request and answer.
  static void ArquivosImpressos(const QString& saida, const QString& texto) {
    // Takes absolute paths ending in .xml and stops at whitespace or a colon. The folder's own
    // path must therefore hold neither, or its files would not be recognised in the output.
    static const QRegularExpression caminho(QStringLiteral("(/[^\\s:]+\\.xml)"));
    int impressos = 0, pedidos = 0, respostas = 0;
    for (auto it = caminho.globalMatch(texto); it.hasNext();) {
      const QString c = it.next().captured(1);
      // Paths outside the folder are passed over and do not count as printed.
      if (!c.startsWith(saida)) continue;
      ++impressos;
      EXPECT_TRUE(QFile::exists(c)) << c.toStdString();
    }
    // Without this an output that names no file would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(impressos, 0) << texto.toStdString();
    for (QDirIterator it(saida, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      // endsWith gives a bool, which adds 0 or 1, so both kinds are counted in one pass over the
      // folder and its subfolders.
      pedidos += f.fileName().endsWith("_request.xml");
      respostas += f.fileName().endsWith("_response.xml");
      // ASSERT in a helper leaves only the helper: the calling test goes on, marked as failed.
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray conteudo = f.readAll();
      // Neither the certificate's password nor the city's may end up in a file that is left on
      // disk.
      EXPECT_FALSE(conteudo.contains(nfse_teste::kSenhaPfx.toUtf8())) << f.fileName().toStdString();
      EXPECT_FALSE(conteudo.contains(SenhaPrefeitura)) << f.fileName().toStdString();
    }
    EXPECT_GT(pedidos, 0);
    EXPECT_GT(respostas, 0);
  }
  // Queries batch 7 of office 1 and has the exchange written to saida. Parameters of the routine
  // go as name=value, while the program's own options start with two dashes.
  static QString Consultar(int sistema, const QString& caminho, const QString& saida, int* rc) {
    return Rodar(sistema, caminho,
                 {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                  "pPastaDestino=" + saida, "--office", "1"},
                 rc);
  }
  // "4-5" is a range, so one run covers two invoices; the expected "2 NFSe cancelada(s)" and the
  // request counts follow from it. The --answer option supplies the reply to the confirmation, as
  // nobody is there to give it.
  static QString Cancelar(int sistema, const QString& caminho, const QString& saida, int* rc) {
    return Rodar(sistema, caminho,
                 {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=01/12/2026",
                  "pDataFinal=31/12/2026", "pSerieNS=A", "pNumeroNS=4-5", "pOperacao=3", "pPathRetornoNFSe=" + saida,
                  "--office", "1", "--period", "01/12/2026-31/12/2026", "--answer", "Sim"},
                 rc);
  }
  // Plain pointers, so that both objects are made in SetUpTestSuite and destroyed in
  // TearDownTestSuite and do not live on until the process ends.
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
};

TEST_F(PortasHeadless, Curitiba13QueriesAfterValidationAndCancels) {
  int rc = -1;
  // The demo run comes first, on the database the later runs use; if it fails there is nothing to
  // query, hence the ASSERT.
  const QString demo = Rodar(13, "/curitiba", {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  // Drops what the demo run may have sent, so that the count further down covers the query alone.
  FFake->Limpar();
  FFake->Responder("/curitiba", Ops + "/ValidarXml",
                   Env12("<ValidarXmlResponse><ValidarXmlResult>O xml enviado é válido</ValidarXmlResult>"
                         "</ValidarXmlResponse>"));
  FFake->Responder("/curitiba", Ops + "/ConsultarSituacaoLoteRps",
                   Env12("<R><ConsultarSituacaoLoteRpsResult><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                         "</ConsultarSituacaoLoteRpsResult></R>"));
  FFake->Responder(
      "/curitiba", Ops + "/ConsultarLoteRps",
      Env12("<R><ConsultarLoteRpsResult><ListaNfse><CompNfse><Nfse>" + Inf(4) + "</Nfse></CompNfse><CompNfse><Nfse>" +
            Inf(5) + "</Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResult></R>"));
  // The query is given a folder that the test has not made, whereas the cancellation's is made
  // beforehand.
  const QString consultas = FPrograma->caminho("c13");
  QString t = Consultar(13, "/curitiba", consultas, &rc);
  EXPECT_TRUE(t.contains("A consulta do lote confirmou a geração de 2 NFSe")) << t.toStdString();
  // Two validations, the situation and the batch.
  EXPECT_EQ(FFake->Pedidos().size(), 4u);
  ArquivosImpressos(consultas, t);

  FFake->Limpar();
  // Cuts the outer element off: 22 characters for the opening tag, and 45 fewer in length for the
  // opening and the 23 of the closing tag. What is left is the Cancelamento element, placed in the
  // result as XML and not as escaped text.
  FFake->Responder(
      "/curitiba", Ops + "/CancelarNfse",
      Env12("<R><CancelarNfseResult>" + Confirmada.substr(22, Confirmada.size() - 45) + "</CancelarNfseResult></R>"));
  const QString cancelamentos = FPrograma->caminho("k13");
  QDir().mkpath(cancelamentos);
  t = Cancelar(13, "/curitiba", cancelamentos, &rc);
  EXPECT_TRUE(t.contains("2 NFSe cancelada(s) com sucesso.")) << t.toStdString();
  // One request per invoice, 4 and 5; a single registered reply serves both.
  EXPECT_EQ(FFake->Pedidos().size(), 2u);
  ArquivosImpressos(cancelamentos, t);
}

TEST_F(PortasHeadless, Betha82QueriesAndCancels) {
  int rc = -1;
  const QString demo = Rodar(82, "/betha", {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  FFake->Limpar();
  // The action here is just the name of the request element, without an address before it. The
  // answer is escaped, so it travels as text inside return.
  FFake->Responder("/betha", "ConsultarLoteRpsEnvio",
                   Env11("<R><return>" +
                         Escapar("<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse>" + InfBetha(4) +
                                 "</Nfse></CompNfse><CompNfse><Nfse>" + InfBetha(5) +
                                 "</Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>") +
                         "</return></R>"));
  const QString consultas = FPrograma->caminho("c82");
  QString t = Consultar(82, "/betha", consultas, &rc);
  EXPECT_TRUE(t.contains("A consulta do lote confirmou a geração de 2 NFSe")) << t.toStdString();
  ArquivosImpressos(consultas, t);

  FFake->Limpar();
  // The whole confirmation with its outer element is used here, escaped, unlike the cut version
  // for system 13.
  FFake->Responder("/betha", "CancelarNfseEnvio", Env11("<R><return>" + Escapar(Confirmada) + "</return></R>"));
  const QString cancelamentos = FPrograma->caminho("k82");
  QDir().mkpath(cancelamentos);
  t = Cancelar(82, "/betha", cancelamentos, &rc);
  EXPECT_TRUE(t.contains("2 NFSe cancelada(s) com sucesso.")) << t.toStdString();
  ArquivosImpressos(cancelamentos, t);
}

TEST_F(PortasHeadless, Aracaju106Cancels) {
  int rc = -1;
  const QString demo = Rodar(106, "/aracaju", {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  FFake->Limpar();
  // Cancels straight after the demo run, with no batch query before it, so the cancellation does
  // not depend on one.
  FFake->Responder("/aracaju", "http://tempuri.org/INfseServices/CancelarNfse",
                   Env11("<R><CancelarNfseResult>" + Escapar(Confirmada) + "</CancelarNfseResult></R>"));
  const QString cancelamentos = FPrograma->caminho("k106");
  QDir().mkpath(cancelamentos);
  const QString t = Cancelar(106, "/aracaju", cancelamentos, &rc);
  EXPECT_TRUE(t.contains("2 NFSe cancelada(s) com sucesso.")) << t.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 2u);
  ArquivosImpressos(cancelamentos, t);
}

// Without the installation's client secret Softplan's run names the setting
// and asks nothing of the service: no token, no invoice cancelled.
TEST_F(PortasHeadless, Softplan108WithoutClientSecretNamesTheSetting) {
  int rc = -1;
  const QString demo = Rodar(108, "/semsegredo", {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  FFake->Limpar();
  // Blanked only after the demo run, so that run still has the complete settings and the
  // cancellation is the one affected.
  FPrograma->configurar("SoftplanTokenClienteSecret", "");
  const QString cancelamentos = FPrograma->caminho("k108sem");
  QDir().mkpath(cancelamentos);
  const QString t = Cancelar(108, "/semsegredo", cancelamentos, &rc);
  // Put back right after the run and before the checks, because the settings are shared with the
  // suite's other tests.
  FPrograma->configurar("SoftplanTokenClienteSecret", SegredoSoftplan);
  EXPECT_NE(rc, 0) << t.toStdString();
  EXPECT_TRUE(t.contains("SoftplanTokenClienteSecret")) << t.toStdString();
  EXPECT_FALSE(t.contains("NFSe cancelada(s) com sucesso")) << t.toStdString();
  // Proves that the run stopped before the token request, not merely that the cancellation failed.
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// The cancellation routines of their own: SP0032's Execute (30), SimplISS's
// serialised request (80) and Softplan's token and REST call (108). Each
// leaves the request and the answer of both invoices in the folder, named in
// its output.
struct Proprio {
  int sistema;
  // Empty for system 108, whose REST call is registered without a SOAP action.
  std::string acao;
  std::string resposta;
  // Two for systems 30 and 80, one per invoice. Four for 108, which asks for a token before each
  // of its two calls.
  size_t pedidos;  // for the two invoices
};
void PrintTo(const Proprio& p, std::ostream* os) { *os << p.sistema; }

// PortasHeadless is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CancelamentoProprioHeadless : public PortasHeadless, public ::testing::WithParamInterface<Proprio> {};

TEST_P(CancelamentoProprioHeadless, CancelsBothInvoicesAndWritesTheExchange) {
  const Proprio& c = GetParam();
  // A path per system, such as /proprio30, keeps the replies of the rows apart.
  const QString caminho = QStringLiteral("/proprio%1").arg(c.sistema);
  int rc = -1;
  const QString demo = Rodar(c.sistema, caminho, {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  FFake->Limpar();
  const std::string rota = caminho.toStdString();
  if (c.sistema == 108) {
    // Token and service share the address here: a fresh token before each call.
    for (int i = 0; i < 2; ++i) {
      // Registered in the order they are used: token, answer, token, answer. Swapping the two
      // lines would hand the cancellation's XML to the token request.
      FFake->Responder(rota, "", R"({"access_token":"tk-headless-77"})");
      FFake->Responder(rota, "", c.resposta);
    }
  } else {
    // Registered once; both invoices get this same reply.
    FFake->Responder(rota, c.acao, c.resposta);
  }
  const QString cancelamentos = FPrograma->caminho(QStringLiteral("k%1").arg(c.sistema));
  QDir().mkpath(cancelamentos);
  const QString t = Cancelar(c.sistema, caminho, cancelamentos, &rc);
  EXPECT_EQ(rc, 0) << t.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), c.pedidos) << t.toStdString();
  EXPECT_TRUE(t.contains("NFSe cancelada(s) com sucesso")) << t.toStdString();
  // The success text could appear beside a refusal for the other invoice, so the two refusal texts
  // are ruled out as well.
  EXPECT_FALSE(t.contains("não está disponível")) << t.toStdString();
  EXPECT_FALSE(t.contains("não puderam ser canceladas")) << t.toStdString();
  // Looks for the client secret and the access token in all files, whatever the system;
  // ArquivosImpressos does the same for the two passwords.
  for (QDirIterator it(cancelamentos, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_FALSE(texto.contains(SegredoSoftplan)) << f.fileName().toStdString();
    EXPECT_FALSE(texto.contains("tk-headless-77")) << f.fileName().toStdString();
  }
  ArquivosImpressos(cancelamentos, t);
  // Looks at the folder itself and not at subfolders. Exactly two files of each kind are wanted,
  // so a second invoice that overwrote the first one's files would be caught, which the "more than
  // none" check in ArquivosImpressos would let through.
  const QStringList gravados = QDir(cancelamentos).entryList(QDir::Files);
  EXPECT_EQ(gravados.filter(QRegularExpression("_request\\.xml$")).size(), 2) << gravados.join(' ').toStdString();
  EXPECT_EQ(gravados.filter(QRegularExpression("_response\\.xml$")).size(), 2) << gravados.join(' ').toStdString();
}

// Goes into the Body as real XML, under a default namespace that the inner elements inherit, so
// the reader must find them despite it.
const std::string SimplIssConfirmada =
    "<CancelarNfseResponse xmlns=\"http://www.sistema.com.br/Sistema.Ws.Nfse\"><CancelarNfseResult>"
    "<Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-22T08:00:00</DataHoraCancelamento></Confirmacao>"
    "</Cancelamento></CancelarNfseResult></CancelarNfseResponse>";
// Sent without an envelope, as the answer to a REST call. Both invoices get the same text, number
// 9004 included.
const std::string SoftplanConfirmada =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xmlNfpse><nuNotaFiscal>9004</nuNotaFiscal><cdVerificacao>V1"
    "</cdVerificacao><nuAedf>123456</nuAedf><dtEmissao>2026-12-10T10:00:00</dtEmissao><statusNFPSe>CANCELADA"
    "</statusNFPSe><dtCancelamento>2026-12-22T08:00:00</dtCancelamento></xmlNfpse>";

// The success signs differ by row: system 30 has a sentence within escaped XML, 80 a confirmation
// with its date, and 108 a status with a date. The tests are named Sistema30, Sistema80 and
// Sistema108.
INSTANTIATE_TEST_SUITE_P(
    Sistemas, CancelamentoProprioHeadless,
    ::testing::Values(Proprio{30, "nfseaction/ANFSE.Execute",
                              Env11("<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem>" +
                                    Escapar("<RETORNO><NOTA>Nota cancelada com SUCESSO</NOTA></RETORNO>") +
                                    "</Mensagem></Nfse.ExecuteResponse>"),
                              2},
                      Proprio{80, "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse",
                              Env11(SimplIssConfirmada), 2},
                      Proprio{108, "", SoftplanConfirmada, 4}),
    [](const auto& info) { return "Sistema" + std::to_string(info.param.sistema); });

}  // namespace
