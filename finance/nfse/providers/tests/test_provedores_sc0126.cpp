// Itajaí-SC (system 12) against a loopback HTTPS fake speaking through the
// municipality's real call objects: the batch document against its golden
// file, the checks of a range, the file name and the lot, the send and its
// answers, and the signed two-step query that stores the NFS-e under the
// series of the protocol row.
#include <platform/clock.h>
#include <platform/registry.h>
#include <platform/settings.h>
#include <platform/soap.h>

#include <QRegularExpression>

#include "ZuliLoteRpsSC0126.h"
#include "ZuliNFSeFactory.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "nfse_pki.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

// Goes into the settings in SetUp and is expected back in the batch and in both queries, which
// shows that the namespace is taken from the configuration.
const QString kNs = QStringLiteral("urn:nfse-itajai-teste");

// Time stands still at 2024-03-05 12:34:56, which fixes the date in the file name and keeps the
// golden file comparable. sleepFor returns at once, so waits cost the tests nothing.
class Relogio : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(12, 34, 56)); }
  void sleepFor(int) override {}
};

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

// The answer as the municipality's RPC service writes it: the document escaped in "return".
std::string Soap(const std::string& operacao, const std::string& doc) {
  // The operation names the wrapper: "ConsultarLoteRps" gives a ConsultarLoteRpsResponse element
  // whose return holds the escaped document.
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + operacao +
         "Response><return>" + Esc(doc) + "</return></" + operacao + "Response></s:Body></s:Envelope>";
}
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-05T12:35:00</DataRecebimento>"
    "<Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
// Two messages, so that the tests can tell a reader of the whole list from one that stops at the
// first.
const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
    "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
// The tests use 2 for a batch still waiting and 4 for a processed one.
std::string Situacao(int s) {
  return "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>" + std::to_string(s) +
         "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}
// Itajaí's InfNfse by position: number, (competence), code, date, then the RPS; the series the answer names is "Z".
std::string Nfse(int rps) {
  // The NFS-e number is derived from the RPS: RPS 3 becomes NFS-e 503 with code CV503. The series
  // "Z" differs from the "A" of the notes on purpose of the checks, since a mark found under "A"
  // cannot have come from the answer's series.
  const std::string n = std::to_string(500 + rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><Competencia>2024-03</Competencia><CodigoVerificacao>CV" +
         n + "</CodigoVerificacao><DataEmissao>2024-03-05T13:00:00</DataEmissao><IdentificacaoRps><Numero>" +
         std::to_string(rps) + "</Numero><Serie>Z</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}
std::string Lote(std::initializer_list<int> rps) {
  std::string l;
  for (int r : rps) l += Nfse(r);
  return "<ConsultarLoteRpsResposta><ListaNfse>" + l + "</ListaNfse></ConsultarLoteRpsResposta>";
}
// Served with HTTP status 500 by the tests that need a failing step.
const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Fixture for system 12. The services are inserted once per suite, while SetUp puts the office,
// the clients and the settings back to known values before each test, so a test may change those
// freely.
class Itajai : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    if (!NovosClientes({8105, 8105})) return;
    TnDMConexao& con = nDMConexao();
    // Service 3 has no municipal code, which one test reports as a problem. Services 4 and 5 are
    // of kinds 2 and -2, the ones governed by the office's two flags. Service 6 carries its own
    // code, 1401, for a note whose line gives none.
    for (const char* sql : {
             "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
             " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (3, 'AVULSO', 10, 1, '0', '0', '0', '0', 1)",
             "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
             " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (4, 'REEMBOLSO', 10, 2, '0', '0', '0', '0', 1)",
             "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
             " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) VALUES (5, 'TROCO', 10, -2, '0', '0', '0', '0', 1)",
             "INSERT INTO SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, PIS,"
             " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOMUNICIPAL) VALUES (6, 'AUDITORIA', 10, 1, '0', '0',"
             " '0', '0', 1, '1401')",
         })
      con.ExecuteDirect(QString::fromUtf8(sql));
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    // Ties the municipality of the test data to system 12, the number that Gerar and Consultar
    // pass on.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 12 WHERE CODIGOMUNIC = 8105");
    // The last lot used is 6, so the next batch is lot 7, the number in the expected file names
    // and in the canned answers. Both flags start on.
    FConexao->ExecuteDirect(
        "UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 4, NUMEROLOTE = 6, SOMARDESCONTOS = '1',"
        " DEDUZIRRESSARCIMENTOS = '1', DESCRPADRAOSERVICOS = NULL, SERIERPS = NULL WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    // No WHERE here: each client becomes the same company with a full address. The two updates
    // that follow then change clients 8 and 9, so they have to stay after this one.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET INSCRFEDERAL = '11.444.777/0001-61', TIPOINSCR = 2, LOGRADCLIENTE = 'RUA',"
        " BAIRROENDERCLIENTE = 'CENTRO', CEPENDERCLIENTE = '88015-100', NUMENDERCLIENTE = 100");
    // Client 8 is a person with a CPF and has street number 0, which the batch must write as "SN".
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE = 'JOSE DA SILVA',"
        " NUMENDERCLIENTE = 0 WHERE CODIGOCLIENTE = 8");
    // The text is 17 characters, repeated to 85 and cut to 75: a long name with accents and
    // ampersands that has to survive the XML. The street number is NULL here, where client 8 has
    // 0.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ?, NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & Companhia ").repeated(5).left(75)});
    // Both addresses lead to the loopback fake, under separate paths, so send and query answers
    // are registered apart.
    ConfiguracaoNfse(QStringList{"URLEnvio=" + FFake->url("/envio"), "URLConsulta=" + FFake->url("/consulta"),
                                 "NamespaceSchema=" + kNs}
                         .join("\r\n"),
                     "2", "Itajai");
  }

  // Five notes: reimbursement and credit against the flags; a withheld ISS
  // on credit; the client's exception; the service register's code with the
  // office's rate and no complement; a value that the reimbursement takes whole.
  void Notas() {
    // With both flags on, the 50.00 of service 5 is added and the 100.00 of service 4 taken off:
    // 1000 + 50 - 100 = 950.00.
    nota("A", 1, 7, {{1, "1000.00", "Março", nullptr, "1", "71"}, {4, "100.00"}, {5, "50.00"}});
    nota("A", 2, 8, {{1, "2000.00", nullptr, nullptr, "1", "1401"}}, "15", 2, "Contrato 12/2024");
    nota("A", 3, 9, {{1, "500.00"}});
    nota("A", 4, 8, {{6, "300.00"}});
    // The reimbursement of 150.00 is larger than the service of 100.00 it is deducted from.
    nota("A", 5, 7, {{1, "100.00", nullptr, nullptr, "1", "701"}, {4, "150.00"}});
    // The exception gives 3% and the code 7.1, and the next insert links it to client 9, the taker
    // of note 3. Its code already has the point, so it goes the other way through
    // ItemListaServico.
    FConexao->ExecuteDirect(
        "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
        " VALUES (1, 'ISS FIXO', 'SC', 8105, 1, 1, 3, 'N', 0, 0, '7.1')");
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 9, 1)");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25 WHERE NUMERONS = 1");
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 300 WHERE NUMERONS = 4");
    // 5% of 2000.00 is the 100.00 withheld, the amount the clean-road test expects in both
    // ValorIss and ValorIssRetido.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET ALIQISSRETIDO = 5, VALORISSRETIDO = 100, VALORIRRF = 15 WHERE NUMERONS = 2");
    // The receivable of note 2 is 1900, its 2000.00 less the 100.00 of ISS withheld.
    FConexao->ExecuteDirect(
        "INSERT INTO CONTARECEBER (CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, NUMERODCTOCR, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " VALUES (1, 8, 'A', 2, 'A2', '2024-03-03', '2024-04-05', 1900, 1, CURRENT_TIMESTAMP, 1)");
    // Note 4 is left out, so it has no row on which an NFS-e number could be stored. The natures
    // cover a plain code (1), one that is translated (11) and one that ends as "0" (12).
    for (const auto& [numero, natureza] : {std::pair{1, 1}, std::pair{2, 11}, std::pair{3, 12}, std::pair{5, 1}})
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, INCENTIVADORCULTURAL)"
          " VALUES (1, 'A', ?, ?, '0')",
          {numero, natureza});
    // Note 2 replaces an earlier RPS and was taken through an intermediary.
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTACOMPLEM SET RPSSUBSTITUIDO = '1', NUMERORPSSUBSTITUIDO = 90, SERIERPSSUBSTITUIDO = ' B ',"
        " TIPORPSSUBSTITUIDO = 1, INTERMSERVICO = '1', DOCUMENTOINTERMSERVICO = '11.222.333/0001-81',"
        " RAZAOSOCIALINTERMSERVICO = 'Intermediária  Ltda', INSCRICAOMUNICINTERMSERVICO = '998' WHERE NUMERONS = 2");
  }
  // Runs the batch action over a range of notes and returns what the user would read. An empty
  // folder argument keeps the path already set by Gerador. If no action could be made the text is
  // empty, and the caller's checks on it fail.
  QString Gerar(int inicio, int fim, const QString& observacao = {}, const QString& pasta = {}) {
    const auto p = Gerador(12, inicio, fim);
    if (!p) return {};
    if (!pasta.isEmpty()) p->Param("pPath").SetAsString(pasta);
    p->Param("pObservacao").SetAsString(observacao);
    return Executar(*p);
  }
  QString Consultar() { return ConsultarLote(12); }
  // The name is the date of the fixed clock, 20240305, then the office's CNPJ, 11222333000181,
  // then the lot in ten digits, 0000000007. It therefore finds lot 7 and no other.
  QString Arquivo() const { return FPasta.filePath("20240305112223330001810000000007rps.xml"); }
  // A file that cannot be opened gives an empty string, which is why callers check for that before
  // reading values.
  QString LerArquivo() const {
    QFile f(Arquivo());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The texts the call objects were handed, in order.
  static QStringList Textos() {
    // Takes the document back out of each request body, so that the signature and namespace checks
    // work on the XML itself and not on its escaped form.
    QStringList r;
    for (const auto& p : FFake->Pedidos())
      r << TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(p.corpo), "XML");
    return r;
  }
  // The value of the first element of that name in an InfRps.
  static QString Valor(const QString& xml, int rps, const char* elemento) {
    // The XPath matches on local names because the batch has a default namespace. The parentheses
    // make the index count over the whole document: rps = 2 is the second InfRps, starting from 1,
    // whatever its parent.
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return TnXmlUtils::GetText(
        doc.DocumentElement(),
        QString("(//*[local-name()='InfRps'])[%1]//*[local-name()='%2']").arg(rps).arg(elemento));
  }
  // Counts the notes of a series that hold an NFS-e number. Rows without a complement cannot be
  // counted, so the result may be lower than the number of notes sent.
  qint64 Marcadas(const char* serie = "A") {
    return nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT",
                                            QString("NFSENUMERO IS NOT NULL AND SERIENS = '%1'").arg(serie));
  }

  // The clock must be declared before its guard: members are destroyed in reverse order, so the
  // guard goes first and never refers to a dead clock. Both exist before SetUp runs.
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// The clean road: the file named by date, office and lot as the golden file,
// one send with only LoteRps signed, the protocol kept, the batch queried and marked.
TEST_F(Itajai, LoteEnviadoEConsultado) {
  Notas();
  // One answer for the send and two for the query, in the order they are asked: the generating run
  // goes on to query the batch itself.
  FFake->Responder("/envio", "", Soap("RecepcionarLoteRps", kAceito));
  FFake->Responder("/consulta", "", Soap("ConsultarSituacaoLoteRps", Situacao(4)));
  FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", Lote({1, 2, 3, 4, 5})));
  const QString texto = Gerar(1, 5, "Obrigado");

  const QString arquivo = LerArquivo();
  // The remaining checks read this file, so an empty one ends the test here with the text of the
  // run.
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(texto.contains("Arquivo gerado com sucesso em " + Arquivo())) << texto.toStdString();
  EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << arquivo.left(80).toStdString();
  EXPECT_TRUE(arquivo.contains("xsi:schemaLocation=\"" + kNs + " schema_nfse_v02.xsd\""));
  // The golden file covers the whole document; the values listed below it come from the notes
  // themselves, so they still hold the meaning if the golden file is regenerated.
  EXPECT_TRUE(platform::test::XmlIgualAoGolden("sc0126_lote.xml", arquivo));
  // From the layout and the five invoices: the second to the CPF taker, 100.00
  // withheld and replacing RPS 90 of " B "; Florianopolis by the schema's
  // 7-digit IBGE code.
  EXPECT_TRUE(
      platform::test::XmlTemValores(arquivo, {{"namespace-uri(/*)", kNs},
                                              {"LoteRps/@versao", "1.00"},
                                              {"LoteRps/NumeroLote", "7"},
                                              {"LoteRps/Cnpj", "11222333000181"},
                                              {"LoteRps/InscricaoMunicipal", "12345"},
                                              {"LoteRps/QuantidadeRps", "5"},
                                              {"count(//*[local-name()='InfRps'])", "5"},
                                              {"InfRps[1]/Servico/Valores/IssRetido", "2"},
                                              {"InfRps[1]/Servico/Valores/ValorIssRetido", "0.00"},
                                              {"InfRps[2]/Servico/Valores/IssRetido", "1"},
                                              {"InfRps[2]/Servico/Valores/ValorIssRetido", "100.00"},
                                              {"InfRps[2]/Servico/Valores/ValorIss", "100.00"},
                                              {"InfRps[2]/RpsSubstituido/Numero", "90"},
                                              {"InfRps[2]/RpsSubstituido/Serie", "B"},
                                              {"InfRps[1]/Servico/CodigoMunicipio", "4205407"},
                                              {"InfRps[1]/Prestador/Cnpj", "11222333000181"},
                                              {"InfRps[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
                                              {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
                                              {"InfRps[2]/Tomador/Endereco/Numero", "SN"},
                                              {"InfRps[1]/Tomador/Endereco/CodigoMunicipio", "4205407"}}));

  const QStringList textos = Textos();
  // Send, situation and batch, in that order; textos[0] below is the send.
  ASSERT_EQ(textos.size(), 3) << texto.toStdString();
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(textos[0]), QStringList{"LoteRps"});
  // The text sent starts at its root element, while the saved file and the two queries start with
  // an XML declaration.
  EXPECT_TRUE(textos[0].startsWith("<EnviarLoteRpsEnvio")) << textos[0].left(60).toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Envio_Lote_7_request.xml")));
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Envio_Lote_7_response.xml")));
  EXPECT_EQ(Protocolos(), 1);
  // Invoice 4 has no complement to take its NFS-e.
  EXPECT_EQ(Marcadas(), 4) << texto.toStdString();
  // SetUp left the office at lot 6, so one batch moves it to 7.
  EXPECT_EQ(NumeroLote(), 7);
}

// Kinds 2 and -2 under the office's two flags: listed, or summed into the service value.
TEST_F(Itajai, RessarcimentoETrocoConformeOEscritorio) {
  nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "71"}, {4, "100.00"}, {5, "50.00"}});
  FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', 1)");
  // One combination of the flags with the service value it must give and whether each special line
  // still shows in the description.
  struct Linha {
    const char* somar;
    const char* deduzir;
    const char* servicos;
    bool listaReembolso, listaTroco;
  };
  // SOMARDESCONTOS adds the 50.00 of service 5 and DEDUZIRRESSARCIMENTOS takes off the 100.00 of
  // service 4: 1000, 1050, 900 and 950. A line that enters the value leaves the description, so
  // each listing is the opposite of its flag.
  for (const Linha& l : {Linha{"0", "0", "1000.00", true, true}, Linha{"1", "0", "1050.00", true, false},
                         Linha{"0", "1", "900.00", false, true}, Linha{"1", "1", "950.00", false, false}}) {
    SCOPED_TRACE(std::string(l.somar) + l.deduzir);
    FFake->Limpar();
    // A refusal is enough, since the checks look at the batch file, and it keeps the run from
    // going on to the query.
    FFake->Responder("/envio", "", Soap("RecepcionarLoteRps", kRecusado));
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET SOMARDESCONTOS = ?, DEDUZIRRESSARCIMENTOS = ?",
                            {QString(l.somar), QString(l.deduzir)});
    const QString texto = Gerar(1, 1);
    const QString lote = LerArquivo();
    ASSERT_FALSE(lote.isEmpty()) << texto.toStdString();
    EXPECT_EQ(Valor(lote, 1, "ValorServicos"), l.servicos);
    EXPECT_EQ(Valor(lote, 1, "BaseCalculo"), l.servicos);
    const QString descricao = Valor(lote, 1, "Discriminacao");
    // The description writes amounts the Brazilian way, 100,00, while the value elements use a
    // point.
    EXPECT_EQ(descricao.contains("4 - REEMBOLSO - R$ 100,00"), l.listaReembolso) << descricao.toStdString();
    EXPECT_EQ(descricao.contains("5 - TROCO - R$ 50,00"), l.listaTroco) << descricao.toStdString();
    // Each pass reads the same file name, so a file left behind could pass for the next one's
    // result.
    QFile::remove(Arquivo());
  }
}

// The office's text takes the place of the lines; the note's observation and the run's still follow.
TEST_F(Itajai, TextoDoEscritorio) {
  nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "71"}}, "15", 1, "Contrato 12/2024");
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET DESCRPADRAOSERVICOS = 'Serviços contábeis do mês'");
  FFake->Responder("/envio", "", Soap("RecepcionarLoteRps", kRecusado));
  Gerar(1, 1, "Obrigado");
  // The three parts come in a fixed order with a carriage return between them. An XML parser reads
  // a bare carriage return as a line feed, so finding it here means that it was written as a
  // character reference.
  EXPECT_EQ(Valor(LerArquivo(), 1, "Discriminacao"),
            QStringLiteral("Serviços contábeis do mês\rContrato 12/2024\rObrigado"));
}

// The two code translations are tried directly, without database or fake.
TEST(ItajaiCodigos, NaturezaEItemDaLista) {
  // Natures 12 and 0 both give "0", the value for those without a code of their own here.
  for (const auto& [natureza, codigo] :
       {std::pair{1, "101"}, std::pair{4, "201"}, std::pair{11, "701"}, std::pair{12, "0"}, std::pair{0, "0"}})
    EXPECT_EQ(nfse::sc0126::NaturezaOperacao(natureza), codigo) << natureza;
  // A code without a point gets one, with two digits after it: "71" and "701" both become 7.01. A
  // code that already has the point keeps its digits, and "7.1" gets a leading zero to make
  // "07.1".
  for (const auto& [codigo, item] : {std::pair{"71", "7.01"}, std::pair{"701", "7.01"}, std::pair{"1401", "14.01"},
                                     std::pair{"7.1", "07.1"}, std::pair{"14.01", "14.01"}})
    EXPECT_EQ(nfse::sc0126::ItemListaServico(codigo), item) << codigo;
  EXPECT_EQ(nfse::sc0126::ItemListaServico(""), "0");
}

// Every note checked and every problem reported, then no batch: no file,
// nothing sent, and the lot still the office's.
TEST_F(Itajai, ProblemasDeCadaNota) {
  // Note 1 and its client are in order. Note 12 gathers the faults: a client with bad data, a
  // gross value of zero and a service without a municipal code.
  nota("A", 1, 8, {{1, "100.00", nullptr, nullptr, "1", "71"}});
  nota("A", 12, 7, {{3, "10.00"}});
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET VALORBRUTO = 0 WHERE NUMERONS = 12");
  FConexao->ExecuteDirect(
      "UPDATE CLIENTE SET INSCRFEDERAL = '123', CEPENDERCLIENTE = '88000', LOGRADCLIENTE = '',"
      " BAIRROENDERCLIENTE = '' WHERE CODIGOCLIENTE = 7");
  const QString texto = Gerar(1, 12);
  // (The register takes no client without a name: that check has no row to fire on.)
  const QStringList esperadas{"Cliente 7 com CPF/CNPJ invalidos :123", "Cliente 7 com CEP incorreto :88000",
                              "Cliente 7 com LOGRADOURO incorreto :",  "Cliente 7 com BAIRRO incorreto :",
                              "Nota Fiscal 12 com Valor Total = 0,00", "Serviço 3 sem código municipal"};
  for (const QString& m : esperadas)
    EXPECT_TRUE(texto.contains("[Aviso] " + m)) << m.toStdString() << "\n" << texto.toStdString();
  EXPECT_TRUE(texto.contains("[Erro] Lote RPS não gerado")) << texto.toStdString();
  // The good note must not be blamed, even though it is in the same refused range.
  EXPECT_FALSE(texto.contains("Cliente 8")) << texto.toStdString();
  EXPECT_FALSE(QFile::exists(Arquivo()));
  EXPECT_TRUE(FFake->Pedidos().empty());
  // The number moves from 6 to 7 although no batch was made: the lot is taken before the notes are
  // checked.
  EXPECT_EQ(NumeroLote(), 7);
}

// What stops a run before or without a batch, one table: what the user reads,
// and whether the lot was written.
TEST_F(Itajai, RodadasSemLote) {
  // Notes without items, which the run reports as already cancelled.
  nota("A", 5, 7, {});
  nota("A", 6, 8, {});
  // One way to stop a run: what to change first, the range, an optional folder, the messages to
  // find and the lot number the office must have afterwards.
  struct Linha {
    const char* nome;
    std::function<void()> preparar;
    int inicio, fim;
    QString pasta;
    QStringList mensagens;
    qint64 lote;
  };
  // The first case gets as far as the notes, so lot 7 is already taken. The other three stop
  // earlier and leave the office at 6.
  const Linha linhas[] = {
      {"sem itens",
       [] {},
       5,
       6,
       {},
       {"Não foi possível incluir o RPS n° 5 (série \"A\") no lote pois já está cancelado.",
        "Não foi possível incluir o RPS n° 6 (série \"A\") no lote pois já está cancelado.", "Lote RPS não gerado"},
       7},
      {"sem inscrição",
       [this] { FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL"); },
       5,
       6,
       {},
       {"Prestador dos servicos sem INSCRIÇÃO MUNICIPAL.", "Lote RPS não gerado"},
       6},
      {"faixa vazia", [] {}, 40, 50, {}, {"Não existem notas fiscais com o número dentro da faixa informada."}, 6},
      {"pasta inexistente", [] {}, 5, 6, FPasta.filePath("nao/existe/"), {"[Exceção]"}, 6},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.nome);
    // The resets come before preparar, which may undo them: the second case removes the INSCRMUNIC
    // that the third and fourth need again.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    l.preparar();
    const QString texto = Gerar(l.inicio, l.fim, {}, l.pasta);
    for (const QString& m : l.mensagens) EXPECT_TRUE(texto.contains(m)) << texto.toStdString();
    EXPECT_EQ(NumeroLote(), l.lote);
    // Looks for any file at all, so a batch under another name or a stray log would fail too.
    EXPECT_EQ(QDir(FPasta.path()).entryList(QDir::Files).size(), 0);
    EXPECT_TRUE(FFake->Pedidos().empty());
  }
}

// A refusal, a fault and an answer that is no XML: no protocol, nothing
// marked, the answer's log named.
TEST_F(Itajai, RespostasDoEnvio) {
  nota("A", 1, 8, {{1, "100.00", nullptr, nullptr, "1", "71"}});
  FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', 1)");
  // The same closing line is expected after each kind of failure, so the user can find the raw
  // answer.
  const QString log = "Para mais informações, consulte o arquivo: " + FPasta.filePath("Envio_Lote_7_response.xml");
  struct Resposta {
    std::string corpo;
    int status;
    QStringList esperado;
  };
  // The refusal is shown as a count and then one "code - message" line each. The fault shows its
  // faultstring. From an answer that is not XML nothing can be quoted, so the log line is all that
  // is expected.
  const Resposta respostas[] = {
      {Soap("RecepcionarLoteRps", kRecusado),
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado",
        "E20 - CNPJ invalido", log}},
      {kFalha, 500, {"Servico fora do ar", log}},
      {"\x01 nada disso <<", 200, {log}},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    FFake->Responder("/envio", "", r.corpo, r.status);
    const QString texto = Gerar(1, 1);
    for (const QString& linha : r.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    // These failures are expected outcomes and must be reported as messages, not surface as an
    // exception.
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    // A send that failed must not be followed by a query, and clearing the fake in each pass keeps
    // this count to one run.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// The query: a batch still waiting is not asked for; a processed one is, both
// requests signed on Prestador; the NFS-e go under the protocol row's series
// of this office and batch, whatever the answer or another office says.
TEST_F(Itajai, ConsultaAssinadaGravaASerieDoProtocolo) {
  for (int n : {1, 2}) {
    nota("A", n, 8, {{1, "100.00", nullptr, nullptr, "1", "71"}});
    FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', ?)", {n});
  }
  // The ampersand shows whether the registration is escaped when the query documents are built; it
  // must arrive as 12&amp;3.
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12&3'");
  // Both rows carry protocol P-77. The one of office 2, inserted first, has lot 3 and series "Z",
  // so a lookup by protocol alone could pick it and store the NFS-e under the wrong series.
  for (const char* sql :
       {"INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (2, 3, 'P-77', '2024-03-01 10:00:00', '2', 'Z', 1, 2)",
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-05 10:00:00', '2', 'A', 1, 2)"})
    FConexao->ExecuteDirect(sql);
  const QString logSituacao =
      "Para mais informações, consulte o arquivo: " + FPasta.filePath("Consulta_Situacao_Lote_7_response.xml");

  // Situation 2 ends the run after a single request, with the situation's log named.
  FFake->Responder("/consulta", "", Soap("ConsultarSituacaoLoteRps", Situacao(2)));
  QString texto = Consultar();
  EXPECT_TRUE(texto.contains("[Erro] Lote ainda não processado")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(logSituacao)) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 1u);

  // Clears the request of the waiting run, so the two texts read below belong to this query.
  FFake->Limpar();
  FFake->Responder("/consulta", "", Soap("ConsultarSituacaoLoteRps", Situacao(4)));
  FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", Lote({1, 2})));
  texto = Consultar();
  const QStringList textos = Textos();
  ASSERT_EQ(textos.size(), 2) << texto.toStdString();
  for (const QString& t : textos) {
    EXPECT_TRUE(t.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << t.left(60).toStdString();
    // The signature refers to the element by this id, so the attribute has to be there when it is
    // signed.
    EXPECT_TRUE(t.contains("<Prestador id=\"assinar\">")) << t.toStdString();
    EXPECT_TRUE(t.contains("<InscricaoMunicipal>12&amp;3</InscricaoMunicipal>")) << t.toStdString();
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(t), QStringList{"Prestador"});
  }
  EXPECT_TRUE(textos[0].contains("<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + kNs + "\""));
  EXPECT_TRUE(textos[1].contains("<ConsultarLoteRpsEnvio xmlns=\"" + kNs + "\""));
  // The answer names "Z" for both notes, yet they are found under "A", the series of this office's
  // row.
  EXPECT_EQ(Marcadas("A"), 2) << texto.toStdString();
  EXPECT_TRUE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7.xml")));
  // A relative name, so it looks in the working directory: the file must carry the real lot and go
  // to the chosen folder.
  EXPECT_FALSE(QFile::exists("NFSe_geradas_Lote_0.xml"));

  // An answer without its element is an error that names the log.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
  // The marks were wiped just above, so a zero at the end shows that this answer stored nothing.
  FFake->Limpar();
  FFake->Responder("/consulta", "", Soap("ConsultarSituacaoLoteRps", Situacao(4)));
  FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", "<OutraResposta/>"));
  texto = Consultar();
  EXPECT_TRUE(texto.contains("[Erro]")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(FPasta.filePath("Consulta_Lote_7_response.xml"))) << texto.toStdString();
  EXPECT_EQ(Marcadas("A"), 0);
}

// The query refused with two messages, or a fault at either step (which ends
// the run): nothing marked, the failing answer's log named.
TEST_F(Itajai, RespostasDaConsulta) {
  nota("A", 1, 8, {{1, "100.00", nullptr, nullptr, "1", "71"}});
  FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', 1)");
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-05 10:00:00', '2', 'A', 1, 1)");
  // Turns the send's refusal into the query's by renaming its root. Both positions are found
  // before anything is replaced, and the closing tag goes first: the new name has 24 characters
  // against 21, so replacing the opening tag first would shift the closing one.
  std::string recusado = kRecusado;
  for (const qsizetype i : {recusado.rfind("EnviarLoteRpsResposta"), recusado.find("EnviarLoteRpsResposta")})
    recusado.replace(i, 21, "ConsultarLoteRpsResposta");
  const QString situacao = FPasta.filePath("Consulta_Situacao_Lote_7_response.xml"),
                lote = FPasta.filePath("Consulta_Lote_7_response.xml");
  // The answers of one run in the order they are served. Their number is also the number of
  // requests expected, so a fault at the situation must leave the batch unasked.
  struct Resposta {
    const char* nome;
    std::vector<std::pair<std::string, int>> respostas;  // the situation's, then the batch's
    QStringList esperado;
  };
  const Resposta casos[] = {
      {"duas mensagens",
       {{Soap("ConsultarSituacaoLoteRps", Situacao(4)), 200}, {Soap("ConsultarLoteRps", recusado), 200}},
       {"[Erro]", "RPS ja informado", "CNPJ invalido", lote}},
      {"falha na situacao", {{kFalha, 500}}, {situacao}},
      {"falha no lote", {{Soap("ConsultarSituacaoLoteRps", Situacao(4)), 200}, {kFalha, 500}}, {lote}},
  };
  for (const Resposta& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    for (const auto& [corpo, status] : c.respostas) FFake->Responder("/consulta", "", corpo, status);
    const QString texto = Consultar();
    for (const QString& e : c.esperado) EXPECT_TRUE(texto.contains(e)) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), c.respostas.size());
    EXPECT_EQ(Marcadas("A"), 0);
    // The file of generated NFS-e must not appear unless the batch was read.
    EXPECT_FALSE(QFile::exists(FPasta.filePath("NFSe_geradas_Lote_7.xml")));
  }
}

// Mangled batch answers: read or refused, never a crash; what is written is
// an NFS-e number of this batch's invoices.
TEST_F(Itajai, RespostasDaConsultaMutiladas) {
  nota("A", 1, 8, {{1, "100.00", nullptr, nullptr, "1", "71"}});
  FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', 1)");
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, 'P-77', '2024-03-05 10:00:00', '2', 'A', 1, 1)");
  // Runs a full query for one damaged copy. Just the inner batch document is damaged: it is
  // escaped into a sound envelope and follows a valid situation, so each copy reaches the code
  // that reads the batch.
  const auto ler = [&](const QByteArray& copia) {
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FFake->Responder("/consulta", "", Soap("ConsultarSituacaoLoteRps", Situacao(4)));
    FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", copia.toStdString()));
    Consultar();
    // NULL means that the copy was refused or held nothing for this note, which is fine. Once
    // something is stored it must not be blank.
    const QVariant numero = nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", "NFSENUMERO", "NUMERONS = 1");
    if (!numero.isNull()) EXPECT_FALSE(numero.toString().trimmed().isEmpty());
  };
  // At most 40 copies, to bound the time of the test. The comparison with 1 keeps it from passing
  // when next to nothing was tried.
  EXPECT_GT(platform::test::LerMutacoes(QByteArray::fromStdString(Lote({1})), {.maximo = 40}, ler), 1);
}

// Looks the action up in the registry by name. The one menu entry has a caption, a category and a
// module but asks for no menu item, so the action is known to the program without being shown
// there.
TEST_F(Itajai, AcaoSemItemDeMenu) {
  const ClassInfo* info = FindClassInfo("TZuliDPGerarArqRPSSC0126");
  ASSERT_NE(info, nullptr);
  // Must be an ASSERT, since the lines after it index the first entry.
  ASSERT_EQ(info->menus.size(), 1u);
  EXPECT_EQ(info->menus[0].caption, QStringLiteral("Gerar Arquivo Lote RPS Itajaí-SC"));
  EXPECT_EQ(info->menus[0].category, QStringLiteral("110 Arquivos"));
  EXPECT_FALSE(info->menus[0].criarMenu);
  EXPECT_TRUE(info->menus[0].modules.contains(7));
}

}  // namespace
