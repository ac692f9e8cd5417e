// Curitiba, SimplISS, PR0350 and Aracaju through the program's --run on the
// demo office against the loopback fake: the batch and the logs in the folder
// named, their paths printed, the query marking the invoices; a refusal exits
// with an error.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Makes a document safe to carry as text inside another: <Situacao> becomes &lt;Situacao&gt;. Only
// system 106 gets its answers in this form, so its provider has to unescape the result before
// parsing it.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
// Carries a single MensagemRetorno, and the refusal line checked below counts "1 problema(s)", so
// adding a message here changes the expected text.
const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Lote invalido"
    "</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
// Served to 106, 74 and 13, which ask for the batch's situation before the batch itself; 80 has no
// such step.
const std::string kSituacao4 =
    "<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>";
using zuli::provedores_teste::Comps;
std::string Lote() {
  return "<ConsultarLoteRpsResposta><ListaNfse>" + Comps() + "</ListaNfse></ConsultarLoteRpsResposta>";
}
// Inserts conteudo as given, so the caller picks its form: Miolo() yields nested elements, Esc() a
// whole document as text. With op "ConsultarLoteRps" the nesting is ConsultarLoteRpsResponse, then
// ConsultarLoteRpsResult.
std::string Operacao(const std::string& op, const std::string& ns, const std::string& conteudo) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op + "Response xmlns=\"" + ns +
         "\"><" + op + "Result>" + conteudo + "</" + op + "Result></" + op + "Response></s:Body></s:Envelope>";
}
// Has no trailing slash while kTempuri has one, which is why the actions built below add "/" to
// the first and not to the second.
const std::string kSis = "http://www.sistema.com.br/Sistema.Ws.Nfse";
const std::string kTempuri = "http://tempuri.org/";
// The inner document without its root: what the SimplISS and Curitiba results hold.
std::string Miolo(const std::string& doc) { return doc.substr(doc.find('>') + 1, doc.rfind('<') - doc.find('>') - 1); }

class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  static void SetUpTestSuite() { Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}}); }
  // The send's answer as each municipality writes it.
  static void ResponderEnvio(int sistema, const std::string& doc) {
    // The same document goes out in four dressings: 80 and 13 get its inner elements in an
    // envelope, 106 the whole document escaped in one, and 74 the bare XML with no envelope.
    // Curitiba (13) also has a path of its own, used for its queries too.
    if (sistema == 80)
      FFake->Responder("/envio", kSis + "/INfseService/RecepcionarLoteRps",
                       Operacao("RecepcionarLoteRps", kSis, Miolo(doc)));
    else if (sistema == 106)
      FFake->Responder("/envio", kTempuri + "INfseServices/RecepcionarLoteRps",
                       Operacao("RecepcionarLoteRps", kTempuri, Esc(doc)));
    else if (sistema == 13)
      FFake->Responder("/curitiba", "http://www.e-governeapps2.com.br/RecepcionarLoteRps",
                       Operacao("RecepcionarLoteRps", "http://www.e-governeapps2.com.br/", Miolo(doc)));
    else
      FFake->Responder("/envio", "Envio_Lote", doc);
  }
  static void ResponderConsulta(int sistema) {
    // One answer is enough for 80: it is asked for the batch directly, with no situation request
    // first.
    if (sistema == 80) {
      FFake->Responder("/consulta", kSis + "/INfseService/ConsultarLoteRps",
                       Operacao("ConsultarLoteRps", kSis, "<ListaNfse>" + Comps() + "</ListaNfse>"));
    } else if (sistema == 106) {
      // Both answers sit on one path and are told apart by the action alone.
      FFake->Responder("/consulta", kTempuri + "INfseServices/ConsultarSituacaoLoteRps",
                       Operacao("ConsultarSituacaoLoteRps", kTempuri, Esc(kSituacao4)));
      FFake->Responder("/consulta", kTempuri + "INfseServices/ConsultarLoteRps",
                       Operacao("ConsultarLoteRps", kTempuri, Esc(Lote())));
    } else if (sistema == 13) {
      // Each request validated first, then the situation and the batch, all at the send's address.
      const std::string base = "http://www.e-governeapps2.com.br";
      FFake->Responder("/curitiba", base + "/ValidarXml", Operacao("ValidarXml", base + "/", "O xml enviado é válido"));
      FFake->Responder("/curitiba", base + "/ConsultarSituacaoLoteRps",
                       Operacao("ConsultarSituacaoLoteRps", base + "/", Miolo(kSituacao4)));
      FFake->Responder("/curitiba", base + "/ConsultarLoteRps",
                       Operacao("ConsultarLoteRps", base + "/", "<ListaNfse>" + Comps() + "</ListaNfse>"));
    } else {
      FFake->Responder("/consulta", "Consulta_Situacao_Lote", kSituacao4);
      FFake->Responder("/consulta", "Consulta_Lote", Lote());
    }
  }
};

// Runs a refused send first and an accepted one after it, over the same demo data. The second
// passing shows that a refusal leaves the invoices and the lot number free to be sent again.
TEST_P(Headless, EnviaEConsultaPeloPrograma) {
  const int sistema = GetParam();
  FFake->Limpar();
  ResponderEnvio(sistema, kRecusado);
  // Asserted rather than expected, since the later runs have no data to work on if the demo office
  // was not created.
  ASSERT_EQ(Rodar(sistema, {"--demo"}).rc, 0);
  const QString recusa = FPrograma->caminho(QStringLiteral("recusa%1").arg(sistema));
  QDir().mkpath(recusa);
  const platform::test::Saida r1 = Rodar(sistema, Gerar(recusa));
  EXPECT_NE(r1.rc, 0) << r1.tudo().toStdString();
  EXPECT_TRUE(r1.tudo().contains("recusou o lote RPS devido a 1 problema(s).")) << r1.tudo().toStdString();

  // Drops the refusal still set on the fake, so that the next send meets the acceptance.
  FFake->Limpar();
  ResponderEnvio(sistema, kAceito);
  ResponderConsulta(sistema);
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  const platform::test::Saida r = Rodar(sistema, Gerar(pasta));
  EXPECT_EQ(r.rc, 0) << r.tudo().toStdString();
  EXPECT_TRUE(r.tudo().contains("foi recebido com sucesso pelo site da prefeitura")) << r.tudo().toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << r.tudo().toStdString();
  // Curitiba writes its logs in a Log subfolder under another name; the other three put
  // Envio_Lote_7_response.xml beside the batch.
  const QString log = sistema == 13 ? QDir(pasta).filePath("Log/EnviarLoteRPS_7_response.xml")
                                    : QDir(pasta).filePath("Envio_Lote_7_response.xml");
  EXPECT_TRUE(r.tudo().contains(log)) << r.tudo().toStdString();
  EXPECT_TRUE(QFile::exists(log));

  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  // A separate run of the program, so what it knows about batch 7 has to come from what the send
  // stored.
  const platform::test::Saida q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                                                  "pNumeroLoteRPS=7", "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  const QString marcadas =
      Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
}

// The generated names, such as Sistema80, hold only letters and digits, as GoogleTest requires of
// parameter names.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(80, 106, 74, 13),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
