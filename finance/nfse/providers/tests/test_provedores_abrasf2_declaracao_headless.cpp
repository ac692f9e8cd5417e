// The ABRASF 2.0x batches signed per declaration through the program's --run
// on the demo office against the loopback fake: the batch and the exchange
// logs in the folder named, the invoices marked by the answer or the query
// that follows the send, the query by itself again; a range backwards
// refused before anything is sent and the municipality's refusal, both exit 1.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Turns the angle brackets, ampersands and double quotes of a document into entities, so that
// inside a SOAP result it is plain text and not child elements. The program has to unescape it
// before it can read the answer.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
// One digit feeds three fields: "1" gives the NFS-e number 7001, the code VER1 and the RPS number
// 1. The RPS number ties the entry to its invoice, and the first two are the values the tests look
// for in the exported table.
std::string Comp(const char* n) {
  return std::string("<CompNfse><Nfse><InfNfse><Numero>700") + n + "</Numero><CodigoVerificacao>VER" + n +
         "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao><DeclaracaoPrestacaoServico>"
         "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
         n +
         "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
         "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>";
}
// 126 and 17 issue in the send's answer; the others are asked after it.
bool Sincrono(int sistema) { return sistema == 126 || sistema == 17; }
// The send's answer document of each kind around its content.
std::string Envio(int sistema, const std::string& conteudo) {
  const std::string raiz = Sincrono(sistema) ? "EnviarLoteRpsSincronoResposta" : "EnviarLoteRpsResposta";
  return "<" + raiz + ">" + conteudo + "</" + raiz + ">";
}
// The synchronous kind gets both NFS-e straight away. The other kind gets just batch 7 and the
// protocol P-77, with no NFS-e, so there the invoices can be marked only through the query that
// follows.
std::string Aceito(int sistema) {
  return Envio(sistema, Sincrono(sistema) ? "<ListaNfse>" + Comp("1") + Comp("2") + "</ListaNfse>"
                                          : "<NumeroLote>7</NumeroLote><DataRecebimento>2026-12-02T10:00:00"
                                            "</DataRecebimento><Protocolo>P-77</Protocolo>");
}
// Holds the message list without a root element, so that Envio can wrap it in the answer of either
// kind.
const std::string kRecusa =
    "<ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno>";
// Both NFS-e in a single answer, for the systems asked about the batch as a whole; 126 and 17 get
// their answers built in ResponderConsulta.
const std::string kConsulta = "<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + Comp("1") + Comp("2") +
                              "</ListaNfse></ConsultarLoteRpsResposta>";
// The element names are parameters because they differ between systems, in letter case too, while
// the envelope around them stays the same.
std::string Saida(const std::string& resposta, const std::string& resultado, const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header/><soap:Body><" +
         resposta + "><" + resultado + ">" + Esc(doc) + "</" + resultado + "></" + resposta +
         "></soap:Body></soap:Envelope>";
}

class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  static void SetUpTestSuite() { Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}}); }
  // Each test on a database of its own for the system.
  static platform::test::Saida Rodar(int sistema, const QStringList& args) {
    // Runs before the program is started on every call, so the exports that check a result use the
    // same system as the run that produced it.
    Apontar(sistema);
    // The name of a parameterised test has a slash and the suffix given at the instantiation, and
    // a slash would split the file path. Keeping the part before it and adding the system gives
    // GeraEnviaEMarcaPeloPrograma_s82.fdb. The name is the same for every call within a test, so
    // what --demo creates is there for --run and --export.
    const QString teste = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
    return FPrograma->rodar(QStringLiteral("%1_s%2.fdb").arg(teste.section(u'/', 0, 0)).arg(sistema), args);
  }
  // Each system's answer to the send.
  static void ResponderEnvio(int sistema, const std::string& doc) {
    // Systems differ in the action string, the response element and the result element, and all
    // three have to agree with what the provider sends and reads. 95 and 96 share one contract. A
    // new system in the instantiation needs a case here and in ResponderConsulta, or it gets no
    // answer.
    switch (sistema) {
      case 82:
        FFake->Responder("/envio", "RecepcionarLoteRpsEnvio", Saida("RecepcionarLoteRpsResponse", "return", doc));
        break;
      case 95:
      case 96:
        FFake->Responder("/envio", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
                         Saida("RecepcionarLoteRpsResponse", "RecepcionarLoteRpsResult", doc));
        break;
      case 126:
        FFake->Responder("/envio", "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
                         Saida("Recepcionarloterpssincronoresponse", "outputXML", doc));
        break;
      case 17:
        FFake->Responder("/envio", "urn:gov:Recepcionar",
                         Saida("RecepcionarLoteRpsSincronoResponse", "outputXML", doc));
        break;
    }
  }
  // Each system's answers to the batch query: the lot's, or one per RPS.
  static void ResponderConsulta(int sistema) {
    switch (sistema) {
      case 82:
        FFake->Responder("/consulta", "ConsultarLoteRpsEnvio", Saida("ConsultarLoteRpsResponse", "return", kConsulta));
        break;
      case 95:
      case 96:
        FFake->Responder("/consulta", "http://tempuri.org/INFSEConsultas/ConsultarLoteRps",
                         Saida("ConsultarLoteRpsResponse", "ConsultarLoteRpsResult", kConsulta));
        break;
      case 126:
      case 17:
        // These two are asked one RPS at a time, so two answers are registered under the same path
        // and action, each with one NFS-e. The first test accordingly expects two requests from
        // the separate query.
        for (const char* n : {"1", "2"})
          FFake->Responder(
              "/consulta",
              sistema == 17 ? "urn:gov:Consultar" : "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEPORRPS",
              Saida(sistema == 17 ? "ConsultarNfsePorRpsResponse" : "Consultarnfseporrpsresponse", "outputXML",
                    "<ConsultarNfseRpsResposta>" + Comp(n) + "</ConsultarNfseRpsResposta>"));
        break;
    }
  }
  // The range ends at 2 and starts at 1 unless told otherwise. The start is passed as the whole
  // name=value argument, which lets a test ask for 3 to 2, a backwards range, without another
  // helper.
  static QStringList Lote(const QString& pasta, const char* inicio = "pNumNotaInicio=1") {
    return {"--run",   "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", inicio, "pNumNotaFinal=2",
            "pLote=7", "pPath=" + pasta,         "--office",        "1"};
  }
  static QString Marcadas(int sistema) {
    return Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  }
  // The protocol rows the office keeps, under the export's heading.
  static qsizetype Protocolos(int sistema) {
    // Trimming drops the final line break, so the breaks left equal the data rows: the heading
    // alone gives 0, the heading and one row give 1.
    return Rodar(sistema, {"--export", "TZuliDCLoteRPSProtocolo", "--where", "CODIGOESCRIT=1"})
        .out.trimmed()
        .count(u'\n');
  }
};

TEST_P(Headless, GeraEnviaEMarcaPeloPrograma) {
  const int sistema = GetParam();
  FFake->Limpar();
  ResponderEnvio(sistema, Aceito(sistema));
  // The query's answer is left out for the synchronous systems because their send already brings
  // the NFS-e; the count below then expects one request from them and two from the others.
  if (!Sincrono(sistema)) ResponderConsulta(sistema);
  // The demo data must exist before anything else runs on this database, so a failure here stops
  // the test instead of letting every later check fail for the same cause.
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);

  const auto r = Rodar(sistema, Lote(pasta));
  const QString texto = r.tudo();
  EXPECT_EQ(r.rc, 0) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains("_response.xml")) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), Sincrono(sistema) ? 1u : 2u) << texto.toStdString();
  const QString marcadas = Marcadas(sistema);
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
  // One protocol row is expected from the synchronous systems as well, although the answer they
  // are given here has no Protocolo element.
  EXPECT_EQ(Protocolos(sistema), 1);

  // Clearing the fake restarts the request count for the second half. The query's answers are
  // registered for every system this time, since the query is now run as a command of its own.
  FFake->Limpar();
  ResponderConsulta(sistema);
  const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
  QDir().mkpath(consulta);
  const auto q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                 "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  EXPECT_TRUE(q.tudo().contains("confirmou a geração de")) << q.tudo().toStdString();
  // Counts queries and not sends: 126 and 17 ask once for each of the two RPS, the others once for
  // the batch.
  EXPECT_EQ(FFake->Pedidos().size(), sistema == 126 || sistema == 17 ? 2u : 1u) << q.tudo().toStdString();
}

// A range backwards is refused before anything is built or sent; the
// municipality's refusal leaves every invoice as it was. Both exit 1.
TEST_P(Headless, RecusasSaemComUm) {
  const int sistema = GetParam();
  FFake->Limpar();
  ASSERT_EQ(Rodar(sistema, {"--demo"}).rc, 0);
  const QString pasta = FPrograma->caminho(QStringLiteral("recusa%1").arg(sistema));
  QDir().mkpath(pasta);

  // With the end fixed at 2, a start of 3 makes the range backwards. The folder was created just
  // above, so finding it empty afterwards shows that no batch file was written.
  const auto invertida = Rodar(sistema, Lote(pasta, "pNumNotaInicio=3"));
  EXPECT_EQ(invertida.rc, 1) << invertida.tudo().toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_TRUE(QDir(pasta).isEmpty()) << QDir(pasta).entryList().join(' ').toStdString();

  ResponderEnvio(sistema, Envio(sistema, kRecusa));
  const auto recusada = Rodar(sistema, Lote(pasta));
  const QString texto = recusada.tudo();
  EXPECT_EQ(recusada.rc, 1) << texto.toStdString();
  // The fake is not cleared between the two runs, so a count of one also confirms that the
  // backwards range sent nothing. It holds for the systems that query after sending too: a refusal
  // brings no protocol to ask about.
  EXPECT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
  EXPECT_TRUE(texto.contains("RPS ja informado")) << texto.toStdString();
  const QString marcadas = Marcadas(sistema);
  for (const char* nenhuma : {"7001", "VER1", "VER2"}) EXPECT_FALSE(marcadas.contains(nenhuma)) << nenhuma;
  EXPECT_EQ(Protocolos(sistema), 0);
}

// Names the cases Sistema82, Sistema95 and so on instead of by position, so a failure or a test
// filter tells the system directly.
INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(82, 95, 96, 126, 17),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
