// The process providers of the plain ABRASF 1.00 batch, one family over one
// office of three invoices (a CPF taker, a withheld ISS, a client whose name
// needs escaping) against a loopback HTTPS fake: the batch file and every text
// handed to a client against its golden file, the signatures checked by
// the xmlsec library, the canned answers of the send, the situation gate of the query,
// and the values each provider writes its own way.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/soap.h>
#include <platform/xmldsig.h>

#include <QRegularExpression>

#include "ZuliGerarArqRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliProvedoresRetorno.h"
#include "ZuliServicosConsulta.h"
#include "ZuliEnviadorLoteRPS.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "provedores_lote_teste.h"
#include "rps_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

using zuli::provedores_teste::ClienteDuble;
using zuli::provedores_teste::Esc;
using zuli::provedores_teste::kFalha;
using zuli::provedores_teste::kLote;
using zuli::provedores_teste::kNs1;
using zuli::provedores_teste::kNs2;
using zuli::provedores_teste::Nfse;
using zuli::provedores_teste::Relogio;
using zuli::provedores_teste::Situacao;

// Gives a factory that builds a new double from the configuration it receives. Registered under a
// client's name, it makes the provider's lookup of that name yield the double, with the address
// and log folder the provider itself worked out.
nfse::FabricaServicoWsdl Duble() {
  return [](const nfse::ConfigServicoWsdl& c) { return std::make_unique<ClienteDuble>(c); };
}

// ---- the family -----------------------------------------------------------------

struct Caso {
  const char* nome;
  // Besides choosing the provider, the value 51 switches the helpers to the SOAP envelope and
  // action of the one send client that is not replaced by a double.
  int sistema;
  const char* dourado;      // prefix of the golden files
  const char* codificacao;  // the batch file's
  const char* envio;        // the send client's name; null: nothing is sent
  const char* situacao;     // the query's clients
  const char* lote;
  bool portao;         // the batch is asked only once processed
  const char* inicio;  // how the sent text starts
  // Empty means that the root element belongs to no namespace; the value is compared with the
  // root's own namespace and handed to the table of expected values.
  QString namespaceLote;
};
// GoogleTest finds this by argument lookup and shows the row's name in a failure; without it a
// parameter of this type is printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The declaration and the root's opening are one string, so a line break or a space between them
// in the sent text makes the comparison fail.
const char* kDeclIso = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio";
const char* kDeclUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><EnviarLoteRpsEnvio";

// The row of system 51 has to stay first, because the test of mangled answers takes it as
// kCasos[0]. The file's encoding and the sent text's declaration are separate columns since they
// can differ: system 42 writes an ISO-8859-1 file and sends text declared as UTF-8. The two Pronim
// rows share their golden files and clients.
const Caso kCasos[] = {
    {"RS0399", 51, "rs0399", "ISO-8859-1", "TWsdlServicoEnviarRS0399", "TWsdlServicoConsultarSituacaoLoteRS0399",
     "TWsdlServicoConsultarLoteRS0399", false, kDeclIso, kNs1},
    {"PR0119", 16, "pr0119", "ISO-8859-1", "TWsdlServicoFozIguacuPREnvio", "TWsdlServicoFozIguacuPRConsultaSituacao",
     "TWsdlServicoFozIguacuPRConsultaLote", false, "<EnviarLoteRpsEnvio", kNs1},
    {"RN0089", 15, "rn0089", "UTF-8", "TWsdlServicoEnviarRN0089", "TWsdlServicoConsultaSituacaoRN0089",
     "TWsdlServicoConsultaLoteRN0089", true, "<EnviarLoteRpsEnvio", kNs1},
    {"MG0420", 42, "mg0420", "ISO-8859-1", "TWsdlServicoEnviarMG0420", "TWsdlServicoConsultaSituacaoMG0420",
     "TWsdlServicoConsultaLoteMG0420", true, kDeclUtf8, kNs2},
    {"Dueto", 8, "dueto", "UTF-8", nullptr, nullptr, nullptr, false, nullptr, QString()},
    {"Pronim29", 29, "pronim", "UTF-8", "TWsdlServicoEnviarPronim", "TWsdlServicoConsultaSituacaoPronim",
     "TWsdlServicoConsultaLotePronim", true, "<EnviarLoteRpsEnvio", QString()},
    {"Pronim34", 34, "pronim", "UTF-8", "TWsdlServicoEnviarPronim", "TWsdlServicoConsultaSituacaoPronim",
     "TWsdlServicoConsultaLotePronim", true, "<EnviarLoteRpsEnvio", QString()},
};

// The protocol P-77 is what the queries must carry afterwards, and the lot number 7 is what the
// FissLex test swaps for 9 to tell the answer's lot from the one sent.
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento>"
    "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
// Two messages, so that the count in the user's headline, 2, and one line for each of them can
// both be checked.
const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
    "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
// The providers' office, with what these providers' goldens hold: the taker's
// two addresses and area code, no service codes, the three invoices alone
// and the configuration of their own service namespace.
class Provedores : public zuli::provedores_teste::EscritorioProvedores {
 protected:
  // The base goes first because the changes below are made to the data and through the connection
  // it sets up. Each one narrows that data to what the golden files hold.
  void SetUp() override {
    EscritorioProvedores::SetUp();
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', DDDFONECLIENTE = '48',"
        " INSCRESTAD = NULL");
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = NULL, CODIGOCNAESERVICO = NULL");
    // Leaves invoices 1 to 3, the number behind every expected count of 3 marked invoices. A table
    // name cannot be a bound parameter, so it is put into the text from this fixed list.
    for (const char* t : {"SERVICONOTAITEM", "SERVICONOTACOMPLEM", "SERVICONOTA"})
      FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1 WHERE NUMERONS > 3").arg(QString::fromLatin1(t)));
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET SENHA = NULL, CONFIGURACOES = ?", {Chaves()});
  }
  // Tells a null argument from an empty one. Called without an argument it writes the fake's
  // address; Chaves("") is empty but not null, so it writes "URLEnvio=" with nothing after it.
  // With isEmpty() in place of isNull() the tests of an empty address would get a working one.
  QString Chaves(const QString& envio = QString()) const {
    return QStringList{"URLEnvio=" + (envio.isNull() ? FFake->url("/envio") : envio),
                       "URLConsulta=" + FFake->url("/consulta"), "NamespaceServico=urn:nfse-remessa-teste"}
        .join("\r\n");
  }
  // The batch file as its declaration says.
  QString Arquivo(const char* codificacao) {
    // The caller names the encoding and the file's own declaration is not consulted, so a file
    // written in another encoding than the expected one shows up as wrong text. A file that is not
    // there gives an empty string, which the callers check before they parse.
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.readAll();
    return QByteArray(codificacao) == "UTF-8" ? QString::fromUtf8(b) : QString::fromLatin1(b);
  }
  // The undecoded content, for checks that a decoded string would hide, such as ã being the single
  // byte E3. Empty when the file cannot be opened.
  QByteArray Bytes() {
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Hides the base's method of the same name and fixes the protocol to the one kAceito answers, so
  // a query made without a send asks for the same P-77.
  void ProtocoloDoLote() { EscritorioProvedores::ProtocoloDoLote(QStringLiteral("P-77")); }
  // What reached the fake, in order; RS0399's batch is the part of its envelope.
  static QStringList Textos() {
    // Bodies holding recepcionarLoteRps, spelled with a small r, are envelopes with the batch
    // escaped inside their xml element; that inner text is taken out, so the golden files compare
    // the batch alone. The others are kept as they came.
    QStringList r;
    for (const auto& p : FFake->Pedidos()) {
      const QString corpo = QString::fromStdString(p.corpo);
      r << (corpo.contains("recepcionarLoteRps") ? TnXmlUtils::ParseEscapedOrCDataXml(corpo, "xml") : corpo);
    }
    return r;
  }
  void Responder(const char* caminho, const std::string& acao, const std::string& corpo, int status = 200) {
    FFake->Responder(caminho, acao, corpo, status);
  }
  // The send's answer as the client of the row reads it.
  static std::string Envio(const Caso& c, const std::string& doc) {
    // For system 51 the document travels as escaped text in the return element of a SOAP 1.2
    // envelope, so the client has to unwrap it and undo the escaping. For the doubles the bare
    // document is the whole answer.
    if (c.sistema != 51) return doc;
    return "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><recepcionarLoteRpsResponse>"
           "<return>" +
           Esc(doc) + "</return></recepcionarLoteRpsResponse></env:Body></env:Envelope>";
  }
  // Goes together with Envio: the action and the body have to be chosen for the same client, or
  // the reply is registered under an action that client does not use.
  static std::string AcaoEnvio(const Caso& c) { return c.sistema == 51 ? "urn:recepcionarLoteRps" : "Envio_Lote"; }
};

class Familia : public Provedores, public ::testing::WithParamInterface<Caso> {
 protected:
  void SetUp() override {
    Provedores::SetUp();
    const Caso& c = GetParam();
    // Null names, those of the row that sends nothing, are skipped. The send client of system 51
    // is left as it is, because the golden test looks at the content type and the envelope it
    // builds itself.
    for (const char* nome : {c.envio, c.situacao, c.lote})
      if (nome && QByteArray(nome) != "TWsdlServicoEnviarRS0399") FDubles.emplace_back(nome, Duble());
  }
  // Keeps the registrations alive as long as the test. A list builds each one in place and does
  // not move it when another is added.
  std::list<nfse::RegistroServicoWsdl> FDubles;
};

// One call of Gerar is followed from the invoices to the marked rows: the file is written, the
// batch signed and sent, the situation asked, then the batch. The checks go in that order, and a
// row without a send client ends after the file.
TEST_P(Familia, LoteEnvioEConsultaComoOsArquivosDourados) {
  const Caso& c = GetParam();
  const QString d = QString::fromLatin1(c.dourado);
  // The three replies must be there before Gerar, which sends and queries in the same run.
  // Situation 4 lets the query go on to the batch whether the row's gate is on or off.
  if (c.envio) {
    Responder("/envio", AcaoEnvio(c), Envio(c, kAceito));
    Responder("/consulta", "Consulta_Situacao_Lote", Situacao(4));
    Responder("/consulta", "Consulta_Lote", kLote);
  }
  const QString texto = Gerar(c.sistema);

  const QString arquivo = Arquivo(c.codificacao);
  // An empty text would make the checks below fail for reasons that say little, so the test stops
  // here and prints what the run told the user.
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(arquivo.startsWith(QString("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(c.codificacao)))
      << arquivo.left(60).toStdString();
  EXPECT_TRUE(Dourado(d + "_lote.xml", arquivo));
  // The golden file fixes the exact text; this table checks values one by one from the layout, so
  // a golden file regenerated with a wrong value would still be caught here.
  EXPECT_TRUE(test::XmlTemValores(arquivo, zuli::provedores_teste::ValoresAbrasf1(c.namespaceLote)));
  TnXMLDocument doc;
  doc.LoadFromXML(arquivo);
  const auto nomes = TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='RazaoSocial']");
  ASSERT_EQ(nomes.size(), 3);
  // The third taker's name, read back through the parser. Had the writer escaped it twice, the
  // text would hold &amp;amp; in the file and come back as "&amp;" instead of "&".
  EXPECT_EQ(nomes[2].Text(), "Acao & <Cia> Ltda");
  EXPECT_EQ(doc.DocumentElement().NamespaceURI(), c.namespaceLote);

  if (!c.envio) {
    // A file for upload: nothing sent, the lot counted, the file named.
    EXPECT_TRUE(FFake->Pedidos().empty());
    EXPECT_FALSE(arquivo.contains("xmlns"));
    // The office's counter stood at 6 before the run. A file for upload uses up its number just as
    // a sent batch does.
    EXPECT_EQ(NumeroLote(), 7);
    EXPECT_TRUE(texto.contains("Arquivo gerado com sucesso em " + FPasta.filePath("Lote_RPS_7.xml")))
        << texto.toStdString();
    return;
  }
  const QStringList textos = Textos();
  // The order is fixed: the send at 0, the situation at 1, the batch query at 2. The indexes below
  // rely on it, hence the assertion on the size.
  ASSERT_EQ(textos.size(), 3) << texto.toStdString();
  // Each RPS is signed in the scope of the root's declarations and carries none itself.
  EXPECT_FALSE(textos[0].contains("<Rps ")) << textos[0].left(400).toStdString();
  // SOAP 1.2 carries the action as a parameter of the content type, where SOAP 1.1 has a header of
  // its own, so both are looked for in the type.
  if (c.sistema == 51) {
    const auto pedido = FFake->Pedidos()[0];
    EXPECT_NE(pedido.tipo.find("application/soap+xml"), std::string::npos) << pedido.tipo;
    EXPECT_NE(pedido.tipo.find("action=\"urn:recepcionarLoteRps\""), std::string::npos) << pedido.tipo;
    TnXMLDocument envelope;
    envelope.LoadFromXML(QString::fromStdString(pedido.corpo));
    const XmlNode operacao = PegarNodePorNome(envelope.DocumentElement(), "recepcionarLoteRps");
    EXPECT_EQ(operacao.NamespaceURI(), "urn:nfse-remessa-teste");
    // The first child has to be the xml element, the same one from which Textos takes the batch.
    EXPECT_EQ(operacao.ChildElements().value(0).LocalName(), "xml");
  }
  EXPECT_TRUE(textos[0].startsWith(QString::fromLatin1(c.inicio))) << textos[0].left(80).toStdString();
  // Expects as many declarations as the row's opening has, one or none. A batch file put whole
  // inside a text with its own declaration would give one too many.
  EXPECT_EQ(textos[0].count("<?xml"), QString::fromLatin1(c.inicio).count("<?xml"));
  EXPECT_TRUE(Dourado(d + "_envio.xml", textos[0]));
  // One signature for each of the three RPS and one for the batch.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(textos[0]).size(), 4);
  EXPECT_TRUE(test::XmlTemValores(textos[0], zuli::provedores_teste::ValoresAbrasf1(c.namespaceLote)));
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(Dourado(d + QString("_consulta_%1.xml").arg(i), textos[i]));
    // Both queries name the office and the protocol the send answered.
    EXPECT_TRUE(test::XmlTemValores(
        textos[i],
        {{"Prestador/Cnpj", "11222333000181"}, {"Prestador/InscricaoMunicipal", "12345"}, {"Protocolo", "P-77"}}));
  }
  EXPECT_EQ(Protocolos(), 1);
  // The clock of the fixture records the pauses it is asked for. Exactly one is expected over the
  // whole run, so a repeated query that waits again would lengthen the list.
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
  // The log of the request keeps the lot number in its name, as does the one of the answer that
  // the error messages point to.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Envio_Lote_7_request.xml")));
}

// A refusal, a fault and an answer that is no XML: no protocol, nothing marked, the answer's log named.
TEST_P(Familia, RespostasDoEnvio) {
  const Caso& c = GetParam();
  if (!c.envio) GTEST_SKIP() << "nada é enviado";
  struct Resposta {
    std::string corpo;
    int status;
    QStringList esperado;
  };
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  // The refusal is wrapped as the row's client expects it, while the fault and the broken text go
  // out as they are. The last one opens with a control character that XML 1.0 does not allow, so
  // no parser accepts it; what is left for the user is the name of the log.
  const Resposta respostas[] = {
      {Envio(c, kRecusado),
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado",
        "E20 - CNPJ invalido", "Para mais informações, consulte o arquivo: " + log}},
      {kFalha, 500, {"Servico fora do ar", "Para mais informações, consulte o arquivo: " + log}},
      {"\x01 nada disso <<", 200, {"Para mais informações, consulte o arquivo: " + log}},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.corpo);
    // Drops the answer and the request of the round before, so that the single request counted
    // below belongs to this round.
    FFake->Limpar();
    Responder("/envio", AcaoEnvio(c), r.corpo, r.status);
    const QString texto = Gerar(c.sistema);
    for (const QString& linha : r.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    // The failure has to reach the user as a message made for it, with the log named, and not as
    // the text of an exception that got through.
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    // One request means that a failed send is neither repeated nor followed by a query; there is
    // no protocol to ask with.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// The situation gate, one table: 1 and 2 end the query where the gate is on;
// the batch follows any successful situation where it is off; 4 marks.
TEST_P(Familia, SituacaoDoLoteDecideAConsulta) {
  const Caso& c = GetParam();
  if (!c.situacao) GTEST_SKIP() << "sem consulta";
  // An ampersand in the registration, so the loop at the end can tell whether both queries escape
  // it: it has to arrive as 12&amp;3.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12&3'");
  // Nothing is sent in this test, so the protocol the query needs is stored by hand.
  ProtocoloDoLote();
  // An answer with messages and no situation at all. It stops the query even where the gate is
  // off, since there the batch follows a situation that was read successfully.
  const std::string mensagens =
      "<ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>"
      "Protocolo inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>";
  struct Linha {
    std::string situacao;
    bool pedeLote;
    // Looked at just where the batch must not be asked. For a row with the gate off, situations 1
    // and 2 go on to the batch and their headlines play no part.
    const char* manchete;
  };
  // With system 51, gate off, situation 1 gives two requests and three marked invoices; with
  // system 15, gate on, the same answer gives one request, none marked and the headline.
  const Linha linhas[] = {
      {Situacao(1), !c.portao, "Lote ainda não recebido"},
      {Situacao(2), !c.portao, "Lote ainda não processado"},
      {Situacao(3), true, nullptr},
      {Situacao(4), true, nullptr},
      {mensagens, false, "Ocorreram problemas durante a consulta da situação do lote RPS."},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.situacao);
    FFake->Limpar();
    // Takes the marks of the previous row off, so that 3 or 0 below is the outcome of this answer
    // alone.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    Responder("/consulta", "Consulta_Situacao_Lote", l.situacao);
    // Registered even where the batch must not be asked: if the gate let the query through, it
    // would succeed and the counts of requests and marks would both give it away.
    Responder("/consulta", "Consulta_Lote", kLote);
    const QString texto = Consultar(c.sistema);
    const QStringList textos = Textos();
    ASSERT_EQ(textos.size(), l.pedeLote ? 2 : 1) << texto.toStdString();
    EXPECT_EQ(Marcadas(), l.pedeLote ? 3 : 0) << texto.toStdString();
    if (!l.pedeLote) {
      EXPECT_TRUE(texto.contains("[Erro] " + QString::fromUtf8(l.manchete))) << texto.toStdString();
    }
    // The registration goes as stored, escaped.
    for (const QString& t : textos) EXPECT_TRUE(t.contains("<InscricaoMunicipal>12&amp;3<")) << t.toStdString();
  }
}

// Values each provider writes its own way, on invoice 1: the rate, the ISS,
// the e-mail, the telephone and the taker's registration.
TEST_F(Provedores, ValoresDeCadaProvedor) {
  // Inserts person 70 or updates the one already there, so the statement also works when the row
  // exists. The points and the hyphen in the registration are there to be stripped: 12.345-6 has
  // to come out as 123456.
  FConexao->ExecuteDirect(
      "UPDATE OR INSERT INTO PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRMUNIC) VALUES (70, 'CLIENTE 7',"
      " '12.345-6') MATCHING (CODIGOPESSOA)");
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOPESSOA = 70 WHERE CODIGOCLIENTE = 7");
  const char* kInscricaoTomador = "//*[local-name()='IdentificacaoTomador']/*[local-name()='InscricaoMunicipal']";
  const auto valor = [this](int sistema, const char* codificacao, const char* caminho) {
    FFake->Limpar();
    // Without this a run that writes nothing would be judged by the file of the run before.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    const QString texto = Gerar(sistema);
    TnXMLDocument doc;
    const QString arquivo = Arquivo(codificacao);
    // Returns the run's messages instead of an empty text, so that an expectation of "" cannot
    // pass because there was no file.
    if (arquivo.isEmpty()) return "sem arquivo: " + texto;
    doc.LoadFromXML(arquivo);
    const QString xpath =
        QString(caminho).startsWith('/') ? QString(caminho) : QString("(//*[local-name()='%1'])[1]").arg(caminho);
    return TnXmlUtils::GetText(doc.DocumentElement(), xpath);
  };
  struct Taxa {
    const char* aliquota;
    const char* rs0399;
    const char* rn0089;
  };
  // The rate is divided by 100 and then written with four decimals or with two. For 2.5 that is
  // 0.025: 0.0250 in the first form and, rounded, 0.03 in the second. Zero is written out in both
  // rather than left empty.
  for (const Taxa& t : {Taxa{"5", "0.0500", "0.05"}, Taxa{"2.5", "0.0250", "0.03"}, Taxa{"0", "0.0000", "0.00"}}) {
    SCOPED_TRACE(t.aliquota);
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = ? WHERE NUMERONS = 1", {QString(t.aliquota)});
    EXPECT_EQ(valor(51, "ISO-8859-1", "Aliquota"), t.rs0399);
    EXPECT_EQ(valor(16, "ISO-8859-1", "Aliquota"), t.rs0399);
    EXPECT_EQ(valor(15, "UTF-8", "Aliquota"), t.rn0089);
  }
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISS = 0 WHERE NUMERONS = 1");
  EXPECT_EQ(valor(15, "UTF-8", "ValorIss"), "0.00");
  // The first address alone is 99 characters long, 90 letters and "@x.com.br". It is first
  // separated at the semicolon and then cut to 80, which leaves nothing but letters.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET EMAILCLIENTE = ? WHERE CODIGOCLIENTE = 7",
                          {QString("a").repeated(90) + "@x.com.br;b@x.com.br"});
  EXPECT_EQ(valor(15, "UTF-8", "Email"), QString("a").repeated(80));
  EXPECT_EQ(valor(8, "UTF-8", "Email"), QString("a").repeated(80));
  // The short pair shows the separation by itself: nothing is cut, and the second address stays
  // out.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET EMAILCLIENTE = 'a@x.com.br;b@x.com.br' WHERE CODIGOCLIENTE = 7");
  EXPECT_EQ(valor(15, "UTF-8", "Email"), "a@x.com.br");
  EXPECT_EQ(valor(8, "UTF-8", "Email"), "a@x.com.br");
  // The area code 48 set in SetUp is written straight before the number, with no separator.
  EXPECT_EQ(valor(42, "ISO-8859-1", "Telefone"), "4832220000");
  // The taker's registration only in the municipality where the service is rendered.
  EXPECT_EQ(valor(42, "ISO-8859-1", kInscricaoTomador), "123456");
  // Moves the taker to another municipality and gives that one its code, so it differs from the
  // place where the service is rendered. The registration is still in the database but must no
  // longer be written.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET SIGLAESTADO = 'SC', CODIGOMUNIC = 8200 WHERE CODIGOCLIENTE = 7");
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8200 WHERE CODIGOMUNIC = 8200");
  EXPECT_EQ(valor(42, "ISO-8859-1", kInscricaoTomador), "");
  // Undoes the change to the municipality, so that it does not outlast this test.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = NULL WHERE CODIGOMUNIC = 8200");
}

// A number missing: the RPS's line, no batch, no file, the lot kept (the
// register takes no client without a name).
TEST_F(Provedores, ClienteSemNumero) {
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 8");
  const QString texto = Gerar(42);
  // Put back before the checks, so the client is whole again whatever they find.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = 100 WHERE CODIGOCLIENTE = 8");
  EXPECT_TRUE(texto.contains("Cliente não possui NUMERO de Endereço:")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
  EXPECT_TRUE(FFake->Pedidos().empty());
  // The counter is still at 6: a batch that was not generated uses up no number, and the next one
  // will be lot 7.
  EXPECT_EQ(NumeroLote(), 6);
}

// The ISO-8859-1 file holds its bytes and reads back whole; what it cannot
// hold is the RPS's problem, and no file is written.
TEST_F(Provedores, ArquivoIso88591) {
  // Accented letters for the bytes, and a piece of text that resembles an encoding declaration. It
  // stands in the content, so neither the writer nor the reader may take it for one.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET OBSSERVNOTAITEM = ? WHERE NUMERONS = 3",
                          {QStringLiteral("Serviços a João Conceição (=\"UTF-16)")});
  for (int sistema : {51, 16, 42}) {
    SCOPED_TRACE(sistema);
    Gerar(sistema);
    const QByteArray bytes = Bytes();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.left(60).constData();
    // In ISO-8859-1 ã is the one byte E3 and ç is E7. In UTF-8 ã would be the two bytes C3 A3 and
    // this search would fail, even if the declaration were right.
    EXPECT_TRUE(bytes.contains("Jo\xE3o Concei\xE7\xE3o")) << sistema;
    EXPECT_TRUE(bytes.contains("(=\"UTF-16)"));
    // An empty element is left out of the file, not written with nothing in it.
    EXPECT_FALSE(bytes.contains("<Complemento"));
    TnXMLDocument doc;
    doc.LoadFromXML(Arquivo("ISO-8859-1"));
    EXPECT_TRUE(doc.XML().contains(QStringLiteral("João Conceição")));
    // Removed so that the next system is judged by its own file.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
  }
  // The euro sign is U+20AC, while ISO-8859-1 ends at U+00FF, so there is no byte to write for it.
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET OBSSERVNOTAITEM = ? WHERE NUMERONS = 2",
                          {QStringLiteral("Valor em € de obra")});
  // The three batches above moved the counter. Back at 6, it lets the last check show that the
  // refused batch took no number.
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  FFake->Limpar();
  const QString texto = Gerar(51);
  // The message has to name the RPS, the element and the character, which is what the user needs
  // to find the text to change.
  EXPECT_TRUE(texto.contains(
      QStringLiteral("RPS 2: o elemento Discriminacao contém o caractere \"€\", que a codificação ISO-8859-1")))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("Lote RPS não gerado."));
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(NumeroLote(), 6);
}

// Each batch against the published ABRASF 1.00 schema, with only the edits
// the layout asks: MG0420's namespace, Id and versao
// mapped; Dueto's against its own published schema, unedited.
TEST_F(Provedores, LotesNoEsquemaPublicado) {
  const QString xsd = QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse.xsd");
  struct Linha {
    int sistema;
    const char* codificacao;
  };
  // Dueto's against its own published schema, as it is written, an ISS withheld
  // and the nature of the operation from Dueto's own list (1 to 6).
  const QVariant natureza = nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "MAX(NATUREZAOPERACAO)", "1 = 1");
  // The value read just before is written to all rows again further down, once Dueto has been
  // checked; the batches that follow must not be generated with this one.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1");
  // Gives invoice 1 a withheld amount and a rate, so that ValorIssRetido is written. The assertion
  // below makes sure of it, or the schema check would say nothing about that element.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISSRETIDO = 3, ALIQISSRETIDO = 2 WHERE NUMERONS = 1");
  Gerar(8);
  // The text is already decoded, so the encoding named in the declaration no longer describes it;
  // it is taken off before the validation.
  const QString dueto = Arquivo("UTF-8").remove(QRegularExpression("^<\\?xml[^>]*\\?>"));
  ASSERT_TRUE(dueto.contains("<ValorIssRetido>")) << dueto.toStdString();
  // The validator returns its complaints. Joined and compared with an empty text, they pass when
  // there is none and are printed in full otherwise.
  EXPECT_EQ(ValidarXmlSchema(dueto, QStringLiteral(ZULI_XSD_DIR "/DUETO/Schema.xsd")).join('|').toStdString(), "");
  QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISSRETIDO = 0, ALIQISSRETIDO = 0 WHERE NUMERONS = 1");
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = ?", {natureza});
  for (const Linha& l : {Linha{51, "ISO-8859-1"}, Linha{16, "ISO-8859-1"}, Linha{15, "UTF-8"}, Linha{42, "ISO-8859-1"},
                         Linha{29, "UTF-8"}, Linha{67, "UTF-8"}}) {
    SCOPED_TRACE(l.sistema);
    FFake->Limpar();
    Gerar(l.sistema);
    QString texto = Arquivo(l.codificacao).remove(QRegularExpression("^<\\?xml[^>]*\\?>"));
    ASSERT_FALSE(texto.isEmpty());
    QStringList edicoes;
    // Pronim's root declares no namespace of its own, and the schema describes elements that have
    // one. It is added to this copy of the text, not to the file.
    if (l.sistema == 29) texto.replace("<EnviarLoteRpsEnvio ", "<EnviarLoteRpsEnvio xmlns=\"" + kNs1 + "\" ");
    // For systems 42 and 67 the copy gets the other namespace, Id="7" becomes id="L7" and versao
    // goes. The leading space in the patterns keeps them to whole attribute names.
    if (l.sistema == 42 || l.sistema == 67)
      texto.replace(kNs2, kNs1).replace(" Id=\"", " id=\"L").replace(" versao=\"1.00\"", "");
    EXPECT_EQ(ValidarXmlSchema(texto, xsd).join('|').toStdString(), "");
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
  }
  // MG0420's two requests too.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  // With the other protocols deleted, this is the one row that the query can find.
  ProtocoloDoLote();
  // This fixture registers no doubles by itself, unlike Familia, so the test adds those of the
  // query it is about to make.
  std::list<nfse::RegistroServicoWsdl> dubles;
  for (const char* nome : {"TWsdlServicoConsultaSituacaoMG0420", "TWsdlServicoConsultaLoteMG0420"})
    dubles.emplace_back(nome, Duble());
  FFake->Limpar();
  Responder("/consulta", "Consulta_Situacao_Lote", Situacao(4));
  Responder("/consulta", "Consulta_Lote", kLote);
  Consultar(42);
  ASSERT_EQ(Textos().size(), 2);
  // Taken by value because replace changes the text; both requests are validated, the situation's
  // and the batch's.
  for (QString t : Textos()) EXPECT_EQ(ValidarXmlSchema(t.replace(kNs2, kNs1), xsd).join('|').toStdString(), "");
  // Pronim's, with the namespace put on.
  dubles.clear();
  for (const char* nome : {"TWsdlServicoConsultaSituacaoPronim", "TWsdlServicoConsultaLotePronim"})
    dubles.emplace_back(nome, Duble());
  FFake->Limpar();
  Responder("/consulta", "Consulta_Situacao_Lote", Situacao(4));
  Responder("/consulta", "Consulta_Lote", kLote);
  Consultar(29);
  ASSERT_EQ(Textos().size(), 2);
  for (QString t : Textos()) {
    // The pattern fits the end of both root names, ConsultarSituacaoLoteRpsEnvio and
    // ConsultarLoteRpsEnvio, so one replacement serves the two requests.
    t.replace(QRegularExpression("Envio xmlns:xsi"), "Envio xmlns=\"" + kNs1 + "\" xmlns:xsi");
    EXPECT_EQ(ValidarXmlSchema(t, xsd).join('|').toStdString(), "") << t.toStdString();
  }
}

// Pronim: the offices of RAIS 4321709 write the withheld ISS after the net
// value; the rate keeps its fraction of a per cent in both groups; the root
// declares the schemas in no namespace; the requests go as the municipality
// reads them, byte for byte.
TEST_F(Provedores, Pronim) {
  std::list<nfse::RegistroServicoWsdl> dubles;
  for (const char* nome :
       {"TWsdlServicoEnviarPronim", "TWsdlServicoConsultaSituacaoPronim", "TWsdlServicoConsultaLotePronim"})
    dubles.emplace_back(nome, Duble());
  // The deductions add up to 61.50 (6.50 + 30 + 0 + 15 + 10), which makes the net values expected
  // below easy to follow.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTA SET VALORPIS = 6.50, VALORCOFINS = 30, VALORINSS = 0, VALORIRRF = 15, VALORCSLL = 10"
      " WHERE NUMERONS = 2");
  // Puts the counter back to 6 and removes the file before each run, so that every round writes
  // lot 7 under the same name and cannot read the batch of the round before.
  const auto lote = [this]() {
    FFake->Limpar();
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    const QString texto = Gerar(29);
    const QString arquivo = Arquivo("UTF-8");
    EXPECT_FALSE(arquivo.isEmpty()) << texto.toStdString();
    return arquivo;
  };
  // The names and values under Valores of an RPS.
  const auto valores = [](const QString& arquivo, int rps) {
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    QStringList r;
    // The position counts from 1 and picks the whole group of one RPS. Its children are joined in
    // document order, so comparing the result checks the order of the elements as well as their
    // values.
    for (const XmlNode& n :
         TnXmlUtils::SelectNodes(doc.DocumentElement(), QString("(//*[local-name()='Valores'])[%1]/*").arg(rps)))
      r << n.LocalName() + "=" + n.Text();
    return r.join(' ');
  };
  struct Linha {
    int rais;
    const char* retido;
    const char* rps2;
  };
  // From 1000.00 the deductions of 61.50 leave 938.50, and a withheld ISS of 50.00 leaves 888.50.
  // The first and third rows hold the same amounts and differ in the place of ValorIssRetido: last
  // for 4321709, right after ValorIss for 8105. With nothing withheld the element is not written
  // and IssRetido is 2.
  const Linha linhas[] = {
      {4321709, "50",
       "ValorServicos=1000.00 ValorPis=6.50 ValorCofins=30.00 ValorInss=0.00 ValorIr=15.00 ValorCsll=10.00"
       " IssRetido=1 ValorIss=50.00 BaseCalculo=1000.00 Aliquota=0.0500 ValorLiquidoNfse=888.50"
       " ValorIssRetido=50.00"},
      {4321709, "0",
       "ValorServicos=1000.00 ValorPis=6.50 ValorCofins=30.00 ValorInss=0.00 ValorIr=15.00 ValorCsll=10.00"
       " IssRetido=2 ValorIss=0.00 BaseCalculo=1000.00 Aliquota=0.0500 ValorLiquidoNfse=938.50"},
      {8105, "50",
       "ValorServicos=1000.00 ValorPis=6.50 ValorCofins=30.00 ValorInss=0.00 ValorIr=15.00 ValorCsll=10.00"
       " IssRetido=1 ValorIss=50.00 ValorIssRetido=50.00 BaseCalculo=1000.00 Aliquota=0.0500"
       " ValorLiquidoNfse=888.50"},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.rais);
    // Changes the code of the municipality that the data already uses, so the office and its
    // invoices stay as they are and the order of the elements is all that can differ.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = ? WHERE CODIGOMUNIC = 8105", {l.rais});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORISSRETIDO = ? WHERE NUMERONS = 2", {QString(l.retido)});
    // The rate changes on invoice 1 alone. RPS 2 is compared in full in both rounds and has to
    // stay the same.
    for (const char* aliquota : {"2.5", "5"}) {
      FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = ? WHERE NUMERONS = 1", {QString(aliquota)});
      const QString arquivo = lote();
      // The spaces on both sides make the whole value match: 2.5 per cent has to be exactly
      // 0.0250, with no digit lost or added.
      EXPECT_TRUE(valores(arquivo, 1)
                      .contains(QStringLiteral(" Aliquota=%1 ").arg(QString(aliquota) == "5" ? "0.0500" : "0.0250")))
          << valores(arquivo, 1).toStdString();
      EXPECT_EQ(valores(arquivo, 2).toStdString(), l.rps2);
    }
  }
  // The municipality gets its code back before the root is examined, and it stays so for what runs
  // later.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
  const QString arquivo = lote();
  EXPECT_TRUE(
      arquivo.contains("<EnviarLoteRpsEnvio xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                       " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><LoteRps id=\"lote1\">"))
      << arquivo.left(300).toStdString();
  // The root and the lot both go without the version attribute.
  EXPECT_FALSE(arquivo.contains("versao"));

  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12&3'");
  ProtocoloDoLote();
  FFake->Limpar();
  // Situation 3 is enough to pass the gate, so both requests go out and can be compared.
  Responder("/consulta", "Consulta_Situacao_Lote", Situacao(3));
  Responder("/consulta", "Consulta_Lote", kLote);
  Consultar(29);
  // The part the two requests have in common, from the root's declarations to the protocol. The
  // runs of spaces belong to it, since the comparison is byte for byte, and so does the escaped
  // ampersand of the registration.
  const QString corpo =
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "  <Prestador>    <Cnpj>11222333000181</Cnpj>    <InscricaoMunicipal>12&amp;3</InscricaoMunicipal>"
      "  </Prestador>  <Protocolo>P-77</Protocolo>";
  EXPECT_EQ(Textos(), (QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarSituacaoLoteRpsEnvio" + corpo +
                                       "</ConsultarSituacaoLoteRpsEnvio>",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ConsultarLoteRpsEnvio" + corpo +
                                       "</ConsultarLoteRpsEnvio>"}));
}

// Without the municipality's client the batch is kept signed and the user
// told; an empty address or namespace is refused naming its key, nothing sent.
TEST_F(Provedores, ClienteAusenteEChavesVazias) {
  // Takes the client out of the registry, as on an installation that does not bring it. The name
  // in the message is the one the provider looked for.
  nfse::RegistroNfse::Remover("TWsdlServicoEnviarRN0089");
  FFake->Limpar();
  QString texto = Gerar(15);
  EXPECT_TRUE(
      texto.contains("Envio de lote RPS do sistema de NFS-e 15 não está disponível nesta instalação "
                     "(TWsdlServicoEnviarRN0089)."))
      << texto.toStdString();
  const QString assinado = FPasta.filePath("Lote_RPS_7_assinado.xml");
  EXPECT_TRUE(texto.contains(assinado)) << texto.toStdString();
  // Guards the read with a test of existence, so a batch that was not kept shows as 0 signatures
  // instead of an error from reading. The 4 are those of the three RPS and the batch: the signing
  // is done before the client is looked for.
  EXPECT_EQ(QFile(assinado).exists() ? Nutilarquivo::LerArquivo(assinado).count("<SignatureValue") : 0, 4);
  EXPECT_TRUE(FFake->Pedidos().empty());

  // Writes the key with nothing after the equals sign; the refusal has to name the key the user
  // must fill in.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {Chaves("")});
  texto = Gerar(51);
  EXPECT_TRUE(texto.contains("\"URLEnvio\"")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());

  // Here the whole entry goes, key included, and it has to be refused by name just like an empty
  // value.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                          {QString(Chaves()).remove("NamespaceServico=urn:nfse-remessa-teste")});
  texto = Gerar(51);
  EXPECT_TRUE(texto.contains("\"NamespaceServico\"")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// The shared writer cleans the batch whatever the core's flag says.
class ProvedorQueNaoLimpa : public zuli::nfse::provedores::TZuliDPGerarArqRPSProvedor {
 public:
  // The base runs first and the flag is set after it, so that a value the base gives it does not
  // win.
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSProvedor::InicializarVariaveis();
    FNaoLimparNoVazio = true;
  }

 protected:
  // No client is registered under this name, so the run ends with the message about it and the
  // batch can be read from disk without anything having been sent.
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoDeNinguem"); }
  zuli::nfse::provedores::ArquivoLote Arquivo() const override {
    return {zuli::nfse::provedores::Codificacao::Iso88591};
  }
};

// The provider is built and run directly, because a class that exists only in this test is not one
// that Gerar would choose. That is why the system, the parameters and the call of Executar are
// spelled out here.
TEST_F(Provedores, ElementosVaziosSaemMesmoComALimpezaDesligada) {
  SistemaNfse(51);
  ProvedorQueNaoLimpa p;
  p.DataModuleCreate();
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
        std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("3")},
        std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"}})
    p.Param(alias).SetAsString(valor);
  p.Executar();
  const QString texto = p.GetMsgTreeLista()->toText();
  EXPECT_TRUE(texto.contains("(TWsdlServicoDeNinguem)")) << texto.toStdString();
  const QByteArray bytes = Bytes();
  // Both checks below look for something absent and would pass on an empty text, so the file has
  // to exist first.
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.contains("<Complemento")) << bytes.constData();
  // No element closed in itself anywhere, which covers the empty elements that are not named here.
  EXPECT_FALSE(bytes.contains("/>")) << bytes.constData();
}

// RS0399's port fed mangled answers: each is read or refused, never a crash.
TEST_F(Provedores, PortaRS0399RecebeRespostasMutiladas) {
  // The accepted batch inside its envelope, so the damage can fall on the SOAP part as well as on
  // the escaped document within it.
  const std::string valida = Envio(kCasos[0], kAceito);
  nfse::ConfigServicoWsdl cfg;
  cfg.url = FFake->url("/envio");
  cfg.descricao = "Envio_Lote_7";
  cfg.pastaLog = FPasta.path() + "/";
  cfg.namespaceServico = "urn:nfse-remessa-teste";
  std::unique_ptr<TWsdlServico> porta = nfse::CriarServicoWsdl("TWsdlServicoEnviarRS0399", cfg);
  ASSERT_NE(porta, nullptr);
  const auto ler = [&](const QByteArray& copia) {
    FFake->Limpar();
    Responder("/envio", "urn:recepcionarLoteRps", copia.toStdString());
    // Only the library's own Error counts as a refusal. An exception of another type leaves this
    // function and fails the test.
    try {
      const QString resposta = porta->ChamarAndLog("<EnviarLoteRpsEnvio/>");
      const TRetornoWS r =
          TEnviadorLoteRPSPR0094(FPasta.path() + "/", 7).MontarRetornoWS(resposta, "EnviarLoteRpsResposta");
      // A damaged answer may still be read as a success, but then it must have brought a protocol;
      // without one the batch could not be asked for later.
      if (r.sucesso) {
        EXPECT_FALSE(r.protocolo.isEmpty());
      }
    } catch (const Error&) {
      // Refused by name: the send reports it and names the answer's log.
    }
  };
  EXPECT_GT(test::LerMutacoes(QByteArray::fromStdString(valida), {.maximo = 200}, ler), 1);
}

// FissLex: its batch port and its query on the fake, the lot and RPS ids of
// its own, the protocol kept under the lot sent, and the query's answers.
class RelogioFissLex : public Relogio {
 public:
  // A fixed moment, because the batch's Id contains it: "lote", the lot 7, the date 05032024 and
  // the time 143000 give lote705032024143000.
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(14, 30)); }
};

// The document goes in as escaped text under the given part name. The operation and the part are
// arguments because the send and the query differ in both.
std::string EnvelopeFissLex(const std::string& operacao, const std::string& parte, const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + operacao +
         ".ExecuteResponse xmlns=\"FISS-LEX\"><" + parte + ">" + Esc(doc) + "</" + parte + "></" + operacao +
         ".ExecuteResponse></soap:Body></soap:Envelope>";
}

TEST_F(Provedores, FissLex) {
  const std::string kEnvio = "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute";
  const std::string kConsulta = "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute";
  const auto consulta = [](const std::string& doc) {
    return EnvelopeFissLex("WS_ConsultaLoteRps", "Consultarloterpsresposta", doc);
  };
  // The clock is declared before its guard, so the guard is destroyed first and does not point to
  // a clock that is gone.
  RelogioFissLex relogioFissLex;
  ClockGuard guardaFissLex{relogioFissLex};
  std::string aceito = kAceito;
  // The 13 characters are those of <NumeroLote>7. The answer now names lot 9 while lot 7 was sent,
  // which shows under which of the two the protocol is kept.
  aceito.replace(aceito.find("<NumeroLote>7"), 13, "<NumeroLote>9");
  Responder("/envio", kEnvio, EnvelopeFissLex("WS_RecepcionarLoteRps", "Enviarloterpsresposta", aceito));
  std::string lote = kLote;
  // Each replacement covers the 16 characters of the element and leaves a series that the search
  // no longer finds, so the loop ends. The invoices were issued in series A, so an answer that
  // says X must not decide which ones are marked.
  for (size_t i; (i = lote.find("<Serie>A</Serie>")) != std::string::npos;) lote.replace(i, 16, "<Serie>X</Serie>");
  Responder("/consulta", kConsulta, consulta(lote));
  const QString texto = Gerar(67);

  const auto pedidos = FFake->Pedidos();
  // Two requests, not three: this provider asks for the batch directly, with no question about the
  // situation before it.
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  EXPECT_EQ(pedidos[0].acao, kEnvio);
  // "FISS-LEX" is no URI a parser takes: the envelope is read as text.
  const QString corpo = QString::fromStdString(pedidos[0].corpo);
  // The dot has to match line breaks too, since the batch may hold some and the capture must reach
  // the closing element.
  static const QRegularExpression parte(
      QStringLiteral("<WS_RecepcionarLoteRps\\.Execute xmlns=\"FISS-LEX\"><Enviarloterpsenvio>(.*)"
                     "</Enviarloterpsenvio></WS_RecepcionarLoteRps\\.Execute>"),
      QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch m = parte.match(corpo);
  ASSERT_TRUE(m.hasMatch()) << corpo.left(600).toStdString();
  // The ampersand comes last. A "<" in a taker's name is &lt; in the batch and &amp;lt; in the
  // envelope; undoing &amp; first would turn it into &lt; and the next step into a bare "<",
  // breaking the XML.
  const QString enviado = QString(m.captured(1))
                              .replace("&lt;", "<")
                              .replace("&gt;", ">")
                              .replace("&quot;", "\"")
                              .replace("&apos;", "'")
                              .replace("&amp;", "&");
  EXPECT_TRUE(Dourado("fisslex_envio.xml", enviado));
  EXPECT_TRUE(Dourado("fisslex_lote.xml", Arquivo("UTF-8")));
  // From the layout: the ABRASF 2 namespace on an ABRASF 1.00 batch, the
  // batch's Id from its number and the clock, the RPS' from their position
  // padded to 16 digits, the rate over 100 and the code without its points.
  std::vector<test::ValorXml> valores = zuli::provedores_teste::ValoresAbrasf1("http://www.abrasf.org.br/nfse.xsd");
  valores.insert(valores.end(), {{"LoteRps/@Id", "lote705032024143000"},
                                 {"LoteRps/@versao", "1.00"},
                                 {"InfRps[1]/@Id", "rps0000000000000001"},
                                 {"InfRps[3]/@Id", "rps0000000000000003"},
                                 {"InfRps[1]/Servico/Valores/Aliquota", "0.0250"},
                                 {"InfRps[2]/Servico/Valores/Aliquota", "0.0500"},
                                 {"InfRps[1]/Servico/ItemListaServico", "1719"},
                                 {"InfRps[1]/Tomador/Contato/Email", "contas@cliente.com.br"}});
  // The same table is held against the text sent and the file on disk, so the two cannot drift
  // apart in these values.
  EXPECT_TRUE(test::XmlTemValores(enviado, valores));
  EXPECT_TRUE(test::XmlTemValores(Arquivo("UTF-8"), valores));
  // The table reads values through a parser and would accept any order of attributes; the literal
  // searches fix the text itself as well.
  EXPECT_TRUE(enviado.contains("<LoteRps Id=\"lote705032024143000\" versao=\"1.00\">"))
      << enviado.left(300).toStdString();
  EXPECT_TRUE(enviado.contains("<InfRps Id=\"rps0000000000000001\">"));
  EXPECT_TRUE(enviado.contains("<ItemListaServico>1719</ItemListaServico>"));
  EXPECT_TRUE(enviado.contains("<Aliquota>0.0250</Aliquota>"));
  // The signed RPS must not carry a namespace declaration of its own; they take the one of the
  // root.
  EXPECT_FALSE(enviado.contains("<Rps xmlns"));
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 4);

  EXPECT_EQ(pedidos[1].acao, kConsulta);
  // Prestador and Protocolo declare an empty namespace, which takes them out of the FISS-LEX one
  // that the operation's element sets for its content.
  EXPECT_NE(pedidos[1].corpo.find(
                "<WS_ConsultaLoteRps.Execute xmlns=\"FISS-LEX\"><Consultarloterpsenvio><Prestador xmlns=\"\"><Cnpj>"
                "11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador><Protocolo xmlns=\"\">"
                "P-77</Protocolo></Consultarloterpsenvio></WS_ConsultaLoteRps.Execute>"),
            std::string::npos)
      << pedidos[1].corpo;
  // Kept under the lot sent; the answer's series ignored for the protocol row's.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "NUMEROLOTERPS = 7"), 1);
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_TRUE(texto.contains("confirmou a geração de 3 NFSe")) << texto.toStdString();

  // An empty address is refused naming its key, nothing sent.
  FFake->Limpar();
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {Chaves("")});
  EXPECT_TRUE(Gerar(67).contains("\"URLEnvio\""));
  // The two clients are also called on their own with no address at all, since a run of Gerar
  // stops at the send and would not get to the query's.
  for (const char* cliente : {"TWsdlServicoEnviarLoteFissLex", "TWsdlServicoConsultarLoteFissLex"}) {
    nfse::ConfigServicoWsdl cfg;
    cfg.descricao = "Vazio_7";
    cfg.pastaLog = FPasta.path() + "/";
    std::unique_ptr<TWsdlServico> porta = nfse::CriarServicoWsdl(cliente, cfg);
    ASSERT_NE(porta, nullptr);
    try {
      porta->ChamarAndLog("<a/>");
      // Reached when the call returns without an exception, which means that the empty address was
      // accepted.
      ADD_FAILURE() << cliente;
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QString(cliente).contains("Enviar") ? "\"URLEnvio\"" : "\"URLConsulta\""))
          << e.mensagem().toStdString();
    }
  }
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// PE0111: the batch alone in RecepcionarLoteRps/Arg, signed in the envelope;
// the query at its own addresses and its ISO-8859-1 file of NFS-e.
std::string EnvelopePE0111(const std::string& corpo) {
  // The body is put in as XML, not as escaped text, so what is passed must be well formed; the
  // answers for FissLex go the other way.
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

TEST_F(Provedores, PE0111) {
  // All three clients are replaced, so the texts this provider builds can be read as they reach
  // the fake.
  std::list<nfse::RegistroServicoWsdl> dubles;
  for (const char* nome : {"TWsdlServicoEnviarOlindaPE", "TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE",
                           "TWsdlServicoConsultarLoteOlindaPE"})
    dubles.emplace_back(nome, Duble());
  FConexao->ExecuteDirect(
      "UPDATE CFGNFSE SET CONFIGURACOES = ?",
      {Chaves() + "\r\nURLConsultaSituacao=" + FFake->url("/situacao") + "\r\nURLConsultaLote=" + FFake->url("/lote")});
  // Accepted, but under lot 9 while lot 7 was sent: the protocol has to stay with 7 and the user
  // has to be told of the other number.
  const std::string recebido =
      "<RecepcionarLoteRpsResponse xmlns=\"urn:nfse-remessa-teste\"><RecepcionarLoteRpsResult><NumeroLote>9"
      "</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento><Protocolo>P-77</Protocolo>"
      "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse>";
  const auto situacao = [](int s) {
    return EnvelopePE0111("<ConsultarSituacaoLoteRpsResponse><Situacao>" + std::to_string(s) +
                          "</Situacao></ConsultarSituacaoLoteRpsResponse>");
  };
  std::string nfses;
  // Invoice 1 comes back as RPS "0001" of series Z with NFS-e 501. Neither the zeros nor the
  // foreign series may keep it from being matched with the stored invoice.
  for (int n : {1, 2, 3}) {
    const std::string s = std::to_string(500 + n);
    nfses += "<CompNfse><Nfse><InfNfse><Numero>" + s + "</Numero><CodigoVerificacao>CV" + s +
             "</CodigoVerificacao><DataEmissao>2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero>000" +
             std::to_string(n) +
             "</Numero><Serie>Z</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>"
             "</CompNfse>";
  }
  const std::string lote = EnvelopePE0111("<ConsultarLoteRpsResponse><ConsultarLoteRpsResult><ListaNfse>" + nfses +
                                          "</ListaNfse></ConsultarLoteRpsResult></ConsultarLoteRpsResponse>");
  // Each request has a path of its own, so a query that goes to another address than its own key
  // says would not find its answer.
  Responder("/envio", "Envio_Lote", EnvelopePE0111(recebido));
  Responder("/situacao", "Consulta_Situacao_Lote", situacao(4));
  Responder("/lote", "Consulta_Lote", lote);
  const QString texto = Gerar(31);
  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u) << texto.toStdString();
  const QString envelope = QString::fromStdString(pedidos[0].corpo);
  // The batch must be there once and without its usual root, as the service takes the lot directly
  // inside Arg.
  EXPECT_EQ(envelope.count("<LoteRps"), 1);
  EXPECT_FALSE(envelope.contains("EnviarLoteRpsEnvio"));
  EXPECT_TRUE(envelope.contains("<RecepcionarLoteRps xmlns=\"urn:nfse-remessa-teste\"><Arg><LoteRps"))
      << envelope.left(400).toStdString();
  EXPECT_TRUE(Dourado("pe0111_envio.xml", envelope));
  // From the layout: the core's batch cut out of its root, so LoteRps takes
  // the municipal service's namespace inside Arg; the core's rate text (a
  // fraction in two decimals, "00000.00") and the whole e-mail column.
  std::vector<test::ValorXml> valores = zuli::provedores_teste::ValoresAbrasf1({});
  // The first entry of the table checks the namespace of the document's root. Here the root is the
  // SOAP envelope, so that entry is exchanged before the others are added.
  valores.front() = {"namespace-uri(/*)", "http://schemas.xmlsoap.org/soap/envelope/"};
  // For invoice 1 the rate of 2.5 per cent is 0.025, rounded to two decimals and padded to five
  // digits before the point: 00000.03. For invoice 2 the 5 per cent give 00000.05.
  valores.insert(valores.end(), {{"namespace-uri(//*[local-name()='LoteRps'])", "urn:nfse-remessa-teste"},
                                 {"Body/RecepcionarLoteRps/Arg/LoteRps/NumeroLote", "7"},
                                 {"count(//*[local-name()='EnviarLoteRpsEnvio'])", "0"},
                                 {"InfRps[1]/Servico/Valores/Aliquota", "00000.03"},
                                 {"InfRps[2]/Servico/Valores/Aliquota", "00000.05"},
                                 {"InfRps[1]/Tomador/Contato/Email", "contas@cliente.com.br;fiscal@cliente.com.br"}});
  EXPECT_TRUE(test::XmlTemValores(envelope, valores));
  // One signature for the whole, where the other providers here have four: the RPS are not signed
  // one by one.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(envelope).size(), 1);
  // Kept under the lot sent, the other number told.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "NUMEROLOTERPS = 7"), 1);
  EXPECT_TRUE(texto.contains("[Aviso] A prefeitura respondeu com o lote 9")) << texto.toStdString();
  const QString corpo =
      "<Arg><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12345</InscricaoMunicipal></Prestador>"
      "<Protocolo>P-77</Protocolo></Arg>";
  EXPECT_EQ(pedidos[1].caminho, "/situacao");
  EXPECT_EQ(pedidos[2].caminho, "/lote");
  // Request 1 asks for the situation and request 2 for the batch. They differ in the name of the
  // operation and share the content, so one pattern covers both.
  for (int i : {1, 2}) {
    const QString t = QString::fromStdString(pedidos[i].corpo);
    EXPECT_TRUE(t.startsWith("<?xml version=\"1.0\"?><")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString("<%1 xmlns=\"urn:nfse-remessa-teste\">%2</%1>")
                               .arg(i == 1 ? "ConsultarSituacaoLoteRps" : "ConsultarLoteRps", corpo)))
        << t.toStdString();
  }
  // RPS "0001" is invoice 1, the series the protocol row's; the date stored.
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  // All three invoices must hold the date and time of the answer, not the moment at which the
  // query was made.
  EXPECT_EQ(
      nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSEDATAEMISSAO = '2024-03-10 09:00:00'"),
      3);
  QFile arquivo(FPasta.filePath("NFSe_geradas_Lote_7.xml"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << texto.toStdString();
  const QByteArray bytes = arquivo.readAll();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << bytes.left(80).constData();
  // The entries came as CompNfse and are written to the file as tcCompNfse, one for each of the
  // three invoices.
  EXPECT_EQ(bytes.count("<tcCompNfse>"), 3);
  EXPECT_TRUE(texto.contains(arquivo.fileName())) << texto.toStdString();

  // The situation gate, a blank registration left out; two messages refuse the send.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '   '");
  // Situation 2 stops after one request with the headline; situation 3 goes on to the batch and
  // makes two. In both, the blank registration must leave no empty element in the request.
  for (int s : {2, 3}) {
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    Responder("/situacao", "Consulta_Situacao_Lote", situacao(s));
    Responder("/lote", "Consulta_Lote", lote);
    const QString t = Consultar(31);
    ASSERT_EQ(FFake->Pedidos().size(), s == 2 ? 1u : 2u) << t.toStdString();
    EXPECT_EQ(FFake->Pedidos()[0].corpo.find("InscricaoMunicipal"), std::string::npos);
    if (s == 2) {
      EXPECT_TRUE(t.contains("[Erro] Lote ainda não processado")) << t.toStdString();
    }
  }
  FFake->Limpar();
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
  // Deletes what the accepted send stored, so that a count of zero protocols after the refusal
  // really speaks of the refusal.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  // The second message also brings a correction, which is joined to its line: E2 - Dois - Corrija.
  // The first has none and ends without a trailing dash.
  Responder("/envio", "Envio_Lote",
            EnvelopePE0111("<RecepcionarLoteRpsResponse><RecepcionarLoteRpsResult><ListaMensagemRetorno>"
                           "<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Um</Mensagem></MensagemRetorno>"
                           "<MensagemRetorno><Codigo>E2</Codigo><Mensagem>Dois</Mensagem><Correcao>Corrija"
                           "</Correcao></MensagemRetorno></ListaMensagemRetorno></RecepcionarLoteRpsResult>"
                           "</RecepcionarLoteRpsResponse>"));
  const QString recusa = Gerar(31);
  EXPECT_TRUE(recusa.contains("devido a 2 problema(s).")) << recusa.toStdString();
  EXPECT_TRUE(recusa.contains("E1 - Um"));
  EXPECT_TRUE(recusa.contains("E2 - Dois - Corrija"));
  EXPECT_EQ(Protocolos(), 0);
  // A fault, an answer that is no XML and one of another form: refused, the log named.
  for (const auto& [resposta, status] : {std::pair{kFalha, 500}, std::pair{std::string("\x01 nada <<"), 200},
                                         std::pair{EnvelopePE0111("<Outro/>"), 200}}) {
    SCOPED_TRACE(resposta);
    FFake->Limpar();
    // The marks of the accepted run are taken off in each round, otherwise the check for none
    // marked would count those.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    Responder("/envio", "Envio_Lote", resposta, status);
    const QString t = Gerar(31);
    EXPECT_TRUE(
        t.contains("Para mais informações, consulte o arquivo: " + FPasta.filePath("Envio_Lote_7_response.xml")))
        << t.toStdString();
    EXPECT_FALSE(t.contains("[Exceção]")) << t.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// The providers whose answers the reply map reads, one row each: how the
// batch query's answer comes wrapped and what each reads its own way.
struct CasoMapa {
  const char* nome;
  int sistema;
  const char* acao;  // of the batch query's answer
  // Puts a document into the provider's envelope. A plain function pointer is enough, because the
  // lambdas in the table capture nothing.
  std::string (*embrulho)(const std::string& doc);
  // The spelling matters: FissLex writes the name with one capital, PE0111 with three, and XML
  // names are case sensitive.
  const char* listaMensagens;
  QStringList linhas;             // of the two messages
  const char* incompleta;         // the line for an entry without its RPS
  std::list<const char*> dubles;  // clients another library brings
};
void PrintTo(const CasoMapa& c, std::ostream* os) { *os << c.nome; }

// The answers are the same for both rows and are dressed by embrulho. FissLex lists no doubles, so
// its own client is the one that reads the envelope; PE0111 lists the two that its query uses.
const CasoMapa kCasosMapa[] = {
    {"FissLex",
     67,
     "FISS-LEXaction/AWS_CONSULTALOTERPS.Execute",
     [](const std::string& doc) {
       return EnvelopeFissLex("WS_ConsultaLoteRps", "Consultarloterpsresposta",
                              "<Consultarloterpsresposta>" + doc + "</Consultarloterpsresposta>");
     },
     "Listamensagemretorno",
     {"E1 - Texto - Corrija", "E2 - Outro"},
     "Por favor tente mais tarde.",
     {}},
    {"PE0111",
     31,
     "Consulta_Lote",
     [](const std::string& doc) {
       return EnvelopePE0111("<ConsultarLoteRpsResponse><ConsultarLoteRpsResult>" + doc +
                             "</ConsultarLoteRpsResult></ConsultarLoteRpsResponse>");
     },
     "ListaMensagemRetorno",
     {"E1 - Texto", "E2 - Outro"},
     "A NFS-e do RPS 0 veio sem número",
     {"TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE", "TWsdlServicoConsultarLoteOlindaPE"}},
};

class FamiliaMapa : public Provedores, public ::testing::WithParamInterface<CasoMapa> {
 protected:
  // The three address keys lead to the same path, so one way of registering replies serves a
  // provider with a single query as well as one with two. The protocol is stored here because
  // these tests send nothing.
  void SetUp() override {
    Provedores::SetUp();
    for (const char* nome : GetParam().dubles) FDubles.emplace_back(nome, Duble());
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                            {Chaves() + "\r\nURLConsultaSituacao=" + FFake->url("/consulta") +
                             "\r\nURLConsultaLote=" + FFake->url("/consulta")});
    ProtocoloDoLote();
  }
  // The query over that answer, after a processed situation where there is one.
  QString Consultar(const std::string& resposta) {
    // Each call begins with no replies and no marks, so it can be repeated within a test. The
    // situation's reply is registered for both rows, although FissLex does not ask for it. The
    // base's method has the same name and is hidden, hence the qualified call at the end.
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    Responder(
        "/consulta", "Consulta_Situacao_Lote",
        EnvelopePE0111("<ConsultarSituacaoLoteRpsResponse><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResponse>"));
    Responder("/consulta", GetParam().acao, resposta);
    return Provedores::Consultar(GetParam().sistema);
  }
  std::list<nfse::RegistroServicoWsdl> FDubles;
};

// Accepted, two messages, an entry without its RPS, an empty list and an
// answer that is no XML: only the first marks, every failure names its log.
TEST_P(FamiliaMapa, RespostasDaConsulta) {
  const CasoMapa& c = GetParam();
  std::string lote = "<ListaNfse>" + Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse>";
  // As in the FissLex test, the answer names a series other than the invoices' own, and they have
  // to be marked all the same.
  for (size_t i; (i = lote.find("<Serie>A</Serie>")) != std::string::npos;) lote.replace(i, 16, "<Serie>X</Serie>");
  const std::string lista = c.listaMensagens;
  struct Linha {
    std::string doc;
    QStringList linhas;
  };
  // The accepted answer must stay first, since the loop recognises it by its address. An empty
  // document stands for an answer that is not the service's at all.
  const Linha linhas[] = {
      {lote, {"confirmou a geração de 3 NFSe", "NFSe_geradas_Lote_7.xml"}},
      {"<" + lista + "><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Texto</Mensagem><Correcao>Corrija</Correcao>" +
           "</MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo><Mensagem>Outro</Mensagem></MensagemRetorno></" +
           lista + ">",
       c.linhas},
      {"<ListaNfse><CompNfse><Nfse><InfNfse><Numero>501</Numero><CodigoVerificacao>CV</CodigoVerificacao>"
       "</InfNfse></Nfse></CompNfse></ListaNfse>",
       {QString::fromUtf8(c.incompleta)}},
      {"<ListaNfse/>", {"Por favor tente mais tarde."}},
      {"", {"Resposta não reconhecida."}},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.doc);
    // The page for an empty document goes out without the provider's envelope, so the reader finds
    // none of the elements it looks for.
    const QString t = Consultar(l.doc.empty() ? std::string("<html>fora do ar</html>") : c.embrulho(l.doc));
    for (const QString& linha : l.linhas) EXPECT_TRUE(t.contains(linha)) << t.toStdString();
    const bool aceita = &l == &linhas[0];
    // Marked with the protocol row's series, whatever the answer names.
    EXPECT_EQ(Marcadas(), aceita ? 3 : 0) << t.toStdString();
    // Each of the failures, whatever its own line says, has to show the common headline and the
    // path of the batch answer's log.
    if (!aceita) {
      EXPECT_TRUE(t.contains("[Erro] A consulta do lote detectou problemas")) << t.toStdString();
      EXPECT_TRUE(t.contains(FPasta.filePath("Consulta_Lote_7_response.xml"))) << t.toStdString();
    }
  }
}

// Mangled answers are read or refused, never a crash, and nothing is marked
// that the answer does not hold.
TEST_P(FamiliaMapa, RespostasMutiladas) {
  // Two NFS-e are in the sound answer, so however it is damaged no more than two invoices can end
  // up marked.
  const std::string valida = GetParam().embrulho("<ListaNfse>" + Nfse(1) + Nfse(2) + "</ListaNfse>");
  const auto ler = [&](const QByteArray& copia) {
    Consultar(copia.toStdString());
    EXPECT_LE(Marcadas(), 2);
  };
  EXPECT_GT(test::LerMutacoes(QByteArray::fromStdString(valida), {.maximo = 60}, ler), 1);
}

INSTANTIATE_TEST_SUITE_P(Mapa, FamiliaMapa, ::testing::ValuesIn(kCasosMapa),
                         [](const auto& info) { return std::string(info.param.nome); });

// One reply message as one line, and a list as its lines.
TEST(MensagemRetorno, PartesUnidasComoVieram) {
  namespace p = zuli::nfse::provedores;
  struct Linha {
    const char* xml;
    const char* texto;
  };
  // The parts are joined with " - " and those that are absent leave no separator behind. Their
  // blanks are kept: " E1 " and "  Texto" give " E1  -   Texto".
  for (const Linha& l : {
           Linha{"<MensagemRetorno><Codigo>E1</Codigo><Mensagem>Texto</Mensagem><Correcao>Corrija</Correcao>"
                 "</MensagemRetorno>",
                 "E1 - Texto - Corrija"},
           Linha{"<MensagemRetorno><Codigo>E1</Codigo></MensagemRetorno>", "E1"},
           Linha{"<MensagemRetorno/>", ""},
           Linha{"<MensagemRetorno><Codigo> E1 </Codigo><Mensagem>  Texto</Mensagem></MensagemRetorno>",
                 " E1  -   Texto"},
       }) {
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromUtf8(l.xml));
    EXPECT_EQ(p::MontarMensagemRetorno(doc.DocumentElement()).toStdString(), l.texto) << l.xml;
  }
  TnXMLDocument lista;
  // The empty message in the middle gives an empty text and must not become a blank line in the
  // list, so three messages make two lines.
  lista.LoadFromXML(
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Um</Mensagem></MensagemRetorno>"
      "<MensagemRetorno/><MensagemRetorno><Codigo>E2</Codigo></MensagemRetorno></ListaMensagemRetorno>");
  EXPECT_EQ(p::MensagensRetorno(lista.DocumentElement()), (QStringList{"E1 - Um", "E2"}));
}

// The reply map's readers, one table over rows of their own: the element
// looked for, the message rule, the values by name or by position, the RPS as
// a number, the series' origin; zero NFS-e or an incomplete one is no success.
TEST(MapaRetorno, UmLeitorParaCadaLinhaDoMapa) {
  namespace p = zuli::nfse::provedores;
  // A message is made of its code and its correction, so E1, Um and C give "E1 - C" and the text
  // Um stays out. The series is the one in the answer, S. What is not named here keeps its
  // default.
  const p::MapaRetorno porNome{.raizes = {"Resposta", "Result"},
                               .limpar = true,
                               .regra = {.partes = {"Codigo", "Correcao"}},
                               .serie = p::SerieRetorno::Resposta};
  // Reads by place instead of by name: child 0 of the NFS-e is the number, 1 the code and 2 the
  // date. A message is its first two children, so a, b, c give "a - b". The RPS is read as a
  // number, which turns 0042 into 42, and the series is the one handed in by the caller, P.
  const p::MapaRetorno porPosicao{.raizes = {"Result"},
                                  .listasMensagens = {"Lista2", "Lista1"},
                                  .regra = {.primeiras = 2},
                                  .numero = {.posicao = 0},
                                  .codigo = {.posicao = 1},
                                  .data = {.posicao = 2},
                                  .rpsInteiro = true};
  // Number, code and date come in exactly this order because the second row finds them by
  // position.
  const std::string nfse =
      "<CompNfse><InfNfse><Numero>501</Numero><CodigoVerificacao>CV</CodigoVerificacao><DataEmissao>"
      "2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero>0042</Numero><Serie>S</Serie></IdentificacaoRps>"
      "</InfNfse></CompNfse>";
  struct Linha {
    const p::MapaRetorno* mapa;
    std::string xml;
    bool sucesso;
    QStringList mensagens;
    const char* rps;
    const char* serie;
    // The date as the first two rows hand it on, rearranged from 2024-03-10T09:00:00; an entry
    // that expects another form says so.
    const char* data = "10/03/2024 09:00:00";
  };
  const p::MapaRetorno* plano = &p::kMapaAbrasf10;
  // Lista2 comes before Lista1 in the second row, so its message wins when both have one, and an
  // empty Lista2 lets Lista1 speak. A root is also found below another element, as the third entry
  // shows. An empty list and no list at all lead to the same advice to try later.
  const Linha linhas[] = {
      {&porNome, "<Resposta><ListaNfse>" + nfse + "</ListaNfse></Resposta>", true, {}, "0042", "S"},
      {&porPosicao, "<Result><ListaNfse>" + nfse + "</ListaNfse></Result>", true, {}, "42", "P"},
      {&porNome, "<x><Result><ListaNfse>" + nfse + "</ListaNfse><Vazio/></Result></x>", true, {}, "0042", "S"},
      {&porNome,
       "<Resposta><ListaMensagemRetorno><M><Codigo>E1</Codigo><Mensagem>Um</Mensagem><Correcao>C</Correcao></M><M/>"
       "</ListaMensagemRetorno></Resposta>",
       false,
       {"E1 - C"}},
      {&porPosicao,
       "<Result><Lista1><M><Codigo>E1</Codigo></M></Lista1><Lista2><M><A>a</A><B>b</B><C>c</C></M></Lista2></Result>",
       false,
       {"a - b"}},
      {&porPosicao, "<Result><Lista2/><Lista1><M><A>a</A></M></Lista1></Result>", false, {"a"}},
      {&porNome, "<Resposta><ListaNfse/></Resposta>", false, {"Por favor tente mais tarde."}},
      {&porNome, "<Resposta/>", false, {"Por favor tente mais tarde."}},
      {&porPosicao,
       "<Result><ListaNfse><CompNfse><InfNfse><Numero>501</Numero><CodigoVerificacao/></InfNfse></CompNfse></ListaNfse>"
       "</Result>",
       false,
       {"A NFS-e do RPS 0 veio sem número ou código de verificação."}},
      {&porNome, "<Outra/>", false, {"Resposta não reconhecida."}},
      {&porNome, "\x01 <<", false, {"Resposta não reconhecida."}},
      // The plain ABRASF 1.00 row: every InfNfse wherever it is, values trimmed, the date as written.
      {plano,
       "<ConsultarLoteRpsResult><Outra><CompNfse><InfNfse><Numero> 501 </Numero><CodigoVerificacao>CV"
       "</CodigoVerificacao><DataEmissao>2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero> 0042 </Numero>"
       "<Serie>S</Serie></IdentificacaoRps></InfNfse></CompNfse></Outra></ConsultarLoteRpsResult>",
       true,
       {},
       "0042",
       "S",
       "2024-03-10T09:00:00"},
      {plano,
       "<ConsultarLoteRpsResposta><ListaMensagemRetorno><M><Codigo> E1 </Codigo><Mensagem> </Mensagem>"
       "<Correcao>C</Correcao></M></ListaMensagemRetorno></ConsultarLoteRpsResposta>",
       false,
       {"Código: E1 - Correção: C"}},
      {plano,
       "<x><ConsultarLoteRpsResposta><Vazio/></ConsultarLoteRpsResposta></x>",
       false,
       {"não contém o elemento ConsultarLoteRpsResposta"}},
  };
  QTemporaryDir pasta;
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.xml);
    const TRetornoWS r =
        p::LerRetornoLote(*l.mapa, QString::fromStdString(l.xml), {1, 7, pasta.path() + "/", QStringLiteral("P")});
    EXPECT_EQ(r.sucesso, l.sucesso);
    // The lot is the 7 given by the caller, for refused answers too, so a failure can still be
    // tied to its batch.
    EXPECT_EQ(r.numeroLote, 7);
    if (!l.sucesso) {
      // The counts must agree before the loop below indexes both lists.
      ASSERT_EQ(r.mensagens.size(), l.mensagens.size()) << r.mensagens.join('|').toStdString();
      for (qsizetype i = 0; i < l.mensagens.size(); ++i)
        EXPECT_TRUE(r.mensagens[i].contains(l.mensagens[i])) << r.mensagens[i].toStdString();
      // A refused answer hands on no NFS-e at all, not even the entry whose code was empty, so
      // nothing can be marked from it.
      EXPECT_TRUE(r.nfses.isEmpty());
      continue;
    }
    ASSERT_EQ(r.nfses.size(), 1);
    EXPECT_EQ(r.nfses[0].numeroRps, l.rps);
    EXPECT_EQ(r.nfses[0].serieRps, l.serie);
    EXPECT_EQ(r.nfses[0].numeroNfse, "501");
    EXPECT_EQ(r.nfses[0].dataEmissao, l.data);
    // A successful read also leaves the NFS-e in a file whose name carries the lot.
    EXPECT_EQ(r.arquivo, pasta.filePath("NFSe_geradas_Lote_7.xml"));
    EXPECT_TRUE(QFile::exists(r.arquivo));
  }
  // The situation and the send answers read by the same rows.
  const TRetornoWS s = p::LerRetornoSituacao(porNome, "<Resposta><Situacao> 3 </Situacao></Resposta>", 7);
  EXPECT_TRUE(s.sucesso);
  // The blanks around the 3 must not keep it from being read as a number.
  EXPECT_EQ(s.situacaoLote, 3);
  EXPECT_EQ(p::LerRetornoSituacao(porNome, "<Outra/>", 7).mensagens, QStringList{"Resposta não reconhecida."});
  // Without its situation the plain row's answer tells nothing.
  const TRetornoWS sp = p::LerRetornoSituacao(
      p::kMapaAbrasf10Situacao,
      "<ConsultarSituacaoLoteRpsResult><NumeroLote>7</NumeroLote></ConsultarSituacaoLoteRpsResult>", 7);
  EXPECT_FALSE(sp.sucesso);
  EXPECT_TRUE(sp.mensagens.value(0).contains("não traz a situação do lote")) << sp.mensagens.join('|').toStdString();
  // Receives the number the answer gives, 9 with its blanks removed, while the result keeps the 7
  // that was sent. Having both is what allows a caller to notice that they differ.
  QString lote;
  const TRetornoWS e = p::LerRetornoEnvio(
      porPosicao, "<Result><NumeroLote> 9 </NumeroLote><Protocolo>P-1</Protocolo></Result>", 7, &lote);
  EXPECT_TRUE(e.sucesso);
  EXPECT_EQ(e.protocolo, "P-1");
  EXPECT_EQ(e.numeroLote, 7);
  EXPECT_EQ(lote, "9");
  // A protocol made of blanks counts as none. Without it the batch could not be queried, so the
  // send is not taken as a success.
  EXPECT_FALSE(p::LerRetornoEnvio(porPosicao, "<Result><Protocolo> </Protocolo></Result>", 7, &lote).sucesso);
}

// Runs the three tests of Familia for each row of kCasos and names them after it. Those names have
// to stay unique and free of signs, as in Pronim29 and Pronim34.
INSTANTIATE_TEST_SUITE_P(Abrasf10, Familia, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
