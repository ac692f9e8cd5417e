// The gateways through the program's --run on the demo office against the
// loopback fake: the batch process issues one RPS per batch and records its
// ids and protocol, the query marks the invoice, a refused issue records
// nothing, and no file of the batch folder holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "fake_gateway.h"
#include "programa_sem_tela.h"

namespace {

using zuli::test::FakeGateway;

class GatewaysHeadless : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{GATEWAYS_TESTE_LIB, "libZzGatewaysTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FFake = new FakeGateway;
    FPrograma->instalarCertificadoNfse();
    FPrograma->configurar("VHSys/UrlBase", FFake->url("/vh/"));
    FPrograma->configurar("TecnoSpeed/UrlBase", FFake->url("/ts/"));
    FPrograma->configurar("VHSys/Login", "conta");
    FPrograma->configurar("VHSys/Senha", "senha-da-conta");
    FPrograma->configurar("VHSys/SecretKey", "chave-da-conta");
    FPrograma->ambiente("ZULI_TESTE_PFX", nfse_teste::pki().clientePfx());
    FPrograma->ambiente("ZULI_TESTE_PFX_SENHA", nfse_teste::kSenhaPfx);
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  static platform::test::Saida Rodar(int sistema, const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    return FPrograma->rodar(QStringLiteral("g%1.fdb").arg(sistema), args);
  }
  static platform::test::Saida Emitir(int sistema, int nota, int lote, const QString& pasta) {
    return Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1",
                           "pNumNotaInicio=" + QString::number(nota), "pNumNotaFinal=" + QString::number(nota),
                           "pLote=" + QString::number(lote), "pPath=" + pasta, "--office", "1"});
  }
  static QString Exportar(int sistema, const char* registro) {
    return Rodar(sistema, {"--export", registro, "--where", "CODIGOESCRIT=1"}).out;
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline FakeGateway* FFake = nullptr;
};

// The routes of each gateway: issue (sign in, cities, company, certificate,
// the RPS) and query, then the refusal of the next issue.
void Roteirizar(FakeGateway& f, int sistema) {
  if (sistema == 156) {
    f.Responder("POST /vh/v1/auth/login", R"({"success":true,"data":{"access_token":"tok-a"}})");
    f.Responder("GET /vh/v1/cidade?codigo_ibge=8105", R"({"success":true,"data":[{"id":5}]})");
    f.Responder("GET /vh/v1/cidade?codigo_ibge=4205407", R"({"success":true,"data":[{"id":6}]})");
    f.Responder("POST /vh/v1/empresa/salvar", R"({"success":true,"data":{"id":7,"consumer_id":"c"}})");
    f.Responder("PUT /vh/v1/empresa/atualizar/7", R"({"success":true,"data":{"id":7,"consumer_id":"c"}})");
    f.Responder("POST /vh/v1/empresa/config", R"({"success":true})");
    f.Responder("POST /vh/v1/certificado/salvar", R"({"success":true,"data":{"id":1}})");
    f.Responder("POST /vh/v1/nfse/salvar",
                R"({"success":true,"data":{"id":800,"cliente":{"id":70},"nfs_total":{"id":80}}})");
    f.Responder("POST /vh/v1/nfse/emitir", R"({"success":true})");
    f.Responder("GET /vh/v1/nfse/id/800",
                R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"880","serie_rps":"1",)"
                R"("numeracao_rps":"1","nota_data_emissao_rps":"2024-03-05","nota_chave":"AB12",)"
                R"("nota_xml":"http://x/n.xml","nota_key":"k1"}})");
    f.Responder("POST /vh/v1/nfse/salvar", R"({"success":false,"data":{"message":"CNAE invalido"}})", 400);
  } else {
    f.Responder("GET /ts/nfse/cidades/8105", "{}");
    f.Responder("GET /ts/certificado/45712389000136",
                R"({"id":"cert-1","vencimento":"2099-01-31","nome":"DEMO 45712389000136"})");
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

TEST_P(GatewaysHeadless, EmiteConsultaERecusaPeloPrograma) {
  const int sistema = GetParam();
  FFake->Limpar();
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto();
  Roteirizar(*FFake, sistema);
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  const auto rotas = [] {
    std::string r;
    for (const auto& s : FFake->Rotas()) r += s + "\n";
    return r;
  };

  const auto r = Emitir(sistema, 1, 7, pasta);
  EXPECT_EQ(r.rc, 0) << r.texto() << rotas();
  const QString protocolos = Exportar(sistema, "TZuliDCLoteRPSProtocolo");
  EXPECT_EQ(protocolos.count('\n'), 2) << protocolos.toStdString();

  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  const auto q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                 "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.texto() << rotas();
  const QString marcadas = Exportar(sistema, "TZuliDMSERVICONOTACOMPLEM");
  EXPECT_TRUE(marcadas.contains(";880;")) << marcadas.toStdString();

  // The gateway refuses the next one: its line says why and nothing is recorded.
  const auto recusa = Emitir(sistema, 2, 8, pasta);
  EXPECT_NE(recusa.rc, 0) << recusa.texto();
  EXPECT_TRUE(recusa.tudo().contains("CNAE invalido")) << recusa.texto() << rotas();
  EXPECT_EQ(Exportar(sistema, "TZuliDCLoteRPSProtocolo"), protocolos);

  for (const QString& d : {pasta, consulta})
    for (QDirIterator it(d, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray conteudo = f.readAll();
      for (const char* segredo : {"senha-da-conta", "chave-da-conta", "tok-api-headless", "tok-pref"})
        EXPECT_FALSE(conteudo.contains(segredo)) << f.fileName().toStdString() << " " << segredo;
    }
}

INSTANTIATE_TEST_SUITE_P(Sistemas, GatewaysHeadless, ::testing::Values(156, 159),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
