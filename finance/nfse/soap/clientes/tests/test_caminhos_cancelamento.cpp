// The invoice cancellation's roads with the real call objects of both groups
// in place, against the recording fake: a confirmation marks the NFS-e
// cancelled; a refusal, a fault and a garbage answer mark nothing.
#include <platform/crypto.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include <QDir>
#include <QDirIterator>

#include "ZuliWsdlAbrasfCdata.h"
#include "ZuliWsdlServicosMunicipais.h"
#include "cancelamento_fixture.h"
#include "nfse_fake.h"

using namespace platform;
using namespace zuli::nfse::soap;
using platform::test::FakeNfse;

namespace {

// One fake server serves the whole suite and is built on first use. It keeps what it recorded from
// one test to the next, which is why SetUp clears it before requests are counted.
FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

// Selects how an answer is wrapped in Envelope. Texto is escaped once inside a result element, Xml
// is nested as real elements, and DuasVezes is escaped twice. The other values name services with
// a layout of their own, and the test also picks fixtures, extra keys and expected digests by
// them.
enum class Forma { Texto, Xml, DuasVezes, Aracaju, Caxias, NotaControl, SP0032, SimplIss, Softplan, PronimV2 };

// One row of the parameter table. The code is written to the municipality so that the run picks
// that system, the class name is what Acao looks up when no fixed action applies, and the key is
// the configuration line that receives the fake's address.
struct Sistema {
  int codigo;
  const char* classe;  // the call object, or the routine's
  const char* chave;   // the key of the address
  Forma forma;
};

// GoogleTest finds this by argument-dependent lookup and prints the system's number in a failure.
// Without it the report would show the bytes of the struct.
void PrintTo(const Sistema& s, std::ostream* os) { *os << s.codigo; }

// Codes must stay unique, because the test names are built from them and GoogleTest refuses
// duplicates. Classes may repeat: 62 and 66 share one, as do 29 and 34, and each code still gets
// its own run.
const Sistema Sistemas[] = {
    {12, "TWsdlServicoCancelarNFSeSC0126", "URLCancelamento", Forma::Texto},
    {16, "TWsdlServicoFozIguacuPRCancelarNfse", "URLCancelamento", Forma::Xml},
    {19, "TWsdlServicoCancelarNFSePR0209", "URLCancelamento", Forma::Texto},
    {25, "TWsdlServicoCancelarDigifred", "URLCancelamento", Forma::Texto},
    {51, "TWsdlServicoCancelarNFSeRS0399", "URLCancelamento", Forma::Texto},
    {67, "TWsdlServicoCancelarNfseFissLex", "URLCancelamento", Forma::DuasVezes},
    {69, "TWsdlServicoCancelarNFSeCaxiasSulRS", "URLCancelamento", Forma::Caxias},
    {106, "TWsdlServicoCancelarAracajuSE", "URLCancelamento", Forma::Aracaju},
    {82, "TWsdlServicoBethaVersao2Cancelar", "URLCancelamento", Forma::Texto},
    {13, "TCanceladorNFSePR0094", "URLCancelamento", Forma::Texto},
    {3, "GetServicosSoap", "URLAmbiente", Forma::NotaControl},
    {29, "TWsdlServicoCancelarNFSePronim", "URLCancelamento", Forma::Texto},
    {15, "TWsdlServicoCancelarNFSeRN0089", "URLCancelamento", Forma::Texto},
    {41, "TWsdlServicoCancelarPB0096", "URLCancelamento", Forma::Texto},
    {42, "TWsdlServicoCancelarNFSeMG0420", "URLCancelamento", Forma::Texto},
    {49, "TWsdlServicoCancelarRS0148", "URLCancelamento", Forma::Texto},
    {62, "TWsdlServicoCancelarMG0066", "URLCancelamento", Forma::Texto},
    {66, "TWsdlServicoCancelarMG0066", "URLCancelamento", Forma::Texto},
    {34, "TWsdlServicoCancelarNFSePronim", "URLCancelamento", Forma::Texto},
    {31, "TWsdlServicoCancelarNfseOlindaPE", "URLCancelamento", Forma::Xml},
    {98, "TWsdlServicoCancelarNFSeCaxiasSulRS", "URLCancelamento", Forma::Caxias},
    {30, "CancelarNfseArrayAssessorPublico", "URLCancelamento", Forma::SP0032},
    {80, "CancelarNfseSimplIss", "URLCancelamento", Forma::SimplIss},
    {95, "TWsdlServicoCancelarPronimVersao2", "URLCancelamento", Forma::PronimV2},
    {96, "TWsdlServicoCancelarPronimVersao2", "URLCancelamento", Forma::PronimV2},
    {108, "CancelarNfseSoftplan", "URLCancelamento", Forma::Softplan},
};

// The confirmation for each form without one of its own. Envelope removes the outer
// CancelarNfseResposta for system 13 and for SimplIss, so that tag has to stay free of attributes
// for the text removal to match.
const QString Confirmada = QStringLiteral(
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-22T08:00:00"
    "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
// A refusal differs from a confirmation only in the body: it brings a message list and no
// Confirmacao, and it travels with status 200 like a success.
const QString Recusada = QStringLiteral(
    "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Prazo expirado"
    "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>");
// Caxias tells the two outcomes apart by the value of sit, 100 here and 200 in CaxiasRecusada. The
// reason in mot comes only with the refusal.
const QString CaxiasConfirmada =
    QStringLiteral("<retCancelaNFSe><sit>100</sit><dhRecbto>2026-12-22T08:00:00</dhRecbto></retCancelaNFSe>");
// Here the date sits in Inf/DataHora beside a Sucesso flag, where the common confirmation has
// DataHoraCancelamento directly under Confirmacao.
const QString NotaControlConfirmada = QStringLiteral(
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><Inf><Sucesso>true</Sucesso><DataHora>"
    "2026-12-23T09:00:00</DataHora></Inf></Confirmacao></Cancelamento></CancelarNfseResposta>");
const QString CaxiasRecusada =
    QStringLiteral("<retCancelaNFSe><sit>200</sit><mot>Prazo expirado</mot></retCancelaNFSe>");
// Pronim's second version answers in the ABRASF 2 layout.
const QString Abrasf2Confirmada = QStringLiteral(
    "<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
    "<CodigoCancelamento>4</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2026-12-22T08:00:00"
    "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
// Both SP0032 answers have the same elements, so only the wording inside NOTA separates a
// cancellation from a refusal.
const QString SP0032Confirmada = QStringLiteral("<RETORNO><NOTA>Nota cancelada com SUCESSO</NOTA></RETORNO>");
const QString SP0032Recusada = QStringLiteral("<RETORNO><NOTA>Nota não pode ser cancelada</NOTA></RETORNO>");
// Softplan reads the cancelled NFS-e by position: its sixth field is the date.
const QString SoftplanConfirmada = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmlNfpse><nuNotaFiscal>2026000055</nuNotaFiscal><cdVerificacao>V1"
    "</cdVerificacao><nuAedf>123456</nuAedf><dtEmissao>2026-12-10T10:00:00</dtEmissao><statusNFPSe>CANCELADA"
    "</statusNFPSe><dtCancelamento>2026-12-22T08:00:00</dtCancelamento></xmlNfpse>");
const QString SoftplanRecusada = QStringLiteral("<erro><message>Prazo expirado</message></erro>");
// The office's password at the municipality; SP0032 sends its MD5, Softplan
// the MD5 in upper case.
const char* const SenhaEscritorio = "s3nh&a<P2";
const char* const SegredoSoftplan = "9c1e0b7d44a2f3e8b6d05a1c7e9f2b34";
// The token value in this answer is repeated as a literal in the log scan at the end of the test.
// Change both together, or the scan would look for a token that was never handed out.
const char* const TokenSoftplan = R"({"access_token":"tk-3f9a1c","token_type":"bearer"})";

// What the run says of a cancellation: one line per invoice under a parent,
// or a count.
const char* Sucesso(const Sistema& s) {
  // SimplIss and Softplan report a line per invoice, ended by a line break. The others report a
  // count, which is 1 because each case cancels a single invoice.
  return s.forma == Forma::SimplIss || s.forma == Forma::Softplan ? "NFSe cancelada(s) com sucesso\n"
                                                                  : "1 NFSe cancelada(s) com sucesso.";
}

// The answer as the system's service carries it.
std::string Envelope(const Sistema& s, QString conteudo) {
  // Softplan's answer is the bare document with no SOAP around it, so it leaves before any
  // escaping or wrapping.
  if (s.forma == Forma::Softplan) return conteudo.toStdString();
  // PronimV2 also returns early, because its envelope has a Header and a namespaced response that
  // the shared envelope at the end does not write.
  if (s.forma == Forma::PronimV2)
    return QStringLiteral(
               "<s:Envelope xmlns:s=\"%1\"><s:Header/><s:Body><CancelarNfseResponse xmlns=\"http://tempuri.org/\">"
               "<CancelarNfseResult>%2</CancelarNfseResult></CancelarNfseResponse></s:Body></s:Envelope>")
        .arg(SoapNamespace(SoapVersion::Soap11), conteudo.toHtmlEscaped())
        .toStdString();
  // From here each branch only replaces the content, and the shared envelope is put around it at
  // the end. SP0032 and Caxias carry the document as escaped text. System 13 and SimplIss carry it
  // as real elements, with the outer tag removed so that its children stand directly under
  // CancelarNfseResult.
  if (s.forma == Forma::SP0032)
    conteudo = QStringLiteral("<Nfse.ExecuteResponse xmlns=\"nfse\"><Mensagem>%1</Mensagem></Nfse.ExecuteResponse>")
                   .arg(conteudo.toHtmlEscaped());
  else if (s.forma == Forma::Caxias)
    conteudo = QStringLiteral("<r><return>%1</return></r>").arg(conteudo.toHtmlEscaped());
  else if (s.codigo == 13 || s.forma == Forma::SimplIss)
    conteudo = QStringLiteral("<R><CancelarNfseResult>%1</CancelarNfseResult></R>")
                   .arg(QString(conteudo)
                            .remove(QStringLiteral("<CancelarNfseResposta>"))
                            .remove(QStringLiteral("</CancelarNfseResposta>")));
  else {
    // One escaping is the default. Xml goes back to the raw elements, and DuasVezes escapes again,
    // so a "<" becomes "&lt;" and then "&amp;lt;", and the reader has to undo both layers to reach
    // the document.
    QString dentro = conteudo.toHtmlEscaped();
    if (s.forma == Forma::Xml) dentro = conteudo;
    if (s.forma == Forma::DuasVezes) dentro = dentro.toHtmlEscaped();
    // The result element is chosen by form first and then by code, with "return" for the rest. The
    // name has to agree with what the system's call object reads.
    const char* resultado = s.forma == Forma::Xml              ? "CancelamentoNFSEResult"
                            : s.forma == Forma::Aracaju        ? "CancelarNfseResult"
                            : s.forma == Forma::DuasVezes      ? "Cancelarnfseresposta"
                            : s.codigo == 25 || s.codigo == 41 ? "outputXML"
                            : s.codigo == 3                    ? "CancelarNfseResult"
                                                               : "return";
    // Both values go in with one arg call, which fills the template in a single pass. A percent
    // sign followed by a digit inside the answer is therefore left alone, and %1 fills the opening
    // and the closing tag.
    conteudo = QStringLiteral("<R><%1>%2</%1></R>").arg(QLatin1String(resultado), dentro);
  }
  // These four systems are answered in the SOAP 1.2 namespace, the others in 1.1. The fault case
  // does not come through here and has the 1.1 namespace for each system.
  const bool soap12 = s.codigo == 16 || s.codigo == 51 || s.codigo == 13 || s.codigo == 3;
  return QStringLiteral("<s:Envelope xmlns:s=\"%1\"><s:Body>%2</s:Body></s:Envelope>")
      .arg(SoapNamespace(soap12 ? SoapVersion::Soap12 : SoapVersion::Soap11), conteudo)
      .toStdString();
}

// The action the call goes with, for the fake's script.
std::string Acao(const Sistema& s, const QString& url) {
  // Systems with a fixed or empty action are settled first, so their class name is never looked up
  // in the tables below. For 13, SimplIss and SP0032 it only labels the row.
  if (s.codigo == 13) return "http://www.e-governeapps2.com.br/CancelarNfse";
  if (s.forma == Forma::Aracaju) return "http://tempuri.org/INfseServices/CancelarNfse";
  if (s.forma == Forma::Caxias) return "";
  if (s.codigo == 29 || s.codigo == 34 || s.forma == Forma::PronimV2)
    return "http://tempuri.org/INFSEGeracao/CancelarNfse";
  if (s.forma == Forma::SP0032) return "nfseaction/ANFSE.Execute";
  if (s.forma == Forma::SimplIss) return "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse";
  if (s.forma == Forma::Softplan) return "";
  // A temporary call object is built just to ask it for its action. The expectation thus follows
  // the envelope table instead of repeating its text here.
  for (const DefEnvelopeCdata& d : EnvelopesCdata())
    if (QLatin1String(d.classe) == QLatin1String(s.classe))
      return TWsdlServicoAbrasfCdata(d, url, {}, {}).Acao().toStdString();
  // A row that gets this far needs a definition under its class name, because the pointer is used
  // at once. Add the definition before adding such a row to Sistemas.
  const DefChamadaSoap* d = ChamadaSoap(QLatin1String(s.classe));
  // Olinda posts its text with an empty action.
  if (!d->porta) return "";
  // The action is worked out from the port, which is itself built from the address, so the same
  // url has to be used here and in the configuration.
  return AcaoDaOperacao(d->porta(url), QLatin1String(d->operacao)).toStdString();
}

class CaminhosCancelamento : public zuli::test::BaseCancelamento, public ::testing::WithParamInterface<Sistema> {
 protected:
  // This hides the base's static function of the same name, and GoogleTest calls only this one, so
  // the base's preparation has to be called explicitly.
  static void SetUpTestSuite() {
    BaseCancelamento::SetUpTestSuite();
    nfse_teste::UsarCertificados();
    // Softplan's client id and secret are read from the application settings, not from the keys in
    // CFGNFSE, so they are set once for the suite and not by sistema().
    Settings::current().setValue("SoftplanTokenClienteId", "zuli-cliente-caminhos");
    Settings::current().setValue("SoftplanTokenClienteSecret", SegredoSoftplan);
    Settings::current().sync();
  }
  void SetUp() override {
    BaseCancelamento::SetUp();
    Fake().Limpar();
    SemCfgNfse();
  }
  // Points the run at one system. The first update has no WHERE and so changes every municipality.
  // The keys are "Name=value" lines joined by CR LF, and the office is linked last, once
  // configuration 1 exists.
  void sistema(int codigo, const QString& chaves) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo});
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {chaves});
    // The password is stored enciphered, as the run expects to read it. The digests checked later
    // are of the plain text, so they also prove that it was deciphered on the way.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET SENHA = ? WHERE CODIGOCFGNFSE = 1",
                            {FieldCipher::current().encipher(QLatin1String(SenhaEscritorio))});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
};

// Each system plays its four answers in turn inside one test, and the log folder is scanned after
// the last. The checks are EXPECTs, so one failed answer does not keep the others from running.
TEST_P(CaminhosCancelamento, ConfirmationMarksAndEveryOtherAnswerMarksNothing) {
  const Sistema& s = GetParam();
  // Natal's namespace is the address before "/axis2".
  const QString url = Fake().url("/canc/axis2");
  const bool caxias = s.forma == Forma::Caxias;
  const QString confirmada = caxias                          ? CaxiasConfirmada
                             : s.forma == Forma::NotaControl ? NotaControlConfirmada
                             : s.forma == Forma::PronimV2    ? Abrasf2Confirmada
                             : s.forma == Forma::SP0032      ? SP0032Confirmada
                             : s.forma == Forma::Softplan    ? SoftplanConfirmada
                                                             : Confirmada;
  // NotaControl and PronimV2 have their own confirmation but share the common refusal, so this
  // choice has fewer branches than the one above.
  const QString recusada = caxias                       ? CaxiasRecusada
                           : s.forma == Forma::SP0032   ? SP0032Recusada
                           : s.forma == Forma::Softplan ? SoftplanRecusada
                                                        : Recusada;
  // Softplan's refusal comes as 400, its reasons in the body.
  const int statusRecusa = s.forma == Forma::Softplan ? 400 : 200;
  // The garbage page comes with status 200, so the status cannot give it away and the reader has
  // to reject it by its shape. The fault goes to Softplan too, although that service speaks no
  // SOAP.
  const struct {
    const char* caso;
    std::string resposta;
    int status;
    bool cancelada;
  } casos[] = {
      {"confirmada", Envelope(s, confirmada), 200, true},
      {"recusada", Envelope(s, recusada), statusRecusa, false},
      {"falha",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>"
       "s:Server</faultcode><faultstring>Servico fora</faultstring></s:Fault></s:Body></s:Envelope>",
       500, false},
      {"lixo", "<html>manutenção</html>", 200, false},
  };
  // Softplan asks a fresh token before each call.
  const size_t pedidos = s.forma == Forma::Softplan ? 2 : 1;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // GoogleTest has run SetUp only once for the whole test. It is repeated here because the
    // confirmed case comes first and leaves the invoice at status 2, while the next three expect
    // to find it at 1.
    SetUp();
    QString chaves = QStringLiteral("%1=%2").arg(QLatin1String(s.chave), url);
    if (s.forma == Forma::Softplan)
      chaves += QStringLiteral("\r\nURLToken=%1\r\nAEDF=1234567\r\nLogin=escritorio&1").arg(Fake().url("/token"));
    sistema(s.codigo, chaves);
    nota(5);
    // This is the number SoftplanConfirmada gives back in nuNotaFiscal, so the answer speaks of
    // the invoice being cancelled.
    complemento(5, QStringLiteral("2026000055"));
    Fake().Responder("/canc/axis2", Acao(s, url), c.resposta, c.status);
    if (s.forma == Forma::Softplan) Fake().Responder("/token", "", TokenSoftplan);
    auto p = processo(3);
    // A failed call may end in a message or in an exception, and both are accepted. The checks
    // after the catch run either way, so an exception does not excuse a changed status.
    try {
      p->Executar();
    } catch (const Error& e) {
      // An answer of no known shape stops the run, naming the log that holds it.
      EXPECT_FALSE(c.cancelada);
      // Pronim's plain request reports the transport's own message.
      const bool pronim =
          (s.codigo == 29 || s.codigo == 34) &&
          e.mensagem().startsWith(QStringLiteral("Ocorreu um erro durante a comunicação com o Web Service: "));
      // Pronim's second version posts over plain HTTP: the transport's error reaches the run unchanged.
      const bool pronim2 = s.forma == Forma::PronimV2 && c.status == 500 && e.mensagem().contains("HTTP 500");
      EXPECT_TRUE(pronim || pronim2 || e.mensagem().contains("_response.xml")) << e.mensagem().toStdString();
    }
    const QString t = p->TextoMensagens();
    EXPECT_FALSE(t.contains("não está disponível")) << t.toStdString();
    // Exactly one call per invoice also shows that a refusal, a fault or garbage is not sent
    // again. Softplan counts 2, the token request and the cancellation.
    EXPECT_EQ(Fake().Pedidos().size(), pedidos) << t.toStdString();
    // The password travels as the service asks: SP0032's digest, Softplan's in upper case.
    const QString md5 = Nutil::GetMD5(QLatin1String(SenhaEscritorio));
    // The count above is an EXPECT and lets the test go on after failing, so the emptiness test
    // keeps index 0 from reading past an empty list.
    if (s.forma == Forma::SP0032 && !Fake().Pedidos().empty())
      EXPECT_NE(Fake().Pedidos()[0].corpo.find(md5.toLower().toStdString()), std::string::npos);
    // For Softplan the first request is the one for the token, and that is where the password's
    // digest travels.
    if (s.forma == Forma::Softplan && !Fake().Pedidos().empty())
      EXPECT_NE(Fake().Pedidos()[0].corpo.find(md5.toUpper().toStdString()), std::string::npos);
    EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 5"), c.cancelada ? "2" : "1") << t.toStdString();
    // The comparison works both ways: the success text must appear when the invoice was cancelled
    // and must be absent in the other three cases.
    EXPECT_EQ(contem(*p, QString::fromUtf8(Sucesso(s))), c.cancelada) << t.toStdString();
  }
  // No log holds the certificate's password, Softplan's client secret or its token.
  QDirIterator it(FPasta.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString texto = Nutilarquivo::LerArquivo(it.next());
    EXPECT_FALSE(texto.contains(nfse_teste::kSenhaPfx)) << it.filePath().toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String(SegredoSoftplan))) << it.filePath().toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String(SenhaEscritorio))) << it.filePath().toStdString();
    // The password holds characters that XML escapes, so a request written to a log would show it
    // in this form and the plain search above would miss it.
    EXPECT_FALSE(texto.contains(QStringLiteral("s3nh&amp;a&lt;P2"))) << it.filePath().toStdString();
    // Ignoring case lets one search cover SP0032's lower-case digest and Softplan's upper-case
    // one.
    EXPECT_FALSE(texto.contains(Nutil::GetMD5(QLatin1String(SenhaEscritorio)), Qt::CaseInsensitive))
        << it.filePath().toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("tk-3f9a1c"))) << it.filePath().toStdString();
  }
}

// The suffix holds only letters and digits, as GoogleTest requires of a test name, so system 12
// can be run alone by filtering on Sistema12.
INSTANTIATE_TEST_SUITE_P(PrimeiroGrupo, CaminhosCancelamento, ::testing::ValuesIn(Sistemas),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param.codigo); });

}  // namespace
