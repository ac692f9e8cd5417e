// The providers that send in batches of a limit through the program's --run
// on the demo office against the loopback fake, with their own call objects:
// a range of 120 in three batches of their own lots, each written and sent
// with its logs in the folder named and their paths printed, the query of
// the three marking the invoices; no file holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
// The document is escaped in both forms; comResultado only decides whether an outputXML element
// stands around it or it is the direct text of the Response element.
std::string Envelope(const char* operacao, const std::string& doc, bool comResultado) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + std::string(operacao) +
         "Response>" + (comResultado ? "<outputXML>" + Esc(doc) + "</outputXML>" : Esc(doc)) + "</" + operacao +
         "Response></s:Body></s:Envelope>";
}
std::string Nfses() {
  // Every RPS of the first lot of three: a lot left partly without NFS-e fails the run.
  return "<ConsultarLoteRpsResposta><ListaNfse>" + zuli::provedores_teste::Comps({"1", "2", "3"}) +
         "</ListaNfse></ConsultarLoteRpsResposta>";
}

// One provider under test: the number that selects it, the actions of its send and of its batch
// query, and the root element of its answer to a send.
struct Sistema {
  int codigo;
  const char* acaoEnvio;
  const char* acaoLote;
  const char* raiz;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Sistema. Without
// it a failure would print the struct's raw bytes, pointers included.
void PrintTo(const Sistema& s, std::ostream* os) { *os << s.codigo; }

class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<Sistema>> {
 protected:
  static void SetUpTestSuite() { Abrir({{PROVEDORES_LOTE_LIB, "libZzProvedoresLoteTeste.so"}}); }
};

// Answers are queued before the program starts; then come the demo office, the send of the range,
// the query of the three lots and an export that reads back the marks.
TEST_P(Headless, TresLotesPeloPrograma) {
  const Sistema& s = GetParam();
  // System 59 differs twice: its answers carry no outputXML element, and it asks for the situation
  // before the batch.
  const bool dbseller = s.codigo == 59;
  FFake->Limpar();
  // Three answers on one path and action are handed out in the order they were set, so the first
  // send gets lot 7 with P-7, the second 8 with P-8, the third 9 with P-9.
  for (int lote : {7, 8, 9})
    FFake->Responder("/envio", s.acaoEnvio,
                     Envelope(s.codigo == 62 ? "GerarNfse" : "RecepcionarLoteRps",
                              std::string("<") + s.raiz + "><NumeroLote>" + std::to_string(lote) +
                                  "</NumeroLote><Protocolo>P-" + std::to_string(lote) + "</Protocolo></" + s.raiz + ">",
                              !dbseller));
  if (dbseller)
    FFake->Responder("/consulta", "urn:situacao",
                     Envelope("ConsultarSituacaoLoteRps",
                              "<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao>"
                              "</ConsultarSituacaoLoteRpsResposta>",
                              false));
  // Set once although three lots are queried: the fake goes on giving its last answer.
  FFake->Responder("/consulta", s.acaoLote, Envelope("ConsultarLoteRps", Nfses(), !dbseller));
  const platform::test::Saida demo = Rodar(s.codigo, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();

  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(s.codigo));
  QDir().mkpath(pasta);
  // pLote names only the first lot; the program has to split 1 to 120 by itself and number the
  // following lots 8 and 9.
  const platform::test::Saida r =
      Rodar(s.codigo, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                       "pNumNotaFinal=120", "pLote=7", "pPath=" + pasta, "--office", "1"});
  const QString texto = r.tudo();
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  for (const char* arquivo : {"Lote_RPS_7.xml", "Lote_RPS_8.xml", "Lote_RPS_9.xml", "Envio_Lote_7_response.xml",
                              "Envio_Lote_8_response.xml", "Envio_Lote_9_response.xml"}) {
    EXPECT_TRUE(QFile::exists(QDir(pasta).filePath(arquivo))) << arquivo << "\n" << texto.toStdString();
    // Only the response logs must have their paths printed; for the Lote_RPS files it is enough
    // that they exist.
    if (QByteArray(arquivo).endsWith("response.xml"))
      EXPECT_TRUE(texto.contains(QDir(pasta).filePath(arquivo))) << arquivo;
  }
  // Each comparison adds 1 or 0, so envios counts the requests to the send path alone. Exactly 3
  // rules out a lot sent twice or two lots joined.
  int envios = 0;
  for (const auto& p : FFake->Pedidos()) envios += p.caminho == "/envio";
  EXPECT_EQ(envios, 3) << texto.toStdString();

  // The three batches asked again, by themselves.
  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(s.codigo));
  QDir().mkpath(consulta);
  // The lot number is given as a range here, so one run covers the three lots.
  const platform::test::Saida q = Rodar(s.codigo, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                                                   "pNumeroLoteRPS=7-9", "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  // The count of 3 comes from the RPS 1, 2 and 3 listed in Nfses(); change one and the other must
  // follow.
  EXPECT_TRUE(q.tudo().contains("confirmou a geração de 3 NFSe")) << q.tudo().toStdString();
  const QString marcadas =
      Rodar(s.codigo, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
  // Both folders are searched, since the send and the query each write logs of their own.
  SemSegredos(pasta);
  SemSegredos(consulta);
}

// System 62 has empty actions and answers with GerarNfseResposta; the test picks the GerarNfse
// operation for it by its number.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless,
                         ::testing::Values(Sistema{25, "http://www.abrasf.org.br/nfse.xsd/RecepcionarLoteRps",
                                                   "http://www.abrasf.org.br/nfse.xsd/ConsultarLoteRps",
                                                   "EnviarLoteRpsResposta"},
                                           Sistema{62, "", "", "GerarNfseResposta"},
                                           Sistema{59, "urn:envio", "urn:lote", "EnviarLoteRpsResposta"}),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param.codigo); });

}  // namespace
