// The ABRASF 2.0x batches signed per declaration through the program's --run
// on the demo office against the loopback fake: the batch and the exchange
// logs in the folder named, the invoices marked by the answer or the query
// that follows the send, the query by itself again, and a range backwards
// refused before anything is sent.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "nfse_fake.h"
#include "programa_sem_tela.h"

namespace {

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Comp(const char* n) {
  return std::string("<CompNfse><Nfse><InfNfse><Numero>700") + n + "</Numero><CodigoVerificacao>VER" + n +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
         n +
         "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
    "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
const std::string kConsulta = "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Comp("1") + Comp("2") +
                              "</ListaNfse></ConsultarLoteRpsResposta>";
std::string Saida(const std::string& resposta, const std::string& resultado, const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header/><soap:Body><" +
         resposta + "><" + resultado + ">" + Esc(doc) + "</" + resultado + "></" + resposta +
         "></soap:Body></soap:Envelope>";
}

class Headless : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR,
                                                    {{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FFake = new platform::test::FakeNfse;
    FPrograma->instalarCertificadoNfse();
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FPrograma;
  }
  static platform::test::Saida Rodar(int sistema, const QStringList& args) {
    FPrograma->ambiente("ZULI_TESTE_URL", FFake->url(""));
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    return FPrograma->rodar(QStringLiteral("s%1.fdb").arg(sistema), args);
  }
  // Each system's answers to the send and to the query that follows it.
  static void Responder(int sistema) {
    switch (sistema) {
      case 82:
        FFake->Responder("/envio", "RecepcionarLoteRpsEnvio", Saida("RecepcionarLoteRpsResponse", "return", kAceito));
        FFake->Responder("/consulta", "ConsultarLoteRpsEnvio", Saida("ConsultarLoteRpsResponse", "return", kConsulta));
        break;
      case 95:
        FFake->Responder("/envio", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
                         Saida("RecepcionarLoteRpsResponse", "RecepcionarLoteRpsResult", kAceito));
        FFake->Responder("/consulta", "http://tempuri.org/INFSEConsultas/ConsultarLoteRps",
                         Saida("ConsultarLoteRpsResponse", "ConsultarLoteRpsResult", kConsulta));
        break;
      case 126:
        FFake->Responder("/envio", "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
                         Saida("Recepcionarloterpssincronoresponse", "outputXML",
                               "<EnviarLoteRpsSincronoResposta><ListaNfse>" + Comp("1") + Comp("2") +
                                   "</ListaNfse></EnviarLoteRpsSincronoResposta>"));
        break;
    }
  }
  static void ResponderConsulta(int sistema) {
    if (sistema != 126) return Responder(sistema);
    for (const char* n : {"1", "2"})
      FFake->Responder("/consulta", "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEPORRPS",
                       Saida("Consultarnfseporrpsresponse", "outputXML",
                             "<ConsultarNfseRpsResposta>" + Comp(n) + "</ConsultarNfseRpsResposta>"));
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
};

TEST_P(Headless, GeraEnviaEMarcaPeloPrograma) {
  const int sistema = GetParam();
  FFake->Limpar();
  Responder(sistema);
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  const QStringList lote{
      "--run",   "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1", "pNumNotaFinal=2",
      "pLote=7", "pPath=" + pasta,         "--office",        "1"};
  QStringList invertida = lote;
  invertida.replace(4, "pNumNotaInicio=3");
  const auto recusada = Rodar(sistema, invertida);
  EXPECT_NE(recusada.rc, 0) << recusada.tudo().toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());

  const auto r = Rodar(sistema, lote);
  const QString texto = r.tudo();
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains("_response.xml")) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), sistema == 126 ? 1u : 2u) << texto.toStdString();
  const QString marcadas =
      Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;

  FFake->Limpar();
  ResponderConsulta(sistema);
  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  const auto q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                 "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  EXPECT_TRUE(q.tudo().contains("confirmou a geração de")) << q.tudo().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(82, 95, 126),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
