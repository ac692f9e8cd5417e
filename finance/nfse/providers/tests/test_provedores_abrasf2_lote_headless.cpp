// The whole-range ABRASF 2.0x providers through the program's --run on the
// demo office against the loopback fake: the batch and the exchange logs in
// the folder named and their paths printed, the invoices marked by the query
// that follows the send (by the answer itself for system 49), the query by
// itself again, and a range backwards refused before anything is sent.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Escapes the markup (for example < becomes &lt;), so the inner document travels as plain text
// inside the SOAP result element rather than as child elements.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
using zuli::provedores_teste::Comps;
// Must stay above kAceito and kConsulta: constants in one file are initialised from top to bottom,
// and both are built from this one.
const std::string kNs = "xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
// Accepts the batch with a protocol but no invoice list, so systems answered with it can only
// learn the invoices from the query that follows.
const std::string kAceito = "<EnviarLoteRpsResposta " + kNs +
                            "><NumeroLote>7</NumeroLote><DataRecebimento>2026-12-02T10:00:00</DataRecebimento>"
                            "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
const std::string kConsulta =
    "<ConsultarLoteRpsResposta " + kNs + "><ListaNfse>" + Comps() + "</ListaNfse></ConsultarLoteRpsResposta>";
// The same resposta name opens and closes the wrapper, resultado names the element holding the
// escaped doc, and both vary by system: 41 and 37 read outputXML, 19 and 49 read return.
std::string Saida(const std::string& resposta, const std::string& resultado, const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><r:" + resposta +
         " xmlns:r=\"urn:r\"><" + resultado + ">" + Esc(doc) + "</" + resultado + "></r:" + resposta +
         "></soap:Body></soap:Envelope>";
}

class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  // Runs once for the suite, so all four systems share the fake server and the program. That is
  // why the test clears the fake first and puts the system number in its folder names.
  static void SetUpTestSuite() {
    Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}, {ABRASF2_TESTE_LIB, "libZzAbrasf2LoteTeste.so"}});
  }
  // Each system's answers: the send's, then the query's, under their actions.
  static void Responder(int sistema) {
    // Read at run time because system 19's actions contain the fake's own address.
    const std::string url = FFake->url("").toStdString();
    switch (sistema) {
      case 41:
        FFake->Responder("/envio", "http://nfse.abrasf.org.br/RecepcionarLoteRps",
                         Saida("RecepcionarLoteRpsResponse", "outputXML", kAceito));
        FFake->Responder("/consulta", "http://nfse.abrasf.org.br/ConsultarLoteRps",
                         Saida("ConsultarLoteRpsResponse", "outputXML", kConsulta));
        break;
      case 37:
        FFake->Responder("/envio", "urn:nfse-remessa-teste/RecepcionarLoteRps",
                         Saida("RecepcionarLoteRpsResponse", "outputXML", kAceito));
        FFake->Responder("/consulta", "urn:nfse-remessa-teste/ConsultarLoteRps",
                         Saida("ConsultarLoteRpsResponse", "outputXML", kConsulta));
        break;
      // The synchronous answer here carries only the batch number and protocol, with no ListaNfse,
      // so the query is still needed.
      case 19:
        FFake->Responder("/envio", url + "/envio#EnviarLoteRpsSincrono",
                         Saida("EnviarLoteRpsSincronoResponse", "return",
                               "<EnviarLoteRpsSincronoResposta " + kNs +
                                   "><NumeroLote>7</NumeroLote><Protocolo>P-77</Protocolo>"
                                   "</EnviarLoteRpsSincronoResposta>"));
        FFake->Responder("/consulta", url + "/consulta#ConsultarLoteRps",
                         Saida("ConsultarLoteRpsResponse", "return", kConsulta));
        break;
      // The send is registered under an empty action and its answer already holds the invoice
      // list. No query answer is registered.
      case 49:
        FFake->Responder("/envio", "",
                         Saida("EnviarLoteRpsSincronoResponse", "return",
                               "<EnviarLoteRpsSincronoResposta " + kNs + "><ListaNfse>" + Comps() +
                                   "</ListaNfse></EnviarLoteRpsSincronoResposta>"));
        break;
    }
  }
};

TEST_P(Headless, GeraEnviaEMarcaPeloPrograma) {
  const int sistema = GetParam();
  FFake->Limpar();
  Responder(sistema);
  // Loads the demo office that the later runs work on, hence the ASSERT that stops the test if it
  // fails.
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  const QStringList lote{
      "--run",   "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1", "pNumNotaFinal=2",
      "pLote=7", "pPath=" + pasta,         "--office",        "1"};
  // Index 4 is pNumNotaInicio, so the range becomes 3 to 2 while every other argument stays valid.
  QStringList invertida = lote;
  invertida.replace(4, "pNumNotaInicio=3");
  const auto recusada = Rodar(sistema, invertida);
  EXPECT_NE(recusada.rc, 0) << recusada.tudo().toStdString();
  // Also shows that the demo load sent nothing, which keeps the request count further down exact.
  EXPECT_TRUE(FFake->Pedidos().empty());

  QStringList envio = lote;
  // Position 8 is just before --office, so the extra parameter stays among those of --run.
  if (sistema == 49) envio.insert(8, "pIdUnicoNfse=40");
  const auto r = Rodar(sistema, envio);
  const QString texto = r.tudo();
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QDir(pasta).filePath("Envio_Lote_7_response.xml"))) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Envio_Lote_7_request.xml")));
  // One request for system 49, the send alone; two for the others, the send and its query.
  EXPECT_EQ(FFake->Pedidos().size(), sistema == 49 ? 1u : 2u) << texto.toStdString();
  // Reads the marks back through a separate export run, so they must have outlived the run that
  // sent the batch.
  const QString marcadas =
      Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
  // The rest repeats the query, for which system 49 has no answer registered.
  if (sistema == 49) return;

  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  // Asks for batch 7, the number used in the send, and writes to a folder of its own, apart from
  // the send's files.
  const auto q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                 "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  EXPECT_TRUE(q.tudo().contains("A consulta do lote confirmou a geração de 2 NFSe")) << q.tudo().toStdString();
}

// A system added here also needs a case in Responder, whose switch has no default. The name
// generator turns 41 into Sistema41, since test names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(41, 49, 19, 37),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
