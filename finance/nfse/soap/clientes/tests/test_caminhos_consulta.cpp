// The batch queries of DSF (7), NotaControl (3), RS0399 (51), João Pessoa
// (41), SP0032 (30) and SimplISS (80) with their real call objects in place,
// against the recording fake: the NFS-e of the answer reach
// the invoices; a fault and a garbage answer write nothing.
#include <platform/error.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliNFSeFactory.h"
#include "consulta_fixture.h"
#include "nfse_fake.h"

using namespace platform;
using namespace zuli::test;
using platform::test::FakeNfse;

namespace {

// The anonymous namespace gives these tests a fake of their own, kept for the whole run. Addresses
// are always taken from its url(), never written out.
FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

// The body goes in as it is, so the caller must pass well-formed XML. SimplISS uses this directly
// because its result is made of real elements and not of escaped text.
std::string Env(bool soap12, const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"" + SoapNamespace(soap12 ? SoapVersion::Soap12 : SoapVersion::Soap11).toStdString() +
         "\"><s:Body>" + corpo + "</s:Body></s:Envelope>";
}
// Writes the usual response: operation "ConsultarLoteRps" with result "outputXML" gives
// ConsultarLoteRpsResponse/outputXML holding the document as escaped text. The call object has to
// unescape it before it can be parsed.
std::string Resultado(bool soap12, const std::string& operacao, const std::string& resultado,
                      const std::string& conteudo) {
  return Env(soap12, "<" + operacao + "Response><" + resultado + ">" +
                         QString::fromStdString(conteudo).toHtmlEscaped().toStdString() + "</" + resultado + "></" +
                         operacao + "Response>");
}

// Sent with status 500 wherever it is used. The last test looks for this faultstring in the
// report, so the two texts have to change together.
const std::string Falha =
    "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Server"
    "</faultcode><faultstring>Fora do ar</faultstring></s:Fault></s:Body></s:Envelope>";

class CaminhosConsulta : public BaseConsulta {
 protected:
  // GoogleTest calls only this static function and not the one it hides, so the base's preparation
  // is called here, ahead of the certificates.
  static void SetUpTestSuite() {
    BaseConsulta::SetUpTestSuite();
    nfse_teste::UsarCertificados();
  }
  // Tests that play several answers call this again themselves, to get back an invoice without a
  // number and an empty list of requests.
  void SetUp() override {
    BaseConsulta::SetUp();
    Fake().Limpar();
  }
  // DataModuleCreate has to come before parametros, and the tests that build another query class
  // by hand keep the same order.
  std::unique_ptr<TZuliDPConsultarLoteRPS> consulta() {
    auto q = std::make_unique<TZuliDPConsultarLoteRPS>();
    q->DataModuleCreate();
    parametros(*q);
    return q;
  }
  // The refusal's text; empty when none.
  static QString executar(TZuliDPConsultarLoteRPS& q) {
    // Only the platform's Error is turned into text, and another exception type would fail the
    // test. An empty result means that nothing was thrown, not that an NFS-e was found, so the
    // callers check the column as well.
    try {
      q.Executar();
    } catch (const Error& e) {
      return e.mensagem();
    }
    return QString();
  }
};

TEST_F(CaminhosConsulta, DsfThroughItsLoteRpsPort) {
  sistema(7);
  protocolo(7, "PROT-7");
  // The configured address ends in "?wsdl" while the fake is scripted for the bare path, so the
  // call has to reach /dsf in spite of the suffix.
  configuracoes("URLAmbiente=" + Fake().url("/dsf") + "?wsdl");
  // NumeroRPS 1 ties this entry to the invoice read by coluna(1, ...), and NumeroNFe 701 is the
  // number expected to be written there.
  const std::string retorno =
      "<ns1:RetornoConsultaLote xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>1</CodCidade>"
      "<Sucesso>true</Sucesso></Cabecalho><Alertas/><Erros/><ListaNFSe><ConsultaNFSe><InscricaoPrestador>1"
      "</InscricaoPrestador><NumeroNFe>701</NumeroNFe><CodigoVerificacao>DV1</CodigoVerificacao><SerieRPS>A"
      "</SerieRPS><NumeroRPS>1</NumeroRPS><DataEmissaoRPS>2024-03-05T10:11:12</DataEmissaoRPS></ConsultaNFSe>"
      "</ListaNFSe></ns1:RetornoConsultaLote>";
  // The order matters: only the fake is cleared between answers, not the data. The fault and the
  // garbage must come first and leave the number empty, because after the good answer the column
  // holds 701.
  for (const auto& [resposta, status, numero] :
       {std::tuple{Falha, 500, ""}, std::tuple{std::string("<html/>"), 200, ""},
        std::tuple{Resultado(false, "consultarLote", "consultarLoteReturn", retorno), 200, "701"}}) {
    Fake().Limpar();
    Fake().Responder("/dsf", "", resposta, status);
    auto q = consulta();
    const QString erro = executar(*q);
    EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), QLatin1String(numero)) << erro.toStdString();
    // This one is an ASSERT because the next line reads request 0.
    ASSERT_EQ(Fake().Pedidos().size(), 1u);
    // DSF's parameter has to carry its XML type, so the request is checked for the attribute and
    // not only for the element.
    EXPECT_NE(Fake().Pedidos()[0].corpo.find("<mensagemXml xsi:type=\"xsd:string\">"), std::string::npos);
    EXPECT_FALSE(erro.contains("não está disponível")) << erro.toStdString();
  }
}

TEST_F(CaminhosConsulta, NotaControlThroughItsServicosSoapPort) {
  sistema(3);
  protocolo(7);
  // The namespaces of the two requests and of the complex types come from the configuration. The
  // last, urn:tc, is the one bound to the tc prefix in the batch answer below, where the invoice's
  // fields are found.
  configuracoes("URLAmbiente=" + Fake().url("/nc") +
                "\r\nXmlNsConsultarSituacaoLoteRpsEnvio=urn:sit\r\nXmlnsConsultarLoteRpsEnvio=urn:lote"
                "\r\nNsTiposComplexos=urn:tc");
  const std::string ns = "http://www.notacontrol.com.br/webservice/nfd/";
  // The query goes in two steps on one address, told apart by the action. Situacao 4 in this first
  // answer is what lets the run go on to ask for the batch.
  Fake().Responder("/nc", ns + "ConsultaSituacaoLoteRPS",
                   Resultado(true, "ConsultaSituacaoLoteRPS", "ConsultaSituacaoLoteRPSResult",
                             "<ConsultarSituacaoLoteRpsResposta xmlns=\"urn:nc\"><NumeroLote>7</NumeroLote><Situacao>4"
                             "</Situacao></ConsultarSituacaoLoteRpsResposta>"));
  Fake().Responder(
      "/nc", ns + "ConsultarLoteRps",
      Resultado(true, "ConsultarLoteRps", "ConsultarLoteRpsResult",
                "<ConsultarLoteRpsResposta xmlns=\"urn:nc\" xmlns:tc=\"urn:tc\"><ListaNfse><tc:CompNfse><tc:Nfse>"
                "<tc:InfNfse><tc:Numero>301</tc:Numero><tc:CodigoVerificacao>NC1</tc:CodigoVerificacao>"
                "<tc:DataEmissao>2024-03-05T10:00:00</tc:DataEmissao><tc:IdentificacaoRps><tc:Numero>1</tc:Numero>"
                "<tc:Serie>X</tc:Serie></tc:IdentificacaoRps></tc:InfNfse></tc:Nfse></tc:CompNfse></ListaNfse>"
                "</ConsultarLoteRpsResposta>"));
  auto q = consulta();
  const QString erro = executar(*q);
  EXPECT_EQ(erro, QString());
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "301");
  const auto pedidos = Fake().Pedidos();
  // One request for the situation and one for the batch.
  ASSERT_EQ(pedidos.size(), 2u);
  // rfind with start 0 tests only the beginning, so a charset or an action after the media type
  // does not matter. This media type is the SOAP 1.2 one, in line with the envelopes answered
  // above.
  for (const auto& p : pedidos) EXPECT_EQ(p.tipo.rfind("application/soap+xml", 0), 0u) << p.tipo;

  Fake().Limpar();
  Fake().Responder("/nc", ns + "ConsultaSituacaoLoteRPS", "<html/>");
  SetUp();
  sistema(3);
  protocolo(7);
  configuracoes("URLAmbiente=" + Fake().url("/nc") + "\r\nNsTiposComplexos=urn:tc");
  auto q2 = consulta();
  executar(*q2);
  EXPECT_TRUE(coluna(1, "NFSENUMERO").toString().isEmpty());
}

TEST_F(CaminhosConsulta, RS0399ThroughItsQueryPort) {
  sistema(51);
  protocolo(7);
  configuracoes("URLConsulta=" + Fake().url("/rs0399"));
  // Here too the situation is asked first and its 4 leads to the batch query. Both answers come
  // from the same path, so the actions alone decide which one is given.
  Fake().Responder("/rs0399", "urn:consultarSituacaoLoteRps",
                   Resultado(true, "consultarSituacaoLoteRps", "return",
                             "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
                             "</ConsultarSituacaoLoteRpsResposta>"));
  Fake().Responder("/rs0399", "urn:consultarLoteRps",
                   Resultado(true, "consultarLoteRps", "return",
                             "<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>901</Numero>"
                             "<CodigoVerificacao>CV1</CodigoVerificacao><DataEmissao>2024-03-05T14:30:15"
                             "</DataEmissao><IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                             "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>"));
  // This system is tried with the ABRASF query class, so the object is built here instead of
  // through consulta().
  auto q = std::make_unique<TZuliDPConsultarLoteRPSAbrasf>();
  q->DataModuleCreate();
  parametros(*q);
  // It is called directly and not through executar(), so an Error thrown here fails the test.
  q->Executar();
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "901");
  EXPECT_EQ(Fake().Pedidos().size(), 2u);
}

// System 41 in one step through João Pessoa's hand-built envelope: a refusal,
// a fault and a garbage answer mark nothing.
TEST_F(CaminhosConsulta, JoaoPessoaThroughItsHandBuiltEnvelope) {
  const std::string lote =
      "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse><CompNfse><Nfse><InfNfse>"
      "<Numero>901</Numero><CodigoVerificacao>CV1</CodigoVerificacao><DataEmissao>2024-03-05T14:30:15</DataEmissao>"
      "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>"
      "</CompNfse></ListaNfse></ConsultarLoteRpsResposta>";
  // The refusal arrives with status 200 and a well-formed body, like the good batch. Only the
  // message list in place of ListaNfse tells that there is nothing to write.
  const std::string recusa =
      "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaMensagemRetorno><MensagemRetorno>"
      "<Codigo>E4</Codigo><Mensagem>Lote inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
      "</ConsultarLoteRpsResposta>";
  for (const auto& [resposta, status, numero] :
       {std::tuple{Falha, 500, ""}, std::tuple{std::string("<html/>"), 200, ""},
        std::tuple{Resultado(false, "ConsultarLoteRps", "outputXML", recusa), 200, ""},
        std::tuple{Resultado(false, "ConsultarLoteRps", "outputXML", lote), 200, "901"}}) {
    // The data is reset for each answer, so unlike in the DSF test the order of the four does not
    // matter.
    SetUp();
    sistema(41);
    protocolo(7, "PROT-7");
    configuracoes("URLConsulta=" + Fake().url("/pb0096"));
    Fake().Responder("/pb0096", "http://nfse.abrasf.org.br/ConsultarLoteRps", resposta, status);
    auto q = std::make_unique<TZuliDPConsultarLoteRPSPB0096>();
    q->DataModuleCreate();
    parametros(*q);
    const QString erro = executar(*q);
    EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), QLatin1String(numero)) << erro.toStdString();
    ASSERT_EQ(Fake().Pedidos().size(), 1u);
    // The request is expected as raw markup in a CDATA section, not escaped, and inside an element
    // whose empty xmlns takes it out of the surrounding default namespace.
    EXPECT_NE(Fake().Pedidos()[0].corpo.find("<nfseDadosMsg xmlns=\"\"><![CDATA[<ConsultarLoteRpsEnvio"),
              std::string::npos);
    EXPECT_FALSE(erro.contains("não está disponível")) << erro.toStdString();
  }
}

// SP0032 (30) and SimplISS (80) through their own query processes: the NFS-e
// of the answer reach the invoice; a fault and a garbage answer write nothing.
TEST_F(CaminhosConsulta, SP0032AndSimplIssThroughTheirQueryProcesses) {
  const std::string sis = "http://www.sistema.com.br/Sistema.Ws.Nfse";
  // Each row gives what differs between the two systems. SP0032 is queried at its sending address,
  // URLEnvio, and its expected number is the text of the RPS element, "0000-0000-0001", not the
  // COD. SimplISS has a query address and is expected to give Numero, 801.
  const struct {
    int sistema;
    const char* chave;
    std::string acao;
    std::string lote;
    const char* numero;
  } sistemas[] = {
      {30, "URLEnvio", "nfseaction/ANFSE.Execute",
       Resultado(false, "Nfse.Execute", "Mensagem",
                 "<NFSE><NOTA><SITCOD>1</SITCOD><COD>AB1</COD><RPS>0000-0000-0001</RPS><DATA>09/03/2024</DATA></NOTA>"
                 "</NFSE>"),
       "0000-0000-0001"},
      {80, "URLConsulta", sis + "/INfseService/ConsultarLoteRps",
       Env(false, "<ConsultarLoteRpsResponse xmlns=\"" + sis +
                      "\"><ConsultarLoteRpsResult><ListaNfse><CompNfse><Nfse><InfNfse><Numero>801</Numero>"
                      "<CodigoVerificacao>S1</CodigoVerificacao><DataEmissao>2024-03-05T10:00:00</DataEmissao>"
                      "<IdentificacaoRps><Numero>1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse>"
                      "</Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResult></ConsultarLoteRpsResponse>"),
       "801"},
  };
  for (const auto& s : sistemas) {
    SCOPED_TRACE(s.sistema);
    for (const auto& [resposta, status, numero] :
         {std::tuple{Falha, 500, ""}, std::tuple{std::string("<html>manutenção</html>"), 200, ""},
          std::tuple{s.lote, 200, s.numero}}) {
      SetUp();
      sistema(s.sistema);
      protocolo(7, "PROT-7");
      configuracoes(QStringLiteral("%1=%2").arg(QLatin1String(s.chave), Fake().url("/lote")));
      Fake().Responder("/lote", s.acao, resposta, status);
      // The query comes from the factory by system number, so this also checks that both systems
      // are registered there. The test sees only the base type and makes no DataModuleCreate call
      // of its own.
      platform::DMPtr<TnDMPowerParam> q =
          zuli::nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(s.sistema));
      ASSERT_TRUE(q);
      parametros(*q);
      QString erro;
      try {
        q->Executar();
      } catch (const Error& e) {
        erro = e.mensagem();
      }
      // A failure may be thrown or left in the message tree. Joining both lets the checks below
      // hold whichever way the process reports it.
      const QString texto = erro + q->GetMsgTreeLista()->toText();
      EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), QLatin1String(numero)) << texto.toStdString();
      EXPECT_EQ(Fake().Pedidos().size(), 1u) << texto.toStdString();
      EXPECT_FALSE(texto.contains("não está disponível")) << texto.toStdString();
      // A fault is reported with the service's reason, a garbage answer naming its log.
      if (status == 500) EXPECT_TRUE(texto.contains("Fora do ar")) << texto.toStdString();
      // The good answer has status 200 too, so the empty expected number is what singles out the
      // garbage case. For it the report must name the log file that holds the answer.
      if (status == 200 && !*numero) EXPECT_TRUE(texto.contains("_response.xml")) << texto.toStdString();
    }
  }
}

}  // namespace
