// The own-layout providers on the test office against a loopback HTTPS fake:
// SP0032's batch (its tree, its send with the password's digest, the answers
// it accepts and refuses, the chained query) and its query.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <QRegularExpression>

#include "ZuliEnvioEmCurso.h"
#include "ZuliNFSeFactory.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliWsdlSP0032.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_frente_fixture.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

using zuli::test::Relogio;

// Runs the batch and query of each provider against a test database and a local HTTPS fake, then
// checks the file written, the requests received, the message text and the rows changed. OwnLayout
// prepares the common rows and one configuration; Upload, Caxias and Conam call its SetUp() first
// and then replace that configuration and add their own notes. Answers must be queued in the fake
// before the run, in the order the provider will call. Cases in a table share one database, so
// each loop either calls SetUp() again or clears by hand what the previous case may have left. The
// last plain tests call the answer readers and formatters directly.
std::string Esc(const QString& s) { return s.toHtmlEscaped().toStdString(); }

// Stored in CFGNFSE by SetUp(), digested for comparison with the request, and searched for in
// every file a run leaves; it must stay a text that cannot turn up in those files by chance.
const char* kSenha = "segredo-123";

// A short limit for the calls of one case, so that a slow fake is a time-out.
struct TempoLimite {
  // An inactive guard touches nothing, so a loop can declare one in each case and pass the
  // condition. The 300 ms limit has to stay well under the 1500 ms delay that the slow cases give
  // the fake.
  explicit TempoLimite(bool ativo) : FAtivo(ativo) {
    if (FAtivo) Settings::current().setValue("HttpTempoLimiteMs", 300);
  }
  // Runs also when an ASSERT leaves the test body, so the short limit cannot leak into the next
  // case. The key is removed and not put back to an earlier value.
  ~TempoLimite() {
    if (FAtivo) Settings::current().remove("HttpTempoLimiteMs");
  }
  // Remembered so that the destructor removes the key only when this guard set it.
  bool FAtivo;
};

// Common ground of all the provider fixtures. The helpers for complements and protocols are tied
// to office 1, series A and lot 7, so a fixture with another series needs its own.
class OwnLayout : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() { AbrirSuite(false); }
  // Some tests call this again inside their case loop to start from fresh rows, so every statement
  // must bear being repeated; that is why the configuration is deleted before it is inserted.
  void SetUp() override {
    BaseRpsServico::SetUp();
    // With the last lot at 6 the batch under test is 7. NumeroLote() then tells the outcome: 7
    // after an accepted send, 6 after a refused one.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // The point is there on purpose: the batch must carry the registration as 12345.
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12.345'");
    // "AV." is an abbreviation each provider treats its own way: SP0032 writes the prefix AVN,
    // while the Conam formatter falls back to RUA.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET LOGRADCLIENTE = 'AV.', COMPLENDERCLIENTE = 'SALA 2', NUMENDERCLIENTE = 100,"
        " EMAILCLIENTE = 'contas@cliente.com.br'");
    // The office lets go of its configuration before the rows are deleted and gets it back only
    // after the insert, so that it refers at no moment to a row that is gone.
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    // CONFIGURACOES is a list of Name=value lines parted by CR LF. The derived fixtures overwrite
    // the whole column, so nothing set here in that list reaches them.
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES) VALUES (1, 'T', '2', ?, ?)",
        {QString::fromLatin1(kSenha), "URLEnvio=" + FFake->url("/sp0032") + "\r\nLogin=escritorio1"});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Leaves NFSENUMERO, NFSECODIGOVERIF and NFSESTATUS out of the insert, so a later value in one
  // of them shows that a run wrote it. The CNAE 6920601 comes back as the batch's ATIVIDADE.
  void Complemento(int numero) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, CODIGOCNAESERVICO) VALUES (1, 'A', ?, 1, '0', '0', 6920601)",
        {numero});
  }
  // Notes 5 to 7: 6 without items, 7 with two; 5 withholds ISS and IRRF.
  void NotasSP0032() {
    // The 15.00 is the withheld IRRF, which the batch tells only in the service description.
    nota("A", 5, 7, {{1, "1000.00", "Honorários"}}, "15.00", 1, "Obs da nota");
    // A note without items counts as cancelled: it is reported and left out of the file, so the
    // range 5 to 7 yields two notes.
    nota("A", 6, 7, {});
    // The first item has quantity 2 and 300.00 as its unit value, not as the line's total.
    nota("A", 7, 7, {{1, "300.00", "Folha", nullptr, "2"}, {1, "200.00", "Balanço"}});
    for (int n : {5, 6, 7}) Complemento(n);
    // Withheld total expected for note 5: ISS 50 + PIS 6.50 + COFINS 30 + CSLL 10 = 96.50. The
    // update has to follow the inserts, as it finds the note by its number.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET VALORISSRETIDO = 50, ALIQISSRETIDO = 5, VALORPIS = 6.5, VALORCOFINS = 30,"
        " VALORCSLL = 10 WHERE NUMERONS = 5");
  }
  // The service returns its document as the text of Mensagem, so the inner XML is escaped; put in
  // raw, it would become child elements and Mensagem would have no such text.
  static std::string Resposta(const QString& mensagem) {
    return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><Nfse.ExecuteResponse>"
           "<Mensagem>" +
           Esc(mensagem) + "</Mensagem></Nfse.ExecuteResponse></s:Body></s:Envelope>";
  }
  // Each call adds one answer for the same path and action, and they are given out in the order
  // queued: the send's first, then the chained query's.
  void Responder(const QString& mensagem, int status = 200) {
    FFake->Responder("/sp0032", "nfseaction/ANFSE.Execute", Resposta(mensagem), status);
  }
  // Builds the answer that lists issued notes: 5 becomes code CV5 and RPS 0000-0000-0005, padded
  // to four digits. An RPS left out of the list plays a note the municipality did not issue.
  static QString Emitidas(std::initializer_list<int> notas) {
    QString r = "<NFSE>";
    for (int n : notas)
      r +=
          QStringLiteral("<NOTA><SITCOD>1</SITCOD><COD>CV%1</COD><RPS>0000-0000-%2</RPS><DATA>09/03/2024</DATA></NOTA>")
              .arg(n)
              .arg(n, 4, 10, QLatin1Char('0'));
    return r + "</NFSE>";
  }
  // The generator as the factory makes it, over notes 5 to 7 in batch 7.
  QString Gerar(int sistema, int inicio = 5, int fim = 7) {
    // The system number decides which provider the run uses, so it is set before the batch is
    // generated.
    SistemaNfse(sistema);
    return GerarLote(sistema, inicio, fim);
  }
  // Needs a protocol row for the lot, from ProtocoloDoLote() or from an accepted send, since the
  // query starts from what was recorded then.
  QString Consultar(int sistema) {
    SistemaNfse(sistema);
    return ConsultarLote(sistema);
  }
  // The answer to a lot query names no series, so the series A and the range stored in this row
  // are what tie the returned RPS numbers to notes.
  void ProtocoloDoLote(int inicio, int fim) {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, '12345', '2024-03-10 10:00:00', '2', 'A', ?, ?)",
        {inicio, fim});
  }
  // An absent file gives an empty string, the same as an empty one; callers assert that it isn't
  // empty before they parse it.
  QString Lote() {
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // Reads one column of a series A complement. A column no run has written comes back null, and
  // its toString() is empty.
  QVariant Complem(int numero, const char* coluna) {
    return nDMSQLDataSet().PegarValorCampo(
        "SERVICONOTACOMPLEM", QLatin1String(coluna),
        QStringLiteral("CODIGOESCRIT = 1 AND SERIENS = 'A' AND NUMERONS = %1").arg(numero));
  }
  // The Webxml and the other fields of the n-th request the fake received.
  static QString Campo(size_t n, const char* campo) {
    // An index past the last request gives an empty text, so a request that was not made shows up
    // as a failed comparison and not as an access out of range.
    const auto pedidos = FFake->Pedidos();
    if (pedidos.size() <= n) return {};
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(pedidos[n].corpo));
    // local-name() makes the search independent of the prefix the envelope uses. The parser has
    // undone the escaping, so Webxml compares as the XML the provider handed over.
    return TnXmlUtils::GetText(doc.DocumentElement(), QStringLiteral("//*[local-name()='%1']").arg(campo));
  }
  // Every file the runs left in the folder, for what must never be in one.
  QString TodosOsArquivos() {
    QString r;
    // Without the Subdirectories flag the iterator stays in the top folder, so a file written in a
    // subfolder would escape the search for passwords and codes.
    for (QDirIterator it(FPasta.path(), QDir::Files); it.hasNext();) {
      QFile f(it.next());
      f.open(QIODevice::ReadOnly);
      r += QString::fromUtf8(f.readAll());
    }
    return r;
  }

  // Must stay declared before guarda, which is built from it: members are destroyed in reverse
  // order, so the guard goes while the clock still exists. The clock records the pauses asked for
  // instead of the test waiting them out.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// ---- SP0032 -------------------------------------------------------------------

TEST_F(OwnLayout, SP0032BuildsSendsRecordsAndQueriesTheBatch) {
  // One Gerar() call covers the whole chain: the batch file, the send, the protocol row and the
  // query that follows, which is why two answers are queued.
  NotasSP0032();
  Responder("12345");
  Responder(Emitidas({5, 7}));
  const QString texto = Gerar(30);

  const QString lote = Lote();
  // The run's own text is printed on failure, since it says why no batch was written.
  ASSERT_FALSE(lote.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(lote.startsWith("<?xml")) << lote.left(60).toStdString();
  TnXMLDocument doc;
  doc.LoadFromXML(lote);
  const XmlNode raiz = doc.DocumentElement();
  EXPECT_EQ(TnXmlUtils::GetText(raiz, "IDENTIFICACAO/INSCRICAO"), "12345");
  EXPECT_EQ(TnXmlUtils::GetText(raiz, "IDENTIFICACAO/MESCOMP"), "03");
  const auto notas = TnXmlUtils::SelectNodes(raiz, "NOTAS/NOTA");
  // Notes 5 and 7; note 6 has no items. The indexes below count the notes written, so notas[1] is
  // note 7.
  ASSERT_EQ(notas.size(), 2);
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "RPS"), "0000-0000-0005");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "SEQUENCIA"), "5");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "RETIDO"), "S");
  // IRRF (15,00) stays out of the withheld total.
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "IMPOSTO"), "96.50");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "PREFIXO"), "AVN");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "COMPLEMENTO"), "SALA 2");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "ATIVIDADE"), "6920601");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "DATAVENCIMENTO"), TnXmlUtils::GetText(notas[0], "DATAEMISSAO"));
  const QString descricao = TnXmlUtils::GetText(notas[0], "SERVICOS/SERVICO/DESCRICAO");
  // The IRRF kept out of IMPOSTO is told here, formatted with a comma, and the note's observation
  // closes the description.
  EXPECT_TRUE(descricao.contains("Retenção IRRF: R$ 15,00")) << descricao.toStdString();
  EXPECT_TRUE(descricao.endsWith("Obs da nota")) << descricao.toStdString();
  const auto servicos = TnXmlUtils::SelectNodes(notas[1], "SERVICOS/SERVICO");
  ASSERT_EQ(servicos.size(), 2);
  EXPECT_EQ(TnXmlUtils::GetText(servicos[0], "QUANTIDADE"), "2");
  EXPECT_EQ(TnXmlUtils::GetText(servicos[0], "VALORUNIT"), "300.00");
  // Collects the names in document order, because the layout is a fixed sequence: an element
  // added, dropped or moved to either end changes the count, the first name or the last.
  const QStringList ordem = [&] {
    QStringList r;
    for (const XmlNode& f : notas[0].ChildElements()) r << f.LocalName();
    return r;
  }();
  EXPECT_EQ(ordem.size(), 47);
  EXPECT_EQ(ordem.first(), "RPS");
  EXPECT_EQ(ordem.last(), "SERVICOS");
  EXPECT_TRUE(texto.contains("já está cancelado")) << texto.toStdString();

  // The send: operation 1, the login and the digest, the batch without its plain declaration.
  ASSERT_EQ(FFake->Pedidos().size(), 2u) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos()[0].acao, "nfseaction/ANFSE.Execute");
  EXPECT_EQ(Campo(0, "Operacao"), "1");
  EXPECT_EQ(Campo(0, "Usuario"), "escritorio1");
  // The expected value comes from the same function the provider uses, so this proves that the
  // digest is sent and not the password; it does not test the digest itself.
  EXPECT_EQ(Campo(0, "Senha"), nfse::soap::SenhaSP0032(kSenha));
  // The file begins with an XML declaration, but the text sent inside Webxml must begin at the
  // root element.
  EXPECT_TRUE(Campo(0, "Webxml").startsWith("<NFSE>")) << Campo(0, "Webxml").left(60).toStdString();
  // Operation 3 is the lot query. It asks by registration and lot number; the 12345 in it is the
  // registration, which here has the same digits as the protocol.
  EXPECT_EQ(Campo(1, "Operacao"), "3");
  EXPECT_EQ(Campo(1, "Webxml"),
            "<NFSE><IDENTIFICACAO><INSCRICAO>12345</INSCRICAO><LOTE>7</LOTE></IDENTIFICACAO></NFSE>");

  // The range is stored as it was asked for, 5 to 7, although the cancelled 6 was not sent.
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB || '/' || NUMERONSINICIO || '/' || NUMERONSFIM",
                                 "NUMEROLOTERPS = 7")
                .toString(),
            "12345/5/7");
  EXPECT_EQ(NumeroLote(), 7);
  // SP0032 asks at once after the send, whereas the Caxias provider waits first.
  EXPECT_TRUE(relogio.pausas.isEmpty());
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Consultar_Lote_7_request.xml")));
  // The note's number is stored as the answer's RPS text, zeros and hyphens included.
  EXPECT_EQ(Complem(5, "NFSENUMERO").toString(), "0000-0000-0005");
  EXPECT_EQ(Complem(7, "NFSECODIGOVERIF").toString(), "CV7");
  EXPECT_TRUE(texto.contains("confirmou a geração de 2 NFSe")) << texto.toStdString();
  // Neither the password nor its digest is in any file of the run.
  const QString arquivos = TodosOsArquivos();
  EXPECT_FALSE(arquivos.contains(kSenha));
  EXPECT_FALSE(arquivos.contains(nfse::soap::SenhaSP0032(kSenha)));
  // The envelope would hold the password's digest, so it must not stay on disk under this name.
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7_request_Envelope.xml")));
}

// Whatever the form of the failure, the outcome is the same: one request, no protocol row, the lot
// counter still at 6 and no word of a received lot.
TEST_F(OwnLayout, SP0032AnswersThatAreNotAProtocolRecordNothing) {
  struct Caso {
    const char* nome;
    QString mensagem;
    // Zero is no HTTP status here: it has the fake answer 200 after 1500 ms, past the limit set by
    // TempoLimite.
    int status;
    QStringList esperado;
  };
  // Computed once, though each case calls SetUp() again, so it holds only while the folder keeps
  // its path between set-ups.
  const QString log = FPasta.filePath("Lote_RPS_7_response.xml");
  const QList<Caso> casos = {
      {"inconsistencias",
       "<NFSE><INCONSISTENCIA><ERRO><CODIGO>10</CODIGO><TEXTO>CEP invalido</TEXTO></ERRO></INCONSISTENCIA></NFSE>",
       200,
       {"A consulta do lote detectou problemas durante o processamento do lote RPS.", "10 - CEP invalido",
        "Para mais informações, consulte o arquivo: " + log}},
      {"texto simples", "Senha inválida", 200, {"Senha inválida"}},
      {"outro xml", "<RETORNO><OK/></RETORNO>", 200, {"Para mais informações, consulte o arquivo: " + log}},
      {"falha soap", QString(), 500, {"Para mais informações, consulte o arquivo: " + log}},
      {"tempo esgotado", "12345", 0, {"Para mais informações, consulte o arquivo: " + log}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Brings the counter and the rows back for this case. The loop does not clear the fake itself,
    // so the check for exactly one request also depends on this call.
    SetUp();
    NotasSP0032();
    // Declared inside the loop so that the limit ends with its case, and after SetUp() so that
    // only the run itself is limited.
    TempoLimite tempo(c.status == 0);
    // The late answer holds a valid protocol, so only its delay can make the case fail. The fault
    // is queued as a whole envelope, because Resposta() would wrap it in a normal answer.
    if (c.status == 0)
      FFake->Responder("/sp0032", "nfseaction/ANFSE.Execute", Resposta(c.mensagem), 200, 1500);
    else if (c.status == 500)
      FFake->Responder("/sp0032", "nfseaction/ANFSE.Execute",
                       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                       "<faultcode>s:Server</faultcode><faultstring>fora do ar</faultstring></s:Fault></s:Body>"
                       "</s:Envelope>",
                       500);
    else
      Responder(c.mensagem);
    const QString texto = Gerar(30);
    for (const QString& e : c.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    // A second request would mean that the provider sent again, or queried a lot it holds no
    // protocol for.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(NumeroLote(), 6);
    EXPECT_FALSE(texto.contains("foi recebido")) << texto.toStdString();
  }
}

TEST_F(OwnLayout, SP0032RefusesBeforeSendingWhatTheBatchCannotCarry) {
  NotasSP0032();
  // A client without street type, and a term note without receivable.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET LOGRADCLIENTE = NULL");
  // The value 2 makes note 7 a term sale, whose due date would come from a receivable that this
  // note lacks.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VISTAPRAZO = 2 WHERE NUMERONS = 7");
  const QString texto = Gerar(30);
  EXPECT_TRUE(texto.contains("Cliente 7 não possui LOGRADOURO")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Nenhuma nota gerada.")) << texto.toStdString();
  // The client's lack of a street type stops the send, not the file: both notes are still written,
  // as the checks below read them.
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(Protocolos(), 0);
  TnXMLDocument doc;
  doc.LoadFromXML(Lote());
  const auto notas = TnXmlUtils::SelectNodes(doc.DocumentElement(), "NOTAS/NOTA");
  ASSERT_EQ(notas.size(), 2);
  // A value the client lacks leaves no element at all, not an empty one.
  EXPECT_TRUE(TnXmlUtils::SelectNodes(notas[0], "LOGRADOURO").isEmpty());
  // A term note without a receivable falls back to its issue date as the due date.
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "DATAVENCIMENTO"), TnXmlUtils::GetText(notas[1], "DATAEMISSAO"));

  // An establishment without registration fails the batch, and so does a range of cancelled notes.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL");
  EXPECT_TRUE(Gerar(30).contains("Prestador dos serviços não possui INSCRIÇÃO MUNICIPAL."));
  // The range 6 to 6 holds only the note without items, and 50 to 60 holds none at all; the two
  // get different messages. The registration is still null in both runs, so only the presence of
  // each text is checked.
  EXPECT_TRUE(Gerar(30, 6, 6).contains("Todos os RPS informados já foram cancelados."));
  EXPECT_TRUE(Gerar(30, 50, 60).contains("Não existem notas fiscais com o número dentro da faixa informada."));
  EXPECT_TRUE(FFake->Pedidos().empty());
}

TEST_F(OwnLayout, SP0032QueryWritesTheIssuedNotesOfTheProtocolsSeries) {
  // Three notes are in the protocol's range, but the answer will list only 42 and 43.
  for (int n : {42, 43, 44}) {
    nota("A", n, 7, {{1, "100.00"}});
    Complemento(n);
  }
  ProtocoloDoLote(42, 44);
  // Covers two forms at once: the RPS as 0000-0000-0042 and as plain 43, both of which must find
  // their note, and an empty SITCOD, which is stored as status 1.
  Responder(
      "<NFSE><NOTA><SITCOD></SITCOD><COD>AB1</COD><RPS>0000-0000-0042</RPS><DATA>09/03/2024</DATA></NOTA>"
      "<NOTA><SITCOD>2</SITCOD><COD>AB2</COD><RPS>43</RPS><DATA>09/03/2024</DATA></NOTA></NFSE>");
  const QString texto = Consultar(30);
  EXPECT_TRUE(texto.contains("A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado."))
      << texto.toStdString();
  EXPECT_EQ(Complem(42, "NFSENUMERO").toString(), "0000-0000-0042");
  // trimmed() keeps the comparison free of any padding the column adds to the value.
  EXPECT_EQ(Complem(42, "NFSESTATUS").toString().trimmed(), "1");
  EXPECT_EQ(Complem(43, "NFSESTATUS").toString().trimmed(), "2");
  EXPECT_EQ(Complem(43, "NFSECODIGOVERIF").toString(), "AB2");
  // A note in the range that the answer does not mention stays as it was.
  EXPECT_TRUE(Complem(44, "NFSENUMERO").isNull());
  EXPECT_EQ(Campo(0, "Operacao"), "3");
  EXPECT_TRUE(texto.contains("Consultar_Lote_7_response.xml")) << texto.toStdString();
}

// The query's counterpart of the refused sends: each case reports its reason and leaves note 42
// without a number.
TEST_F(OwnLayout, SP0032QueryReportsInconsistenciesAndPendingBatchesWithoutWriting) {
  nota("A", 42, 7, {{1, "100.00"}});
  Complemento(42);
  ProtocoloDoLote(42, 42);
  struct Caso {
    const char* nome;
    QString resposta;
    QStringList esperado;
    int status = 200;  // 0: the service answers after the call's limit
  };
  const QString log = FPasta.filePath("Consultar_Lote_7_response.xml");
  // The first line of the integration error's text; the detail follows it after a line break, so
  // each failed exchange is matched by this line and the log's path.
  const QString falhou = "Ocorreram erros na tentativa de integração com web service.";
  // The first case gives SEQUENCIA, CHAVE and ERRO as flat siblings that have to be grouped in
  // threes; its last SEQUENCIA, 9, has neither of the others. The second has an empty
  // INCONSISTENCIA beside IMPORTACAO, which must read as a lot still being imported and not as a
  // refusal.
  const QList<Caso> casos = {
      {"duas inconsistencias",
       "<NFSE><INCONSISTENCIA><SEQUENCIA>2</SEQUENCIA><CHAVE>CEP</CHAVE><ERRO>CEP invalido</ERRO><SEQUENCIA>3"
       "</SEQUENCIA><CHAVE>CPF</CHAVE><ERRO>CPF invalido</ERRO><SEQUENCIA>9</SEQUENCIA></INCONSISTENCIA></NFSE>",
       {"A consulta do lote detectou problemas durante o processamento do lote RPS.",
        "Rps: 2 | Tag: CEP | Erro: CEP invalido", "Rps: 3 | Tag: CPF | Erro: CPF invalido"}},
      {"em importacao",
       "<NFSE><INCONSISTENCIA/><IMPORTACAO><SITUACAO>1</SITUACAO></IMPORTACAO></NFSE>",
       {"Lote em processamento."}},
      {"sem xml", "isto nao e xml", {falhou, log}},
      {"sem NFSE", "<OUTRO/>", {falhou, log}},
      {"falha soap",
       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Server"
       "</faultcode><faultstring>fora do ar</faultstring></s:Fault></s:Body></s:Envelope>",
       {falhou, log},
       500},
      {"tempo esgotado", Emitidas({42}), {falhou, log}, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // Clearing the fake is enough between cases, as none of them may change a row; answers or
    // requests left from the previous case would otherwise mix with this one's.
    FFake->Limpar();
    TempoLimite tempo(c.status == 0);
    if (c.status == 500)
      FFake->Responder("/sp0032", "nfseaction/ANFSE.Execute", c.resposta.toStdString(), 500);
    else
      FFake->Responder("/sp0032", "nfseaction/ANFSE.Execute", Resposta(c.resposta), 200, c.status == 0 ? 1500 : 0);
    const QString texto = Consultar(30);
    for (const QString& e : c.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    // The lone SEQUENCIA must not become a line of its own.
    EXPECT_FALSE(texto.contains("Rps: 9")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("confirmou")) << texto.toStdString();
    EXPECT_TRUE(Complem(42, "NFSENUMERO").isNull());
  }
}

// A send of lot 7 left without an answer: the run asks the lot query once,
// by the lot's number, before anything leaves. The notes it lists end the
// lot; a lot still being imported, or a list without one of its RPS, leaves
// the question, and the batch is never sent.
TEST_F(OwnLayout, SP0032AskedTheLotOfASendLeftWithoutAnAnswerBeforeSendingAgain) {
  const struct {
    const char* caso;
    QString resposta;
    const char* linha;
    const char* nfse5;
    // Rows left in LOTERPSENVIO: 0 when the query settled the send, 1 when the question stays
    // open. The third case writes note 5 and still keeps its row, because RPS 6 was in the range
    // and not in the answer.
    int registros;
  } casos[] = {
      {"emitidas", Emitidas({5, 6, 7}), "já havia recebido o lote RPS nº 7 e gerado 3 NFSe", "0000-0000-0005", 0},
      {"em importacao", "<NFSE><IMPORTACAO><SITUACAO>1</SITUACAO></IMPORTACAO></NFSE>", "Lote em processamento.", "",
       1},
      {"sem o rps 6", Emitidas({5, 7}), "A consulta do lote não trouxe a NFS-e do RPS 6.", "0000-0000-0005", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    SetUp();
    FFake->Limpar();
    NotasSP0032();
    // Plays a send whose outcome is unknown: office 1, lot 7, series A, notes 5 to 7. It has to
    // exist before the run, which looks for it before sending.
    zuli::rps::RegistrarEnvio({1, 7, QStringLiteral("A"), 5, 7, {}});
    Responder(c.resposta);
    SistemaNfse(30);
    const QString texto = zuli::test::GerarPelaFrente(FPasta.path() + "/", 5, 7, 7, QStringLiteral("A"));
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.linha))) << texto.toStdString();
    if (c.registros) EXPECT_TRUE(texto.contains("O lote RPS nº 7 não foi enviado de novo")) << texto.toStdString();
    // A column still null reads as an empty text, which is what the case still being imported
    // expects.
    EXPECT_EQ(Complem(5, "NFSENUMERO").toString(), QString::fromLatin1(c.nfse5));
    // The single request must be the query; a second one would be the batch sent again.
    ASSERT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
    EXPECT_EQ(Campo(0, "Operacao"), "3");
    EXPECT_TRUE(Campo(0, "Webxml").contains("<INSCRICAO>12345</INSCRICAO><LOTE>7</LOTE>"))
        << Campo(0, "Webxml").toStdString();
    EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSENVIO", "NUMEROLOTERPS", "CODIGOESCRIT = 1"), c.registros);
  }
}

// ---- Equiplano and GovDigital: files for upload ----------------------------------

class Upload : public OwnLayout {
 protected:
  // Replaces the configuration with the two namespaces and no service address, as these providers
  // only write a file. The notes differ from NotasSP0032() in their municipal codes and taxes.
  void SetUp() override {
    OwnLayout::SetUp();
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                            {QStringLiteral("NamespaceServico=urn:esnfs-teste\r\nNamespaceSchema=urn:enfs-teste")});
    // The value is a code that matches no municipality in the Equiplano table below, whose entity
    // is then written as 0.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
    // Note 5 withholds ISS and COFINS at 3 %; 6 has no items; 7's codes have no point and two points.
    nota("A", 5, 7, {{1, "1000.00", "Honorários", nullptr, "1", "01.05"}});
    nota("A", 6, 7, {});
    // Neither 0105 nor 1.2.3 has exactly one point, so both must read as item 1, sub-item 1. The
    // second service has type 2, which GovDigital leaves out of its items.
    nota("A", 7, 7, {{1, "300.00", nullptr, nullptr, "1", "0105"}, {2, "50.00", nullptr, nullptr, "1", "1.2.3"}});
    for (int n : {5, 6, 7}) Complemento(n);
    // The net value expected for note 5 is 1000.00 less the withheld ISS 50 and COFINS 30, that is
    // 920.00; the ISS of 20 is not deducted.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET VALORISSRETIDO = 50, ALIQISSRETIDO = 5, VALORCOFINS = 30, ALIQCOFINS = 3,"
        " ALIQISS = 2, VALORISS = 20 WHERE NUMERONS = 5");
    // With these columns null, the tests can tell an element that is left out from one that is
    // written empty.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET EMAILCLIENTE = NULL, NUMEROFONECLIENTE = NULL, DDDFONECLIENTE = NULL");
  }
  // Gives the raw bytes, since the encoding is itself under test; Lote() would decode them as
  // UTF-8.
  QByteArray Bytes() {
    QFile f(FPasta.filePath("Lote_RPS_7.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Creates the provider from its class name and not through the factory, so the name must stay
  // registered under this very text. All the parameters are set before Executar(), and the path is
  // given with its closing slash.
  QString PorNome(const char* classe) {
    DMPtr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(QLatin1String(classe));
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pSerieNF").SetAsString("A");
    p->Param("pNumNotaInicio").SetAsInteger(5);
    p->Param("pNumNotaFinal").SetAsInteger(7);
    p->Param("pLote").SetAsInteger(7);
    p->Param("pPath").SetAsString(FPasta.path() + "/");
    p->Executar();
    return p->GetMsgTreeLista()->toText();
  }
};

TEST_F(Upload, EquiplanoWritesThePrefixedRootAndTheMunicipalitysEntity) {
  struct Caso {
    int rais;
    const char* entidade;
    // The same ISS rate of 2 % is written in two ways: 2.00 for entities 35 and 47, and the
    // fraction 2 / 100 = 00000.02 for entity 12. With entity 0 the rate reads as empty.
    const char* aliquota;
  } casos[] = {{4108403, "35", "2.00"}, {4116059, "12", "00000.02"}, {4120358, "47", "2.00"}, {8105, "0", ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rais);
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGORAIS = ? WHERE CODIGOMUNIC = 8105", {c.rais});
    // Each pass writes the same file name, so without this a run that wrote nothing would be
    // checked against the previous municipality's file.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    const QString texto = Gerar(79);
    const QString lote = QString::fromUtf8(Bytes());
    ASSERT_FALSE(lote.isEmpty()) << texto.toStdString();
    EXPECT_TRUE(lote.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << lote.left(80).toStdString();
    EXPECT_TRUE(FFake->Pedidos().empty());
    // The root's tags alone carry the prefix.
    EXPECT_EQ(lote.count("es:"), 2);
    EXPECT_TRUE(lote.contains("<lote>")) << lote.left(300).toStdString();
    EXPECT_TRUE(lote.contains("xsi:schemaLocation=\"urn:enfs-teste esRecepcionarLoteRpsEnvio_v01.xsd\""));
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    const XmlNode raiz = doc.DocumentElement();
    EXPECT_EQ(raiz.NodeName(), "es:enviarLoteRpsEnvio");
    EXPECT_EQ(raiz.NamespaceURI(), "urn:esnfs-teste");
    EXPECT_EQ(TnXmlUtils::GetText(raiz, "lote/prestador/idEntidade"), c.entidade);
    // The rps written, not the complements loaded.
    EXPECT_EQ(TnXmlUtils::GetText(raiz, "lote/qtRps"), "2");
    const auto rps = TnXmlUtils::SelectNodes(raiz, "lote/listaRps/rps");
    ASSERT_EQ(rps.size(), 2);
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "listaServicos/servico/vlAliquota"), c.aliquota);
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "listaServicos/servico/nrServicoItem"), "01");
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "listaServicos/servico/nrServicoSubItem"), "05");
    // Note 7's first code, 0105, has no point and so gives item 1, not 01.
    EXPECT_EQ(TnXmlUtils::GetText(rps[1], "listaServicos/servico/nrServicoItem"), "1");
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "isIssRetido"), "1");
    // The COFINS rate of 3 % is written as a fraction for every municipality, unlike vlAliquota
    // above.
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "retencoes/vlAliquotaCofins"), "00000.03");
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "retencoes/vlCofins"), "30.00");
    EXPECT_EQ(TnXmlUtils::GetText(rps[0], "vlLiquidoRps"), "920.00");
    // A null e-mail or phone leaves no element, while the complement, which the client has, is
    // there once.
    EXPECT_TRUE(TnXmlUtils::SelectNodes(rps[0], "tomador/dsEmail").isEmpty());
    EXPECT_TRUE(TnXmlUtils::SelectNodes(rps[0], "tomador/nrTelefone").isEmpty());
    EXPECT_EQ(TnXmlUtils::SelectNodes(rps[0], "tomador/dsComplemento").size(), 1);
  }
  // Without the provider's namespace the run is refused by the key's name, and no file is left.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = 'NamespaceSchema=urn:enfs-teste'");
  QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
  // The refusal has to name the key itself, so that the user knows which line of the configuration
  // to add.
  EXPECT_TRUE(Gerar(79).contains("NamespaceServico"));
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
}

TEST_F(Upload, GovDigitalRunsByItsNameAndWritesTheBytesItDeclares) {
  // The ç is what tells the encodings apart: one byte, E7, in ISO-8859-1 and two, C3 A7, in UTF-8.
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET OBSERVNOTA = ? WHERE NUMERONS = 5",
                          {QStringLiteral("Serviço de contabilidade")});
  const QString texto = PorNome("TZuliDPGerarArqRPSGovDigital");
  const QByteArray bytes = Bytes();
  ASSERT_FALSE(bytes.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"));
  // A hex escape takes in every hex digit that follows it. The letter o is not one, so the escape
  // ends where it should; another word here might need its literal split.
  EXPECT_TRUE(bytes.contains("Servi\xE7o de contabilidade"));
  EXPECT_FALSE(bytes.contains("Servi\xC3\xA7o"));
  TnXMLDocument doc;
  // Decoded as Latin-1 to match the declaration; reading the bytes as UTF-8 would spoil the
  // accented letters.
  doc.LoadFromXML(QString::fromLatin1(bytes));
  const XmlNode raiz = doc.DocumentElement();
  EXPECT_TRUE(bytes.contains("xsi:noNamespaceSchemaLocation=\"govdigital.xsd\""));
  const auto notas = TnXmlUtils::SelectNodes(raiz, "emissao/nf-e");
  ASSERT_EQ(notas.size(), 2);
  const auto deducoes = TnXmlUtils::SelectNodes(notas[1], "deducoes/deducao");
  // All six deductions are written even for note 7, which has no tax set, and each zero then
  // appears as .00 without a leading digit.
  ASSERT_EQ(deducoes.size(), 6);
  for (const XmlNode& d : deducoes) EXPECT_EQ(d.Text(), ".00") << d.Attribute("codigo").toStdString();
  EXPECT_EQ(deducoes.last().Attribute("codigo"), "DESCONTO INCONDICIONAL");
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "deducoes/deducao[@codigo='COFINS']"), "30.00");
  // Only services of type 1 are items; the client without phone or e-mail has neither element.
  EXPECT_EQ(TnXmlUtils::SelectNodes(notas[1], "itens/item").size(), 1);
  // The service of type 1; the 50.00 one of type 2 is not in the list.
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "itens/item/valor"), "300.00");
  EXPECT_TRUE(TnXmlUtils::SelectNodes(notas[0], "tomador/telefone").isEmpty());
  EXPECT_TRUE(TnXmlUtils::SelectNodes(notas[0], "tomador/email").isEmpty());

  // A client without address number fails the batch: no file.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = NULL");
  QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
  // The whole batch is given up for one client, so the test removes the earlier file first and
  // then checks that none was written.
  EXPECT_TRUE(PorNome("TZuliDPGerarArqRPSGovDigital").contains("Cliente não possui NUMERO de Endereço:"));
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
}

// ---- RS0096 (Caxias do Sul) --------------------------------------------------------

const char* kNsCaxias = "urn:caxias-teste";

// Caxias signs its documents and has separate addresses for sending and querying. Its notes are of
// series 1, so the series A helpers of OwnLayout do not reach them; this fixture has its own
// inserts and ChaveGuardada() instead.
class Caxias : public OwnLayout {
 protected:
  void SetUp() override {
    OwnLayout::SetUp();
    nfse_teste::UsarCertificadoDoEscritorio();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                            {"URLEnvio=" + FFake->url("/rs0096") + "\r\nURLConsulta=" + FFake->url("/rs0096c") +
                             "\r\nNamespaceServico=" + kNsCaxias});
    // The leading zeros must be gone from IM in the file, and the null complement must still give
    // an empty xCpl element.
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '0012345', COMPLENDERESTAB = NULL");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET LOGRADCLIENTE = 'RUA'");
    // Series 1: 121, 122 without items, 123 with two lines and IRRF 15,00.
    nota("1", 121, 7, {{1, "500.00", "Folha"}}, "0", 1, "Obs 121");
    // Has no items, so it is left out and the range 121 to 123 gives two notes.
    nota("1", 122, 7, {});
    // Two lines of 600 and 400 share the withheld 15.00 by value: 9.00 and 6.00.
    nota("1", 123, 7, {{1, "600.00", "Honorários"}, {1, "400.00", "Balanço"}}, "15.00");
    for (int n : {121, 122, 123})
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL, REGIMEESPECIALTRIBUTACAO, CODIGOTRIBMUNICSERVICO, SIGLAESTADOLOCALTRIB,"
          " CODIGOMUNICLOCALTRIB) VALUES (1, '1', ?, 1, '0', '0', 1, '0101', 'SC', 8105)",
          {n});
    // Agrees with the amount withheld: 1.5 % of 1000.00 is 15.00.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQIRRF = 1.5 WHERE NUMERONS = 123");
    FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '17.19'");
  }
  // Mirrors Gerar(), but with series 1 and notes 121 to 123. Both 69 and 98 are passed by the
  // tests and must yield the same layout.
  QString GerarCaxias(int sistema) {
    SistemaNfse(sistema);
    DMPtr<TnDMPowerParam> p = nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(sistema), false);
    p->Param("pCodigoEscrit").SetAsString("1");
    p->Param("pSerieNF").SetAsString("1");
    p->Param("pNumNotaInicio").SetAsInteger(121);
    p->Param("pNumNotaFinal").SetAsInteger(123);
    p->Param("pLote").SetAsInteger(7);
    p->Param("pPath").SetAsString(FPasta.path() + "/");
    return Executar(*p);
  }
  // The reply is carried as escaped text inside return, in the namespace that the configuration
  // names.
  static std::string Retorno(const QString& xml) {
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns:r xmlns:ns=\"" +
           std::string(kNsCaxias) + "\"><return>" + Esc(xml) + "</return></ns:r></soap:Body></soap:Envelope>";
  }
  // With a status other than 200 the text is sent as it stands, so the caller must give the whole
  // envelope; with 200 it is wrapped by Retorno().
  void ResponderEnvio(const QString& xml, int status = 200) {
    FFake->Responder("/rs0096", "", status == 200 ? Retorno(xml) : xml.toStdString(), status);
  }
  // Uses the query's own path, so its answers do not mix with those queued for the send.
  void ResponderConsulta(const QString& xml) { FFake->Responder("/rs0096c", "", Retorno(xml)); }
  static QString NfseEmitida(const QString& chave) {
    return "<NFSe><sit>100</sit><chvAcessoNFSe>" + chave + "</chvAcessoNFSe></NFSe>";
  }
  QString ChaveGuardada(int numero) {
    return nDMSQLDataSet()
        .PegarValorCampo("SERVICONOTACOMPLEM", "NFSECODIGOVERIF",
                         QStringLiteral("CODIGOESCRIT = 1 AND SERIENS = '1' AND NUMERONS = %1").arg(numero))
        .toString();
  }
  // The xml element inside tns:enviarLoteNotas as the fake received it.
  static QString XmlEnviado(size_t n) {
    // Cuts the element out of the raw body instead of parsing and writing it again, which could
    // alter the signed text. The 5 is the length of the opening xml tag: found at 100, with the
    // closing one at 300, it takes 195 characters from 105. A body without the pair gives an empty
    // string.
    const auto pedidos = FFake->Pedidos();
    if (pedidos.size() <= n) return {};
    const QString corpo = QString::fromStdString(pedidos[n].corpo);
    const qsizetype i = corpo.indexOf("<xml>"), f = corpo.lastIndexOf("</xml>");
    return i < 0 || f < i ? QString() : corpo.mid(i + 5, f - i - 5);
  }
};

TEST_F(Caxias, RS0096SignsSendsAndRecordsTheBatchWithItsKeys) {
  ResponderEnvio(
      "<retornoEnvioLote><sit>100</sit><cLote>987</cLote><dhRecbto>2024-03-10T10:00:00</dhRecbto>"
      "</retornoEnvioLote>");
  // The chained query finds 123 issued and 121 still being processed.
  QString chave123;
  const QString texto = GerarCaxias(69);
  ASSERT_TRUE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml"))) << texto.toStdString();
  const QString lote = Lote();
  EXPECT_TRUE(lote.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << lote.left(60).toStdString();
  TnXMLDocument doc;
  doc.LoadFromXML(lote);
  const XmlNode raiz = doc.DocumentElement();
  EXPECT_EQ(raiz.Attribute("versao"), "1.0");
  const auto notas = TnXmlUtils::SelectNodes(raiz, "NFS-e/infNFSe");
  ASSERT_EQ(notas.size(), 2);
  // Empty elements stay in the file.
  EXPECT_EQ(TnXmlUtils::SelectNodes(notas[0], "prest/end/xCpl").size(), 1);
  // Stored as 0012345 by the set-up.
  EXPECT_EQ(TnXmlUtils::GetText(notas[0], "prest/IM"), "12345");
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "Id/ambienteEmi"), "2");
  chave123 = TnXmlUtils::GetText(notas[1], "Id/refNF");
  // State 2 + tax id 14 + model 2 + series 3 + number 9 + code 9 = 39 characters. The offsets
  // below follow from this: the series starts at 18, the number at 21 and the code at 30.
  ASSERT_EQ(chave123.size(), 39) << chave123.toStdString();
  EXPECT_EQ(chave123.mid(0, 2), "42");
  // Series 1 is filled with zeros on the right, to 100, while the number is filled on the left.
  EXPECT_EQ(chave123.mid(18, 3), "100");
  EXPECT_EQ(chave123.mid(21, 9), "000000123");
  EXPECT_EQ(chave123.right(9), TnXmlUtils::GetText(notas[1], "Id/cNFS-e"));
  // Two lines; IRRF shared so that the lines add up to the note.
  const auto det = TnXmlUtils::SelectNodes(notas[1], "det");
  ASSERT_EQ(det.size(), 2);
  EXPECT_EQ(TnXmlUtils::GetText(det[1], "nItem"), "2");
  EXPECT_EQ(TnXmlUtils::GetText(det[0], "serv/qTrib"), "1");
  // 15.00 x 600 / 1000 = 9.00, and the other line takes the remaining 6.00, so that both add up to
  // the total checked below.
  EXPECT_EQ(TnXmlUtils::GetText(det[0], "serv/vRetIR"), "9.00");
  EXPECT_EQ(TnXmlUtils::GetText(det[1], "serv/vRetIR"), "6.00");
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "total/vServ"), "1000.00");
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "total/Ret/vRetIR"), "15.00");
  // 1000.00 less the withheld 15.00.
  EXPECT_EQ(TnXmlUtils::GetText(notas[1], "total/vtLiq"), "985.00");
  // The backslashes are doubled in the literal: the element holds the characters \s\n as text, not
  // a space and a line break.
  EXPECT_TRUE(TnXmlUtils::GetText(notas[0], "infAdic").startsWith("\\s\\nObs 121"))
      << TnXmlUtils::GetText(notas[0], "infAdic").toStdString();

  // What reached the service: the signed envioLote once, inside xml, no declaration.
  const auto pedidos = FFake->Pedidos();
  ASSERT_GE(pedidos.size(), 2u) << texto.toStdString();
  const QString corpo = QString::fromStdString(pedidos[0].corpo);
  EXPECT_TRUE(corpo.contains("enviarLoteNotas xmlns:tns=\"" + QString(kNsCaxias) + "\""))
      << corpo.left(400).toStdString();
  const QString enviado = XmlEnviado(0);
  // The class after the name keeps SignatureValue and SignatureMethod from being counted as
  // signatures.
  EXPECT_EQ(enviado.count(QRegularExpression("<Signature[\\s>]")), 1);
  EXPECT_FALSE(enviado.contains("<?xml"));
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(enviado).size(), 1);

  // The protocol is the municipality's cLote, 987, and not the office's own lot number 7.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(),
            "987");
  // The pause, in milliseconds, before the lot is queried; the fixture's clock only records it.
  EXPECT_TRUE(relogio.pausas.contains(1000));
  EXPECT_TRUE(texto.contains("foi recebido com sucesso")) << texto.toStdString();
  EXPECT_TRUE(QString::fromStdString(pedidos[1].corpo).contains("obterCriticaLote"));
  // The query names the lot by the protocol just received.
  EXPECT_TRUE(XmlEnviado(1).contains("<cLote>987</cLote>"));
  // The keys are kept with the accepted protocol.
  EXPECT_EQ(ChaveGuardada(123), chave123);
  EXPECT_EQ(NumeroLote(), 7);
}

TEST_F(Caxias, RS0096RefusalsAndFailuresKeepNoProtocolNorKey) {
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  struct Caso {
    const char* nome;
    QString resposta;
    int status;
    QStringList esperado;
    bool semEnvelope = false;  // the body as it stands, no SOAP around it
  };
  // The late case holds an acceptance with a protocol, so nothing but the time limit can refuse
  // it. Each case but the first must point to the log because the municipality gave no reason of
  // its own.
  const QList<Caso> casos = {
      {"sit 200",
       "<retorno><sit>200</sit><mot>CNPJ do prestador invalido</mot></retorno>",
       200,
       {"devido a 1 problema(s).", "CNPJ do prestador invalido", log}},
      {"sem sit", "<retorno><outro/></retorno>", 200, {"situação do lote", log}},
      {"falha soap",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
       "soap:Server</faultcode><faultstring>fora do ar</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       500,
       {log}},
      {"tempo esgotado", "<r><sit>100</sit><cLote>987</cLote></r>", 0, {log}},
      {"sem xml", "isto nao e xml <<", 200, {log}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    // The notes need no new set-up between cases, as a refused run keeps nothing; the protocols
    // are still deleted so that one kept by mistake fails only its own case.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    TempoLimite tempo(c.status == 0);
    if (c.status == 0)
      FFake->Responder("/rs0096", "", Retorno(c.resposta), 200, 1500);
    else if (c.semEnvelope)
      FFake->Responder("/rs0096", "", c.resposta.toStdString());
    else
      ResponderEnvio(c.resposta, c.status);
    const QString texto = GerarCaxias(98);
    for (const QString& e : c.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_TRUE(ChaveGuardada(123).isEmpty());
    // After a failed send there is no protocol to ask about, so no query may follow.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
  }
}

TEST_F(Caxias, RS0096RefusesARegistrationTooLongBeforeItsZerosGo) {
  // Sixteen characters, of which only five remain without the zeros. The limit of 15 has to be
  // applied to the text as registered, or this one would pass.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '0000000000012345'");
  const QString texto = GerarCaxias(69);
  EXPECT_TRUE(texto.contains("A mesma deve ter no máximo 15 dígitos.")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")));
  EXPECT_TRUE(FFake->Pedidos().empty());
}

TEST_F(Caxias, RS0096CodesGiveTheSameDocumentButForTheRandomCodes) {
  // One refusal for each of the two runs. Being refused, the first run leaves the lot and the
  // notes unchanged, so the second starts from the same data.
  ResponderEnvio("<r><sit>200</sit><mot>x</mot></r>");
  ResponderEnvio("<r><sit>200</sit><mot>x</mot></r>");
  GerarCaxias(69);
  const QString primeiro = Lote();
  GerarCaxias(98);
  const QString segundo = Lote();
  ASSERT_FALSE(primeiro.isEmpty());
  // The back-reference makes the closing tag match the opening one, so a match covers just one of
  // these two elements.
  static const QRegularExpression aleatorio(QStringLiteral("<(cNFS-e|refNF)>[^<]*</\\1>"));
  // Were this equal, the codes would not be drawn anew and the comparison below would prove
  // nothing.
  EXPECT_NE(primeiro, segundo);
  // replace() changes the string it is called on, so it works on copies of the two constant texts.
  EXPECT_EQ(QString(primeiro).replace(aleatorio, "<\\1/>"), QString(segundo).replace(aleatorio, "<\\1/>"));
}

// Both cMun are IBGE's seven digits: the register's IBGE column, else a RAIS
// column that holds them; neither refuses the batch naming the element.
TEST_F(Caxias, RS0096WritesTheMunicipalitiesAsTheirIbgeCodes) {
  // The client in Joinville (IBGE 4209102, no RAIS code), the office in Florianópolis.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET CODIGOMUNIC = 8200");
  const struct {
    const char* nome;
    // A default QVariant is bound as NULL, which plays a column left empty in the register.
    QVariant ibge, rais;
    // A null pointer marks the case in which the batch must be refused.
    const char* escritorio;
  } casos[] = {
      {"IBGE column", 4205407, 8105, "4205407"},
      {"RAIS column with the IBGE code", QVariant(), 4205407, "4205407"},
      {"neither", QVariant(), 8105, nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOFEDERAL = ?, CODIGORAIS = ? WHERE CODIGOMUNIC = 8105",
                            {c.ibge, c.rais});
    ResponderEnvio("<r><sit>200</sit><mot>x</mot></r>");
    const QString texto = GerarCaxias(69);
    if (!c.escritorio) {
      EXPECT_TRUE(
          texto.contains("O elemento prest/end/cMun pede o código IBGE do município, de 7 dígitos, e o "
                         "cadastro de municípios tem \"8105\": informe o Código IBGE do município."))
          << texto.toStdString();
      // The client's municipality has its IBGE code, so only the office's element may be named.
      EXPECT_FALSE(texto.contains("TomS/ender/cMun")) << texto.toStdString();
      EXPECT_TRUE(FFake->Pedidos().empty());
      // There is no file to read in the refused case; the answer queued for it stays unused until
      // the next Limpar().
      continue;
    }
    const QString lote = Lote();
    ASSERT_FALSE(lote.isEmpty()) << texto.toStdString();
    TnXMLDocument doc;
    doc.LoadFromXML(lote);
    const auto notas = TnXmlUtils::SelectNodes(doc.DocumentElement(), "NFS-e/infNFSe");
    ASSERT_EQ(notas.size(), 2);
    for (const XmlNode& n : notas) {
      EXPECT_EQ(TnXmlUtils::GetText(n, "prest/end/cMun"), c.escritorio);
      // The client's municipality is not touched by the cases, so its code must stay the same
      // whichever column serves the office.
      EXPECT_EQ(TnXmlUtils::GetText(n, "TomS/ender/cMun"), "4209102");
    }
  }
}

TEST_F(Caxias, RS0096QueryWritesOnlyTheIssuedAndKeepsAStoredDate) {
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, '987', '2024-03-10 10:00:00', '2', '1', 121, "
      "123)");
  // A date already stored must survive the query, which confirms the note without replacing it.
  FConexao->ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET NFSEDATAEMISSAO = '2024-03-01 08:00:00' WHERE NUMERONS = 123 AND SERIENS = '1'");
  // Laid out as ChaveAcessoRS0096() does: state, tax id, model 98, series 100, number 000000123
  // and code. The answer identifies a note by this key alone, so the number in it leads to note
  // 123.
  const QString chave = QStringLiteral("42") + "11222333000181" + "98" + "100" + "000000123" + "123456789";
  // Four entries, one for each outcome: 100 with a key is issued, 200 is refused with two reasons
  // that must both be shown, 150 is pending even though it has a key, and 100 without a key cannot
  // be tied to a note. Only the first may be written and counted.
  ResponderConsulta("<retornoPedidoStatusLote>" + NfseEmitida(chave) +
                    "<NFSe><sit>200</sit><motivos><mot>RPS 121 com CEP invalido</mot><mot>Aliquota invalida</mot>"
                    "</motivos></NFSe><NFSe><sit>150</sit><chvAcessoNFSe>" +
                    chave + "</chvAcessoNFSe></NFSe><NFSe><sit>100</sit></NFSe></retornoPedidoStatusLote>");
  const QString texto = Consultar(69);
  EXPECT_TRUE(texto.contains("Ocorreram problemas durante a consulta da situação do lote RPS.")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("RPS 121 com CEP invalido"));
  EXPECT_TRUE(texto.contains("Aliquota invalida"));
  EXPECT_TRUE(texto.contains("situação 150: pendente")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("sem chave de acesso")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("confirmou a geração de 1 NFSe")) << texto.toStdString();
  EXPECT_EQ(ChaveGuardada(123), chave);
  // The number is stored without the key's leading zeros.
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "SERIENS = '1' AND NUMERONS = 123")
                .toString()
                .trimmed(),
            "123");
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("SERVICONOTACOMPLEM", "NFSEDATAEMISSAO", "SERIENS = '1' AND NUMERONS = 123")
                .toDateTime()
                .date(),
            QDate(2024, 3, 1));
  EXPECT_TRUE(
      nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "SERIENS = '1' AND NUMERONS = 121").isNull());
  // The query's document is signed too, not just the batch.
  EXPECT_TRUE(XmlEnviado(0).contains("<Signature"));
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Pedido_Status_Lote7_request.xml")));
}

// A fault, a time-out and a body that is no XML: the failure with its log, nothing written.
TEST_F(Caxias, RS0096QueryFailuresWriteNothing) {
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, '987', '2024-03-10 10:00:00', '2', '1', 121, "
      "123)");
  const QString chave = QStringLiteral("42") + "11222333000181" + "98" + "100" + "000000123" + "123456789";
  struct Caso {
    const char* nome;
    std::string corpo;
    int status;
    // Any delay above zero also turns on the short time limit for the case, so a delay must be
    // longer than its 300 ms.
    int atrasoMs;
  };
  // The late answer would confirm note 123 if it were read, so a key stored after this case would
  // show that the time limit was ignored.
  const Caso casos[] = {
      {"falha soap",
       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault><faultcode>"
       "soap:Server</faultcode><faultstring>fora do ar</faultstring></soap:Fault></soap:Body></soap:Envelope>",
       500, 0},
      {"tempo esgotado", Retorno("<r>" + NfseEmitida(chave) + "</r>"), 200, 1500},
      {"sem xml", "isto nao e xml <<", 200, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    TempoLimite tempo(c.atrasoMs > 0);
    FFake->Responder("/rs0096c", "", c.corpo, c.status, c.atrasoMs);
    const QString texto = Consultar(69);
    // The failure has to reach the user as an ordinary message of the query, not as an exception
    // that escaped it.
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("A consulta do lote RPS não foi concluída")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(FPasta.filePath("Pedido_Status_Lote7_response.xml"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains("confirmou")) << texto.toStdString();
    EXPECT_TRUE(ChaveGuardada(123).isEmpty());
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
  }
}

// ---- The answers' readers on mangled input ------------------------------------------

TEST(Respostas, MangledAnswersAreReadOrRefusedNeverAcceptedWithoutAProtocol) {
  namespace p = zuli::nfse::provedores;
  // Runs one reader over altered copies of a valid answer. A copy may be read or refused with an
  // Error that has a message; an exception of any other type is not caught here and fails the
  // test.
  const auto ler = [](const char* nome, const QByteArray& valido, const std::function<void(const QString&)>& f) {
    SCOPED_TRACE(nome);
    const int lidas = platform::test::LerMutacoes(valido, {}, [&](const QByteArray& copia) {
      try {
        f(QString::fromUtf8(copia));
      } catch (const Error& e) {
        EXPECT_FALSE(e.mensagem().isEmpty());
      }
    });
    // Guards against a test that passes because hardly any copies were tried.
    EXPECT_GT(lidas, 10);
  };
  ler("SP0032", "<NFSE><PROTOCOLO>12345</PROTOCOLO></NFSE>", [](const QString& t) {
    const auto r = p::LerRespostaEnvioSP0032(t);
    if (r.aceito) EXPECT_FALSE(r.protocolo.isEmpty());
    // A text without markup counts as a protocol only when it is all digits; inside XML the
    // protocol need only be non-empty.
    if (r.aceito && !t.contains(u'<'))
      EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(r.protocolo).hasMatch());
  });
  ler("RS0096", "<r><sit>100</sit><cLote>987</cLote><dhRecbto>2024-03-10T10:00:00</dhRecbto></r>",
      [](const QString& t) {
        const auto r = p::LerRetornoEnvioRS0096(t, 7);
        if (r.sucesso) EXPECT_FALSE(r.protocolo.isEmpty());
        // A refusal must say something too, or the user would see a failed send without a reason.
        if (!r.sucesso) EXPECT_FALSE(r.mensagens.isEmpty());
      });
  ler("Conam", "<R><Retorno>true</Retorno><Protocolo>P-47</Protocolo></R>", [](const QString& t) {
    // Parsed inside the callback because a copy that is no longer XML throws here, before the
    // reader is reached, and that counts as a refusal. The result object is new for each copy, so
    // no earlier message can satisfy the check.
    TnXMLDocument doc;
    doc.LoadFromXML(t);
    TRetornoWS r;
    p::LerRetornoConam(r, doc.DocumentElement());
    EXPECT_TRUE(r.sucesso ? !r.protocolo.isEmpty() : !r.mensagens.isEmpty());
  });
}

TEST(Valores, TheFormatsOnlyTheseProvidersWrite) {
  namespace p = zuli::nfse::provedores;
  // The percentage is divided by 100 and written with five integer digits: 3 gives 0.03.
  EXPECT_EQ(p::AliquotaRetencaoEquiplano(Decimal(3)), "00000.03");
  EXPECT_EQ(p::AliquotaRetencaoEquiplano(Decimal(50)), "00000.50");
  // Two decimals are the least; 4.65 % is 0.0465 and takes four, since rounding would change the
  // rate.
  EXPECT_EQ(p::AliquotaRetencaoEquiplano(Decimal::fromString("4.65")), "00000.0465");
  EXPECT_EQ(p::ItemSubItemEquiplano("01.05"), (QPair<QString, QString>{"01", "05"}));
  // Only a code with exactly one point is split; any other gives 1 and 1.
  EXPECT_EQ(p::ItemSubItemEquiplano("0105"), (QPair<QString, QString>{"1", "1"}));
  EXPECT_EQ(p::ItemSubItemEquiplano("1.2.3"), (QPair<QString, QString>{"1", "1"}));
  EXPECT_EQ(p::ValorGovDigital(Decimal()), ".00");
  // A zero integer part is not written, and there are always two decimals: 0.5 is .50 and 1234.5
  // is 1234.50.
  EXPECT_EQ(p::ValorGovDigital(Decimal::fromString("0.5")), ".50");
  EXPECT_EQ(p::ValorGovDigital(Decimal::fromString("1234.5")), "1234.50");
  // Spaces and case are evened out before the type is looked up; one that is not recognised, such
  // as the abbreviation AV., becomes RUA.
  EXPECT_EQ(p::TipoLogradouroConam(" avenida "), "AVENIDA");
  EXPECT_EQ(p::TipoLogradouroConam("AV."), "RUA");
  // Conam's amounts use a comma and two decimals.
  EXPECT_EQ(p::ValorConam(Decimal::fromString("94")), "94,00");
  // A series longer than three characters grows the key.
  EXPECT_EQ(p::ChaveAcessoRS0096("43", "11222333000181", "1", 123, "000000001").size(), 39);
  // AB12 is not cut to three characters, so every part after the series moves one place and the
  // fixed offsets used for 39-character keys no longer apply.
  EXPECT_EQ(p::ChaveAcessoRS0096("43", "11222333000181", "AB12", 123, "000000001").size(), 40);
  // Two draws in the same run must differ; with nine digits, equal ones by chance are very
  // unlikely.
  EXPECT_NE(p::CodigoNFSeRS0096(), p::CodigoNFSeRS0096());
}

// ---- Conam ---------------------------------------------------------------------------

class Conam : public OwnLayout {
 protected:
  void SetUp() override {
    OwnLayout::SetUp();
    // Lists the tax situations the municipality takes, 1, 2, 4 and 6; the office is given 1 below,
    // and a refusal case changes it to 9, which is outside the list.
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?",
                            {"URLEnvio=" + FFake->url("/conam") +
                             "\r\nCodigoUsuario=USU-SECRETO-1\r\nCodigoContribuinte=CONTR-SECRETO-2"
                             "\r\nSituacoesTributariasConam=1;2;4;6"});
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET SITUACAOTRIBUTARIAIPM = 1");
    nota("A", 5, 7, {{1, "1000.00", nullptr, nullptr, "1", "17.19"}});
    nota("A", 6, 7, {{1, "500.00", nullptr, nullptr, "1", "17.19"}});
    for (int n : {5, 6}) Complemento(n);
    // These make 50 + 30 + 6.50 = 86.50 of taxes for note 5; with note 6's IRRF of 7.50 the
    // batch's ValorTributos is 94,00.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET VALORISSRETIDO = 50, ALIQISSRETIDO = 5, VALORCOFINS = 30, ALIQCOFINS = 3,"
        " VALORPIS = 6.5 WHERE NUMERONS = 5");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORIRRF = 7.5 WHERE NUMERONS = 6");
  }
  // Hides the function of the same name in OwnLayout. Here the reply's elements are put in as they
  // are, not escaped, because Conam answers with real XML and not with a document inside a text.
  static std::string Resposta(const QString& corpo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\""
           "http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><ws_nfe.PROCESSARPSResponse xmlns=\"NFe\">" +
           corpo.toStdString() + "</ws_nfe.PROCESSARPSResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  }
  QString GerarConam() { return Gerar(47, 5, 6); }
};

TEST_F(Conam, ConamSendsTheBatchInItsTemplateWithTotalsAndHidesTheCodes) {
  FFake->Responder("/conam", "NFeaction/AWS_NFE.PROCESSARPS",
                   Resposta("<Sdt_processarpsout><Retorno>true</Retorno><Protocolo>P-47</Protocolo>"
                            "</Sdt_processarpsout>"));
  const QString texto = GerarConam();
  const auto pedidos = FFake->Pedidos();
  ASSERT_GE(pedidos.size(), 1u) << texto.toStdString();
  EXPECT_TRUE(pedidos[0].cliente.empty());
  const QString corpo = QString::fromStdString(pedidos[0].corpo);
  EXPECT_TRUE(corpo.contains("<ws_nfe.PROCESSARPS xmlns=\"NFe\"><Sdt_processarpsin>")) << corpo.left(500).toStdString();
  // The batch is placed into a template, and no placeholder of it may reach the service.
  EXPECT_FALSE(corpo.contains("{{template}}"));
  TnXMLDocument doc;
  doc.LoadFromXML(corpo);
  const XmlNode sdt = TnXmlUtils::SelectNode(doc.DocumentElement(), "//*[local-name()='Sdt_processarpsin']");
  // The trailing underscore keeps it apart from texto, the run's message text. Its paths start at
  // the Sdt_processarpsin element.
  auto texto_ = [&](const char* caminho) { return TnXmlUtils::GetText(sdt, QString::fromLatin1(caminho)); };
  EXPECT_EQ(texto_("*[local-name()='Login']/*[local-name()='CodigoUsuario']"), "USU-SECRETO-1");
  const QString reg90 = "*[local-name()='SDTRPS']/*[local-name()='Reg90']/*[local-name()='%1']";
  EXPECT_EQ(TnXmlUtils::GetText(sdt, reg90.arg("QtdRegNormal")), "2");
  EXPECT_EQ(TnXmlUtils::GetText(sdt, reg90.arg("QtdReg30")), "11");
  EXPECT_EQ(TnXmlUtils::GetText(sdt, reg90.arg("ValorTributos")), "94,00");
  // Only note 5 has its ISS withheld by the client.
  EXPECT_EQ(TnXmlUtils::GetText(sdt, reg90.arg("ValorIssRetTom")), "50,00");
  const QString sdtrps = "*[local-name()='SDTRPS']/*[local-name()='%1']";
  // The period runs from the earliest to the latest issue date among the notes sent: note 5 on the
  // 6th and note 6 on the 7th of March.
  EXPECT_EQ(TnXmlUtils::GetText(sdt, sdtrps.arg("DTIni")), "06/03/2024");
  EXPECT_EQ(TnXmlUtils::GetText(sdt, sdtrps.arg("DTFin")), "07/03/2024");
  EXPECT_EQ(TnXmlUtils::SelectNodes(sdt, sdtrps.arg("AlqIssSN_IP")).size(), 1);
  EXPECT_EQ(TnXmlUtils::GetText(sdt, "(//*[local-name()='RetFonte'])[1]"), "SIM");
  EXPECT_EQ(TnXmlUtils::GetText(sdt, "(//*[local-name()='TributoSigla'])[5]"), "ISS");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString(),
            "P-47");
  // The office's codes are on the wire only.
  const QString arquivos = TodosOsArquivos();
  // Read together with the check of CodigoUsuario in the request: the code must reach the service
  // and yet be absent from every file, where asterisks replace it.
  EXPECT_FALSE(arquivos.contains("USU-SECRETO-1"));
  EXPECT_FALSE(arquivos.contains("CONTR-SECRETO-2"));
  EXPECT_TRUE(Lote().contains("<CodigoUsuario>***</CodigoUsuario>")) << Lote().left(300).toStdString();
}

TEST_F(Conam, ConamRefusesWhatTheMunicipalityWouldNotTake) {
  struct Caso {
    const char* nome;
    const char* sql;
    std::string resposta;
    int status;
    QString esperado;
    // Whether the batch file must exist afterwards: true when the service was called and refused
    // or failed, false when the run stops before it writes anything.
    bool arquivo;
  };
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  // The first case has TRUE in capitals along with a protocol: only the exact lower-case text
  // accepts, so its Message list is reported. The last two change the database instead, and the
  // run must stop by itself; in one of them note 6 moves to April while note 5 stays in March.
  const QList<Caso> casos = {
      {"TRUE", nullptr,
       Resposta("<Retorno>TRUE</Retorno><Protocolo>P</Protocolo><Messages><Message><Id>E1</Id>"
                "<Description>Falha</Description></Message></Messages>"),
       200, "E1 - Falha", true},
      {"falha soap", nullptr,
       "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
       "<SOAP-ENV:Fault><faultcode>Server</faultcode><faultstring>fora</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body>"
       "</SOAP-ENV:Envelope>",
       500, log, true},
      {"tempo esgotado", nullptr,
       Resposta("<Sdt_processarpsout><Retorno>true</Retorno><Protocolo>P-47</Protocolo></Sdt_processarpsout>"), 0, log,
       true},
      {"sem xml", nullptr, "isto nao e xml <<", 200, log, true},
      {"situacao", "UPDATE CFGESCRITORIO SET SITUACAOTRIBUTARIAIPM = 9", "", 200,
       "Por favor, selecione uma Situação Tributária no menu Configurações / Configuração Escritório", false},
      {"dois meses", "UPDATE SERVICONOTA SET DATAEMISSAONS = '2024-04-02' WHERE NUMERONS = 6", "", 200,
       "Não é possível incluir NFs de diferentes períodos dentro do mesmo lote", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    // A full set-up is needed for each case because some change the office or a note, and the next
    // case must not inherit that.
    SetUp();
    if (c.sql) FConexao->ExecuteDirect(QString::fromLatin1(c.sql));
    TempoLimite tempo(c.status == 0);
    // An empty answer means the run should not call the service, so none is queued for it.
    if (!c.resposta.empty())
      FFake->Responder("/conam", "NFeaction/AWS_NFE.PROCESSARPS", c.resposta, c.status == 0 ? 200 : c.status,
                       c.status == 0 ? 1500 : 0);
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    const QString texto = GerarConam();
    EXPECT_TRUE(texto.contains(c.esperado)) << texto.toStdString();
    // The reason must be told once, not repeated by each level that passes it on.
    EXPECT_EQ(texto.count(c.esperado), 1) << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(QFile::exists(FPasta.filePath("Lote_RPS_7.xml")), c.arquivo);
  }
}

}  // namespace
