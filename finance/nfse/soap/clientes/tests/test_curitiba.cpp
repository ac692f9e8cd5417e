// The Curitiba-layout batch query against the recording fake, and the
// readers of the layouts that share its answer.
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "ZuliNFSeFactory.h"
#include "ZuliWebServicePR0094.h"
#include "nfse_fake.h"

using namespace platform;
using namespace zuli::nfse;
using namespace zuli::nfse::soap;
using platform::test::FakeNfse;

namespace {

// Common start of the actions used below. Acoes cuts it off by its length, so the expected lists
// can name just the operation.
const std::string Base = "http://www.e-governeapps2.com.br";

// Adds the envelope and Body only; the caller supplies the response and result elements, which
// differ by operation.
std::string Env(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}
// Valido and Invalido have the same structure and differ only in the text of the result, so it is
// the text that tells the client whether to go on.
const std::string Valido =
    Env("<ValidarXmlResponse><ValidarXmlResult>O xml enviado é válido</ValidarXmlResult></ValidarXmlResponse>");
const std::string Invalido =
    Env("<ValidarXmlResponse><ValidarXmlResult>Elemento Cnpj inválido</ValidarXmlResult></ValidarXmlResponse>");
// The caller picks the situation number; the batch number stays 7, the one most tests query.
std::string Situacao(int s) {
  return Env("<ConsultarSituacaoLoteRpsResponse><ConsultarSituacaoLoteRpsResult><NumeroLote>7</NumeroLote><Situacao>" +
             std::to_string(s) + "</Situacao></ConsultarSituacaoLoteRpsResult></ConsultarSituacaoLoteRpsResponse>");
}
// Derives the fields from n: 2 gives number 502, code V2, second 12 and RPS 2. Keep n to one
// digit, because it is appended to the seconds and 10 would give the impossible time 09:10:110.
std::string Inf(int n) {
  const std::string s = std::to_string(n);
  return "<InfNfse><Numero>50" + s + "</Numero><CodigoVerificacao>V" + s +
         "</CodigoVerificacao><DataEmissao>2026-12-02T09:10:1" + s + "</DataEmissao><IdentificacaoRps><Numero>" + s +
         "</Numero><Serie>A</Serie></IdentificacaoRps><Discriminacao>Serviço</Discriminacao></InfNfse>";
}
// Two invoices, so a reader that stops after the first one is noticed.
const std::string Lote = Env("<ConsultarLoteRpsResponse><ConsultarLoteRpsResult><ListaNfse><CompNfse><Nfse>" + Inf(1) +
                             "</Nfse></CompNfse><CompNfse><Nfse>" + Inf(2) +
                             "</Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResult></ConsultarLoteRpsResponse>");

FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

class Curitiba : public ::testing::Test {
 protected:
  // As certificates are read when a query runs, the test ones are set up and the remembered one
  // forgotten before the first test.
  static void SetUpTestSuite() {
    nfse_teste::UsarCertificados();
    TnUtilNFSE::EsquecerCertificado();
  }
  void SetUp() override { Fake().Limpar(); }

  // The consultant as the core's query makes it, found by name.
  static std::unique_ptr<TnConsultorLoteCuritiba> Consultor(int lote, bool comSituacao) {
    // The lookup yields a pointer to a factory, so these tests also prove that the class is
    // registered under this exact name.
    const auto* f = RegistroNfse::Buscar<FabricaConsultorCuritiba>("TConsultadorLoteRPSEspecCuritibaPR");
    EXPECT_TRUE(f);
    auto c = (*f)();
    const QString pasta = QDir(nfse_teste::pki().pasta).filePath("curitiba") + u'/';
    c->CnpjPrestador = "11222333000181";
    // This value and the protocol hold characters that XML reserves, which lets the first test
    // check the escaping in the request.
    c->InscrMunicPrestador = "12&3";
    c->Protocolo = "PROT<1>";
    c->Lote = lote;
    c->PathLog = pasta + "Log/";
    // The folder ends in a slash because file names are appended to it directly, as the expected
    // c->Path + "NFSe_geradas_Lote_7.xml" shows.
    c->Path = pasta;
    c->CodigoEscrit = 1;
    c->Url = Fake().url("/curitiba");
    c->SoapAction = QString::fromStdString(Base + "/ConsultarLoteRps");
    // Left unset, this action switches the situation step off, and the consultant goes from
    // validation straight to the batch.
    if (comSituacao) c->SoapActionSituacao = QString::fromStdString(Base + "/ConsultarSituacaoLoteRps");
    c->SoapActionValidarXml = QString::fromStdString(Base + "/ValidarXml");
    return c;
  }
  // Lists the operations in the order they reached the fake. An action ending in /ValidarXml comes
  // out as "/ValidarXml". substr throws when an action is shorter than Base, so a request with an
  // empty action ends the test with an exception.
  static std::vector<std::string> Acoes() {
    std::vector<std::string> r;
    for (const auto& p : Fake().Pedidos()) r.push_back(p.acao.substr(Base.size()));
    return r;
  }
};

TEST_F(Curitiba, ProcessedBatchIsQueriedAfterValidationAndItsNfseWritten) {
  // Registered once although the validation is called twice below; the same reply serves both
  // calls.
  Fake().Responder("/curitiba", Base + "/ValidarXml", Valido);
  Fake().Responder("/curitiba", Base + "/ConsultarSituacaoLoteRps", Situacao(4));
  Fake().Responder("/curitiba", Base + "/ConsultarLoteRps", Lote);
  auto c = Consultor(7, true);
  TRetornoWS r;
  c->Consultar(r);
  ASSERT_TRUE(r.sucesso) << r.mensagem.toStdString() << r.mensagens.join("|").toStdString();
  // Both queries are validated just before they are sent. The order also fixes the indexes used
  // further down: request 0 validates the situation query and request 3 is the batch query itself.
  EXPECT_EQ(Acoes(),
            (std::vector<std::string>{"/ValidarXml", "/ConsultarSituacaoLoteRps", "/ValidarXml", "/ConsultarLoteRps"}));
  EXPECT_EQ(r.mensagem, "A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado. ");
  // ASSERT protects the indexing that follows. The second invoice is checked because its values,
  // built with n = 2, cannot be confused with the first one's.
  ASSERT_EQ(r.nfses.size(), 2);
  EXPECT_EQ(r.nfses[1].numeroNfse, "502");
  EXPECT_EQ(r.nfses[1].codigoVerificacao, "V2");
  // The answer's 2026-12-02T09:10:12 is turned into day, month and year, with a space before the
  // time.
  EXPECT_EQ(r.nfses[1].dataEmissao, "02/12/2026 09:10:12");
  EXPECT_EQ(r.nfses[1].numeroRps, "2");
  EXPECT_EQ(r.nfses[1].serieRps, "A");
  // The status does not occur in the answer; it is filled in while reading. The office code below
  // comes from the consultant's CodigoEscrit.
  EXPECT_EQ(r.nfses[1].status, "1");
  EXPECT_EQ(r.nfses[1].codigoEscrit, "1");
  EXPECT_EQ(r.arquivo, c->Path + "NFSe_geradas_Lote_7.xml");
  // Read as bytes, since the encoding is part of what is checked: decoding first would hide
  // whether the declaration and the content agree.
  const QByteArray arquivo = Nutilarquivo::LerBytes(r.arquivo);
  EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << arquivo.left(60).data();
  // The answer's CompNfse is written to the file under the name tcCompNfse.
  EXPECT_TRUE(arquivo.contains("<tcCompNfse><Nfse><InfNfse>"));
  EXPECT_TRUE(arquivo.contains("Servi\xe7o"));  // written in Latin-1
  TnXMLDocument doc;
  // The text is decoded from Latin-1 before parsing. The root must then hold two children, one per
  // invoice.
  doc.LoadFromXML(QString::fromLatin1(arquivo));
  EXPECT_EQ(doc.DocumentElement().ChildElements().size(), 2);

  // Each query went as SOAP 1.2, its Envio inside the validation's CDATA, values escaped.
  const auto pedidos = Fake().Pedidos();
  for (const auto& p : pedidos) EXPECT_EQ(p.tipo.rfind("application/soap+xml", 0), 0u) << p.tipo;
  // CDATA lets the query travel as text within the validation request, so its own tags need no
  // escaping there.
  EXPECT_NE(pedidos[0].corpo.find("<xml><![CDATA[<ConsultarSituacaoLoteRpsEnvio"), std::string::npos)
      << pedidos[0].corpo;
  EXPECT_NE(pedidos[3].corpo.find("<InscricaoMunicipal>12&amp;3</InscricaoMunicipal>"), std::string::npos);
  EXPECT_NE(pedidos[3].corpo.find("<Protocolo>PROT&lt;1&gt;</Protocolo>"), std::string::npos);
  EXPECT_TRUE(QFile::exists(c->PathLog + "Validacao_Consultar o Lote RPS 7_Lote_7_response.xml"));
}

TEST_F(Curitiba, WhatIsNotValidIsNotQueried) {
  Fake().Responder("/curitiba", Base + "/ValidarXml", Invalido);
  // Batch 0 stands for no batch number: the step's name then lacks the "_Lote_7" ending, which
  // shows in the message.
  for (int lote : {7, 0}) {
    Fake().Limpar();
    Fake().Responder("/curitiba", Base + "/ValidarXml", Invalido);
    auto c = Consultor(lote, false);
    TRetornoWS r;
    c->Consultar(r);
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(r.mensagem, lote ? QStringLiteral("Ocorreram problemas ao Validacao_Consultar o Lote RPS 7_Lote_7")
                               : QStringLiteral("Ocorreram problemas ao Validacao_Consultar o Lote RPS 0"));
    // The refused validation has to be the last request; the batch query must not follow it.
    EXPECT_EQ(Acoes(), std::vector<std::string>{"/ValidarXml"});
  }
}

TEST_F(Curitiba, SituationDecidesWhetherTheBatchIsRead) {
  // Situations 1 and 2 stop after two requests, the validation and the situation query. 3 and 4
  // add the second validation and the batch query, four in all, and bring back the two invoices.
  const struct {
    int situacao;
    bool lote;
  } casos[] = {{1, false}, {2, false}, {3, true}, {4, true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.situacao);
    Fake().Limpar();
    Fake().Responder("/curitiba", Base + "/ValidarXml", Valido);
    Fake().Responder("/curitiba", Base + "/ConsultarSituacaoLoteRps", Situacao(caso.situacao));
    Fake().Responder("/curitiba", Base + "/ConsultarLoteRps", Lote);
    TRetornoWS r;
    Consultor(7, true)->Consultar(r);
    EXPECT_EQ(r.sucesso, caso.lote);
    EXPECT_EQ(Acoes().size(), caso.lote ? 4u : 2u);
    EXPECT_EQ(r.nfses.size(), caso.lote ? 2 : 0);
  }
  // Without a situation action the batch alone.
  Fake().Limpar();
  // No reply is registered for the situation query here, and the list of actions below confirms
  // that it is not asked.
  Fake().Responder("/curitiba", Base + "/ValidarXml", Valido);
  Fake().Responder("/curitiba", Base + "/ConsultarLoteRps", Lote);
  TRetornoWS r;
  Consultor(7, false)->Consultar(r);
  EXPECT_TRUE(r.sucesso);
  EXPECT_EQ(Acoes(), (std::vector<std::string>{"/ValidarXml", "/ConsultarLoteRps"}));
}

TEST_F(Curitiba, NeitherMessagesNorNfseAsksToTryLater) {
  Fake().Responder("/curitiba", Base + "/ValidarXml", Valido);
  // A well-formed answer that has neither an invoice list nor messages: it must not pass for a
  // success with zero invoices.
  Fake().Responder(
      "/curitiba", Base + "/ConsultarLoteRps",
      Env("<ConsultarLoteRpsResponse><ConsultarLoteRpsResult><NumeroLote>7</NumeroLote></ConsultarLoteRpsResult>"
          "</ConsultarLoteRpsResponse>"));
  TRetornoWS r;
  Consultor(7, false)->Consultar(r);
  EXPECT_FALSE(r.sucesso);
  // Joined before searching, so the text may stand in any of the messages.
  EXPECT_TRUE(r.mensagens.join("").contains("Por favor tente mais tarde."));
}

// ---- readers of the layouts --------------------------------------------------

struct LinhaLeitor {
  // Also becomes the test's name, so it must be unique and made of letters, digits or underscores.
  const char* nome;
  // A factory and not a reader, as the table lives for the whole run and a test needs a reader of
  // its own to set up.
  std::function<std::unique_ptr<TConsultadorLoteRPSPR0094>()> criar;
  std::string inf;  // the InfNfse's children
};

// GoogleTest finds this by the argument's type and prints the layout's name instead of the
// struct's bytes.
void PrintTo(const LinhaLeitor& l, std::ostream* os) { *os << l.nome; }

// Has to stay above Leitores: both are built at start-up in the order they are written, and two
// rows append this text.
const std::string RpsAninhado =
    "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>3</Numero>"
    "<Serie>B</Serie></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>";

// Gives the factories one signature by returning the base type; T must derive from it for the
// conversion to compile.
template <class T>
std::unique_ptr<TConsultadorLoteRPSPR0094> Faz() {
  return std::make_unique<T>();
}

// All rows describe the same invoice, 503 with code V3 and RPS 3 of series B, in the arrangement
// of their layout. Several rows add an element to be skipped: the SC0126 row has one in second
// place, which moves the code to third.
const LinhaLeitor Leitores[] = {
    // By position: the names do not matter.
    {"Curitiba", Faz<TLeitorLoteRPSCuritiba>, "<a>503</a><b>V3</b><c>2026-12-02T09:10:13</c><d><e>3</e><f>B</f></d>"},
    {"SC0126", Faz<TConsultadorLoteRPSSC0126>,
     "<a>503</a><x>outro</x><b>V3</b><c>2026-12-02T09:10:13</c><d><e>3</e><f>B</f></d>"},
    {"Betha2", Faz<TConsultadorLoteRPSBetha2>,
     "<Competencia>2026-12</Competencia><Numero>503</Numero><CodigoVerificacao>V3</CodigoVerificacao>"
     "<DataEmissao>2026-12-02T09:10:13</DataEmissao>" +
         RpsAninhado},
    {"PronimVersao2", Faz<TConsultadorLoteRPSPronimVersao2>,
     "<Numero>503</Numero><CodigoVerificacao>V3</CodigoVerificacao><DataEmissao>2026-12-02T09:10:13</DataEmissao>" +
         RpsAninhado},
    {"AracajuSE", Faz<TConsultadorLoteRPSAracajuSE>,
     "<Outro>x</Outro><Numero>503</Numero><CodigoVerificacao>V3</CodigoVerificacao>"
     "<DataEmissao>2026-12-02T09:10:13</DataEmissao><IdentificacaoRps><Numero>3</Numero><Serie>B</Serie>"
     "</IdentificacaoRps>"},
};

class LeitoresDoLote : public ::testing::TestWithParam<LinhaLeitor> {};

TEST_P(LeitoresDoLote, ReadOneInfNfseOfTheirLayout) {
  auto leitor = GetParam().criar();
  // Batch and office are set by hand because the reader is called directly, without Consultar.
  leitor->Lote = 9;
  leitor->CodigoEscrit = 2;
  leitor->Path = QDir(nfse_teste::pki().pasta).filePath("leitores") + u'/';
  // The target folder is made here, before the reader is handed an answer.
  QDir().mkpath(leitor->Path);
  // The elements around InfNfse are the same for all layouts, so a failing row points to the way
  // its reader takes the invoice apart.
  const TRetornoWS r = leitor->MontarRetornoWSConsultaLote(
      QString::fromStdString(Env("<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse>" + GetParam().inf +
                                 "</InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>")));
  ASSERT_TRUE(r.sucesso) << r.mensagens.join("|").toStdString();
  ASSERT_EQ(r.nfses.size(), 1);
  const TNFSeGerada& n = r.nfses[0];
  // One set of expected values serves the whole table; a new row must therefore describe this same
  // invoice.
  EXPECT_EQ(n.numeroNfse, "503");
  EXPECT_EQ(n.codigoVerificacao, "V3");
  EXPECT_EQ(n.dataEmissao, "02/12/2026 09:10:13");
  EXPECT_EQ(n.numeroRps, "3");
  EXPECT_EQ(n.serieRps, "B");
  EXPECT_EQ(n.status, "1");
  EXPECT_EQ(n.codigoEscrit, "2");
}

// Names the tests after the layouts, for example
// Layouts/LeitoresDoLote.ReadOneInfNfseOfTheirLayout/Betha2, so one can be run alone.
INSTANTIATE_TEST_SUITE_P(Layouts, LeitoresDoLote, ::testing::ValuesIn(Leitores),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
