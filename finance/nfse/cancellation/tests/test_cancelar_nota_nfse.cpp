// The NFS-e phase of the invoice cancellation: the checks before any change,
// a provider's canceller through the factory, the loop against a loopback
// municipality, the requests of the systems built here and their answers.
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <mutex>
#include <tuple>

#include "ZuliCancelamentoNfse.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliWsdlServicoGenerico.h"
#include "cancelamento_nfse_fixture.h"
#include "golden.h"
#include "loopback_peer.h"
#include "nfse_pki.h"
#include "qtprint.h"

using namespace platform;
using namespace zuli::nfse;
using platform::test::LoopbackPeer;
using platform::test::ServidorTls;

namespace {

// A canceller that never leaves the process. It succeeds whenever the NFS-e has a number, and its
// fixed date, extension and content let a test follow each response field to the database row or
// the file it ends up in.
class CanceladorStub : public TnCanceladorNfse {
 public:
  // Marks the answer as a mere request that still awaits approval; the routine then writes status
  // 3 instead of 2.
  bool somenteSolicitacao = false;
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override {
    TnCanceladorNfseResponse r;
    r.Sucesso = !req.NfseResumo.NfseNumero.isEmpty();
    r.SomenteSolicitacao = somenteSolicitacao;
    r.DataCancelamento = QDateTime(QDate(2026, 12, 21), QTime(9, 0));
    // The extension and the content become a file named after the NFS-e: number 555 gives
    // Cancelar_Nfse_555.txt with the text "ok 555".
    r.ExtensaoArquivo = QStringLiteral("txt");
    r.Conteudo = QStringLiteral("ok ") + req.NfseResumo.NfseNumero;
    return r;
  }
};

class CancelarNotaNfse : public zuli::test::BaseCancelamentoNfse {
 protected:
  // The sample given to every request builder. The blanks before the series and the ampersand in
  // the verification code are deliberate: the ampersand has to be escaped in the XML and read back
  // as AB&12.
  static TNFSeGerada nfse(const QString& numero = QStringLiteral("202600000000055")) {
    TNFSeGerada n;
    n.codigoEscrit = "1";
    n.numeroRps = "000005";
    n.serieRps = "    A";
    n.numeroNfse = numero;
    n.cnpjPrestador = "11222333000181";
    n.inscricaoMunicipal = "12345";
    n.codigoMunicipio = "4205407";
    n.codigoVerificacao = "AB&12";
    return n;
  }
};

TEST_F(CancelarNotaNfse, ChecksComeBeforeAnyChange) {
  nota(5);
  complemento(5);
  sistema(8);  // a system without a canceller
  // Taken after the data is set up and before the first run. Each refused run must leave the
  // database equal to this text.
  const QString antes = dump();
  {
    auto p = processo(3);
    EXPECT_THROW(p->Executar(), EAbort);
    EXPECT_TRUE(contem(*p, "Operação não disponível para o sistema NFSe associado a este escritório."));
  }
  EXPECT_EQ(dump(), antes);
  // Only the system changes; the invoice and its complement stay, so the dump can still be
  // compared at the end.
  FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 40");
  // With a canceller registered for the new system, the run gets past the availability check and
  // reaches the checks on the parameters.
  const ObjetoNfseRegistrar sigiss(QStringLiteral("TnCanceladorNfseSIGISS"),
                                   FabricaCanceladorNfse([] { return std::make_unique<CanceladorStub>(); }));
  // This system needs one invoice number. Both a missing number and the range 4-5 raise EnParam,
  // and the parameter's name is checked because the caller can tell from it which field is wrong.
  try {
    processo(3)->Executar();
    // Reached only if nothing was raised; without it a run that went through would pass unnoticed.
    ADD_FAILURE();
  } catch (const EnParam& e) {
    EXPECT_EQ(e.item(), "pNumeroNS");
    EXPECT_EQ(e.mensagem(), "Informe o número da nota fiscal!");
  }
  EXPECT_THROW(processo(3, "4-5")->Executar(), EnParam);
  // A single number passes the parameter check and stops at the complement instead, this time with
  // EAbort and a line in the messages.
  auto p = processo(3, "5");
  EXPECT_THROW(p->Executar(), EAbort);
  EXPECT_TRUE(contem(*p, "A nota 5 série A não possui complemento, favor acessar o menu Arquivos \\ Consulta lote RPS"))
      << p->TextoMensagens().toStdString();
  // Covers all the refused runs at once, since any change made by one of them would still be
  // there.
  EXPECT_EQ(dump(), antes);
}

TEST_F(CancelarNotaNfse, AProvidersCancellerRunsThroughTheAdapterAndItsStatusIsWrittenBack) {
  sistema(154);
  // One round for a cancellation that is final and one for a request that the municipality must
  // still approve.
  for (bool solicitacao : {false, true}) {
    SCOPED_TRACE(solicitacao);
    // The second round needs an invoice that is not yet cancelled. The data starts afresh, so the
    // system is set again after it.
    SetUp();
    sistema(154);
    nota(5);
    complemento(5, QStringLiteral("555"));
    // The flag is captured by value and each call builds a new stub, so the factory keeps nothing
    // between calls or rounds.
    const ObjetoNfseRegistrar eddy(QStringLiteral("TnCanceladorNfseEddyData"), FabricaCanceladorNfse([solicitacao] {
                                     auto s = std::make_unique<CanceladorStub>();
                                     s->somenteSolicitacao = solicitacao;
                                     return std::unique_ptr<TnCanceladorNfse>(std::move(s));
                                   }));
    auto p = processo(3);
    p->Executar();
    EXPECT_EQ(valor("SERVICONOTA", "CANCELADANS", "NUMERONS = 5"), "1");
    // The flag in the response alone decides between 3 and 2; the invoice itself is cancelled in
    // both rounds.
    EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 5"), solicitacao ? "3" : "2");
    EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 5").toDate(),
              QDate(2026, 12, 21));
    // A request that awaits approval is also counted as a success.
    EXPECT_TRUE(contem(*p, "1 NFSe cancelada(s) com sucesso."));
    // Compared with the flag, so the warning must appear for a request and must be absent after a
    // final cancellation.
    EXPECT_EQ(contem(*p, "ATENÇÃO: O cancelamento definitivo dessa NFS-e requer aprovação do fiscal"), solicitacao)
        << p->TextoMensagens().toStdString();
    // Shows that the adapter saves the provider's content unchanged, under the extension the
    // provider chose.
    EXPECT_EQ(Nutilarquivo::LerArquivo(QDir(FPasta.path()).filePath("Cancelar_Nfse_555.txt")), "ok 555");
  }
}

// A municipality on loopback that cancels by number: "2" has lost its
// connection, "4" refuses, anything else is cancelled.
class Municipio {
 public:
  // The handler is registered before the server starts and keeps a pointer to this object, so the
  // object must not move while requests may arrive.
  Municipio() : peer(ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), true)) {
    peer.srv->Post("/canc", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      const QString corpo = QString::fromStdString(req.body);
      // Recorded before the number is looked at, so a request that ends in 503 still counts as
      // sent.
      pedidos << corpo;
      // The number compared is that of the NFS-e, not of the invoice. In the loop test 1002
      // belongs to invoice 2, but 1004 belongs to invoice 5 and 1003 to invoice 4.
      const QString numero = TnXmlUtils::GetTextTag(corpo, TnXmlUtils::X({"IdentificacaoNfse", "Numero"}));
      if (numero == QLatin1String("1002")) {
        // Status 503 with no body is how a lost connection looks to the client here.
        res.status = 503;
        return;
      }
      const QString conteudo =
          numero == QLatin1String("1004")
              ? QStringLiteral(
                    "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                    "<Mensagem>Prazo de cancelamento expirado</Mensagem></MensagemRetorno>"
                    "</ListaMensagemRetorno></CancelarNfseResposta>")
              : QStringLiteral(
                    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>"
                    "2026-12-22T08:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                    "</CancelarNfseResposta>");
      // The answer is turned into UTF-8 bytes as a whole, after the envelope is put around it.
      res.set_content(("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + conteudo +
                       "</s:Body></s:Envelope>")
                          .toStdString(),
                      "text/xml");
    });
    peer.iniciar();
  }
  // Shared between the server's threads and the test. peer comes last so that it is destroyed
  // before the mutex and the list its handler uses.
  std::mutex m;
  QStringList pedidos;
  LoopbackPeer peer;
};

// A client that names its own log (as 106 does) or writes none (as 95), and
// an answer that does not read: the line that points at the answer names the
// file the run wrote, or none.
class ClienteDeLogProprio : public TWsdlServico {
 public:
  // The folder goes to the base class, which offers it again as FPastaLog. The URL stays empty
  // because nothing is ever sent.
  ClienteDeLogProprio(const QString& pasta, bool grava) : TWsdlServico({}, {}, pasta, false), FGrava(grava) {}
  // The stray "<" at the end makes the text unreadable as XML, which is the situation under test.
  QString Chamar(const QString&) override { return QStringLiteral("não é XML <"); }
  // Replaces the base class's logging, so the usual request and response files are not written.
  // The caller gets the same answer whether or not it was saved.
  QString ChamarAndLog(const QString& xml) override {
    const QString r = Chamar(xml);
    if (FGrava) ExchangeLog::Gravar(QDir(FPastaLog).filePath("CancelarNfse_response.xml"), r);
    return r;
  }

 private:
  bool FGrava;
};

TEST_F(CancelarNotaNfse, TheAnswerOfAnUnreadableCancellationIsNamedOnlyWhereItWasWritten) {
  // The same unreadable answer in two settings: a client that saves it under its own name and one
  // that saves nothing.
  for (const auto& [codigo, cliente, grava] : {std::tuple{106, "TWsdlServicoCancelarAracajuSE", true},
                                               std::tuple{95, "TWsdlServicoCancelarPronimVersao2", false}}) {
    SCOPED_TRACE(codigo);
    SetUp();
    // The URL only has to be configured; the client returns a constant and never connects.
    sistema(codigo, "URLCancelamento=http://127.0.0.1:9/canc");
    // A copy in an ordinary variable, because a lambda cannot capture a structured binding before
    // C++20.
    const bool gravar = grava;
    const ObjetoNfseRegistrar registro(
        QString::fromLatin1(cliente),
        zuli::cancelamento::FabricaClienteCancelamento(
            [gravar](const QString&, const QString& pasta, TnXMLDocument*, TnSistemaNFSe) {
              return std::unique_ptr<TWsdlServico>(new ClienteDeLogProprio(pasta, gravar));
            }));
    nota(4);
    complemento(4, QStringLiteral("1004"));
    auto p = processo(3);
    // Whether the unreadable answer also raises is left open here. The messages are what counts,
    // and they are read either way.
    try {
      p->Executar();
    } catch (const Error&) {
    }
    const QString t = p->TextoMensagens();
    const QString proprio = QDir(FPasta.path()).filePath("CancelarNfse_response.xml");
    // Neither client writes a file with the usual name, so a line pointing to it would send the
    // user to a file that does not exist.
    EXPECT_FALSE(t.contains("Cancelar_NFSe_000004_response.xml")) << t.toStdString();
    // Expected exactly when the client saved the answer: true for 106, false for 95.
    EXPECT_EQ(t.contains("consulte o arquivo " + proprio), grava) << t.toStdString();
    // The check above only excludes one path; this one excludes a pointer to any file at all.
    if (!grava) EXPECT_FALSE(t.contains("consulte o arquivo")) << t.toStdString();
  }
}

TEST_F(CancelarNotaNfse, TheLoopReportsEachInvoiceAndStopsAtALostConnection) {
  Municipio municipio;
  sistema(16, "URLCancelamento=" + municipio.peer.url("/canc"));
  // The name is the one the routine looks up for system 16. The generic client takes the
  // configured URL, so the requests reach the loopback municipality.
  const ObjetoNfseRegistrar cliente(
      QStringLiteral("TWsdlServicoFozIguacuPRCancelarNfse"),
      zuli::cancelamento::FabricaClienteCancelamento(
          [](const QString& url, const QString& pasta, TnXMLDocument*, TnSistemaNFSe) {
            return std::unique_ptr<TWsdlServico>(new TWsdlServicoGenerico(url, {}, {}, {}, {}, {}, pasta, false));
          }));
  // Descending: 7 cancelled, 6 without number, 5 refused, 4 cancelled, 2 lost, 1 never tried.
  const QList<std::pair<int, QString>> notas{{1, "1001"}, {2, "1002"}, {4, "1003"}, {5, "1004"}, {6, {}}, {7, "1007"}};
  for (const auto& [n, numero] : notas) {
    nota(n);
    // Invoice 6 gets a null number, which is what makes the routine skip it.
    complemento(n, numero.isEmpty() ? QVariant() : QVariant(numero));
  }
  auto p = processo(3);
  // Caught by hand because the text of the error matters: the HTTP status must still be in it when
  // it reaches the caller.
  try {
    p->Executar();
    ADD_FAILURE() << "a conexão perdida não interrompeu";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("503")) << e.mensagem().toStdString();
  }
  const QString t = p->TextoMensagens();
  // All six are cancelled in the office, including the refused invoice, the lost one and the one
  // never tried.
  EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1'"), 6) << t.toStdString();
  EXPECT_TRUE(
      t.contains("Não foi possível excluir a NFSe relativa ao RPS Nº 000006; Série A: RPS não possui Número "
                 "de NFSe. Por favor, confira o complemento do RPS."))
      << t.toStdString();
  EXPECT_TRUE(t.contains("Não foi possível excluir a NFSe 1004 (A 000005): Prazo de cancelamento expirado"));
  // The files are named after the invoice with six digits, not after the NFS-e: NFS-e 1004 is
  // found under 000005.
  EXPECT_TRUE(t.contains("Para mais informações, consulte o arquivo " +
                         QDir(FPasta.path()).filePath("Cancelar_NFSe_000005_response.xml")));
  // A successful exchange leaves both of its files and names both in the messages.
  EXPECT_TRUE(t.contains("Arquivo gravado: " + QDir(FPasta.path()).filePath("Cancelar_NFSe_000007_request.xml")));
  EXPECT_TRUE(t.contains("Arquivo gravado: " + QDir(FPasta.path()).filePath("Cancelar_NFSe_000007_response.xml")));
  // Counts the lost invoice 2 and the untried invoice 1. Invoices 6 and 5 already had lines of
  // their own and are not counted again.
  EXPECT_TRUE(t.contains("2 NFSe não puderam ser canceladas."));
  EXPECT_TRUE(t.contains("1002 (A 000002)"));
  EXPECT_TRUE(t.contains("1001 (A 000001)"));
  // Invoices 7 and 4. The refusal between them did not stop the loop.
  EXPECT_TRUE(t.contains("2 NFSe cancelada(s) com sucesso."));
  EXPECT_TRUE(t.contains("NFSe Nº 1007 (A 000007)"));
  // The total and the count restricted to 4 and 7 are both 2, so no other complement was marked.
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 2);
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2' AND NUMERONS IN (4, 7)"), 2);
  // Requests went out for 7, 5, 4 and 2. Invoice 6 was skipped for want of a number, and 1 comes
  // after the lost connection.
  EXPECT_EQ(municipio.pedidos.size(), 4);
}

TEST_F(CancelarNotaNfse, AMissingCallObjectIsReportedPerInvoiceAndTheCancellationStands) {
  // No client is registered for this system, so every call object lookup fails.
  sistema(51);
  nota(1);
  complemento(1, QStringLiteral("77"));
  nota(2);
  complemento(2, QStringLiteral("78"));
  auto p = processo(3);
  p->Executar();
  // The office's cancellation is not taken back when the municipality cannot be asked.
  EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1'"), 2);
  // One line for each invoice, so the first missing object does not end the loop. The line names
  // the object that was looked for.
  EXPECT_EQ(p->TextoMensagens().count("Cancelamento de NFS-e do sistema de NFS-e 51 não está disponível nesta "
                                      "instalação (TWsdlServicoCancelarNFSeRS0399)."),
            2)
      << p->TextoMensagens().toStdString();
}

TEST_F(CancelarNotaNfse, AnswerReadersTellCancellationsFromRefusals) {
  // Never executed; it only lends the readers its auxiliary XML document.
  auto p = processo(3);
  // In the ABRASF reader a lone "OK" message is no error but no proof either: only a confirmation
  // makes it a success. The Caxias reader wants both situation 100 and a receipt date, and either
  // one alone is an unknown error. Natal joins code and text, as in "E4 - Já cancelada", while
  // ABRASF starts with the text and leaves E9 out.
  const struct {
    const char* caso;
    // Chooses the function below; a value other than 0 or 1 goes to the Caxias reader.
    int leitor;  // 0 ABRASF, 1 Natal, 2 Caxias
    const char* resposta;
    bool sucesso;
    const char* mensagem;
  } casos[] = {
      {"OK sozinho com confirmação", 0,
       "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Mensagem>OK</Mensagem></MensagemRetorno>"
       "</ListaMensagemRetorno><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>2026-12-01T10:00:00"
       "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>",
       true, ""},
      {"OK sozinho sem confirmação", 0,
       "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Mensagem>OK</Mensagem></MensagemRetorno>"
       "</ListaMensagemRetorno></CancelarNfseResposta>",
       false, "Erro desconhecido"},
      {"mensagem de erro", 0,
       "<CancelarNfseResult><ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>Nota inexistente"
       "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResult>",
       false, "Nota inexistente"},
      {"Cancelamento/Confirmacao", 0,
       "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2026-12-01T10:00:00"
       "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>",
       true, ""},
      {"resposta que não se lê", 0, "<CancelarNfseResposta>", false, "A resposta da prefeitura não pôde ser lida"},
      {"Natal confirmada", 1, "<R><Confirmacao><Datahora>2026-12-01T10:00:00</Datahora></Confirmacao></R>", true, ""},
      {"Natal recusada", 1,
       "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Já cancelada</Mensagem>"
       "</MensagemRetorno></ListaMensagemRetorno></R>",
       false, "E4 - Já cancelada"},
      {"Natal outra", 1, "<R/>", false, "Erro Desconhecido"},
      {"Caxias cancelada", 2, "<retCancelaNFSe><sit>100</sit><dhRecbto>2026-12-01T10:00:00</dhRecbto></retCancelaNFSe>",
       true, ""},
      {"Caxias recusada", 2, "<retCancelaNFSe><sit>200</sit><mot>Chave inválida</mot></retCancelaNFSe>", false,
       "Chave inválida"},
      {"Caxias sem situação", 2, "<retCancelaNFSe><dhRecbto>2026-12-01T10:00:00</dhRecbto></retCancelaNFSe>", false,
       "Erro Desconhecido"},
      {"Caxias sem recebimento", 2, "<retCancelaNFSe><sit>100</sit></retCancelaNFSe>", false, "Erro Desconhecido"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const QString xml = QString::fromUtf8(caso.resposta);
    // All the cases share one document, so each reader has to replace what the previous answer
    // left in it, even after an answer that could not be read.
    const TRetornoWS r = caso.leitor == 0 ? zuli::cancelamento::MontarRetornoWSCancelarNFSeAbrasf(p->nXMLDocAux, xml)
                         : caso.leitor == 1
                             ? zuli::cancelamento::MontarRetornoWSCancelarNFSeNatalRN(p->nXMLDocAux, xml)
                             : zuli::cancelamento::MontarRetornoWSCancelarNFSeCaxiasSulRS(p->nXMLDocAux, xml);
    EXPECT_EQ(r.sucesso, caso.sucesso);
    // A success must leave no message. A refusal is compared by its beginning only, which leaves
    // room for details after it.
    if (caso.sucesso)
      EXPECT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
    else
      EXPECT_TRUE(r.mensagem.startsWith(QString::fromUtf8(caso.mensagem))) << r.mensagem.toStdString();
    // The confirmed answers all carry the same moment under different element names, so one
    // expected value serves the three readers.
    if (r.sucesso) EXPECT_EQ(r.dataCancelamento, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
  }
}

// The text of the first element named `elemento`, read apart from the code under test.
QString TextoDe(const QString& xml, const char* elemento) {
  // The reader also reports the end on malformed XML, so the loop cannot run forever. Names are
  // compared without their prefix, and reading the text undoes the escaping: a request stored as
  // text comes back as XML.
  QXmlStreamReader r(xml);
  while (!r.atEnd())
    if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String(elemento))
      return r.readElementText();
  // Records the failure and returns an empty text, so the caller's own checks still run.
  ADD_FAILURE() << elemento << " ausente";
  return {};
}

// Takes the signature out before the comparison with the stored request, since its values depend
// on the key and certificate. The space or ">" after the name keeps SignatureValue from matching
// as a start. The match is greedy and crosses line breaks, so everything from the first signature
// to the last closing tag is removed.
QString SemAssinatura(const QString& xml) {
  static const QRegularExpression assinatura(QStringLiteral("<(\\w+:)?Signature[ >].*</(\\w+:)?Signature>"),
                                             QRegularExpression::DotMatchesEverythingOption);
  // Works on a copy, because remove changes the string it is called on and the signed text is
  // still needed.
  return QString(xml).remove(assinatura);
}

TEST_F(CancelarNotaNfse, EachBuilderWritesItsRequestSignedAndValid) {
  auto p = processo(3);
  // The builders sign with this certificate, so without it the cases below would prove nothing and
  // the test stops here.
  const QString cert = TnUtilNFSE::PegarCertificado(1);
  ASSERT_FALSE(cert.isEmpty());
  using platform::test::ValorXml;
  // The two ABRASF namespaces differ only in their path. The cases use them to check that a system
  // writes the one it expects.
  const QString abrasf1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
  const QString abrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
  // The identification every ABRASF-style request carries for nfse(), its
  // cancellation code and the request's own rows.
  const auto abrasf = [](const char* codigo, std::vector<ValorXml> proprios) {
    // A value is found by a path of element names or by a full XPath expression. The Cnpj uses an
    // expression because it may sit at any depth inside the identification.
    std::vector<ValorXml> r{
        {"IdentificacaoNfse/Numero", "202600000000055"},
        {"string(//*[local-name()='IdentificacaoNfse']//*[local-name()='Cnpj'])", "11222333000181"},
        {"IdentificacaoNfse/CodigoMunicipio", "4205407"},
        {"InfPedidoCancelamento/CodigoCancelamento", codigo},
    };
    r.insert(r.end(), proprios.begin(), proprios.end());
    return r;
  };
  // Counts the element anywhere in the request, so even an empty tag fails.
  const ValorXml semInscricao{"count(//*[local-name()='InscricaoMunicipal'])", "0"};
  const ValorXml comInscricao{"IdentificacaoNfse/InscricaoMunicipal", "12345"};
  // Reads the first attribute whatever its name is, since systems may spell it differently. A
  // missing attribute gives an empty text too, so id("") accepts both an empty one and none.
  const auto id = [](const char* valor) {
    return ValorXml{"string(//*[local-name()='InfPedidoCancelamento']/@*)", valor};
  };
  // An empty ns asks for a root element in no namespace.
  const auto raiz = [](const QString& ns) { return ValorXml{"namespace-uri(/*)", ns}; };
  // Sixteen systems and fourteen stored requests: 25 must produce the same request as 41, and 95
  // the same as 106. A new system needs a row here and, unless it shares one, a stored request of
  // its own.
  const struct {
    int sistema;
    const char* golden;
    const char* xsd;       // empty: no schema of its own
    const char* assinado;  // the signed element; empty: unsigned
    const char* escapado;  // the element whose text is the request; null: the request is the text
    std::vector<ValorXml> valores;
  } casos[] = {
      {16, "16", "ABRASF/nfse.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("0", {raiz(abrasf1), id("canc1"), comInscricao})},
      {51, "51", "ABRASF/nfse.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("E506", {raiz(abrasf1), id("canc1"), semInscricao})},
      {49, "49", "ABRASF/nfse_v2_01.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("2", {raiz(abrasf2), id("canc1"), comInscricao})},
      {41, "41", "ABRASF/nfse_v2_01.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("2", {raiz(abrasf2), id("canc1"), comInscricao})},
      {25, "41", "ABRASF/nfse_v2_01.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("2", {raiz(abrasf2), id("canc1"), comInscricao})},
      {62, "62", "", "InfPedidoCancelamento", nullptr, abrasf("2", {raiz(abrasf2), id("canc1"), comInscricao})},
      {42, "42", "", "InfPedidoCancelamento", nullptr, abrasf("2", {raiz(abrasf2), id("canc1"), comInscricao})},
      {15, "15", "ABRASF/nfse.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("1", {raiz(abrasf1), id("canc1"), comInscricao})},
      // An empty Id would leave the signature no element to name: the one its
      // Reference names.
      {19, "19", "ABRASF/nfse_v2_01.xsd", "InfPedidoCancelamento", nullptr,
       abrasf("1",
              {raiz(abrasf2), id("canc1"), {"string(//*[local-name()='Reference']/@URI)", "#canc1"}, comInscricao})},
      // Its request is the bare Pedido, the FissLex prefix taken off.
      {67, "67", "", "InfPedidoCancelamento", nullptr,
       abrasf("5", {raiz(""), {"local-name(/*)", "Pedido"}, id("canc1"), comInscricao})},
      {12, "12", "", "InfPedidoCancelamento", nullptr, abrasf("C001", {id("assinar"), semInscricao})},
      // The Pedido inside the municipality's envelope.
      {31, "31", "", "InfPedidoCancelamento", nullptr,
       abrasf("C001", {raiz("http://schemas.xmlsoap.org/soap/envelope/"),
                       {"Body/CancelarNfse/Arg/Pedido/InfPedidoCancelamento/CodigoCancelamento", "C001"},
                       id("1"),
                       comInscricao})},
      {29, "29", "", "", "xmlEnvio", abrasf("0", {{"local-name(/*)", "CancelarNfseEnvio"}, id(""), comInscricao})},
      {69,
       "69",
       "",
       "pedCancelaNFSe",
       nullptr,
       {{"local-name(/*)", "cancelarNotaFiscal"},
        {"cancelarNotaFiscal/xml/pedCancelaNFSe/CNPJ", "11222333000181"},
        {"pedCancelaNFSe/chvAcessoNFS-e", "AB&12"},
        {"pedCancelaNFSe/motivo", "2"}}},
      {106, "106", "", "", nullptr, abrasf("4", {raiz(""), id("canc1"), comInscricao})},
      {95, "106", "", "", nullptr, abrasf("4", {raiz(""), id("canc1"), comInscricao})},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.sistema);
    QString pedido;
    // A builder that raises costs only its own case; the failure is recorded and the remaining
    // systems are still checked.
    try {
      pedido = zuli::cancelamento::MontarXMLCancelamento(caso.sistema, nfse(), cert);
    } catch (const Error& e) {
      ADD_FAILURE() << e.mensagem().toStdString();
      continue;
    }
    ASSERT_FALSE(pedido.isEmpty());
    // Compared without the signature. The values are then checked separately, so a wrong stored
    // request cannot hide a wrong field.
    EXPECT_TRUE(platform::test::XmlIgualAoGolden(QStringLiteral("cancelamento/%1.xml").arg(caso.golden),
                                                 SemAssinatura(pedido)));
    // For system 29 the request travels as escaped text inside xmlEnvio, so the values are looked
    // up in that text once it is unescaped.
    EXPECT_TRUE(platform::test::XmlTemValores(caso.escapado ? TextoDe(pedido, caso.escapado) : pedido, caso.valores));
    // Validated with the signature still inside, as it would be sent. The first character is
    // tested, so an empty path skips the schema.
    if (*caso.xsd) {
      const QStringList erros = ValidarXmlSchema(pedido, QStringLiteral(ZULI_XSD_DIR "/") + caso.xsd);
      EXPECT_TRUE(erros.isEmpty()) << erros.join('\n').toStdString();
    }
    if (*caso.assinado) {
      // Caxias signs the inner request as a document of its own, which the provider takes out of `xml`.
      const qsizetype i = pedido.indexOf("<pedCancelaNFSe>");
      // The second argument of mid is a length: with the element at 40 and "</xml>" at 300, it
      // takes 260 characters. The signature is then verified on the inner document alone.
      const QString assinado = caso.sistema == 69 ? pedido.mid(i, pedido.indexOf("</xml>") - i) : pedido;
      // The list must hold exactly this one element, so a missing signature, a second one or one
      // over another element fails.
      EXPECT_EQ(nfse_teste::VerificarAssinaturas(assinado), QStringList{QString::fromLatin1(caso.assinado)});
    } else {
      // Systems 29, 106 and 95 send their requests unsigned, and the word must not occur even
      // inside escaped text.
      EXPECT_FALSE(pedido.contains("Signature"));
    }
  }
}

}  // namespace
