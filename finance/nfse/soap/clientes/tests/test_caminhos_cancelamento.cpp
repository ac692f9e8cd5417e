// The invoice cancellation's roads with the real call objects of the first
// group in place, against the recording fake: a confirmation marks the NFS-e
// cancelled; a refusal, a fault and a garbage answer mark nothing.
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

FakeNfse& Fake() {
  static FakeNfse f;
  return f;
}

enum class Forma { Texto, Xml, DuasVezes, Aracaju, Caxias, NotaControl };

struct Sistema {
  int codigo;
  const char* classe;  // the call object, or the routine's
  const char* chave;   // the key of the address
  Forma forma;
};

void PrintTo(const Sistema& s, std::ostream* os) { *os << s.codigo; }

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
};

const QString Confirmada = QStringLiteral(
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>2026-12-22T08:00:00"
    "</DataHoraCancelamento></Confirmacao></Cancelamento></CancelarNfseResposta>");
const QString Recusada = QStringLiteral(
    "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Prazo expirado"
    "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>");
const QString CaxiasConfirmada =
    QStringLiteral("<retCancelaNFSe><sit>100</sit><dhRecbto>2026-12-22T08:00:00</dhRecbto></retCancelaNFSe>");
const QString NotaControlConfirmada = QStringLiteral(
    "<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><Inf><Sucesso>true</Sucesso><DataHora>"
    "2026-12-23T09:00:00</DataHora></Inf></Confirmacao></Cancelamento></CancelarNfseResposta>");
const QString CaxiasRecusada =
    QStringLiteral("<retCancelaNFSe><sit>200</sit><mot>Prazo expirado</mot></retCancelaNFSe>");

// The answer as the system's service carries it.
std::string Envelope(const Sistema& s, QString conteudo) {
  if (s.forma == Forma::Caxias)
    conteudo = QStringLiteral("<r><return>%1</return></r>").arg(conteudo.toHtmlEscaped());
  else if (s.codigo == 13)
    conteudo = QStringLiteral("<R><CancelarNfseResult>%1</CancelarNfseResult></R>")
                   .arg(QString(conteudo)
                            .remove(QStringLiteral("<CancelarNfseResposta>"))
                            .remove(QStringLiteral("</CancelarNfseResposta>")));
  else {
    QString dentro = conteudo.toHtmlEscaped();
    if (s.forma == Forma::Xml) dentro = conteudo;
    if (s.forma == Forma::DuasVezes) dentro = dentro.toHtmlEscaped();
    const char* resultado = s.forma == Forma::Xml              ? "CancelamentoNFSEResult"
                            : s.forma == Forma::Aracaju        ? "CancelarNfseResult"
                            : s.forma == Forma::DuasVezes      ? "Cancelarnfseresposta"
                            : s.codigo == 25 || s.codigo == 41 ? "outputXML"
                            : s.codigo == 3                    ? "CancelarNfseResult"
                                                               : "return";
    conteudo = QStringLiteral("<R><%1>%2</%1></R>").arg(QLatin1String(resultado), dentro);
  }
  const bool soap12 = s.codigo == 16 || s.codigo == 51 || s.codigo == 13 || s.codigo == 3;
  return QStringLiteral("<s:Envelope xmlns:s=\"%1\"><s:Body>%2</s:Body></s:Envelope>")
      .arg(SoapNamespace(soap12 ? SoapVersion::Soap12 : SoapVersion::Soap11), conteudo)
      .toStdString();
}

// The action the call goes with, for the fake's script.
std::string Acao(const Sistema& s, const QString& url) {
  if (s.codigo == 13) return "http://www.e-governeapps2.com.br/CancelarNfse";
  if (s.forma == Forma::Aracaju) return "http://tempuri.org/INfseServices/CancelarNfse";
  if (s.forma == Forma::Caxias) return "";
  if (s.codigo == 29 || s.codigo == 34) return "http://tempuri.org/INFSEGeracao/CancelarNfse";
  for (const DefEnvelopeCdata& d : EnvelopesCdata())
    if (QLatin1String(d.classe) == QLatin1String(s.classe))
      return TWsdlServicoAbrasfCdata(d, url, {}, {}).Acao().toStdString();
  const DefChamadaSoap* d = ChamadaSoap(QLatin1String(s.classe));
  // Olinda posts its text with an empty action.
  if (!d->porta) return "";
  return AcaoDaOperacao(d->porta(url), QLatin1String(d->operacao)).toStdString();
}

class CaminhosCancelamento : public zuli::test::BaseCancelamento, public ::testing::WithParamInterface<Sistema> {
 protected:
  static void SetUpTestSuite() {
    BaseCancelamento::SetUpTestSuite();
    const auto& p = nfse_teste::pki();
    Settings::current().setValue("HttpCAArquivo", p.caPem());
    Settings::current().setValue("NfseCertificadosPasta", p.pasta);
    Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
    Settings::current().sync();
  }
  void SetUp() override {
    BaseCancelamento::SetUp();
    Fake().Limpar();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
  }
  void sistema(int codigo, const QString& chaves) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo});
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
};

TEST_P(CaminhosCancelamento, ConfirmationMarksAndEveryOtherAnswerMarksNothing) {
  const Sistema& s = GetParam();
  // Natal's namespace is the address before "/axis2".
  const QString url = Fake().url("/canc/axis2");
  const bool caxias = s.forma == Forma::Caxias;
  const struct {
    const char* caso;
    std::string resposta;
    int status;
    bool cancelada;
  } casos[] = {
      {"confirmada",
       Envelope(s, caxias                          ? CaxiasConfirmada
                   : s.forma == Forma::NotaControl ? NotaControlConfirmada
                                                   : Confirmada),
       200, true},
      {"recusada", Envelope(s, caxias ? CaxiasRecusada : Recusada), 200, false},
      {"falha",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>"
       "s:Server</faultcode><faultstring>Servico fora</faultstring></s:Fault></s:Body></s:Envelope>",
       500, false},
      {"lixo", "<html>manutenção</html>", 200, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    sistema(s.codigo, QStringLiteral("%1=%2").arg(QLatin1String(s.chave), url));
    nota(5);
    complemento(5, QStringLiteral("2026000055"));
    Fake().Responder("/canc/axis2", Acao(s, url), c.resposta, c.status);
    auto p = processo(3);
    try {
      p->Executar();
    } catch (const Error& e) {
      // An answer of no known shape stops the run, naming the log that holds it.
      EXPECT_FALSE(c.cancelada);
      // Pronim's plain request reports the transport's own message.
      const bool pronim =
          (s.codigo == 29 || s.codigo == 34) &&
          e.mensagem().startsWith(QStringLiteral("Ocorreu um erro durante a comunicação com o Web Service: "));
      EXPECT_TRUE(pronim || e.mensagem().contains("_response.xml")) << e.mensagem().toStdString();
    }
    const QString t = p->TextoMensagens();
    EXPECT_FALSE(t.contains("não está disponível")) << t.toStdString();
    EXPECT_EQ(Fake().Pedidos().size(), 1u) << t.toStdString();
    EXPECT_EQ(valor("SERVICONOTACOMPLEM", "NFSESTATUS", "NUMERONS = 5"), c.cancelada ? "2" : "1") << t.toStdString();
    EXPECT_EQ(contem(*p, "1 NFSe cancelada(s) com sucesso."), c.cancelada) << t.toStdString();
  }
  // No log holds the certificate's password.
  QDirIterator it(FPasta.path(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString texto = Nutilarquivo::LerArquivo(it.next());
    EXPECT_FALSE(texto.contains(nfse_teste::kSenhaPfx)) << it.filePath().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(PrimeiroGrupo, CaminhosCancelamento, ::testing::ValuesIn(Sistemas),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param.codigo); });

}  // namespace
