// The batch query through the program's --run: the interval of batches, one
// that fails said and the others still queried, each file named, exit 1.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

#include "loopback_peer.h"

namespace {

using Resultado = platform::test::Saida;

// The answer for batch 7: two notes tied to RPS 1 and 2 of series T. The values 9001 and CD34 come
// from different notes, so the export check at the end covers both.
const std::string Resposta7 =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>9001</Numero><CodigoVerificacao>AB12</CodigoVerificacao>"
    "<DataEmissao>2026-12-02T09:10:11</DataEmissao><IdentificacaoRps><Numero>1</Numero><Serie>T</Serie>"
    "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>"
    "<CompNfse><Nfse><InfNfse><Numero>9002</Numero><CodigoVerificacao>CD34</CodigoVerificacao>"
    "<DataEmissao>2026-12-02T09:10:12</DataEmissao><IdentificacaoRps><Numero>2</Numero><Serie>T</Serie>"
    "<Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>";
// A refusal under the same root element as a good answer, so it is told apart by its content. Code
// and text reach the user joined as "E92 - Lote inexistente".
const std::string Resposta9 =
    "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno><MensagemRetorno>"
    "<Codigo>E92</Codigo><Mensagem>Lote inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
    "</ConsultarLoteRpsResposta>";

class ConsultaHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{CONSULTA_TESTE_LIB, "libZzConsultaTeste.so"}});
    // A fatal assertion only returns from this function, so the peer is not created when the
    // program could not be prepared.
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPeer = new platform::test::LoopbackPeer;
    FPeer->srv->Post("/ws", [](const httplib::Request& req, httplib::Response& res) {
      ++FPedidos;
      // Chosen by the protocol found in the request body: PROT-7 gets the notes and whatever else
      // is asked gets the refusal.
      const std::string& corpo = req.body.find("PROT-7") != std::string::npos ? Resposta7 : Resposta9;
      res.set_content("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
                          "</soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
    });
    FPeer->iniciar();
    // Runs once, on the same consulta.fdb that the later calls open, so the test depends on it
    // having succeeded.
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  static void TearDownTestSuite() {
    delete FPeer;
    delete FPrograma;
  }

  static Resultado rodar(const QStringList& args) {
    // Set again before each run because the address exists only once the peer has started.
    FPrograma->ambiente("ZULI_TESTE_URL_CONSULTA", FPeer->url("/ws", false));
    return FPrograma->rodar("consulta.fdb", args);
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::LoopbackPeer* FPeer = nullptr;
  // Atomic because the peer's handler raises it while the test reads it. It is never reset, so the
  // exact count expected below allows for one querying run per suite.
  static inline std::atomic<int> FPedidos{0};
};

TEST_F(ConsultaHeadless, OsLotesDoIntervaloComProtocoloSaoConsultadosEUmQueFalhaDaSaida1) {
  const QString saida = FPrograma->caminho("consultas");
  const Resultado r = rodar({"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7-9",
                             "pPastaDestino=" + saida, "--office", "1"});
  const std::string tudo = (r.out + r.err).toStdString();
  // Batch 7 succeeds, yet the refusal of batch 9 alone makes the whole run end with 1.
  EXPECT_EQ(r.rc, 1) << tudo;
  // Batch 8 has no protocol: only 7 and 9 are asked.
  EXPECT_EQ(FPedidos.load(), 2);
  const QString texto = r.out + r.err;
  EXPECT_TRUE(texto.contains("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado.")) << tudo;
  EXPECT_TRUE(texto.contains("E92 - Lote inexistente")) << tudo;
  for (const char* arquivo :
       {"NFSe_geradas_Lote_7.xml", "Consulta_Lote_7_response.xml", "Consulta_Lote_9_response.xml"}) {
    const QString caminho = QDir(saida).filePath(QString::fromLatin1(arquivo));
    EXPECT_TRUE(QFile::exists(caminho)) << arquivo;
    EXPECT_TRUE(texto.contains(caminho)) << arquivo << "\n" << tudo;
  }
  // A second process reads the same database, which shows that the notes of batch 7 were kept
  // although the run ended with 1.
  const Resultado exportado = rodar({"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"});
  EXPECT_TRUE(exportado.out.contains("9001")) << exportado.out.toStdString() << exportado.err.toStdString();
  EXPECT_TRUE(exportado.out.contains("CD34")) << exportado.out.toStdString();
}

}  // namespace
