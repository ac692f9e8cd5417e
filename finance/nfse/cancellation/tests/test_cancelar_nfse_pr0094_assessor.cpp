// The PR0094 and Assessor Público routines of the invoice cancellation,
// against a loopback municipality that answers by the invoice it is asked for.
#include <platform/error.h>
#include <platform/settings.h>

#include <mutex>

#include "ZuliCancelamentoNfse.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliWsdlServicoGenerico.h"
#include "cancelamento_nfse_fixture.h"
#include "golden.h"
#include "nfse_pki.h"
#include "loopback_peer.h"

using namespace platform;
using namespace zuli::nfse;
using platform::test::LoopbackPeer;
using platform::test::ServidorTls;

namespace {

// The two halves are only well-formed together, with the answer's body between them.
const std::string Envelope = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>";
const std::string FimEnvelope = "</s:Body></s:Envelope>";

// Answers the body that `respostas` holds for the number the request names
// (the NFS-e for PR0094, the invoice for Assessor Público); "503" is a lost
// connection and "fault" a SOAP fault.
class Prefeitura {
 public:
  // The keys may be NFS-e numbers such as 101 or padded invoice numbers such as 000005. The
  // handler keeps a pointer to this object, so the object must stay where it was built while the
  // server runs.
  explicit Prefeitura(std::map<QString, std::string> r)
      : respostas(std::move(r)),
        peer(ServidorTls(nfse_teste::pki().servidorPem(), nfse_teste::pki().servidorKey(), true)) {
    peer.srv->Post("/canc", [this](const httplib::Request& req, httplib::Response& res) {
      // The HTTP server answers on its own threads, so the lock covers both the list of requests
      // and the map.
      std::lock_guard l(m);
      const QString corpo = QString::fromStdString(req.body);
      pedidos << corpo;
      // PR0094's identification is tried first and Assessor Público's sequence only when that is
      // empty, so one server serves both layouts.
      QString chave = TnXmlUtils::GetTextTag(corpo, TnXmlUtils::X({"IdentificacaoNfse", "Numero"}));
      if (chave.isEmpty()) chave = TnXmlUtils::GetTextTag(corpo, TnXmlUtils::X({"IDENTIFICACAO", "SEQUENCIA"}));
      // A number without an entry gets an empty SOAP body, not an HTTP error. The count comes
      // first because operator[] would insert the missing key.
      const std::string r = respostas.count(chave) ? respostas[chave] : std::string();
      if (r == "503") {
        res.status = 503;
      } else if (r == "fault") {
        // SOAP 1.1 sends a fault with HTTP status 500, so the routine has to read the body of a
        // failed response to find the faultstring.
        res.status = 500;
        res.set_content(Envelope +
                            "<s:Fault><faultcode>s:Server</faultcode><faultstring>Lote inexistente</faultstring>"
                            "</s:Fault>" +
                            FimEnvelope,
                        "text/xml");
      } else {
        res.set_content(Envelope + r + FimEnvelope, "text/xml");
      }
    });
    // The server starts only after its handler is in place.
    peer.iniciar();
  }
  // Members are destroyed in reverse order, so peer, declared last, goes before the mutex, map and
  // list its handler uses. Keep it last.
  std::mutex m;
  std::map<QString, std::string> respostas;
  QStringList pedidos;
  LoopbackPeer peer;
};

// Its date is fixed, so a test can tell the municipality's date from the current one in the
// database.
const std::string Cancelada =
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-22T08:00:00"
    "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>";

class CancelarPR0094Assessor : public zuli::test::BaseCancelamentoNfse {
 protected:
  // Invoices 1..n; `semNumero` has no NFS-e, the others NFS-e 100 + invoice.
  void notas(int n, int semNumero = 0) {
    for (int i = 1; i <= n; ++i) {
      nota(i);
      // A missing number is a null value, not an empty text. The default semNumero of 0 matches no
      // invoice because the count starts at 1; notas(4, 3) gives 101, 102, null and 104.
      complemento(i, i == semNumero ? QVariant() : QVariant(QString::number(100 + i)));
    }
  }
  // The routine looks its call object up by this name, and the same name is expected when the
  // object is missing. Callers keep the returned registrar in a local variable for the whole run.
  static ObjetoNfseRegistrar canceladorPR0094() {
    // The ABRASF base stands in for the provider's canceller.
    return ObjetoNfseRegistrar(QStringLiteral("TCanceladorNFSePR0094"),
                               FabricaChamadaCancelamento([](int escrit, const QString& pasta, TnXMLDocument* doc) {
                                 return NovoCancelador<TZuliCancelarNfseAbrasfGenerico>(escrit, pasta, doc);
                               }));
  }
  // The generic client gets the configured URL and folder, so requests go to the loopback server.
  static ObjetoNfseRegistrar clienteSP0032() {
    return ObjetoNfseRegistrar(
        QStringLiteral("TWsdlServicoSP0032"),
        zuli::cancelamento::FabricaClienteCancelamento(
            [](const QString& url, const QString& pasta, TnXMLDocument*, TnSistemaNFSe) {
              return std::unique_ptr<TWsdlServico>(new TWsdlServicoGenerico(url, {}, {}, {}, {}, {}, pasta, false));
            }));
  }
};

TEST_F(CancelarPR0094Assessor, PR0094SkipsAnInvoiceWithoutNumberAndGoesOn) {
  Prefeitura pref({{"101", Cancelada}, {"102", Cancelada}, {"104", Cancelada}});
  sistema(13, "URLCancelamento=" + pref.peer.url("/canc"));
  const auto reg = canceladorPR0094();
  notas(4, 3);
  auto p = processo(3);
  p->Executar();
  const QString t = p->TextoMensagens();
  // Four invoices but three requests: the one without a number is reported before anything is
  // sent.
  EXPECT_EQ(pref.pedidos.size(), 3);
  EXPECT_EQ(t.count("RPS não possui Número de NFSe"), 1) << t.toStdString();
  EXPECT_TRUE(t.contains("Não foi possível excluir a NFSe relativa ao RPS Nº 000003; Série A: RPS não possui"));
  EXPECT_TRUE(t.contains("3 NFSe cancelada(s) com sucesso."));
  EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2' AND NUMERONS IN (1, 2, 4)"), 3);
  // Skipped, so its status stays at 1 while its neighbours go to 2.
  EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 3"), "1");
  // This is the date in the answer, not the day of the run.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 4").toDate(),
            QDate(2026, 12, 22));
}

TEST_F(CancelarPR0094Assessor, ALostConnectionListsTheRestWritesBackTheDoneAndRaises) {
  // The invoices go in descending order: 5 and 4 cancelled, 3 lost, 2 and 1 never asked.
  for (int sistemaNfse : {13, 30}) {
    SCOPED_TRACE(sistemaNfse);
    // The fixture was already set up once by GoogleTest. It is set up again so that the second
    // system does not start from the first one's cancelled invoices.
    SetUp();
    const bool assessor = sistemaNfse == 30;
    const std::string ok = assessor ? "<RETORNO><NOTA>Nota cancelada com SUCESSO</NOTA></RETORNO>" : Cancelada;
    // One map for both systems: PR0094 asks for 105 and Assessor Público for 000005, so each uses
    // three of the six entries.
    Prefeitura pref({{"105", ok}, {"104", ok}, {"103", "503"}, {"000005", ok}, {"000004", ok}, {"000003", "503"}});
    sistema(sistemaNfse, "URLCancelamento=" + pref.peer.url("/canc"));
    const auto r1 = canceladorPR0094();
    const auto r2 = clienteSP0032();
    notas(5);
    auto p = processo(3);
    // The error comes out only after the lists are written and the finished invoices saved, which
    // the checks below rely on.
    EXPECT_THROW(p->Executar(), Error);
    const QStringList l = linhas(*p);
    const QString t = l.join(u'\n');
    // The three are the lost invoice and the two never asked. This list has to come before the
    // list of successes.
    const qsizetype erro = l.indexOf(QRegularExpression(".*3 NFSe não puderam ser canceladas\\."));
    const qsizetype ok2 = l.indexOf(QRegularExpression(".*2 NFSe cancelada\\(s\\) com sucesso\\."));
    ASSERT_GE(erro, 0) << t.toStdString();
    ASSERT_GT(ok2, erro) << t.toStdString();
    for (const char* n : {"(A 000003)", "(A 000002)", "(A 000001)"})
      EXPECT_TRUE(l.mid(erro + 1, ok2 - erro - 1).join(u'\n').contains(n)) << n;
    EXPECT_TRUE(l.mid(ok2 + 1).join(u'\n').contains("(A 000005)"));
    EXPECT_TRUE(l.mid(ok2 + 1).join(u'\n').contains("(A 000004)"));
    EXPECT_EQ(pref.pedidos.size(), 3);
    // The total of 2, with the same count restricted to invoices 4 and 5, shows that no other row
    // was marked.
    EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2'"), 2);
    EXPECT_EQ(contar("SERVICONOTACOMPLEM", "NFSESTATUS = '2' AND NUMERONS IN (4, 5)"), 2);
    // The cancellation in the office covers all five and is not undone by the lost connection.
    EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1'"), 5);
  }
}

TEST_F(CancelarPR0094Assessor, AssessorPublicoReadsTheNotaTextAsAWordNotASubstring) {
  // Invoice -> answer -> cancelled.
  const struct {
    // Used as the server's key with its zeros, and also as a number in the SQL condition, where
    // 000006 equals 6.
    const char* numero;
    std::string resposta;
    bool cancelada;
  } casos[] = {
      {"000006", "<RETORNO><NOTA>A nota foi cancelada com sucesso.</NOTA></RETORNO>", true},
      {"000005", "<RETORNO><NOTA>INSUCESSO NO CANCELAMENTO</NOTA></RETORNO>", false},
      {"000004", "<RETORNO><NOTA>A nota não foi cancelada com sucesso</NOTA></RETORNO>", false},
      {"000003", "<RETORNO><ERRO>Lote fechado</ERRO></RETORNO>", false},
      {"000002", "fault", false},
      {"000001", "<<<não é xml", false},
  };
  std::map<QString, std::string> r;
  for (const auto& c : casos) r[c.numero] = c.resposta;
  Prefeitura pref(r);
  sistema(30, "URLCancelamento=" + pref.peer.url("/canc"));
  const auto reg = clienteSP0032();
  notas(6);
  auto p = processo(3);
  // Nothing is raised here: a refusal, a fault and an unreadable answer each cost one invoice and
  // the loop goes on.
  p->Executar();
  const QString t = p->TextoMensagens();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", QStringLiteral("NUMERONS = %1").arg(c.numero)),
              c.cancelada ? "2" : "1");
  }
  EXPECT_TRUE(t.contains("Não foi possível excluir a NFSe 105 (A 000005): INSUCESSO NO CANCELAMENTO"))
      << t.toStdString();
  EXPECT_TRUE(t.contains("Lote inexistente"));
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso."));
  EXPECT_TRUE(t.contains("NFSe Nº  (A 000006)"));
  // This answer carries no date, so the current day is written.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSECANCELAMENTODATA", "NUMERONS = 6").toDate(),
            QDate::currentDate());
  // Every refusal names the file of the exchange.
  EXPECT_EQ(t.count("Para mais informações, consulte o arquivo"), 5);
  // Invoice 6 is the first one asked.
  const QString pedido = pref.pedidos.value(0);
  EXPECT_EQ(pedido.count("<IDENTIFICACAO><INSCRICAO>12345</INSCRICAO><LOTE>"), 1) << pedido.toStdString();
  EXPECT_TRUE(pedido.contains("<SEQUENCIA>000006</SEQUENCIA>"));
}

TEST_F(CancelarPR0094Assessor, AMissingCallObjectGivesTheNotAvailableLinePerInvoice) {
  for (const auto& [codigo, nome] : {std::pair{13, "TCanceladorNFSePR0094"}, std::pair{30, "TWsdlServicoSP0032"}}) {
    // Fresh data for each system. No registrar is alive in this test, so the lookup by name finds
    // nothing.
    SetUp();
    sistema(codigo, {});
    notas(2);
    ConfereSemObjeto(nome);
  }
}

}  // namespace
