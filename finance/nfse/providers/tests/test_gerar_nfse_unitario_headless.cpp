// IssWeb and GO0095 through the program's --run on the demo office against
// the loopback fake: one batch file and its logs per RPS, their paths
// printed, the NFS-e written at once; the query over a range of lots marks
// the invoices again; no file holds the office's secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Escapes a whole XML document so that it travels as plain text inside one SOAP element, the
// caller having to unescape it before parsing.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Soap(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}
// Numbers are derived from the RPS so the final export can be traced back: RPS 2 gives Numero 7002
// and code VER2.
std::string Inf(int rps) {
  const std::string n = std::to_string(7000 + rps);
  return "<InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>VER" + std::to_string(rps) +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao></InfNfse>";
}
// System 44 wraps the answer in a "return" element, while any other value takes the "Result" form,
// such as GerarNfseResult inside GerarNfseResponse.
std::string Resposta(int sistema, const std::string& operacao, const std::string& doc) {
  if (sistema == 44)
    return Soap("<" + operacao + "Response><return>" + Esc(doc) + "</return></" + operacao + "Response>");
  return Soap("<" + operacao + "Response><" + operacao + "Result>" + Esc(doc) + "</" + operacao + "Result></" +
              operacao + "Response>");
}

// The parameter is the system number. SetUpTestSuite runs once for the suite, not once per
// parameter, so the test clears the fake first and puts the system number in its folder names.
class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  static void SetUpTestSuite() { Abrir({{TESTE_LIB, "libZzGerarNfseUnitarioTeste.so"}}, "u"); }
};

TEST_P(Headless, CadaRpsEnviadoEConsultadoPeloPrograma) {
  const int sistema = GetParam();
  const std::string gyn = "http://nfse.teste.gyn/ws/";
  FFake->Limpar();
  // Both RPS register answers under the same path and operation, in the order 1, 2. The test
  // counts on each request getting its own answer, since 7001 and 7002 must both turn up in the
  // export.
  for (int rps : {1, 2}) {
    const std::string nfse = "<CompNfse><Nfse>" + Inf(rps) + "<IdentificacaoRps><Numero>" + std::to_string(rps) +
                             "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></Nfse></CompNfse>";
    // Here the fake is keyed by the bare operation name; the other branch puts the namespace in
    // gyn before it. In both, the send reply nests the note in ListaNfse and the query reply does
    // not.
    if (sistema == 44) {
      FFake->Responder(
          "/envio", "gerarNfse",
          Resposta(44, "gerarNfse", "<GerarNfseResposta><ListaNfse>" + nfse + "</ListaNfse></GerarNfseResposta>"));
      FFake->Responder(
          "/consulta", "consultarNfsePorRps",
          Resposta(44, "consultarNfsePorRps", "<ConsultarNfseRpsResposta>" + nfse + "</ConsultarNfseRpsResposta>"));
    } else {
      FFake->Responder(
          "/envio", gyn + "GerarNfse",
          Resposta(56, "GerarNfse", "<GerarNfseResposta><ListaNfse>" + nfse + "</ListaNfse></GerarNfseResposta>"));
      FFake->Responder(
          "/consulta", gyn + "ConsultarNfseRps",
          Resposta(56, "ConsultarNfseRps", "<ConsultarNfseRpsResposta>" + nfse + "</ConsultarNfseRpsResposta>"));
    }
  }
  const platform::test::Saida demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();

  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  // Notes 1 to 2 starting at lot 10 must give lots 10 and 11, one per RPS.
  const platform::test::Saida r =
      Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                      "pNumNotaFinal=2", "pLote=10", "pPath=" + pasta, "--office", "1"});
  const QString texto = r.tudo();
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  for (int lote : {10, 11}) {
    const QDir d(pasta);
    EXPECT_TRUE(QFile::exists(d.filePath(QStringLiteral("Lote_RPS_%1.xml").arg(lote)))) << texto.toStdString();
    EXPECT_TRUE(QFile::exists(d.filePath(QStringLiteral("Envio_Lote_%1_request.xml").arg(lote))));
    EXPECT_TRUE(texto.contains(d.filePath(QStringLiteral("Envio_Lote_%1_response.xml").arg(lote))))
        << texto.toStdString();
  }
  // Two requests mean one send per RPS and no query yet. The assertion also guards the index into
  // the list just below.
  ASSERT_EQ(FFake->Pedidos().size(), 2u) << texto.toStdString();
  // The password holds markup characters, so system 44 must send it escaped within its element;
  // for 56 only a CDATA section is looked for.
  EXPECT_NE(FFake->Pedidos()[0].corpo.find(sistema == 44 ? "<password>a&amp;b&lt;c</password>" : "<![CDATA["),
            std::string::npos);

  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  const platform::test::Saida q =
      Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=10-11",
                      "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  // The fake was not cleared after the sends, so the count is cumulative: 2 sends plus 2 queries,
  // one per lot in 10-11.
  EXPECT_EQ(FFake->Pedidos().size(), 4u) << q.tudo().toStdString();
  const QString marcadas =
      Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
  // The secret is searched for both raw and XML-escaped, because a logged envelope would carry the
  // escaped form.
  for (const QString& p : {pasta, consulta})
    for (QDirIterator it(p, QDir::Files); it.hasNext();) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray b = f.readAll();
      EXPECT_FALSE(b.contains("a&b<c") || b.contains("a&amp;b&lt;c")) << f.fileName().toStdString();
    }
}

// The generator names the cases Sistema44 and Sistema56. A further value would follow the 56
// branches, as the code only tests for 44.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(44, 56),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
