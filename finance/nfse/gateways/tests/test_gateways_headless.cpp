// The gateways through the program's --run on the demo office against the
// loopback fake: the batch process issues one RPS per batch, records its ids
// and protocol and names the documents it leaves in the folder, the query
// marks the invoice, a refused issue records nothing, the cancellation is
// asked of the gateway with its answer kept, and no file of the folders holds
// a secret. The developer's VHSys check runs on its enciphered test account.
#include <platform/json.h>
#include <platform/settings.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

#include "fake_gateway.h"
#include "programa_sem_tela.h"

namespace {

using zuli::test::FakeGateway;

// Drives the real program from outside: the tests see only its exit code, its output, the files it
// leaves and the requests that reach the fake. Two suites use this class, the parameterised one
// below and the plain developer check. GoogleTest sets up and tears down the shared objects once
// for each suite, one suite after the other, so the same static pointers serve both.
class ProgramaGateways : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{GATEWAYS_TESTE_LIB, "libZzGatewaysTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    // Its own working folder: the developer check's marker file is looked for there.
    QDir().mkpath(FPrograma->caminho("trabalho"));
    FPrograma->pastaDeTrabalho(FPrograma->caminho("trabalho"));
    FFake = new FakeGateway;
    FPrograma->instalarCertificadoNfse();
    // Both gateways' base addresses point at the same fake, told apart by the prefixes /vh/ and
    // /ts/ that the scripted routes repeat.
    FPrograma->configurar("VHSys/UrlBase", FFake->url("/vh/"));
    FPrograma->configurar("TecnoSpeed/UrlBase", FFake->url("/ts/"));
    FPrograma->configurar("VHSys/Login", "conta");
    FPrograma->configurar("VHSys/Senha", "senha-da-conta");
    FPrograma->configurar("VHSys/SecretKey", "chave-da-conta");
    // These two variables are read by the demo step of the test library, which stores the
    // certificate and its password in the office's configuration.
    FPrograma->ambiente("ZULI_TESTE_PFX", nfse_teste::pki().clientePfx());
    FPrograma->ambiente("ZULI_TESTE_PFX_SENHA", nfse_teste::kSenhaPfx);
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  // Each system has its own database, g156.fdb or g159.fdb, so successive runs for one system
  // build on each other and the two never mix. The variable is set anew before each run because
  // the demo step reads the system from it.
  static platform::test::Saida Rodar(int sistema, const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    return FPrograma->rodar(QStringLiteral("g%1.fdb").arg(sistema), args);
  }
  // Issues a single invoice of series 1 of office 1 by giving the same number as start and end of
  // the range.
  static platform::test::Saida Emitir(int sistema, int nota, int lote, const QString& pasta) {
    return Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1",
                           "pNumNotaInicio=" + QString::number(nota), "pNumNotaFinal=" + QString::number(nota),
                           "pLote=" + QString::number(lote), "pPath=" + pasta, "--office", "1"});
  }
  // Returns standard output alone, so that exports taken at different moments can be compared as
  // text.
  static QString Exportar(int sistema, const char* registro) {
    return Rodar(sistema, {"--export", registro, "--where", "CODIGOESCRIT=1"}).out;
  }
  // Joins the routes the fake was asked for, one to a line, to be printed beside a failed check.
  static std::string Rotas() {
    std::string r;
    for (const auto& s : FFake->Rotas()) r += s + "\n";
    return r;
  }
  // Matches the whole text of method and path, so "POST /vh/v1/nfse/cancelar" does not count
  // requests to longer paths.
  static int Contar(const std::string& rota) {
    const auto rotas = FFake->Rotas();
    return int(std::count(rotas.begin(), rotas.end(), rota));
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline FakeGateway* FFake = nullptr;
};

// The parameter is the gateway's system number. It is added here and not in the base class, so
// that the developer check can use the same setup with a plain TEST_F.
class GatewaysHeadless : public ProgramaGateways, public ::testing::WithParamInterface<int> {};

// The files of the folder, each named in the run's output.
void ArquivosNomeados(const QString& pasta, const QString& saida, const QStringList& esperados) {
  // Looks at the top level of the folder only; files in subfolders are not listed.
  const QStringList gravados = QDir(pasta).entryList(QDir::Files);
  // The check runs both ways: what is expected must be there, and what is there must be announced.
  // A new file the program starts leaving without naming it fails the second loop even if nobody
  // listed it as expected.
  for (const QString& e : esperados)
    EXPECT_TRUE(gravados.contains(e)) << e.toStdString() << "\n" << saida.toStdString();
  // The batch file a gateway run keeps is not named: its closing line says the
  // batch went to the gateway's API.
  for (const QString& g : gravados)
    if (!g.startsWith(QLatin1String("Lote_RPS_")))
      EXPECT_TRUE(saida.contains(QDir(pasta).filePath(g))) << g.toStdString() << "\n" << saida.toStdString();
}

// The routes of each gateway: issue (sign in, cities, company, certificate,
// the RPS) and query, then the refusal of the next issue.
void Roteirizar(FakeGateway& f, int sistema) {
  // Answers scripted for the same route are served in the order given, so the order of these calls
  // is part of the script: the first issue is accepted and the next one gets the 400 placed last.
  if (sistema == 156) {
    f.Responder("POST /vh/v1/auth/login", R"({"success":true,"data":{"access_token":"tok-a"}})");
    f.Responder("GET /vh/v1/cidade?codigo_ibge=4205407", R"({"success":true,"data":[{"id":6}]})");
    f.Responder("POST /vh/v1/empresa/salvar", R"({"success":true,"data":{"id":7,"consumer_id":"c"}})");
    // Company id 7 comes from the reply to the save above; this route serves a later run that
    // updates the company instead of creating it.
    f.Responder("PUT /vh/v1/empresa/atualizar/7", R"({"success":true,"data":{"id":7,"consumer_id":"c"}})");
    f.Responder("POST /vh/v1/empresa/config", R"({"success":true})");
    f.Responder("POST /vh/v1/certificado/salvar", R"({"success":true,"data":{"id":1}})");
    f.Responder("POST /vh/v1/nfse/salvar",
                R"({"success":true,"data":{"id":800,"cliente":{"id":70},"nfs_total":{"id":80}}})");
    f.Responder("POST /vh/v1/nfse/emitir", R"({"success":true})");
    // Asks for note 800, the id returned by the save. The number 880 in the reply is what the test
    // later looks for in the marked invoice.
    f.Responder("GET /vh/v1/nfse/id/800",
                R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"880","serie_rps":"1",)"
                R"("numeracao_rps":"1","nota_data_emissao_rps":"2024-03-05","nota_chave":"AB12",)"
                R"("nota_xml":"http://x/n.xml","nota_key":"k1"}})");
    f.Responder("POST /vh/v1/nfse/salvar", R"({"success":false,"data":{"message":"CNAE invalido"}})", 400);
  } else {
    f.Responder("GET /ts/nfse/cidades/4205407", "{}");
    // The expiry date lies far ahead because this test does not fix the clock.
    f.Responder("GET /ts/certificado/45712389000136",
                R"({"id":"cert-1","vencimento":"2099-01-31","nome":"DEMO 45712389000136"})");
    // The company is unknown at the first question and known from the second on, so creation by
    // POST and update by PATCH both need a route.
    f.Responder("GET /ts/empresa/45712389000136", "{}", 404);
    f.Responder("GET /ts/empresa/45712389000136", "{}");
    f.Responder("POST /ts/empresa", "{}");
    f.Responder("PATCH /ts/empresa/45712389000136", "{}");
    f.Responder("POST /ts/nfse", R"({"protocol":"p-1","documents":[{"id":"doc-1"}]})");
    f.Responder("GET /ts/nfse/doc-1",
                R"({"status":"CONCLUIDO","numeroNfse":"880","rps":{"numero":1,"serie":"1","dataEmissao":)"
                R"("2024-03-05T10:00"},"retorno":{"codigoVerificacao":"AB12","situacao":""},)"
                R"("resolve":{"success":true}})");
    f.Responder("GET /ts/nfse/xml/doc-1", "<nfse/>");
    f.Responder("POST /ts/nfse", R"({"error":{"message":"CNAE invalido"}})", 400);
  }
}

// Then RPS 9 (an invoice nothing was received for) issued, queried and cancelled.
void RoteirizarCancelamento(FakeGateway& f, int sistema) {
  if (sistema == 156) {
    // The route was left answering with the refusal, so its answer is replaced and not added to.
    // The new ids, 803 and 83, keep this note distinct from the first.
    f.Trocar("POST /vh/v1/nfse/salvar",
             R"({"success":true,"data":{"id":803,"cliente":{"id":70},"nfs_total":{"id":83}}})");
    f.Responder("GET /vh/v1/nfse/id/803",
                R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"883","serie_rps":"1",)"
                R"("numeracao_rps":"9","nota_data_emissao_rps":"2024-03-05","nota_chave":"AB13",)"
                R"("nota_xml":"http://x/n3.xml","nota_key":"k3"}})");
    f.Responder("POST /vh/v1/nfse/cancelar", R"({"success":true,"data":{"message":"Cancelamento solicitado"}})");
  } else {
    // The ids run in step: protocol p-3, document doc-3, RPS 9 and invoice 883. The later checks
    // rely on them to tell this note from the first.
    f.Trocar("POST /ts/nfse", R"({"protocol":"p-3","documents":[{"id":"doc-3"}]})");
    f.Responder("GET /ts/nfse/doc-3",
                R"({"status":"CONCLUIDO","numeroNfse":"883","rps":{"numero":9,"serie":"1","dataEmissao":)"
                R"("2024-03-05T10:00"},"retorno":{"codigoVerificacao":"AB13","situacao":""},)"
                R"("resolve":{"success":true}})");
    // This text is compared byte for byte with the file the cancellation leaves, so the two places
    // must change together.
    f.Responder("GET /ts/nfse/xml/doc-3", "<nfse numero=\"883\"/>");
    f.Responder("POST /ts/nfse/cancelar/doc-3", R"({"data":{"protocol":"prot-canc"}})");
  }
}

// One long test on purpose of its data: every stage works on the rows the one before it left in
// the database. The order is demo, issue, query, refusal, then issue, query and cancellation of
// another invoice.
TEST_P(GatewaysHeadless, EmiteConsultaRecusaECancelaPeloPrograma) {
  const int sistema = GetParam();
  // The fake is shared by the two parameter values, and requests left from the first would spoil
  // the counts and comparisons of the second.
  FFake->Limpar();
  // Builds the demo office, including the step that puts it on the chosen gateway; the runs below
  // have nothing to work on without it.
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto();
  Roteirizar(*FFake, sistema);
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);

  const auto r = Emitir(sistema, 1, 7, pasta);
  EXPECT_EQ(r.rc, 0) << r.texto() << Rotas();
  const QString protocolos = Exportar(sistema, "TZuliDCLoteRPSProtocolo");
  // Two line ends: the heading and the single row recorded for batch 7.
  EXPECT_EQ(protocolos.count('\n'), 2) << protocolos.toStdString();
  // The note as sent (and the company's document the synchronisation sent).
  ArquivosNomeados(pasta, r.tudo(),
                   sistema == 156 ? QStringList{"JsonEnvido_Lote_7_rps_1_serie_1.json"}
                                  : QStringList{"JsonEnvido_Lote_7_rps_1_serie_1.json",
                                                "JsonEnvidoEmpresa_45712389000136_RPS_1.json"});
  QFile documento(QDir(pasta).filePath("JsonEnvido_Lote_7_rps_1_serie_1.json"));
  ASSERT_TRUE(documento.open(QIODevice::ReadOnly));
  const std::string enviado = documento.readAll().toStdString();
  // The kept file must equal the sent body byte for byte, not just as JSON. The loop belongs here,
  // while only one issue has been sent; later issues have other bodies and would not match this
  // file.
  for (const auto& p : FFake->Pedidos())
    if (p.alvo == (sistema == 156 ? "/vh/v1/nfse/salvar" : "/ts/nfse")) EXPECT_EQ(enviado, p.corpo);

  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  const auto q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                 "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.texto() << Rotas();
  const QString marcadas = Exportar(sistema, "TZuliDMSERVICONOTACOMPLEM");
  // The separators on both sides make 880 match as a whole field and not as part of a longer
  // number.
  EXPECT_TRUE(marcadas.contains(";880;")) << marcadas.toStdString();

  // The gateway refuses the next one: its line says why and nothing is recorded.
  const auto recusa = Emitir(sistema, 2, 8, pasta);
  EXPECT_NE(recusa.rc, 0) << recusa.texto();
  EXPECT_TRUE(recusa.tudo().contains("CNAE invalido")) << recusa.texto() << Rotas();
  // Comparing the whole export with the one taken after the first issue catches an added row as
  // well as a change to the existing one.
  EXPECT_EQ(Exportar(sistema, "TZuliDCLoteRPSProtocolo"), protocolos);

  // The cancellation is only asked of the municipality through the gateway:
  // the note's id sent, the answer kept in the folder and named, the invoice
  // left to the inspector.
  RoteirizarCancelamento(*FFake, sistema);
  const auto r3 = Emitir(sistema, 9, 9, pasta);
  ASSERT_EQ(r3.rc, 0) << r3.texto() << Rotas();
  // The query brings back invoice number 883, which the cancellation then shows in its message and
  // uses in the file name.
  const auto q3 = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=9",
                                  "pPastaDestino=" + consulta, "--office", "1"});
  ASSERT_EQ(q3.rc, 0) << q3.texto() << Rotas();
  const QString cancelamento = FPrograma->caminho(QStringLiteral("cancelamento%1").arg(sistema));
  QDir().mkpath(cancelamento);
  // The date range is wide so that only series and number select the invoice. The --answer option
  // supplies the reply to the question the program would put to the user.
  const auto k =
      Rodar(sistema, {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=01/01/2000",
                      "pDataFinal=31/12/2099", "pSerieNS=1", "pNumeroNS=9", "pOperacao=3",
                      "pPathRetornoNFSe=" + cancelamento, "--office", "1", "--answer", "Sim"});
  EXPECT_EQ(k.rc, 0) << k.texto() << Rotas();
  EXPECT_TRUE(k.tudo().contains("1 NFSe cancelada(s) com sucesso")) << k.texto();
  // The message joins the invoice number 883 with the series and the local number, padded to six
  // digits: 9 becomes 000009.
  EXPECT_TRUE(
      k.tudo().contains("NFSe Nº 883 (1 000009). ATENÇÃO: O cancelamento definitivo dessa NFS-e requer "
                        "aprovação do fiscal da prefeitura."))
      << k.texto();
  ArquivosNomeados(cancelamento, k.tudo(), {"Cancelar_Nfse_883.txt"});
  if (sistema == 156) {
    // The count is asserted first because the loop below would pass without checking anything if
    // no cancellation had been sent. The bodies are compared as parsed JSON, so key order and
    // spacing do not matter.
    ASSERT_EQ(Contar("POST /vh/v1/nfse/cancelar"), 1) << Rotas();
    for (const auto& p : FFake->Pedidos())
      if (p.alvo == "/vh/v1/nfse/cancelar")
        EXPECT_EQ(nlohmann::json::parse(p.corpo),
                  nlohmann::json::parse(R"({"ids":["803"],"motivo_cancelamento":"Cancelamento"})"));
  } else {
    // TecnoSpeed takes the document's id in the path, where VHSys takes a list of ids in the body.
    EXPECT_EQ(Contar("POST /ts/nfse/cancelar/doc-3"), 1) << Rotas();
    QFile guardado(QDir(cancelamento).filePath("Cancelar_Nfse_883.txt"));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    // The file holds the note's XML from the xml route, not the JSON reply to the cancellation.
    EXPECT_EQ(guardado.readAll(), "<nfse numero=\"883\"/>");
    // The issue protocol stays the batch's.
    const QString lotes = Exportar(sistema, "TZuliDCLoteRPSProtocolo");
    // Batch 9 still shows p-3; the cancellation's own protocol, prot-canc, has not taken its
    // place.
    EXPECT_TRUE(lotes.contains(";9;p-3;")) << lotes.toStdString();
  }

  // Searches the three folders with their subfolders, after all the runs, so that files from the
  // refusal and the cancellation are covered too.
  for (const QString& d : {pasta, consulta, cancelamento})
    for (QDirIterator it(d, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray conteudo = f.readAll();
      // The list joins the account's password and key, the two tokens the demo step enciphers, and
      // the access token the fake hands out. The search is for a plain run of bytes, so it finds a
      // secret inside a longer text as well.
      for (const char* segredo : {"senha-da-conta", "chave-da-conta", "tok-api-headless", "tok-pref", "tok-a"})
        EXPECT_FALSE(conteudo.contains(segredo)) << f.fileName().toStdString() << " " << segredo;
    }
}

// The generated names, Sistema156 and Sistema159, keep to letters and digits, as GoogleTest
// requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Sistemas, GatewaysHeadless, ::testing::Values(156, 159),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace

// The developer's check runs only on the test account of the installation's
// settings, enciphered there; it sends the certificate of the office the
// command names and no other; its menu entry shows only beside the marker.
TEST_F(ProgramaGateways, TesteVHSysPelaLinhaDeComando) {
  FFake->Limpar();
  const auto demo = Rodar(156, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto();
  // Passes no office unless the caller adds one in extra; the certificate check below depends on
  // that difference.
  const auto testar = [](const QString& tipo, const QStringList& extra = {}) {
    return Rodar(156, QStringList{"--run", "TZuliDPTesteVHSys", "pTipoTeste=" + tipo} + extra);
  };

  // No account is stored yet, so login stops before any request and names the three missing
  // settings in one line.
  auto t = testar("1");
  EXPECT_TRUE(
      t.tudo().contains("nao: informe nas configurações da instalação VHSysTeste/Login, VHSysTeste/Senha, "
                        "VHSysTeste/SecretKey."))
      << t.texto();
  EXPECT_TRUE(FFake->Pedidos().empty());

  {
    // Written through Settings and not as plain text, since the enciphering happens there. The
    // block ends the object's life before the file is read raw below.
    platform::Settings ini(FPrograma->configuracao());
    ini.setValue("VHSysTeste/Login", "dev-login");
    ini.setValue("VHSysTeste/Senha", "senha-teste-dev");
    ini.setValue("VHSysTeste/SecretKey", "chave-teste-dev");
    ini.setValue("VHSysTeste/ConsumerId", "consumidor-dev");
    ini.setValue("VHSysTeste/Token", "tok-teste-dev");
    ini.sync();
  }
  QFile bruto(FPrograma->configuracao());
  ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
  const QByteArray texto = bruto.readAll();
  // Only the password, the key and the token are looked for; the login and the consumer id are not
  // in the list.
  for (const char* segredo : {"senha-teste-dev", "chave-teste-dev", "tok-teste-dev"})
    EXPECT_FALSE(texto.contains(segredo)) << segredo;

  // Two answers on one route for two runs: the first login is refused with a message, the second
  // succeeds.
  FFake->Responder("POST /vh/v1/auth/login", R"({"success":false,"data":{"message":"Login recusado"}})", 401);
  FFake->Responder("POST /vh/v1/auth/login", R"({"success":true,"data":{"access_token":"tok-dev"}})");
  t = testar("1");
  EXPECT_TRUE(t.tudo().contains("nao: ")) << t.texto();
  EXPECT_TRUE(t.tudo().contains("Login recusado")) << t.texto();
  t = testar("1");
  EXPECT_TRUE(t.tudo().contains("sim  ")) << t.texto();
  // Asserted because the second request, the accepted login, is read by index next.
  ASSERT_EQ(FFake->Pedidos().size(), 2u);
  // Enciphered in the settings file, the key must reach the gateway deciphered: it goes in a
  // header, while login and password go in the body.
  EXPECT_EQ(FFake->Pedidos()[1].cabecalho("secret-key"), "chave-teste-dev");
  EXPECT_EQ(nlohmann::json::parse(FFake->Pedidos()[1].corpo),
            nlohmann::json::parse(R"({"login":"dev-login","password":"senha-teste-dev"})"));

  // base64: the certificate of the office named, never office 1's unasked.
  FFake->Limpar();
  FFake->Responder("POST /vh/v1/certificado/salvar", R"({"success":true,"data":{"id":3}})");
  // Without --office the selection leads to no certificate, so the run must end in the error
  // message and send nothing.
  t = testar("4");
  EXPECT_TRUE(FFake->Pedidos().empty()) << t.texto();
  EXPECT_TRUE(t.tudo().contains("não tem certificado")) << t.texto();
  t = testar("4", {"--office", "1"});
  ASSERT_EQ(FFake->Pedidos().size(), 1u) << t.texto();
  QFile pfx(nfse_teste::pki().clientePfx());
  ASSERT_TRUE(pfx.open(QIODevice::ReadOnly));
  const auto corpo = nlohmann::json::parse(FFake->Pedidos()[0].corpo);
  // The certificate was stored as enciphered base64, decoded by the program and encoded again for
  // sending; equality with the file shows that the round trip kept its bytes.
  EXPECT_EQ(corpo.value("certificado_base64", ""), pfx.readAll().toBase64().toStdString());
  EXPECT_EQ(FFake->Pedidos()[0].cabecalho("consumer-id"), "consumidor-dev");
  EXPECT_TRUE(t.tudo().contains("True")) << t.texto();

  t = testar("10");
  EXPECT_TRUE(t.tudo().contains("não faz parte desta plataforma")) << t.texto();
  // Still the one request from the certificate check: this type answers with a message alone.
  EXPECT_EQ(FFake->Pedidos().size(), 1u);

  // Listed with its menu path only beside the marker file.
  const auto entrada = [] {
    const QString lista = Rodar(156, {"--list"}).out;
    static const QRegularExpression linha(QStringLiteral("^TZuliDPTesteVHSys\\t.*$"),
                                          QRegularExpression::MultilineOption);
    return linha.match(lista).captured(0);
  };
  // Without the marker the class is still listed and can be run; only the menu path is absent.
  const QString sem = entrada();
  EXPECT_TRUE(sem.startsWith("TZuliDPTesteVHSys\tDP\t")) << sem.toStdString();
  EXPECT_FALSE(sem.contains("template")) << sem.toStdString();
  // An empty file is enough, as the menu code tests only that it exists. It is placed in the
  // working folder because that code looks it up by a relative name.
  QFile marcador(QDir(FPrograma->caminho("trabalho")).filePath("habilitar.vhsys"));
  ASSERT_TRUE(marcador.open(QIODevice::WriteOnly));
  marcador.close();
  EXPECT_TRUE(entrada().endsWith("Utilitários > template")) << entrada().toStdString();
}
