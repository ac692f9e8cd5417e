// NotaControl (system 3) over an office of two invoices (a CPF client with an
// accented name, a note without ISS) against a loopback HTTPS SOAP 1.2 fake:
// the batch against its golden files in both environments, the signatures
// checked by the xmlsec library, the replies the municipality gives and what each leaves.
#include <platform/clock.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QFile>
#include <QRegularExpression>

#include "ZuliDPGerarArqRPSNotaControl.h"
#include "ZuliNFSeFactory.h"
#include "golden.h"
#include "mutacao.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
using platform::test::FakeNfse;
namespace nc = zuli::rps::notacontrol;

namespace {

// These two namespaces reach the generator through the configuration text built in Chaves, so
// finding them in the batch shows that they were read from there. The refusal replies bind their
// tc prefix to the second one.
const char* kNsEnvio = "urn:nc-envio";
const char* kNsTipos = "urn:nc-tipos";
// The fake picks its reply by path and by this SOAP action, so a request with another action would
// not get the staged answer.
const char* kAcao = "http://www.notacontrol.com.br/webservice/nfd/RecepcionarLoteRps";

class Relogio : public Clock {
 public:
  // Fixed because the instant becomes part of the file names: 2 March 2024, 14:05:09.123 gives
  // 240302140509123.
  QDateTime now() const override { return QDateTime(QDate(2024, 3, 2), QTime(14, 5, 9, 123)); }
  void sleepFor(int ms) override { pausas << ms; }
  QList<int> pausas;
};

// The SOAP 1.2 answer of RecepcionarLoteRps with the document as its escaped result.
std::string Resposta(const std::string& doc) {
  // The document travels as escaped text inside the result element, not as child elements. The
  // receiver has to parse the envelope, take the text and parse that a second time.
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<RecepcionarLoteRpsResponse "
         "xmlns=\"http://www.notacontrol.com.br/webservice/nfd\"><RecepcionarLoteRpsResult>" +
         QString::fromStdString(doc).toHtmlEscaped().toStdString() +
         "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
}
// The reply says batch 8 while the run asks for batch 7. The difference lets a test tell which of
// the two numbers went into the message and which into the database.
const std::string kAceito =
    "<EnviarLoteRpsResposta><NumeroLote>8</NumeroLote><DataRecebimento>2024-03-02T14:05:09</DataRecebimento>"
    "<Protocolo>NC-PROT-1</Protocolo></EnviarLoteRpsResposta>";
// Declares the tc prefix that the fragments from Mensagem use; those fragments do not parse on
// their own. Several can be joined into one list, as the two-problem case does.
std::string Recusa(const std::string& mensagens) {
  return "<EnviarLoteRpsResposta xmlns:tc=\"urn:nc-tipos\"><tc:ListaMensagemRetorno>" + mensagens +
         "</tc:ListaMensagemRetorno></EnviarLoteRpsResposta>";
}
std::string Mensagem(const char* codigo, const char* texto) {
  return std::string("<tc:MensagemRetorno><tc:Codigo>") + codigo + "</tc:Codigo><tc:Mensagem>" + texto +
         "</tc:Mensagem></tc:MensagemRetorno>";
}

class NotaControl : public zuli::test::BaseRpsServico {
 protected:
  static void SetUpTestSuite() {
    BaseRpsServico::SetUpTestSuite();
    // The limit has to stay below the 4000 ms delay of the timeout case, or that reply would
    // arrive in time and be accepted. It also keeps that case short.
    Settings::current().setValue("HttpTempoLimiteMs", 1500);
    Settings::current().sync();
    NovosClientes({8105, 8105});
  }
  void SetUp() override {
    BaseRpsServico::SetUp();
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = 3, CODIGOFEDERAL = 4205407 WHERE CODIGOMUNIC = 8105");
    // The office's rate is 0 so that the second invoice, which has no rate of its own, comes out
    // with 0 and not with a default. The batch counter starts at 6, one below the batch the tests
    // ask for, so a change to 7 shows that a batch was registered.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // The dot is there to be removed: the batch is expected to carry 12345.
    FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = '12.345'");
    // Each value exercises a conversion: of the two e-mails the first is sent, and the phone 1234
    // is filled up to 00001234. The CEP is valid with its hyphen, unlike the seven-digit one used
    // further down.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET EMAILCLIENTE = 'contas@cliente.com.br;fiscal@cliente.com.br', NUMEROFONECLIENTE = '1234',"
        " NUMENDERCLIENTE = 100, CEPENDERCLIENTE = '88015-100', BAIRROENDERCLIENTE = 'CENTRO', CODIGOPESSOA = NULL");
    // Client 8 becomes a person with a CPF while client 9 keeps its CNPJ, so one batch covers both
    // kinds of customer identification.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35' WHERE CODIGOCLIENTE = 8");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = ? WHERE CODIGOCLIENTE = 8",
                            {QStringLiteral("Associação São João")});
    ConfiguracaoNfse(Chaves(FFake->url("/nc")));
    // Invoice 1 goes to client 8 and invoice 2 to client 9. The special regime is 4 + n, giving 5
    // and 6, the two values that Ribeirão Preto's hint treats as invalid. That is why the hint is
    // later expected to count two invoices.
    for (int n : {1, 2}) {
      nota("A", n, 7 + n, {{1, "1000.00", "Honorários", nullptr, "1", "17.01"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL, REGIMEESPECIALTRIBUTACAO, CODIGOTRIBMUNICSERVICO, CODIGOCNAESERVICO)"
          " VALUES (1, 'A', ?, 1, '1', '0', ?, '0107', '6920601')",
          {n, QString::number(4 + n)});
    }
    // 2.5 % of 1000.00 is the 25.00 stored here. Invoice 2 is left without rate and ISS to cover
    // the zero case.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25 WHERE NUMERONS = 1");
  }
  // Builds the configuration as key=value lines joined by CR LF. The address is a parameter so
  // that a test can point a later run at another path.
  static QString Chaves(const QString& url) {
    return QStringList{"URLAmbiente=" + url, QStringLiteral("XmlNsEnviarLoteRpsEnvio=") + kNsEnvio,
                       QStringLiteral("NsTiposComplexos=") + kNsTipos}
        .join("\r\n");
  }
  // Goes through the factory instead of constructing the class, so the mapping from system 3 to
  // its generator is exercised too. The caller may still change parameters or context before
  // running, as the tests that skip the sending do.
  DMPtr<TnDMPowerParam> Criar() {
    DMPtr<TnDMPowerParam> p = zuli::nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(3), false);
    EXPECT_NE(p.get(), nullptr);
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("2")},
          std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"}})
      p->Param(alias).SetAsString(valor);
    return p;
  }
  // Clears the messages first. Tests that run the same module more than once would otherwise find
  // the text of an earlier run and pass on it.
  static QString Executar(TnDMPowerParam& p) {
    p.GetMsgTreeLista()->clear();
    return BaseRpsLote::Executar(p);
  }
  QString Gerar() {
    DMPtr<TnDMPowerParam> p = Criar();
    return p ? Executar(*p) : QString();
  }
  // A file that cannot be opened gives an empty array, so a test that depends on a file's
  // existence has to check for emptiness first.
  QByteArray Bytes(const QString& nome) {
    QFile f(FPasta.filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList Arquivos() const { return QDir(FPasta.path()).entryList({"NOTACONTROL_*"}, QDir::Files, QDir::Name); }
  static ::testing::AssertionResult Dourado(const QString& nome, const QString& obtido) {
    return test::XmlIgualAoGolden(nome, obtido);
  }
  // The batch the fake received: the part of the one request.
  static QString Enviado() {
    // Anything but exactly one request gives an empty text, so a batch sent twice fails the
    // signature check instead of passing on its first copy.
    const auto pedidos = FFake->Pedidos();
    if (pedidos.size() != 1) return {};
    TnXMLDocument env;
    env.LoadFromXML(QString::fromStdString(pedidos[0].corpo));
    // The batch is the text of the envelope's xml element. Text() gives it back unescaped, as the
    // document whose signature can be verified.
    return TnXmlUtils::SelectNodes(env.DocumentElement(), "//*[local-name()='xml']").value(0).Text();
  }

  Relogio relogio;
  ClockGuard guarda{relogio};
};

TEST(NotaControlValores, CodigoTelefoneERegime) {
  // The first dot is removed and a later one stays: 17.01 gives 1701, but 1.02.03 gives 102.03.
  // Surrounding blanks are trimmed.
  for (const auto& [entrada, saida] :
       {std::pair{"17.01", "1701"}, std::pair{"1.02.03", "102.03"}, std::pair{" 1401 ", "1401"}, std::pair{"", ""}})
    EXPECT_EQ(nc::ItemListaServico(entrada), saida) << entrada;
  // Short numbers are filled with zeros on the left up to eight digits, a blank one stays empty
  // instead of becoming eight zeros, and longer ones are not cut.
  EXPECT_EQ(nc::Telefone("1234"), "00001234");
  EXPECT_EQ(nc::Telefone("  "), "");
  EXPECT_EQ(nc::Telefone("4832220000"), "4832220000");
  // The comparison is with the whole text: "56" and " 5" contain a listed value and still do not
  // count as invalid.
  for (const char* r : {"5", "6"}) EXPECT_TRUE(nc::EhRegimeEspecialTributacaoInvalido(r));
  for (const char* r : {"1", "0", "", "56", " 5"}) EXPECT_FALSE(nc::EhRegimeEspecialTributacaoInvalido(r));
}

TEST_F(NotaControl, LoteDeCadaAmbienteComoODouradoAssinadoEAceito) {
  struct Caso {
    const char* ambiente;
    const char* dourado;
    const char* serie;
    const char* municipio;
  };
  // Environment 2 replaces the series with 8 and the municipality of the service with 999;
  // environment 1 sends the real A and 8105. The customer's own city stays 8105 in both.
  for (const Caso& c :
       {Caso{"2", "notacontrol_homologacao.xml", "8", "999"}, Caso{"1", "notacontrol_producao.xml", "A", "8105"}}) {
    SCOPED_TRACE(c.ambiente);
    // Both passes share one fixture and the same file names, so requests, protocol rows, counter
    // and files are put back first. Otherwise the second pass could succeed on what the first
    // left, and Enviado would see two requests.
    FFake->Limpar();
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6");
    FConexao->ExecuteDirect("UPDATE CFGNFSE SET TIPOAMBIENTE = ?", {QString::fromLatin1(c.ambiente)});
    for (const QString& f : Arquivos()) QFile::remove(FPasta.filePath(f));
    FFake->Responder("/nc", kAcao, Resposta(kAceito));
    const QString texto = Gerar();

    const QString lote = "NOTACONTROL_ENVIO_LOTE_7_240302140509123.xml";
    const QByteArray bytes = Bytes(lote);
    ASSERT_FALSE(bytes.isEmpty()) << texto.toStdString();
    // Latin-1 bytes, as the declaration says.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio"));
    EXPECT_TRUE(bytes.contains("Associa\xe7\xe3o S\xe3o Jo\xe3o"));
    // Latin-1 maps each byte to the character of the same number, so this decoding cannot fail or
    // lose anything. The next check makes sure that neither of the two internal markers, {sub} and
    // {exc}, is left in the finished file.
    const QString arquivo = QString::fromLatin1(bytes);
    EXPECT_FALSE(arquivo.contains("{sub}") || arquivo.contains("{exc}"));
    EXPECT_TRUE(Dourado(QString::fromLatin1(c.dourado), arquivo));
    // From the layout and the two invoices: the CPF client first, the second
    // invoice without ISS, so its ISS and rate are the zero marker's value.
    const QString segunda = QStringLiteral("(//*[local-name()='InfRps'])[2]");
    // Some values are translated on the way: the cultural incentive stored as 0 is sent as 2.
    // Nothing is withheld, so the net value equals the 1000.00 of services. The second invoice's
    // ISS and rate are compared through number(), which accepts 0 and 0.00 alike.
    EXPECT_TRUE(test::XmlTemValores(arquivo, {{"namespace-uri(/*)", kNsEnvio},
                                              {"LoteRps/@id", "lote"},
                                              {"LoteRps/NumeroLote", "7"},
                                              {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
                                              {"LoteRps/InscricaoMunicipal", "12345"},
                                              {"LoteRps/QuantidadeRps", "2"},
                                              {"count(//*[local-name()='InfRps'])", "2"},
                                              {"InfRps[1]/IdentificacaoRps/Serie", c.serie},
                                              {"InfRps[1]/OptanteSimplesNacional", "1"},
                                              {"InfRps[1]/IncentivadorCultural", "2"},
                                              {"InfRps[1]/Servico/Valores/ValorServicos", "1000.00"},
                                              {"InfRps[1]/Servico/Valores/IssRetido", "2"},
                                              {"InfRps[1]/Servico/Valores/ValorIss", "25.00"},
                                              {"InfRps[1]/Servico/Valores/ValorIssRetido", "0.00"},
                                              {"InfRps[1]/Servico/Valores/Aliquota", "2.50"},
                                              {"InfRps[1]/Servico/Valores/ValorLiquidoNfse", "1000.00"},
                                              {"number(" + segunda + "//*[local-name()='ValorIss'])", "0"},
                                              {"number(" + segunda + "//*[local-name()='Aliquota'])", "0"},
                                              {"InfRps[1]/Servico/ItemListaServico", "1701"},
                                              {"InfRps[1]/Servico/MunicipioPrestacaoServico", c.municipio},
                                              {"InfRps[1]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
                                              {"InfRps[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
                                              {"InfRps[1]/Tomador/Endereco/Cidade", "8105"},
                                              {"InfRps[1]/Tomador/Contato/Telefone", "00001234"},
                                              {"InfRps[1]/Tomador/Contato/Email", "contas@cliente.com.br"}}));
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    // The list above looks at the first invoice's series and municipality; these loops extend the
    // check to the second. They would pass on an empty result, but the count of two InfRps and the
    // first invoice's values are already checked.
    for (const XmlNode& s :
         TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='IdentificacaoRps']/*[local-name()='Serie']"))
      EXPECT_EQ(s.Text(), c.serie);
    for (const XmlNode& m :
         TnXmlUtils::SelectNodes(doc.DocumentElement(), "//*[local-name()='MunicipioPrestacaoServico']"))
      EXPECT_EQ(m.Text(), c.municipio);

    const QByteArray assinado = Bytes("NOTACONTROL_ENVIO_LOTE_7_ASSINADO_240302140509123.xml");
    ASSERT_TRUE(assinado.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><EnviarLoteRpsEnvio"));
    // One signature, over LoteRps, in the file's bytes and in what was sent.
    EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(
                  FPasta.filePath("NOTACONTROL_ENVIO_LOTE_7_ASSINADO_240302140509123.xml")),
              QStringList{"LoteRps"});
    // The signature is checked again on the text taken from the envelope, because a change of
    // characters while escaping or encoding would break the digest even with a correct file on
    // disk.
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(Enviado()), QStringList{"LoteRps"});
    // Position 0 means that the header starts with the SOAP 1.2 media type; parameters such as a
    // charset may follow it.
    EXPECT_EQ(FFake->Pedidos()[0].tipo.find("application/soap+xml"), 0u) << FFake->Pedidos()[0].tipo;

    // The reply's batch in the message, the run's batch in the row.
    EXPECT_TRUE(
        texto.contains("O lote RPS nº 8 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                       "recebimento é NC-PROT-1."))
        << texto.toStdString();
    // Finds the row by protocol and by the run's data and reads its batch, 7. The series kept is
    // the invoice's own A, even in the environment where the batch carried 8, so the row can still
    // be matched to the invoices.
    EXPECT_EQ(nDMSQLDataSet()
                  .PegarValorCampo("LOTERPSPROTOCOLO", "NUMEROLOTERPS",
                                   "PROTOCOLORECEB = 'NC-PROT-1'"
                                   " AND STATUS = '2' AND SERIERPSORIGINAL = 'A' AND NUMERONSINICIO = 1"
                                   " AND NUMERONSFIM = 2")
                  .toInt(),
              7);
    EXPECT_EQ(NumeroLote(), 7);
    EXPECT_FALSE(Bytes("NOTACONTROL_LOTE_7_ENVIO_RESPOSTA_240302140509123.xml").isEmpty());
  }
}

TEST_F(NotaControl, NotaSemAliquotaTomaAAliquotaPadraoDoEscritorio) {
  // The first invoice keeps its own 2.5 %; the second has none and takes the office's 3 %.
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 3");
  DMPtr<TnDMPowerParam> p = Criar();
  // The factory's pointer is of the base type, and the switch that skips the sending sits in the
  // context of the derived one. A cast by reference throws if the factory ever returns something
  // else.
  dynamic_cast<TZuliGerarArqRPS&>(*p).Contexto().FIgnorarEnvio = true;
  const QString texto = Executar(*p);
  const QString arquivo = QString::fromLatin1(Bytes("NOTACONTROL_ENVIO_LOTE_7_240302140509123.xml"));
  EXPECT_TRUE(test::XmlTemValores(
      arquivo, {{"InfRps[1]/Servico/Valores/Aliquota", "2.50"}, {"InfRps[2]/Servico/Valores/Aliquota", "3.00"}}))
      << texto.toStdString();
}

TEST_F(NotaControl, RecusaListaAsMensagensEExplicaORegimeDeRibeiraoPreto) {
  struct Caso {
    const char* nome;
    int municipio;
    std::string mensagens;
    QStringList esperado;
    bool dica;
  };
  // The hint depends on more than the code. The first case has E160 in Ribeirão Preto but along
  // with another problem and text, and gets no hint. The second has it alone, in lower case, and
  // gets it. The third repeats that problem in another city, without a hint.
  const Caso casos[] = {
      {"duas",
       3543402,
       Mensagem("E10", "RPS ja informado") + Mensagem("E160", "Regime"),
       {"[Erro] O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado",
        "E160 - Regime"},
       false},
      {"ribeirao",
       3543402,
       Mensagem("e160", "estrutura invalida"),
       {"[Erro] O sistema da prefeitura recusou o lote RPS devido a 1 problema(s).", "e160 - estrutura invalida"},
       true},
      {"outra cidade", 4205407, Mensagem("E160", "estrutura invalida"), {}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    // SetUp is not needed between cases: a refusal leaves no protocol row and does not move the
    // counter, as the end of the loop checks, so the city and the reply are all that change.
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET CODIGOFEDERAL = ? WHERE CODIGOMUNIC = 8105", {c.municipio});
    FFake->Responder("/nc", kAcao, Resposta(Recusa(c.mensagens)));
    const QString texto = Gerar();
    for (const QString& linha : c.esperado) EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    EXPECT_EQ(texto.contains("A estrutura do XML foi rejeitada devido a 2 RPSs com \"Regime Especial Tributação\" "
                             "inválido para o município de Ribeirão Preto-SP"),
              c.dica)
        << texto.toStdString();
    if (c.dica) {
      // The invoices are listed with series 8, the one that environment 2 writes in the batch, and
      // not with their own A.
      EXPECT_TRUE(texto.contains("Número: 1, série: 8")) << texto.toStdString();
      EXPECT_TRUE(texto.contains("Número: 2, série: 8"));
      EXPECT_TRUE(texto.contains("menu Movimentos \\ Faturamento \\ Complemento Nota Fiscal - RPS"));
    }
    EXPECT_TRUE(texto.contains("Para mais informações, consulte o arquivo: " +
                               FPasta.filePath("NOTACONTROL_LOTE_7_ENVIO_RESPOSTA_240302140509123.xml")))
        << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    // A refused batch does not use up its number: the counter stays at 6, so 7 can be sent again
    // after the correction.
    EXPECT_EQ(NumeroLote(), 6);
  }
}

TEST_F(NotaControl, FalhaDoEnvioNaoRegistraNada) {
  // The status and the delay, in milliseconds, are handed to the fake with the body.
  struct Caso {
    const char* nome;
    std::string corpo;
    int status;
    int atraso;
    bool logNomeado;  // the log of the exchange named to the user
  };
  const std::string falha =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault><soap:Code>"
      "<soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang=\"pt\">Servico fora do ar"
      "</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>";
  // Each case fails at another point: an HTTP error, a SOAP fault, a reply with status 200 that is
  // not XML, and one that arrives too late. The late one holds a valid acceptance and takes 4000
  // ms against the limit of 1500, so what is tested is the limit and not the content.
  for (const Caso& c :
       {Caso{"500", "erro interno", 500, 0, true}, Caso{"fault", falha, 500, 0, true},
        Caso{"sem XML", "isto nao e XML", 200, 0, true}, Caso{"tempo", Resposta(kAceito), 200, 4000, true}}) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    FFake->Responder("/nc", kAcao, c.corpo, c.status, c.atraso);
    const QString texto = Gerar();
    EXPECT_TRUE(texto.contains("[Erro] Erro ao enviar o Lote RPS para o sistema da prefeitura: "))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("recebido com sucesso"));
    EXPECT_EQ(texto.contains("Para mais informações, consulte o arquivo"), c.logNomeado) << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(NumeroLote(), 6);
  }
}

TEST_F(NotaControl, RespostaIlegivelFicaGuardadaSemProtocolo) {
  // The reply is well-formed, but its batch number is not a number and it has no protocol. It is
  // kept on disk and its path is shown, since the municipality did answer and the user may need to
  // see what it said.
  FFake->Responder("/nc", kAcao, Resposta("<EnviarLoteRpsResposta><NumeroLote>x</NumeroLote></EnviarLoteRpsResposta>"));
  const QString texto = Gerar();
  const QString arquivo = FPasta.filePath("NOTACONTROL_LOTE_7_ENVIO_RESPOSTA_240302140509123.xml");
  EXPECT_TRUE(texto.contains("[Erro] A resposta da prefeitura não pôde ser lida") && texto.contains(arquivo))
      << texto.toStdString();
  EXPECT_TRUE(QFile::exists(arquivo));
  EXPECT_EQ(Protocolos(), 0);
}

TEST_F(NotaControl, RespostaMutiladaEhRecusadaSemQueda) {
  // One module serves all copies, so this also covers that a run after a failed reading starts
  // clean.
  DMPtr<TnDMPowerParam> p = Criar();
  const int lidas = test::LerMutacoes(
      QByteArray::fromStdString(kAceito), {.maximo = 25, .limiteMs = 8000}, [&](const QByteArray& copia) {
        FFake->Limpar();
        // A mutation may leave the reply readable, and then the batch is registered. The row is
        // deleted so that the next copy starts without it.
        FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
        FFake->Responder("/nc", kAcao, Resposta(copia.toStdString()));
        const QString texto = Executar(*p);
        // A damaged reply has to end in a confirmation or in a handled error; the exception marker
        // would mean that the failure escaped to the general handler.
        EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("[Confirmação]") || texto.contains("[Erro]")) << texto.toStdString();
      });
  EXPECT_GT(lidas, 1);
}

TEST_F(NotaControl, SegundaExecucaoLeOEnderecoDeNovo) {
  FFake->Responder("/nc", kAcao, Resposta(kAceito));
  FFake->Responder("/nc2", kAcao, Resposta(kAceito));
  // The same module runs twice with the configuration changed in between. An address kept from the
  // first run would send the second request to /nc again.
  DMPtr<TnDMPowerParam> p = Criar();
  Executar(*p);
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {Chaves(FFake->url("/nc2"))});
  const QString texto = Executar(*p);
  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  EXPECT_EQ(pedidos[0].caminho, "/nc");
  EXPECT_EQ(pedidos[1].caminho, "/nc2");
}

TEST_F(NotaControl, ProblemasDaFaixaImpedemOLote) {
  struct Caso {
    const char* nome;
    const char* sql;
    QStringList linhas;
  };
  // The cases cover a CEP of seven digits with a blank district, a missing house number, a total
  // of zero and a character outside ISO-8859-1. An invoice without items is reported as cancelled,
  // and when that leaves none in the range there is a further message. The number, value and
  // character cases touch invoice 2 alone, yet the whole batch is held back.
  const Caso casos[] = {
      {"cep e bairro",
       "UPDATE CLIENTE SET CEPENDERCLIENTE = '8801510', BAIRROENDERCLIENTE = ' '",
       {"RPS \"A 1\": Cliente 8 com CEP incorreto :8801510", "RPS \"A 2\": Cliente 9 com CEP incorreto :8801510",
        "RPS \"A 1\": Cliente 8 com BAIRRO incorreto : "}},
      {"numero",
       "UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 9",
       {"RPS \"A 2\": Cliente 9 com NUMERO incorreto :"}},
      {"valor",
       "UPDATE SERVICONOTA SET VALORBRUTO = 0 WHERE NUMERONS = 2",
       {"RPS \"A 2\": Nota Fiscal2 com Valor Total = 0,00"}},
      {"fora do latin-1",
       "UPDATE CLIENTE SET COMPLENDERCLIENTE = 'Sala €1' WHERE CODIGOCLIENTE = 9",
       {"RPS \"A 2\": O campo Complemento tem o caractere \"€\", que o arquivo do lote (ISO-8859-1) não comporta: "
        "corrija o cadastro."}},
      {"sem itens",
       "DELETE FROM SERVICONOTAITEM",
       {"RPS \"A 1\": Não foi possível incluir o RPS no lote pois já está cancelado.",
        "Nenhuma nota da faixa informa pôde ser incluída no lote RPS"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    // An acceptance is staged although no request is expected. Should a batch slip through, it
    // would succeed and show up in the list of requests and in the counter, instead of hiding
    // behind a sending error.
    FFake->Responder("/nc", kAcao, Resposta(kAceito));
    FConexao->ExecuteDirect(QString::fromUtf8(c.sql));
    const QString texto = Gerar();
    for (const QString& l : c.linhas) EXPECT_TRUE(texto.contains(l)) << l.toStdString() << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains("[Aviso] Lote RPS não gerado")) << texto.toStdString();
    // The check comes before any writing, so not even the unsigned batch is left in the folder.
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_TRUE(FFake->Pedidos().empty());
    EXPECT_EQ(NumeroLote(), 6);
  }
}

TEST_F(NotaControl, CertificadoChamadoNenhumServe) {
  QTemporaryDir pasta;
  // The file name starts with "Nenhum", Portuguese for "none". A certificate called that has to
  // count as a real choice and not as the absence of one.
  ASSERT_TRUE(QFile::copy(nfse_teste::pki().clientePfx(), pasta.filePath("Nenhum X.p12")));
  Settings::current().setValue("NfseCertificadosPasta", pasta.path());
  // The password's key ends with the certificate's file name, extension included, so it has to
  // match the copy made above.
  Settings::current().setValue("NfseSenhaCertificado_Nenhum X.p12", nfse_teste::kSenhaPfx);
  FFake->Responder("/nc", kAcao, Resposta(kAceito));
  const QString texto = Gerar();
  // The settings outlive the test, and this folder is deleted when the test ends. The shared
  // folder is put back before the checks so that later tests find their certificate.
  Settings::current().setValue("NfseCertificadosPasta", nfse_teste::pki().pasta);
  EXPECT_FALSE(texto.contains("você deve escolher um certificado")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("recebido com sucesso")) << texto.toStdString();
}

TEST_F(NotaControl, SemEnvioOLoteFicaAssinado) {
  DMPtr<TnDMPowerParam> p = Criar();
  dynamic_cast<TZuliGerarArqRPS&>(*p).Contexto().FIgnorarEnvio = true;
  const QString texto = Executar(*p);
  // Skipping the sending still signs: both the plain and the signed batch are there. No reply file
  // exists, and the counter does not move because nothing was registered.
  EXPECT_EQ(Arquivos(), (QStringList{"NOTACONTROL_ENVIO_LOTE_7_240302140509123.xml",
                                     "NOTACONTROL_ENVIO_LOTE_7_ASSINADO_240302140509123.xml"}))
      << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
  EXPECT_EQ(NumeroLote(), 6);
}

TEST_F(NotaControl, SemInscricaoMunicipalNadaEhGerado) {
  FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = NULL");
  const QString texto = Gerar();
  // The two lines are matched as one text, so the missing registration has to be followed directly
  // by the notice that no batch was generated.
  EXPECT_TRUE(texto.contains("Prestador dos servicos sem INSCRIÇÃO MUNICIPAL.\n[Aviso] Lote RPS não gerado"))
      << texto.toStdString();
  EXPECT_TRUE(Arquivos().isEmpty());
}

TEST_F(NotaControl, SemCertificadoOLoteFicaSemEnvio) {
  QTemporaryDir vazia;
  // An empty folder leaves no certificate to pick. The batch is still written unsigned, but
  // signing and sending need the certificate, so the run ends there with one file and no request.
  Settings::current().setValue("NfseCertificadosPasta", vazia.path());
  const QString texto = Gerar();
  Settings::current().setValue("NfseCertificadosPasta", nfse_teste::pki().pasta);
  EXPECT_TRUE(texto.contains("[Erro] Para enviar o Lote RPS, você deve escolher um certificado da lista."))
      << texto.toStdString();
  EXPECT_EQ(Arquivos(), QStringList{"NOTACONTROL_ENVIO_LOTE_7_240302140509123.xml"});
  EXPECT_TRUE(FFake->Pedidos().empty());
}

}  // namespace
