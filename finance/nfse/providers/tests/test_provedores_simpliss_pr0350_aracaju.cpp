// SimplISS (38/80), PR0350 (74) and Aracaju (106) over one office of three
// invoices (a CPF taker, a withheld ISS, a name that needs escaping) and two
// more that stay out of the batch (no items, no complement), against a
// loopback HTTPS fake with the municipality's real clients where this
// installation has them: files and requests against their goldens and
// schemas, signatures checked by xmlsec1, answers and lots, the queries.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xmldsig.h>

#include <QProcess>
#include <QRegularExpression>

#include "ZuliNFSeFactory.h"
#include "ZuliServicosConsulta.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;
using platform::test::FakeNfse;

namespace {

const char* kGinfes = "http://www.ginfes.com.br";
const QString kNs1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString kNs2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const char* kSenha = "segredo-123";

// PR0350's clients come from another library: doubles that post the text as
// handed to them, the action named after the log.
class ClienteDuble : public TWsdlServico {
 public:
  explicit ClienteDuble(const nfse::ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {}
  QString Chamar(const QString& xml) override {
    return Postar(xml, QString(FDescricao).remove(QRegularExpression(QStringLiteral("_\\d+$"))), SoapVersion::Soap11);
  }
};

class Relogio : public Clock {
 public:
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 10), QTime(10, 0)); }
  void sleepFor(int ms) override { pausas << ms; }
  QList<int> pausas;
};

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }

const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><DataRecebimento>2024-03-10T10:00:00</DataRecebimento>"
    "<Protocolo>12&amp;3&lt;</Protocolo></EnviarLoteRpsResposta>";
const std::string kRecusado =
    "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
    "</Mensagem><Correcao>Troque</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ"
    " invalido</Mensagem><Correcao/></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
const std::string kSemProtocolo =
    "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><ListaMensagemRetorno/></EnviarLoteRpsResposta>";
std::string Situacao(int s) {
  return "<ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>" + std::to_string(s) +
         "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}
std::string Nfse(int rps) {
  const std::string n = std::to_string(500 + rps), r = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>2024-03-10T09:00:00</DataEmissao><IdentificacaoRps><Numero>" + r +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}
const std::string kLote =
    "<ConsultarLoteRpsResposta><ListaNfse>" + Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse></ConsultarLoteRpsResposta>";
const std::string kFalha =
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
    "<faultcode>soap:Server</faultcode><faultstring>Servico fora do ar</faultstring></soap:Fault></soap:Body>"
    "</soap:Envelope>";

// Aracaju answers the document as the escaped text of <operação>Result.
std::string RespostaAracaju(const char* operacao, const std::string& doc) {
  const std::string op(operacao);
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op +
         "Response xmlns=\"http://tempuri.org/\"><" + op + "Result>" + Esc(doc) + "</" + op + "Result></" + op +
         "Response></s:Body></s:Envelope>";
}
std::string AcaoAracaju(const char* operacao) { return std::string("http://tempuri.org/INfseServices/") + operacao; }

const char* kSisServico = "http://www.sistema.com.br/Sistema.Ws.Nfse";
const char* kSisDados = "http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd";
std::string AcaoSimplIss(const char* operacao) { return std::string(kSisServico) + "/INfseService/" + operacao; }
// SimplISS answers in its service namespace, the document in the schema's.
std::string RespostaSimplIss(const char* operacao, const std::string& corpo) {
  const std::string op(operacao);
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + op + "Response xmlns=\"" +
         kSisServico + "\"><" + op + "Result>" + corpo + "</" + op + "Result></" + op +
         "Response></s:Body></s:Envelope>";
}

class LoteB : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    const auto& p = nfse_teste::pki();
    Settings::current().setValue("HttpCAArquivo", p.caPem());
    Settings::current().setValue("NfseCertificadosPasta", p.pasta);
    Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
    Settings::current().sync();
    FFake = new FakeNfse;
    if (nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) return;
    cliente(8, "SC", 8105);
    cliente(9, "SC", 8105);
    contrato(1, 8);
    contrato(1, 9);
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  void SetUp() override {
    BaseRps::SetUp();
    FFake->Limpar();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12345'");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br', NUMEROFONECLIENTE = '32220000',"
        " SIGLAESTADO = 'SC', CODIGOMUNIC = 8105, NUMENDERCLIENTE = 100, CODIGOPESSOA = NULL, BAIRROENDERCLIENTE = "
        "'CENTRO',"
        " INSCRESTAD = '25.123.456-7'");
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE ="
        " 'JOSE DA SILVA' WHERE CODIGOCLIENTE = 8");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 9",
                            {QStringLiteral("Ação & <Cia> Ltda")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES) VALUES (1, 'Teste', '2',"
        " ?, ?)",
        {QString::fromLatin1(kSenha),
         QStringList{"URLEnvio=" + FFake->url("/envio"), "URLConsulta=" + FFake->url("/consulta"),
                     QString("NamespaceSchema=") + kGinfes, "Login=11222333000181", "Url=" + FFake->url("/curitiba")}
             .join("\r\n")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    for (int n : {1, 2, 3}) {
      nota("A", n, 6 + n, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
      Complemento(n);
    }
    // Out of the batch, each with the base's line: no items, no complement.
    nota("A", 4, 7, {});
    Complemento(4);
    nota("A", 5, 7, {{1, "1000.00", nullptr, nullptr, "1", "17.19"}});
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, BASEISS = 1000");
    FConexao->ExecuteDirect(
        "UPDATE SERVICONOTA SET ALIQISS = 0, VALORISS = 0, ALIQISSRETIDO = 5, VALORISSRETIDO = 50,"
        " BASEISSRETIDO = 1000 WHERE NUMERONS = 2");
  }
  void Complemento(int n) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, CODIGOTRIBMUNICSERVICO, CODIGOCNAESERVICO) VALUES (1, 'A', ?, 51, '0', '0',"
        " '01.234.567-8', '6920601')",
        {n});
  }
  void Sistema(int codigo) {
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {codigo});
  }
  QString Gerar(int sistema, int lote = 7) {
    Sistema(sistema);
    DMPtr<TnDMPowerParam> p = nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(sistema), false);
    EXPECT_NE(p.get(), nullptr);
    if (!p) return {};
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("5")},
          std::pair{"pLote", QString::number(lote)}, std::pair{"pPath", FPasta.path() + "/"}})
      p->Param(alias).SetAsString(valor);
    QString erro;
    try {
      p->Executar();
    } catch (const Error& e) {
      erro = "[Exceção] " + e.mensagem() + "\n";
    }
    return erro + p->GetMsgTreeLista()->toText();
  }
  QString Consultar(int sistema) {
    Sistema(sistema);
    DMPtr<TnDMPowerParam> q = nfse::TnNfseFactory::CriarDPConsulta(static_cast<TnSistemaNFSe>(sistema));
    q->Param("pCodigoEscrit").SetAsInteger(1);
    q->Param("pNumeroLoteRPS").SetAsInteger(7);
    q->Param("pPastaDestino").SetAsString(FPasta.path() + "/");
    QString erro;
    try {
      q->Executar();
    } catch (const Error& e) {
      erro = "[Exceção] " + e.mensagem() + "\n";
    }
    return erro + q->GetMsgTreeLista()->toText();
  }
  QString Arquivo(int lote = 7) {
    QFile f(FPasta.filePath(QString("Lote_RPS_%1.xml").arg(lote)));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString Log(const QString& nome) { return TnUtilNFSE::PegarConteudoArquivo(FPasta.filePath(nome)); }
  qint64 Protocolos() { return nDMSQLDataSet().PegarQtdRegistro("LOTERPSPROTOCOLO", "CODIGOESCRIT", "1 = 1"); }
  qint64 Marcadas() {
    return nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL");
  }
  qint64 NumeroLote() {
    return nDMSQLDataSet().PegarValorCampo("CFGESCRITORIO", "NUMEROLOTE", "CODIGOESCRIT = 1").toLongLong();
  }
  QString ProtocoloGravado() {
    return nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 7").toString();
  }
  void ProtocoloDoLote(const QString& protocolo = QStringLiteral("12&3<")) {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, 7, ?, '2024-03-10 10:00:00', '2', 'A', 1, 3)",
        {protocolo});
  }
  static QStringList Corpos() {
    QStringList r;
    for (const auto& p : FFake->Pedidos()) r << QString::fromStdString(p.corpo);
    return r;
  }
  static QString SemAssinaturas(QString xml) {
    static const QRegularExpression assinatura(QStringLiteral("<Signature\\b.*?</Signature>"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return xml.remove(assinatura);
  }
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    if (qEnvironmentVariableIsSet("ZULI_GRAVAR_GOLDEN")) {
      QFile f(test::PastaGolden() + "/" + nome);
      f.open(QIODevice::WriteOnly | QIODevice::Truncate);
      f.write(SemAssinaturas(obtido).toUtf8());
    }
    return test::XmlEquivalente(SemAssinaturas(test::LerGolden(nome)), SemAssinaturas(obtido));
  }
  // Both verifiers over the text as received: how many signatures it holds.
  static int Verificar(const QString& xml, const QStringList& ids) {
    EXPECT_NO_THROW(XmlSigner::verificar(xml));
    const int n = static_cast<int>(xml.count(QRegularExpression(QStringLiteral("<Signature[\\s>]"))));
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("assinado.xml");
    TnUtilNFSE::SalvarArquivoComoUTF8(QString(xml).remove(QRegularExpression("^<\\?xml[^>]*\\?>")), arquivo);
    for (int i = 1; i <= n; ++i) {
      QStringList args{"--verify", "--trusted-pem", nfse_teste::pki().caPem(), "--node-xpath",
                       QString("(//*[local-name()='Signature'])[%1]").arg(i)};
      for (const QString& id : ids) args << "--id-attr:" + id.section(u'|', 0, 0) << id.section(u'|', 1);
      QProcess p;
      p.start("xmlsec1", args << arquivo);
      EXPECT_TRUE(p.waitForFinished(30000));
      EXPECT_EQ(p.exitCode(), 0) << "assinatura " << i << ": " << p.readAllStandardError().toStdString();
    }
    return n;
  }

  static inline FakeNfse* FFake = nullptr;
  Relogio relogio;
  ClockGuard guarda{relogio};
};

// ---- PR0350 ---------------------------------------------------------------------

class PR0350 : public LoteB {
 protected:
  void SetUp() override {
    LoteB::SetUp();
    for (const char* nome :
         {"TWsdlServicoEnviarPR0350", "TWsdlServicoConsultarSituacaoLotePR0350", "TWsdlServicoConsultarLotePR0350"})
      FDubles.emplace_back(nome, [](const nfse::ConfigServicoWsdl& c) { return std::make_unique<ClienteDuble>(c); });
  }
  std::list<nfse::RegistroServicoWsdl> FDubles;
};

TEST_F(PR0350, LoteAssinadoEnviadoEConsultado) {
  // The municipality's schema knows the natures 1 to 6.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1");
  FFake->Responder("/envio", "Envio_Lote", kAceito);
  FFake->Responder("/consulta", "Consulta_Situacao_Lote", Situacao(4));
  FFake->Responder("/consulta", "Consulta_Lote", kLote);
  const QString texto = Gerar(74);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(Dourado("pr0350_lote.xml", arquivo));
  // The types namespace on the five children of the lot, none below them.
  const QString tipos = QString(" xmlns=\"%1/tipos_v03.xsd\"").arg(kGinfes);
  EXPECT_EQ(arquivo.count(tipos), 5);
  for (const char* e : {"NumeroLote", "Cnpj", "InscricaoMunicipal", "QuantidadeRps", "ListaRps"})
    EXPECT_TRUE(arquivo.contains(QString("<%1").arg(e) + tipos)) << e;
  EXPECT_TRUE(
      arquivo.contains(QString("<EnviarLoteRpsEnvio xmlns=\"%1/servico_enviar_lote_rps_envio_v03.xsd\"").arg(kGinfes)));
  EXPECT_TRUE(texto.contains("RPS não foi incluído no lote")) << texto.toStdString();

  const QStringList corpos = Corpos();
  ASSERT_EQ(corpos.size(), 3) << texto.toStdString();
  EXPECT_TRUE(Dourado("pr0350_envio.xml", corpos[0]));
  EXPECT_EQ(Verificar(corpos[0], {QString("Id|%1/servico_enviar_lote_rps_envio_v03.xsd:LoteRps").arg(kGinfes)}), 1);
  EXPECT_TRUE(corpos[0].contains(QRegularExpression("</LoteRps><Signature")));
  // The signed batch is the municipality's schema.
  EXPECT_EQ(
      ValidarXmlSchema(corpos[0], ZULI_XSD_DIR "/GINFES/servico_enviar_lote_rps_envio_v03.xsd").join('|').toStdString(),
      "");
  // Both queries signed over their root, the protocol escaped.
  const char* raizes[] = {"ConsultarSituacaoLoteRpsEnvio", "ConsultarLoteRpsEnvio"};
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(Dourado(QString("pr0350_consulta_%1.xml").arg(i), corpos[i]));
    EXPECT_TRUE(corpos[i].startsWith(QString("<%1 ").arg(raizes[i - 1]))) << corpos[i].left(80).toStdString();
    EXPECT_TRUE(corpos[i].contains("<Protocolo>12&amp;3&lt;</Protocolo>"));
    EXPECT_TRUE(corpos[i].contains(" Id=\"consultar\""));
    EXPECT_EQ(Verificar(corpos[i], {QString("Id|") + raizes[i - 1]}), 1);
  }
  EXPECT_EQ(ProtocoloGravado(), "12&3<");
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
}

// Refusal, a reply without protocol, a fault, garbage: no row, nothing marked, the log named; the lot still moves.
TEST_F(PR0350, RespostasDoEnvio) {
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  struct Resposta {
    std::string corpo;
    int status;
    QStringList esperado;
  };
  const Resposta respostas[] = {
      {kRecusado,
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado - Troque",
        "E20 - CNPJ invalido - "}},
      {kSemProtocolo, 200, {"O sistema da prefeitura recusou o lote RPS devido a 1 problema(s)."}},
      {kFalha, 500, {"Servico fora do ar"}},
      {"\x01 nada disso <<", 200, {}},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FFake->Responder("/envio", "Envio_Lote", r.corpo, r.status);
    const QString texto = Gerar(74);
    for (const QString& linha : r.esperado + QStringList{"Para mais informações, consulte o arquivo: " + log})
      EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
    EXPECT_EQ(NumeroLote(), 7);
  }
}

// The taxation code, one table: nine characters once cleaned, the stored text quoted.
TEST_F(PR0350, CodigoDeTributacao) {
  struct Caso {
    QVariant codigo;
    bool passa;
    bool semCodigo;
  };
  const Caso casos[] = {{"01.234.567-8", true, false},
                        {"AB1234567", true, false},
                        {"1234.5678", false, false},
                        {QVariant(), false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toString().toStdString());
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = ? WHERE NUMERONS = 1", {c.codigo});
    const QString texto = Gerar(74);
    EXPECT_EQ(texto.contains("Complemento da nota não possui Código de Tributação de Serviço."), c.semCodigo);
    EXPECT_EQ(texto.contains(QString("O Código de Tributação de Serviço informado no complemento da nota (%1) é "
                                     "inválido. O mesmo deve ser formado por 9 dígitos.")
                                 .arg(c.codigo.toString())),
              !c.passa)
        << texto.toStdString();
    EXPECT_EQ(!Arquivo().isEmpty(), c.passa);
  }
}

// ---- Aracaju --------------------------------------------------------------------

class Aracaju : public LoteB {};

TEST_F(Aracaju, LoteSemAssinaturaCertificadoNoTls) {
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kAceito));
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(3)));
  // Blank lines in the answer read as none.
  std::string comLinhas = kLote;
  comLinhas.insert(comLinhas.find("<ListaNfse>"), "\n\n");
  FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", comLinhas));
  const QString texto = Gerar(106, 15);

  const QString arquivo = Arquivo(15);
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("aracaju_lote.xml", arquivo));
  TnXMLDocument doc;
  doc.LoadFromXML(arquivo);
  EXPECT_EQ(doc.DocumentElement().NamespaceURI(), kNs2);
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "//*[local-name()='LoteRps']/@Id"), "lote15");
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "(//*[local-name()='InfRps'])[1]/@Id"), "InfRps1");
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "(//*[local-name()='ItemListaServico'])[1]"), "1719");
  // Namespace and Id spelling mapped, it is the published schema.
  const QString mapeado =
      QString(arquivo).remove(QRegularExpression("^<\\?xml[^>]*\\?>")).replace(kNs2, kNs1).replace(" Id=\"", " id=\"");
  EXPECT_EQ(ValidarXmlSchema(mapeado, ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u) << texto.toStdString();
  for (const auto& p : pedidos) EXPECT_FALSE(p.cliente.empty()) << p.acao;
  const QString enviado = TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(pedidos[0].corpo), "msg");
  EXPECT_FALSE(enviado.contains("Signature"));
  EXPECT_TRUE(Dourado("aracaju_envio.xml", enviado));
  for (int i = 1; i <= 2; ++i) {
    const QString consulta = TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(pedidos[i].corpo), "msg");
    EXPECT_TRUE(consulta.contains("<Protocolo>12&amp;3&lt;</Protocolo>")) << consulta.toStdString();
    EXPECT_TRUE(Dourado(QString("aracaju_consulta_%1.xml").arg(i), consulta));
    QString q = consulta;
    EXPECT_EQ(ValidarXmlSchema(q.replace(kNs2, kNs1), ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");
  }
  EXPECT_EQ(Protocolos(), 1);
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 15);
}

// The situation decides: 1 and 2 end the query with its line, 3 and 4 ask the batch.
TEST_F(Aracaju, SituacaoDoLote) {
  ProtocoloDoLote();
  for (int s : {1, 2, 3, 4}) {
    SCOPED_TRACE(s);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                     RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(s)));
    FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", kLote));
    const QString texto = Consultar(106);
    const bool pede = s >= 3;
    EXPECT_EQ(FFake->Pedidos().size(), pede ? 2u : 1u) << texto.toStdString();
    EXPECT_EQ(texto.contains("[Erro] Lote ainda não processado."), !pede) << texto.toStdString();
    EXPECT_EQ(Marcadas(), pede ? 3 : 0);
  }
  // The municipality's messages: what and how to correct it.
  FFake->Limpar();
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(3)));
  std::string mensagens = kRecusado;
  mensagens.replace(mensagens.find("EnviarLoteRpsResposta"), 21, "ConsultarLoteRpsResposta");
  mensagens.replace(mensagens.rfind("EnviarLoteRpsResposta"), 21, "ConsultarLoteRpsResposta");
  FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", mensagens));
  const QString texto = Consultar(106);
  EXPECT_TRUE(texto.contains("RPS ja informado - Troque")) << texto.toStdString();
  EXPECT_FALSE(texto.contains("E10 -")) << texto.toStdString();
}

// Accepted, then not processed: the query's line in the generator's tree; a refusal asks nothing.
TEST_F(Aracaju, AceitoAindaNaoProcessado) {
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kAceito));
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(2)));
  QString texto = Gerar(106);
  EXPECT_TRUE(texto.contains("Lote ainda não processado.")) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 2u);
  EXPECT_EQ(Protocolos(), 1);

  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FFake->Limpar();
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kRecusado));
  texto = Gerar(106);
  EXPECT_TRUE(texto.contains("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."))
      << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  EXPECT_EQ(Protocolos(), 0);
}

// ---- SimplISS -------------------------------------------------------------------

class SimplIss : public LoteB {};

const std::string kSimplIssLote = "<ListaNfse>" + Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse>";

TEST_F(SimplIss, EnviadoSemAssinaturaComCredenciais) {
  // The answer in the service's namespaces, as the service writes it.
  const std::string aceito = "<NumeroLote xmlns=\"" + std::string(kSisDados) +
                             "\">7</NumeroLote><DataRecebimento>"
                             "2024-03-10T10:00:00</DataRecebimento><Protocolo>P-77</Protocolo>";
  FFake->Responder("/envio", AcaoSimplIss("RecepcionarLoteRps"), RespostaSimplIss("RecepcionarLoteRps", aceito));
  FFake->Responder("/consulta", AcaoSimplIss("ConsultarLoteRps"), RespostaSimplIss("ConsultarLoteRps", kSimplIssLote));
  const QString texto = Gerar(80);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("simpliss_lote.xml", arquivo));
  EXPECT_TRUE(arquivo.contains(QString("<sis:EnviarLoteRpsEnvio xmlns:sis=\"%1\"").arg(kSisServico)));
  EXPECT_TRUE(arquivo.contains(QString("<nfse:LoteRps xmlns:nfse=\"%1\"").arg(kSisDados)));

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  const QString corpo = QString::fromStdString(pedidos[0].corpo);
  EXPECT_EQ(pedidos[0].acao, AcaoSimplIss("RecepcionarLoteRps"));
  EXPECT_TRUE(pedidos[0].cliente.empty());
  EXPECT_TRUE(corpo.contains("<sis:EnviarLoteRpsEnvio>")) << corpo.toStdString();
  EXPECT_TRUE(corpo.contains("<nfse:LoteRps id=\"lote1\">")) << corpo.toStdString();
  EXPECT_FALSE(corpo.contains("Signature"));
  for (const char* e : {"<sis:pParam>", "<sis1:P1>11222333000181</sis1:P1>", "<sis1:P2>segredo-123</sis1:P2>"})
    EXPECT_TRUE(corpo.contains(e)) << e;
  // The query asks with the login as the provider.
  const QString consulta = QString::fromStdString(pedidos[1].corpo);
  EXPECT_EQ(pedidos[1].acao, AcaoSimplIss("ConsultarLoteRps"));
  EXPECT_TRUE(consulta.contains(QRegularExpression("<nfse:Cnpj>11222333000181</nfse:Cnpj>"))) << consulta.toStdString();
  EXPECT_TRUE(consulta.contains("P-77"));
  // The pass code in no log.
  for (const QFileInfo& f : QDir(FPasta.path()).entryInfoList({"*.xml"}, QDir::Files))
    EXPECT_FALSE(TnUtilNFSE::PegarConteudoArquivo(f.filePath()).contains(kSenha)) << f.fileName().toStdString();
  EXPECT_EQ(Protocolos(), 1);
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
}

// Refused, a fault, garbage: no row, the lot unchanged.
TEST_F(SimplIss, Recusado) {
  const std::string recusado =
      kRecusado.substr(kRecusado.find("<ListaMensagemRetorno>"),
                       kRecusado.find("</EnviarLoteRpsResposta>") - kRecusado.find("<ListaMensagemRetorno>"));
  struct Resposta {
    std::string corpo;
    int status;
    const char* linha;
  };
  for (const Resposta& r : {Resposta{RespostaSimplIss("RecepcionarLoteRps", recusado), 200,
                                     "O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."},
                            Resposta{kFalha, 500, "Servico fora do ar"}, Resposta{"<<nada", 200, "Envio_Lote_7"}}) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    FFake->Responder("/envio", AcaoSimplIss("RecepcionarLoteRps"), r.corpo, r.status);
    const QString texto = Gerar(38);
    EXPECT_TRUE(texto.contains(r.linha)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(NumeroLote(), 6);
  }
}

// The values SimplISS writes its own way, on invoice 1.
TEST_F(SimplIss, Valores) {
  const auto valor = [this](const char* nome) {
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FFake->Limpar();
    const QString texto = Gerar(80);
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return "sem arquivo: " + texto;
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    return TnXmlUtils::GetText(doc.DocumentElement(), QString("(//*[local-name()='%1'])[1]").arg(nome));
  };
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("Aliquota"), "2");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("Aliquota"), "2.5");
  EXPECT_EQ(valor("ValorIss"), "25.00");
  EXPECT_EQ(valor("InscricaoEstadual"), "251234567");
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET QTDADESERVNOTAITEM = 4 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("Quantidade"), "4");
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET QTDADESERVNOTAITEM = 1.5 WHERE NUMERONS = 1");
  const QString texto = valor("Quantidade");
  EXPECT_TRUE(texto.startsWith("sem arquivo")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("a quantidade 1.5 do item")) << texto.toStdString();
}

TEST_F(SimplIss, Consulta) {
  ProtocoloDoLote();
  const std::string mensagens =
      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Protocolo inexistente</Mensagem>"
      "<Correcao>Confira</Correcao></MensagemRetorno><MensagemRetorno><Codigo>E5</Codigo><Mensagem>Outro"
      "</Mensagem></MensagemRetorno></ListaMensagemRetorno>";
  struct Linha {
    std::string corpo;
    qint64 marcadas;
    QStringList linhas;
  };
  const Linha linhas[] = {
      {kSimplIssLote, 3, {"[Confirmação] A consulta do lote confirmou a geração de 3 NFSe"}},
      {mensagens,
       0,
       {"[Erro] A consulta do lote detectou problemas durante o processamento do lote RPS.",
        "E4 - Protocolo inexistente - Confira", "E5 - Outro - "}},
      {"", 0, {"[Aviso] A consulta do lote não retornou nenhuma NFS-e"}},
  };
  for (const Linha& l : linhas) {
    SCOPED_TRACE(l.corpo);
    FFake->Limpar();
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FFake->Responder("/consulta", AcaoSimplIss("ConsultarLoteRps"), RespostaSimplIss("ConsultarLoteRps", l.corpo));
    const QString texto = Consultar(80);
    for (const QString& t : l.linhas) EXPECT_TRUE(texto.contains(t)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("confirmou a geração de 0")) << texto.toStdString();
    EXPECT_EQ(Marcadas(), l.marcadas);
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
  }
  // Without a protocol nothing is asked.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FFake->Limpar();
  const QString texto = Consultar(80);
  EXPECT_TRUE(texto.contains("Não existe protocolo de recebimento para o número de lote RPS informado."))
      << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

// Mangled answers of both queries: read or refused, never a crash, no invoice marked the answer does not name.
TEST_F(SimplIss, RespostasMutiladasDasConsultas) {
  ProtocoloDoLote();
  struct Leitor {
    int sistema;
    std::string valido;
  };
  const Leitor leitores[] = {
      {80, RespostaSimplIss("ConsultarLoteRps", kSimplIssLote)},
      {106, RespostaAracaju("ConsultarLoteRps", kLote)},
  };
  for (const Leitor& l : leitores) {
    SCOPED_TRACE(l.sistema);
    const int lidas = test::LerMutacoes(
        QByteArray::fromStdString(l.valido), {.maximo = 60, .limiteMs = 6000}, [&](const QByteArray& copia) {
          FFake->Limpar();
          FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
          FFake->Responder("/consulta", AcaoSimplIss("ConsultarLoteRps"), copia.toStdString());
          FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                           RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(4)));
          FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), copia.toStdString());
          Consultar(l.sistema);
          EXPECT_LE(Marcadas(), 3);
        });
    EXPECT_GT(lidas, 10);
  }
}

// ---- Curitiba -------------------------------------------------------------------

class Curitiba : public LoteB {};

const char* kCuritiba = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
std::string AcaoCuritiba() { return "http://www.e-governeapps2.com.br/RecepcionarLoteRps"; }
std::string RespostaCuritiba(const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><RecepcionarLoteRpsResponse"
         " xmlns=\"http://www.e-governeapps2.com.br/\"><RecepcionarLoteRpsResult>" +
         doc.substr(doc.find('>') + 1, doc.rfind('<') - doc.find('>') - 1) +
         "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
}

TEST_F(Curitiba, LoteAssinadoNoEnvelopeEnviado) {
  FFake->Responder("/curitiba", AcaoCuritiba(), RespostaCuritiba(kAceito));
  const QString texto = Gerar(13);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("curitiba_lote.xml", arquivo));
  EXPECT_TRUE(texto.contains("RPS não foi incluído no lote pois não possui complemento cadastrado."))
      << texto.toStdString();
  QString mapeado = QString(arquivo).remove(QRegularExpression("^<\\?xml[^>]*\\?>"));
  mapeado.replace(kCuritiba, kNs1);
  EXPECT_EQ(ValidarXmlSchema(mapeado, ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");

  const auto pedidos = FFake->Pedidos();
  ASSERT_GE(pedidos.size(), 1u) << texto.toStdString();
  EXPECT_EQ(pedidos[0].acao, AcaoCuritiba());
  EXPECT_FALSE(pedidos[0].cliente.empty());
  const QString envelope = QString::fromStdString(pedidos[0].corpo);
  const qsizetype a = envelope.indexOf("<soap:Body>") + 11, b = envelope.lastIndexOf("</soap:Body>");
  const QString corpo = envelope.mid(a, b - a);
  EXPECT_TRUE(corpo.startsWith("<e:RecepcionarLoteRps xmlns=\"")) << corpo.left(80).toStdString();
  EXPECT_TRUE(corpo.endsWith("</e:RecepcionarLoteRps>"));
  EXPECT_FALSE(corpo.contains("<Rps ")) << corpo.toStdString();
  EXPECT_EQ(Verificar(envelope, {QString("id|%1:InfRps").arg(kCuritiba), QString("id|%1:LoteRps").arg(kCuritiba)}), 4);
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Log/EnviarLoteRPS_7_response.xml")));
  EXPECT_EQ(Protocolos(), 1);
  // The query follows once.
  EXPECT_GE(pedidos.size(), 2u) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);

  // Refused: no row, no query.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FFake->Limpar();
  FFake->Responder("/curitiba", AcaoCuritiba(), RespostaCuritiba(kRecusado));
  const QString recusa = Gerar(13);
  EXPECT_TRUE(recusa.contains("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."))
      << recusa.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  EXPECT_EQ(Protocolos(), 0);
}

// Values Curitiba writes its own way, on invoice 1.
TEST_F(Curitiba, Valores) {
  const auto valor = [this](const char* nome) {
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FFake->Limpar();
    const QString texto = Gerar(13);
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return "sem arquivo: " + texto;
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    return TnXmlUtils::GetText(doc.DocumentElement(), QString("(//*[local-name()='%1'])[1]").arg(nome));
  };
  struct Caso {
    const char* coluna;
    QVariant valor;
    const char* elemento;
    QString esperado;
  };
  const Caso casos[] = {
      {"UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = ? WHERE NUMERONS = 1", "17.01", "ItemListaServico", "1701"},
      {"UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = ? WHERE NUMERONS = 1", "1.05.01", "ItemListaServico", "105.01"},
      {"UPDATE SERVICONOTA SET ALIQISS = ? WHERE NUMERONS = 1", "2", "Aliquota", "0.0200"},
      {"UPDATE SERVICONOTA SET VALORISSRETIDO = ? WHERE NUMERONS = 1", "12.50", "ValorIss", "37.50"},
      {"UPDATE ESTAB SET INSCRMUNIC = ?", QString("1").repeated(16), "Cnpj",
       "sem arquivo: Prestador dos serviços possui INSCRIÇÃO MUNICIPAL inválida. A mesma deve ter no máximo 15 "
       "dígitos."},
      {"UPDATE CLIENTE SET BAIRROENDERCLIENTE = ? WHERE CODIGOCLIENTE = 7", "", "Bairro",
       "sem arquivo: [Aviso] Cliente 7 com BAIRRO incorreto :"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.coluna);
    FConexao->ExecuteDirect(c.coluna, {c.valor});
    const QString obtido = valor(c.elemento);
    if (c.esperado.startsWith("sem arquivo"))
      EXPECT_TRUE(obtido.startsWith("sem arquivo") && obtido.contains(c.esperado.mid(13))) << obtido.toStdString();
    else
      EXPECT_EQ(obtido, c.esperado);
    SetUp();
  }
}

// A run that must not send keeps the signed batch and sends nothing; a missing address is named.
TEST_F(Curitiba, SemEnvioESemEndereco) {
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, 'Url=', 'UrlX=')");
  const QString texto = Gerar(13);
  EXPECT_TRUE(texto.contains("\"Url\"")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

}  // namespace
