// ManausAM and Tinus through the program's --run on the demo office against
// the loopback fake: the send writes the batch and the exchange logs in the
// folder named and prints their paths, the query marks the invoices, and a
// file-only Tinus batch is signed and sent nowhere; no file holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

#include "nfse_fake.h"

namespace {

struct Resultado {
  int rc;
  QString texto;
};

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Envelope(const std::string& corpo) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" + corpo +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
std::string Nfses() {
  std::string comps;
  for (const char* n : {"1", "2"})
    comps += std::string("<CompNfse><Nfse><InfNfse><Numero>700") + n + "</Numero><CodigoVerificacao>VER" + n +
             "</CodigoVerificacao><DataEmissao>2026-12-02</DataEmissao><IdentificacaoRps><Numero>" + n +
             "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  return "<ConsultarLoteRpsResposta><ListaNfse>" + comps + "</ListaNfse></ConsultarLoteRpsResposta>";
}

class Headless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFake = new platform::test::FakeNfse;
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{PROVEDORES_TESTE_LIB, "libZzProvedoresTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPrograma->instalarCertificadoNfse();
    FPrograma->ambiente("ZULI_TESTE_URL", FFake->url(""));
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  static Resultado Rodar(int sistema, const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    const platform::test::Saida s = FPrograma->rodar(QStringLiteral("s%1.fdb").arg(sistema), args);
    return {s.rc, s.tudo()};
  }
  // `enviar`: the value of pEnviarLoteWebService, none when empty (Tinus only generates by default).
  static QStringList Envio(const QString& pasta, const char* enviar = "", int lote = 7) {
    QDir().mkpath(pasta);
    QStringList a{"--run",
                  "TZuliDPGerarArqRPSBase",
                  "pCodigoEscrit=1",
                  "pSerieNF=1",
                  "pNumNotaInicio=1",
                  "pNumNotaFinal=2",
                  QStringLiteral("pLote=%1").arg(lote),
                  "pPath=" + pasta};
    if (*enviar) a << QStringLiteral("pEnviarLoteWebService=%1").arg(enviar);
    return a << "--office"
             << "1";
  }
  static void SemSegredos(const QString& pasta) {
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray texto = f.readAll();
      // The certificate's password and the office keys the test library configures.
      for (const QByteArray& s :
           {nfse_teste::kSenhaPfx.toUtf8(), QByteArray("hv-teste"), QByteArray("ch-teste"), QByteArray("tk-teste")})
        EXPECT_FALSE(texto.contains(s)) << f.fileName().toStdString() << " " << s.toStdString();
    }
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
};

TEST_F(Headless, ManausAMEnviaEConsultaMarcandoAsNotas) {
  const std::string ns = "http://nfse.manaus.am.gov.br/action/A";
  const auto saida = [](const std::string& d) { return Envelope("<r><Outputxml>" + Esc(d) + "</Outputxml></r>"); };
  FFake->Limpar();
  FFake->Responder("/UrlEnvio", ns + "RECEPCIONARLOTERPS.Execute", saida(kAceito));
  FFake->Responder(
      "/UrlConsultaSituacao", ns + "CONSULTARSITUACAOLOTERPS.Execute",
      saida("<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"));
  FFake->Responder("/UrlConsultaLote", ns + "CONSULTARLOTERPS.Execute", saida(Nfses()));
  const Resultado demo = Rodar(137, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
  const QString pasta = FPrograma->caminho("manaus");
  const Resultado r = Rodar(137, Envio(pasta));
  EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
  EXPECT_TRUE(r.texto.contains(QDir(pasta).filePath("Envio_Lote_7_Retorno.xml"))) << r.texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Enviar_lote_7_request.xml")));
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Consulta_lote_7_response.xml")));
  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u) << r.texto.toStdString();
  EXPECT_FALSE(pedidos[0].cliente.empty()) << "the send presents the certificate";

  const QString consulta = FPrograma->caminho("manaus_consulta");
  QDir().mkpath(consulta);
  const Resultado q = Rodar(137, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                  "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.texto.toStdString();
  const QString marcadas = Rodar(137, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).texto;
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;

  // Both invoices cancelled at the municipality, the answer kept in the folder named.
  FFake->Responder("/UrlCancelarNfse", "",
                   saida("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2026-12-03T10:00:00</DataHora>"
                         "</Confirmacao></Cancelamento></CancelarNfseResposta>"));
  const QString retorno = FPrograma->caminho("manaus_cancelamento");
  QDir().mkpath(retorno);
  const Resultado c =
      Rodar(137, {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=01/01/2000",
                  "pDataFinal=31/12/2099", "pSerieNS=1", "pNumeroNS=1-2", "pOperacao=3", "pPathRetornoNFSe=" + retorno,
                  "--office", "1", "--period", "01/01/2000-31/12/2099", "--answer", "Sim"});
  EXPECT_EQ(c.rc, 0) << c.texto.toStdString();
  EXPECT_TRUE(c.texto.contains("2 NFSe cancelada(s) com sucesso.")) << c.texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(retorno).filePath("Cancelar_nfse_7001_request.xml")));
  SemSegredos(FPrograma->caminho("manaus"));
  SemSegredos(consulta);
  SemSegredos(retorno);
}

TEST_F(Headless, TinusEnviaOuSoGravaOLoteAssinado) {
  const std::string ns = "http://www.tinus.com.br/WSNFSE.";
  FFake->Limpar();
  FFake->Responder("/UrlEnvio", ns + "RecepcionarLoteRps.RecepcionarLoteRps", Envelope(kAceito));
  FFake->Responder("/UrlConsultaLote", ns + "ConsultarLoteRps.ConsultarLoteRps", Envelope(Nfses()));
  const Resultado demo = Rodar(153, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
  // Generated only first: once sent, the invoices carry their NFS-e and a new lot over them is refused.
  const QString arquivo = FPrograma->caminho("tinus_arquivo");
  const Resultado g = Rodar(153, Envio(arquivo, "0", 8));
  EXPECT_EQ(g.rc, 0) << g.texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  const QStringList lotes = QDir(arquivo).entryList({"*.xml"}, QDir::Files);
  ASSERT_EQ(lotes.size(), 1) << lotes.join(',').toStdString() << g.texto.toStdString();
  EXPECT_TRUE(g.texto.contains(QDir(arquivo).filePath(lotes[0]))) << g.texto.toStdString();
  QFile f(QDir(arquivo).filePath(lotes[0]));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray lote = f.readAll();
  EXPECT_EQ(lote.count("<SignatureValue>"), 3) << "two RPS and the batch";
  EXPECT_TRUE(lote.contains("xmlns=\"http://www.tinus.com.br\""));
  const QString pasta = FPrograma->caminho("tinus");
  const Resultado r = Rodar(153, Envio(pasta, "1"));
  EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 2u) << r.texto.toStdString();
  const QString marcadas = Rodar(153, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).texto;
  EXPECT_TRUE(marcadas.contains("7002")) << marcadas.toStdString();

  SemSegredos(pasta);
  SemSegredos(arquivo);
}

// The 2.0x providers on the demo office: Abase and Joinville-SC send the
// batch and find the NFS-e by query, PublicSoft issues each RPS at once; all
// three cancel both invoices.
class Headless20x : public Headless {
 protected:
  static void Familia20x(int sistema);
};

void Headless20x::Familia20x(int sistema) {
  const std::string abase = "http://www.abase.com.br/nfse/NFSeWS/", joinville = "https://nfse.joinville.sc.gov.br/";
  const auto nfse = [](int rps) {
    const std::string n = std::to_string(rps);
    return "<CompNfse><Nfse><InfNfse><Numero>700" + n + "</Numero><CodigoVerificacao>VER" + n +
           "</CodigoVerificacao><DataEmissao>2026-12-02</DataEmissao><IdentificacaoRps><Numero>" + n +
           "</Numero><Serie>1</Serie></IdentificacaoRps><NumeroRps>" + n + "</NumeroRps></InfNfse></Nfse></CompNfse>";
  };
  const auto rps = [&](int n) {
    return Envelope("<ConsultaNfseRpsResponse xmlns=\"urn:a\"><ConsultaNfseRpsResult>" +
                    Esc("<ConsultarNfseRpsResposta>" + nfse(n) + "</ConsultarNfseRpsResposta>") +
                    "</ConsultaNfseRpsResult></ConsultaNfseRpsResponse>");
  };
  const auto gerada = [&](int n) {
    return Envelope("<r><return>" +
                    Esc("<GerarNfseResposta><ListaNfse>" + nfse(n) + "</ListaNfse></GerarNfseResposta>") +
                    "</return></r>");
  };
  struct Caso {
    int sistema;
    const char* nome;
    std::vector<std::tuple<std::string, std::string>> respostas;  // action, answer, in order
    std::string acaoCancelamento, cancelado;
    int pedidosEnvio;  // the send and the query that follows it
  };
  const std::string confirmado = Envelope(
      "<CancelarNfseResposta><Confirmacao><DataHora>2026-12-03T10:00:00</DataHora>"
      "</Confirmacao></CancelarNfseResposta>");
  const Caso casos[] = {
      {76,
       "abase",
       {{abase + "RecepcionarLoteRps", Envelope(kAceito)},
        {abase + "ConsultaLoteRps",
         Envelope("<ConsultarLoteRpsResposta><Situacao>4</Situacao></ConsultarLoteRpsResposta>")},
        {abase + "ConsultaNfseRps", rps(1)},
        {abase + "ConsultaNfseRps", rps(2)}},
       abase + "CancelaNfse",
       Envelope("<CancelarNfseResposta><Numero>7001</Numero></CancelarNfseResposta>"),
       4},
      {152,
       "publicsoft",
       {{"urn:index.GerarNfseEnvio#GerarNfseEnvio", gerada(1)}, {"urn:index.GerarNfseEnvio#GerarNfseEnvio", gerada(2)}},
       "urn:index.CancelarNfseEnvio#CancelarNfseEnvio",
       Envelope("<r><return>" + Esc("<CancelarNfseResposta><Confirmacao/></CancelarNfseResposta>") + "</return></r>"),
       2},
      {11,
       "joinville",
       {{joinville + "EnviarLoteRpsEnvio", Envelope(kAceito)},
        {joinville + "ConsultarLoteRpsEnvio", Envelope("<ConsultarLoteRpsResposta><ListaNfse>" + nfse(1) + nfse(2) +
                                                       "</ListaNfse></ConsultarLoteRpsResposta>")}},
       joinville + "CancelarNfseEnvio",
       confirmado,
       2},
  };
  for (const Caso& c : casos) {
    if (c.sistema != sistema) continue;
    FFake->Limpar();
    for (const auto& [acao, resposta] : c.respostas) FFake->Responder("/Url", acao, resposta);
    const Resultado demo = Rodar(c.sistema, {"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
    const QString pasta = FPrograma->caminho(c.nome);
    const Resultado r = Rodar(c.sistema, Envio(pasta));
    EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QDir(pasta).filePath("Envio_Lote_7_Retorno.xml"))) << r.texto.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Enviar_lote_7_request.xml")));
    EXPECT_EQ(FFake->Pedidos().size(), static_cast<size_t>(c.pedidosEnvio)) << r.texto.toStdString();
    if (c.sistema != 152) {
      const QString consulta = FPrograma->caminho(QString(c.nome) + "_consulta");
      QDir().mkpath(consulta);
      const Resultado q = Rodar(c.sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                                            "pNumeroLoteRPS=7", "pPastaDestino=" + consulta, "--office", "1"});
      EXPECT_EQ(q.rc, 0) << q.texto.toStdString();
      EXPECT_TRUE(QFile::exists(QDir(consulta).filePath("Consultar_lote_7_response.xml"))) << q.texto.toStdString();
      SemSegredos(consulta);
    }
    const QString marcadas =
        Rodar(c.sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).texto;
    for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;

    FFake->Responder("/Url", c.acaoCancelamento, c.cancelado);
    const QString retorno = FPrograma->caminho(QString(c.nome) + "_cancelamento");
    QDir().mkpath(retorno);
    const Resultado k = Rodar(c.sistema, {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1",
                                          "pDataInicial=01/01/2000", "pDataFinal=31/12/2099", "pSerieNS=1",
                                          "pNumeroNS=1-2", "pOperacao=3", "pPathRetornoNFSe=" + retorno, "--office",
                                          "1", "--period", "01/01/2000-31/12/2099", "--answer", "Sim"});
    EXPECT_EQ(k.rc, 0) << k.texto.toStdString();
    EXPECT_TRUE(k.texto.contains("2 NFSe cancelada(s) com sucesso.")) << k.texto.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(retorno).filePath("Cancelar_nfse_7001_request.xml")));
    SemSegredos(pasta);
    SemSegredos(retorno);
  }
}

// The providers with documents of their own on the demo office: Memory
// sends the batch and finds the NFS-e by query, RLZ and EddyData issue each
// RPS at once, SIGISS sends each to its API; the ones that cancel cancel.
struct CasoProprio {
  int sistema;
  const char* nome;
  std::vector<std::tuple<std::string, std::string, std::string>> envio;  // path, action, answer
  std::vector<std::tuple<std::string, std::string, std::string>> consulta, cancelamento;
  const char* retorno;  // a file the send leaves in the folder
};

class HeadlessProprios : public Headless, public ::testing::WithParamInterface<CasoProprio> {};
void PrintTo(const CasoProprio& c, std::ostream* os) { *os << c.nome; }

const std::string kMemory = "urn:loterpswsdl#tm_lote_rps_service.";
std::string Retorno(const std::string& doc) { return Envelope("<r><return>" + Esc(doc) + "</return></r>"); }
std::string NotaMemory(int n) {
  const std::string s = std::to_string(n);
  return "<nota><xml>" +
         Esc("<Nfse><Numero>700" + s + "</Numero><NumeroRps>" + s + "</NumeroRps><CodigoVerificacao>VER" + s +
             "</CodigoVerificacao><DataEmissao>02/12/2026 10:00:00</DataEmissao></Nfse>") +
         "</xml></nota>";
}
const std::string kToken = "{\"data\":\"tk\"}";
std::string Sigiss(const char* protocolo, const char* nota) {
  return std::string("{\"success\":true,\"data\":{\"rps\":[{\"protocolo\":\"") + protocolo + "\",\"numeroNota\":\"" +
         nota + "\",\"numeroLote\":\"17\",\"codigoVerificador\":\"VER\"}]}}";
}

const CasoProprio kProprios[] = {
    {102,
     "memory",
     {{"/Url", kMemory + "importarLoteRPS", Retorno("<retorno><protocolo>P-77</protocolo></retorno>")},
      {"/Url", kMemory + "consultarLoteRPS", Retorno("<retorno>" + NotaMemory(1) + NotaMemory(2) + "</retorno>")}},
     {{"/Url", kMemory + "consultarLoteRPS", Retorno("<retorno>" + NotaMemory(1) + NotaMemory(2) + "</retorno>")}},
     {{"/Url", kMemory + "cancelarNFSE", Retorno("<retorno><confirmacao>ok</confirmacao></retorno>")}},
     "Enviar_lote_17_response.xml"},
    {134,
     "rlz",
     {{"/Url", "urn:server.issqn#gravaNotaXML", Retorno("<retorno><numero>7001</numero></retorno>")},
      {"/Url", "urn:server.issqn#gravaNotaXML", Retorno("<retorno><numero>7002</numero></retorno>")}},
     {},
     {},
     "Enviar_lote_17_response.xml"},
    {154,
     "eddydata",
     {{"/Url", "", "{\"success\":true,\"message\":\"Cod.Verificacao: VER1: - ok\"}"}},
     {},
     {{"/Url", "", "{\"success\":true}"}},
     "Enviar_lote_17_response.json"},
    {40,
     "sigiss",
     {{"/sig/api/v1/conta/acesso", "", kToken}, {"/sig/api/v1/nfse/emitir", "", Sigiss("P-1", "7001")}},
     {{"/sig/api/v1/conta/acesso", "", kToken}, {"/sig/api/v1/nfse/consultar", "", Sigiss("P-1", "7001")}},
     {{"/sig/api/v1/conta/acesso", "", kToken}, {"/sig/api/v1/nfse/cancelar", "", Sigiss("P-1", "7001")}},
     ""},
};

TEST_P(HeadlessProprios, EnviaConsultaECancelaPeloPrograma) {
  const CasoProprio& c = GetParam();
  FPrograma->configurar("NfseSigissUrlBase", FFake->url("/sig"));
  const auto roteiro = [](const auto& linhas) {
    FFake->Limpar();
    for (const auto& [caminho, acao, resposta] : linhas) FFake->Responder(caminho, acao, resposta);
  };
  roteiro(c.envio);
  const Resultado demo = Rodar(c.sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
  const QString pasta = FPrograma->caminho(c.nome);
  const Resultado r = Rodar(c.sistema, Envio(pasta, "", 17));
  EXPECT_EQ(r.rc, 0) << r.texto.toStdString();
  EXPECT_FALSE(FFake->Pedidos().empty()) << r.texto.toStdString();
  if (*c.retorno) EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(c.retorno))) << r.texto.toStdString();
  EXPECT_TRUE(r.texto.contains(pasta)) << "the files' paths are printed";
  if (!c.consulta.empty()) {
    roteiro(c.consulta);
    const QString consulta = FPrograma->caminho(QString(c.nome) + "_consulta");
    QDir().mkpath(consulta);
    const Resultado q = Rodar(c.sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                                          "pNumeroLoteRPS=17-19", "pPastaDestino=" + consulta, "--office", "1"});
    EXPECT_EQ(q.rc, 0) << q.texto.toStdString();
    EXPECT_TRUE(q.texto.contains(consulta)) << q.texto.toStdString();
    SemSegredos(consulta);
  }
  if (!c.cancelamento.empty()) {
    roteiro(c.cancelamento);
    const QString retorno = FPrograma->caminho(QString(c.nome) + "_cancelamento");
    QDir().mkpath(retorno);
    const Resultado k =
        Rodar(c.sistema,
              {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=01/01/2000",
               "pDataFinal=31/12/2099", "pSerieNS=1", c.sistema == 40 ? "pNumeroNS=1" : "pNumeroNS=1-2", "pOperacao=3",
               "pPathRetornoNFSe=" + retorno, "--office", "1", "--period", "01/01/2000-31/12/2099", "--answer", "Sim"});
    EXPECT_EQ(k.rc, 0) << k.texto.toStdString();
    EXPECT_TRUE(k.texto.contains("cancelada(s) com sucesso.")) << k.texto.toStdString();
    SemSegredos(retorno);
  }
  SemSegredos(pasta);
}

INSTANTIATE_TEST_SUITE_P(Proprios, HeadlessProprios, ::testing::ValuesIn(kProprios),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(Headless20x, AbaseEmiteConsultaECancela) { Familia20x(76); }
TEST_F(Headless20x, PublicSoftEmiteECancela) { Familia20x(152); }
TEST_F(Headless20x, JoinvilleSCEmiteConsultaECancela) { Familia20x(11); }

}  // namespace
