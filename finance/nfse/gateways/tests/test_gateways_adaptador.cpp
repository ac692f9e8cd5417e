// The gateways as the batch adapter runs them for an office of the test
// database: one RPS per batch, the gateway's document kept in the batch
// folder, the ids and the protocol recorded, a refusal recording nothing.
#include <platform/crypto.h>
#include <platform/files.h>
#include <platform/settings.h>

#include <QFile>

#include "../tecnospeed/ZuliNfseTecnoSpeed.h"
#include "../vhsys/ZuliNfseVHSys.h"
#include "ZuliDPGerarArqRpsObj.h"
#include "ZuliNFSeFactory.h"
#include "fake_gateway.h"
#include "rps_lote_fixture.h"
#include "testclock.h"

using namespace platform;
namespace nfse = zuli::nfse;
using zuli::test::FakeGateway;

namespace {

// Both gateways run against one fake server shared by the suite, while the database rows are
// rebuilt before each test. A test scripts the fake's answers, calls Rodar, and then looks at
// three places: the tables, the batch folder and the requests the fake received.
class AdaptadorGateways : public zuli::test::BaseRpsLote {
 protected:
  static void SetUpTestSuite() {
    // GoogleTest calls only the most derived SetUpTestSuite, and this one hides the inherited one,
    // so the base setup has to be called by name.
    BaseRps::SetUpTestSuite();
    FFake = new FakeGateway;
    Settings& s = Settings::current();
    s.setValue("HttpCAArquivo", nfse_teste::pki().caPem());
    s.setValue(nfse::vhsys::kChaveUrl, FFake->url("/vh/"));
    s.setValue(nfse::tecnospeed::kChaveUrl, FFake->url("/ts/"));
    s.setValue(nfse::vhsys::kChaveLogin, "conta");
    s.setValue(nfse::vhsys::kChaveSenha, "senha-da-conta");
    s.setValue(nfse::vhsys::kChaveSecretKey, "chave-da-conta");
    s.sync();
  }
  static void TearDownTestSuite() { delete FFake; }
  void SetUp() override {
    BaseRps::SetUp();
    // The fake outlives the single test, so the requests recorded by the previous one are dropped
    // here; otherwise checks such as Pedidos().empty() would see them.
    FFake->Limpar();
    for (const char* t : {"LOTERPSAPITERCEIROS", "CLIENTEAPITERCEIROS", "ESCRITORIOAPITERCEIROS"})
      FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    FConexao->ExecuteDirect("UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '33334444'");
    // The office lets go of its configuration before the table is emptied, and is linked again
    // only once row 1 has been inserted.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    const FieldCipher& c = FieldCipher::current();
    // The settings travel as Name=value lines parted by CRLF. The user is plain text while the two
    // tokens are enciphered one by one; the certificate is turned into base64 first and enciphered
    // after, so a reader must undo the steps in the opposite order.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES, CERTCONTEUDO, CERTSENHA)"
        " VALUES (1, 'Gateway', '1', ?, ?, ?)",
        {QStringLiteral("UsuarioPrefeitura=u\r\nToken=") + c.encipher("tok-pref") +
             "\r\nTokenApi=" + c.encipher("tok-api-adaptador"),
         c.encipher(QString::fromLatin1(nfse_teste::pki().pfx().toBase64())), c.encipher(nfse_teste::kSenhaPfx)});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    // Two invoices of series A, so a test can have number 1 accepted and still have number 2 to be
    // refused.
    for (int n : {1, 2}) {
      nota("A", n, 7, {{1, "1000.00", nullptr, nullptr, "1", "17.19"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 1, '0', '0')",
          {n});
    }
  }
  // Runs the generator for RPS inicio to fim in the given batch and returns its output text, which
  // the tests print when a check fails. The function returns a value, so it cannot use ASSERT: a
  // wrong generator type is recorded as a failure and an empty text comes back.
  QString Rodar(int sistema, int inicio, int fim, int lote, bool somenteGeracao = false) {
    SistemaNfse(sistema);
    const auto p = Gerador(sistema, inicio, fim, QString::number(lote), QStringLiteral("A"), somenteGeracao);
    // The pointer g only borrows the object; p owns it and must live until ExecutarEmLinhas has
    // returned.
    auto* g = dynamic_cast<TZuliDPGerarArqRpsObj*>(p.get());
    EXPECT_NE(g, nullptr);
    if (!g) return {};
    g->Contexto().FSistemaNFSe = static_cast<TnSistemaNFSe>(sistema);
    g->Contexto().FIgnorarEnvio = somenteGeracao;
    return ExecutarEmLinhas(*g);
  }
  // Counts the whole table, with no filter by batch, so the exact numbers expected hold only
  // because the tests start from emptied tables.
  qint64 Linhas(const char* tabela) {
    return nDMSQLDataSet().PegarQtdRegistro(QString::fromLatin1(tabela), "1", "1 = 1");
  }

  static inline FakeGateway* FFake = nullptr;
  // The clock stands at 10 March 2024, before the 2025-01-31 expiry the scripted certificate
  // carries. The guard is declared after the clock it refers to, so it is built later and
  // destroyed earlier; keep that order.
  TestClock relogio{QDateTime(QDate(2024, 3, 10), QTime(10, 0))};
  ClockGuard guarda{relogio};
};

TEST_F(AdaptadorGateways, TecnoSpeedUmRpsPorLote) {
  FFake->Responder("GET /ts/nfse/cidades/4205407", "{}");
  FFake->Responder("GET /ts/certificado/11222333000181",
                   R"({"id":"cert-1","vencimento":"2025-01-31","nome":"ILHA 11222333000181"})");
  // The 404 stands for a company the gateway does not know yet, which is why a POST route for
  // creating it is scripted next.
  FFake->Responder("GET /ts/empresa/11222333000181", "{}", 404);
  FFake->Responder("POST /ts/empresa", "{}");
  FFake->Responder("POST /ts/nfse", R"({"protocol":"p-1","documents":[{"id":"doc-1"}]})");
  const QString texto = Rodar(159, 1, 1, 7);
  EXPECT_EQ(Linhas("LOTERPSAPITERCEIROS"), 1) << texto.toStdString();
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 1) << texto.toStdString();
  // The name is made of the batch, the RPS number and the series: batch 7, RPS 1 and series A give
  // Lote_7_rps_1_serie_A.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("JsonEnvido_Lote_7_rps_1_serie_A.json"))) << texto.toStdString();
  const auto pedidos = FFake->Pedidos();
  // The issue is the last request of the run, and its body is an array, here holding the one RPS
  // of the batch at index 0.
  const Json doc = Json::parse(pedidos.back().corpo)[0];
  EXPECT_EQ(doc["rps"]["numero"], 1);
  // The area code is the one SetUp wrote into CLIENTE.
  EXPECT_EQ(doc["tomador"]["telefone"]["ddd"], "48");
  EXPECT_EQ(doc["tomador"]["cpfCnpj"], "11444777000161");
  // Municipalities by their IBGE code, as the gateway names its cities.
  EXPECT_EQ(doc["cidadePrestacao"]["codigo"], "4205407");
  EXPECT_EQ(doc["tomador"]["endereco"]["codigoCidade"], "4205407");

  // A refused issue records nothing.
  FFake->Trocar("POST /ts/nfse", R"({"error":{"message":"CNAE invalido"}})", 400);
  const QString recusa = Rodar(159, 2, 2, 8);
  EXPECT_TRUE(recusa.contains("CNAE invalido")) << recusa.toStdString();
  // Still the one row of batch 7: the refused RPS 2 of batch 8 added none.
  EXPECT_EQ(Linhas("LOTERPSAPITERCEIROS"), 1);
}

TEST_F(AdaptadorGateways, VHSysUmRpsPorLote) {
  FFake->Responder("POST /vh/v1/auth/login", R"({"success":true,"data":{"access_token":"tok-a"}})");
  FFake->Responder("POST /vh/v1/empresa/salvar", R"({"success":true,"data":{"id":7,"consumer_id":"c"}})");
  FFake->Responder("POST /vh/v1/empresa/config", R"({"success":true})");
  FFake->Responder("POST /vh/v1/certificado/salvar", R"({"success":true,"data":{"id":1}})");
  FFake->Responder("GET /vh/v1/cidade?codigo_ibge=4205407", R"({"success":true,"data":[{"id":6}]})");
  // The reply carries three different ids so that a mix-up would show: 800 for the note, 70 for
  // the customer and 80 for nfs_total.
  FFake->Responder("POST /vh/v1/nfse/salvar",
                   R"({"success":true,"data":{"id":800,"cliente":{"id":70},"nfs_total":{"id":80}}})");
  FFake->Responder("POST /vh/v1/nfse/emitir", R"({"success":true})");
  const QString texto = Rodar(156, 1, 1, 7);
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 1) << texto.toStdString();
  // With VHSys the note's own id serves as the protocol of the batch.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "1 = 1").toString(), "800");
  // The customer's id at the gateway is kept under the local customer code, so 70 belongs to
  // customer 7.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CLIENTEAPITERCEIROS", "ID", "CODIGOCLIENTE = 7").toInt(), 70);
}

// Generate-only: each gateway writes its note as it would go, and neither
// signs in nor sends; nothing is recorded as sent.
TEST_F(AdaptadorGateways, AGenerateOnlyRunWritesTheNoteAndReachesNoGateway) {
  for (const int sistema : {156, 159}) {
    SCOPED_TRACE(sistema);
    FFake->Limpar();
    const QString texto = Rodar(sistema, 1, 1, 7, true);
    const QString arquivo = FPasta.filePath("JsonEnvido_Lote_7_rps_1_serie_A.json");
    // Stops here when the file is absent, since its content is parsed below.
    ASSERT_TRUE(QFile::exists(arquivo)) << texto.toStdString();
    EXPECT_TRUE(FFake->Pedidos().empty()) << texto.toStdString();
    EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 0);
    const Json doc = Json::parse(Nutilarquivo::LerArquivo(arquivo).toStdString());
    // The two documents differ in shape: TecnoSpeed's is an array of notes, VHSys's a single
    // object whose RPS number is a string.
    if (sistema == 159) EXPECT_EQ(doc[0]["cidadePrestacao"]["codigo"], "4205407");
    if (sistema == 156) EXPECT_EQ(doc["numeracao_rps"], "1");
    // Both systems write the same file name, so the first one's file must go or it would satisfy
    // the check for the second.
    QFile::remove(arquivo);
  }
}

}  // namespace
