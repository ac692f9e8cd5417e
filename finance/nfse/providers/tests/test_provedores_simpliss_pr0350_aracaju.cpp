// SimplISS (38/80), PR0350 (74), Aracaju (106) and Curitiba (13) on the
// providers' test office against the loopback HTTPS fake, with the
// municipality's real clients where this installation has them: files and
// requests against their goldens and schemas, signatures checked by the xmlsec library,
// answers and lots, the queries.
#include "mutacao.h"
#include "provedores_lote_teste.h"

using namespace zuli::provedores_teste;

namespace {

// ---- PR0350 ---------------------------------------------------------------------

class PR0350 : public EscritorioProvedores {
 protected:
  // The base set-up runs first, then one registration per WSDL client name is added, whose factory
  // builds a ClienteDuble from the configuration it is handed. The three names cover the three
  // calls PR0350 makes: the send, the situation query and the batch query.
  void SetUp() override {
    EscritorioProvedores::SetUp();
    for (const char* nome :
         {"TWsdlServicoEnviarPR0350", "TWsdlServicoConsultarSituacaoLotePR0350", "TWsdlServicoConsultarLotePR0350"})
      FDubles.emplace_back(nome, [](const nfse::ConfigServicoWsdl& c) { return std::make_unique<ClienteDuble>(c); });
  }
  // A std::list builds each registration in place and does not move it afterwards, so the type
  // needs neither copy nor move. The registrations live as long as the fixture object, which
  // googletest builds anew for each test.
  std::list<nfse::RegistroServicoWsdl> FDubles;
};

// Each query names the office and the protocol the send answered, as it came.
const std::vector<platform::test::ValorXml> kValoresDaConsulta{
    {"Prestador/Cnpj", "11222333000181"}, {"Prestador/InscricaoMunicipal", "12345"}, {"Protocolo", "12&3<"}};

// One Gerar call runs the whole exchange: it writes the batch file, sends it, pauses, asks the
// situation and then asks for the batch. The test first checks the file and then the three bodies
// in the order they went out.
TEST_F(PR0350, LoteAssinadoEnviadoEConsultado) {
  // The municipality's schema knows the natures 1 to 6.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1");
  // The answers must be in place before Gerar, because the send and both queries happen inside
  // that single call.
  FFake->Responder("/envio", "Envio_Lote", kAceito);
  FFake->Responder("/consulta", "Consulta_Situacao_Lote", Situacao(4));
  FFake->Responder("/consulta", "Consulta_Lote", kLote);
  const QString texto = Gerar(74);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(arquivo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  EXPECT_TRUE(Dourado("pr0350_lote.xml", arquivo));
  EXPECT_TRUE(platform::test::XmlTemValores(
      arquivo, ValoresAbrasf1(QString(kGinfes) + "/servico_enviar_lote_rps_envio_v03.xsd")));
  // The types namespace on the five children of the lot, none below them.
  const QString tipos = QString(" xmlns=\"%1/tipos_v03.xsd\"").arg(kGinfes);
  // The count and the loop below work together: five declarations in all, and each of five
  // distinct names found with one, leave exactly one per name and none on any other element.
  EXPECT_EQ(arquivo.count(tipos), 5);
  for (const char* e : {"NumeroLote", "Cnpj", "InscricaoMunicipal", "QuantidadeRps", "ListaRps"})
    EXPECT_TRUE(arquivo.contains(QString("<%1").arg(e) + tipos)) << e;
  EXPECT_TRUE(
      arquivo.contains(QString("<EnviarLoteRpsEnvio xmlns=\"%1/servico_enviar_lote_rps_envio_v03.xsd\"").arg(kGinfes)));
  EXPECT_TRUE(texto.contains("RPS não foi incluído no lote")) << texto.toStdString();

  const QStringList corpos = Corpos();
  // This stops the test on a wrong count, because the bodies are indexed from 0 to 2 below: 0 is
  // the send, 1 the situation query, 2 the batch query.
  ASSERT_EQ(corpos.size(), 3) << texto.toStdString();
  EXPECT_TRUE(Dourado("pr0350_envio.xml", corpos[0]));
  EXPECT_TRUE(platform::test::XmlTemValores(
      corpos[0], ValoresAbrasf1(QString(kGinfes) + "/servico_enviar_lote_rps_envio_v03.xsd")));
  // The result lists the signed elements by name. A single LoteRps means the batch as a whole is
  // signed and the RPS inside it carry no signature of their own; the Curitiba test shows the
  // other arrangement.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(corpos[0]), QStringList{"LoteRps"});
  // The signature has to follow the closing tag of the batch as its sibling, not sit inside the
  // element it signs.
  EXPECT_TRUE(corpos[0].contains(QRegularExpression("</LoteRps><Signature")));
  // The signed batch is the municipality's schema.
  EXPECT_EQ(
      ValidarXmlSchema(corpos[0], ZULI_XSD_DIR "/GINFES/servico_enviar_lote_rps_envio_v03.xsd").join('|').toStdString(),
      "");
  // Both queries signed over their root, the protocol escaped.
  const char* raizes[] = {"ConsultarSituacaoLoteRpsEnvio", "ConsultarLoteRpsEnvio"};
  // The index starts at 1 to skip the send, so the root names are read at i - 1: body 1 has to
  // open with ConsultarSituacaoLoteRpsEnvio and body 2 with ConsultarLoteRpsEnvio.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_TRUE(Dourado(QString("pr0350_consulta_%1.xml").arg(i), corpos[i]));
    EXPECT_TRUE(platform::test::XmlTemValores(corpos[i], kValoresDaConsulta));
    EXPECT_TRUE(corpos[i].startsWith(QString("<%1 ").arg(raizes[i - 1]))) << corpos[i].left(80).toStdString();
    EXPECT_TRUE(corpos[i].contains("<Protocolo>12&amp;3&lt;</Protocolo>"));
    EXPECT_TRUE(corpos[i].contains(" Id=\"consultar\""));
    EXPECT_EQ(nfse_teste::VerificarAssinaturas(corpos[i]), QStringList{raizes[i - 1]});
  }
  // The protocol is stored as plain text. Only the XML bodies carry it escaped, as 12&amp;3&lt;,
  // so escaping must happen when a request is written and not when the protocol is saved.
  EXPECT_EQ(ProtocoloGravado(), "12&3<");
  // The list holds every pause the test clock recorded, so this asks for one pause of 1000 in the
  // whole run: situation 4 leads to the batch query without another wait.
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
}

// Refusal, a reply without protocol, a fault, garbage, a time-out: no row, nothing marked, the log named; the lot
// still moves.
TEST_F(PR0350, RespostasDoEnvio) {
  // The path can be computed once for all the cases because each run generates lot 7, and the lot
  // number is part of the log's name.
  const QString log = FPasta.filePath("Envio_Lote_7_response.xml");
  // The limit of 300 ms is well under the 1500 ms delay of the last case, which therefore times
  // out, while the undelayed cases have time to answer.
  Settings::current().setValue("HttpTempoLimiteMs", 300);
  // A unique_ptr used as a scope guard: its deleter removes the setting when the test ends, also
  // when it ends early. The pointer is only there to be non-null, since a null one would skip the
  // deleter, and the deleter ignores it.
  const std::unique_ptr<void, void (*)(void*)> restaurar(
      this, [](void*) { Settings::current().remove("HttpTempoLimiteMs"); });
  struct Resposta {
    std::string corpo;
    int status;
    QStringList esperado;
    int atrasoMs = 0;
  };
  // The rows run from a well-formed refusal down to no answer in time. A message without a
  // correction still ends in its separator, as in "E20 - CNPJ invalido - ". The last row holds a
  // good answer on purpose: arriving late, it must not be taken as accepted.
  const Resposta respostas[] = {
      {kRecusado,
       200,
       {"O sistema da prefeitura recusou o lote RPS devido a 2 problema(s).", "E10 - RPS ja informado - Troque",
        "E20 - CNPJ invalido - "}},
      {kSemProtocolo, 200, {"O sistema da prefeitura recusou o lote RPS devido a 1 problema(s)."}},
      {kFalha, 500, {"Servico fora do ar"}},
      {"\x01 nada disso <<", 200, {}},
      {kAceito, 200, {"O envio do lote RPS não foi concluído"}, 1500},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    // The stored lot goes back to 6 before each case, so the 7 expected at the end can only come
    // from this run and not from the one before it.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    FFake->Responder("/envio", "Envio_Lote", r.corpo, r.status, r.atrasoMs);
    const QString texto = Gerar(74);
    // The log line is added to the expected lines of each case, so even the garbage answer, which
    // has no line of its own, has to point the user to the file.
    for (const QString& linha : r.esperado + QStringList{"Para mais informações, consulte o arquivo: " + log})
      EXPECT_TRUE(texto.contains(linha)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    // One request is the send alone. Without a stored protocol there is nothing to ask, so no
    // query may follow.
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
    EXPECT_EQ(NumeroLote(), 7);
  }
}

// The taxation code, one table: nine characters once cleaned, the stored text quoted.
TEST_F(PR0350, CodigoDeTributacao) {
  // The two flags are separate because the messages are: a missing code gives its own line and
  // also the "inválido" line with nothing between the parentheses, while a malformed one gives
  // only the latter.
  struct Caso {
    QVariant codigo;
    bool passa;
    bool semCodigo;
  };
  // Punctuation is dropped before counting: 01.234.567-8 leaves nine characters and passes,
  // 1234.5678 leaves eight and is refused. AB1234567 shows that letters count too, although the
  // message speaks of digits.
  const Caso casos[] = {{"01.234.567-8", true, false},
                        {"AB1234567", true, false},
                        {"1234.5678", false, false},
                        {QVariant(), false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toString().toStdString());
    // The file of an earlier passing case would otherwise still be there, and Arquivo() would find
    // it for a case that has to produce none.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = ? WHERE NUMERONS = 1", {c.codigo});
    const QString texto = Gerar(74);
    EXPECT_EQ(texto.contains("Complemento da nota não possui Código de Tributação de Serviço."), c.semCodigo);
    EXPECT_EQ(texto.contains(QString("O Código de Tributação de Serviço informado no complemento da nota (%1) é "
                                     "inválido. O mesmo deve ser formado por 9 dígitos.")
                                 .arg(c.codigo.toString())),
              !c.passa)
        << texto.toStdString();
    // Only invoice 1 is changed, yet its bad code keeps the whole batch from being written,
    // including the invoices that are in order.
    EXPECT_EQ(!Arquivo().isEmpty(), c.passa);
  }
}

// ---- Aracaju --------------------------------------------------------------------

class Aracaju : public EscritorioProvedores {};

// The certificate is presented on the connection and the XML goes out unsigned. Lot 15 is passed
// instead of the default, so the file, the batch Id and the stored lot can be seen to follow the
// argument.
TEST_F(Aracaju, LoteSemAssinaturaCertificadoNoTls) {
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kAceito));
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(3)));
  // Blank lines in the answer read as none.
  std::string comLinhas = kLote;
  // The line breaks go in right before the invoice list, between elements, where they must not
  // change what is read from the answer.
  comLinhas.insert(comLinhas.find("<ListaNfse>"), "\n\n");
  FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", comLinhas));
  const QString texto = Gerar(106, 15);

  const QString arquivo = Arquivo(15);
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("aracaju_lote.xml", arquivo));
  EXPECT_TRUE(platform::test::XmlTemValores(arquivo, ValoresAbrasf1(kNs2, 15)));
  TnXMLDocument doc;
  doc.LoadFromXML(arquivo);
  EXPECT_EQ(doc.DocumentElement().NamespaceURI(), kNs2);
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "//*[local-name()='LoteRps']/@Id"), "lote15");
  // The parentheses make [1] pick the first match of the whole document. Without them XPath would
  // apply the index under each parent and could select one element per RPS.
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "(//*[local-name()='InfRps'])[1]/@Id"), "InfRps1");
  EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), "(//*[local-name()='ItemListaServico'])[1]"), "1719");
  // Namespace and Id spelling mapped, it is the published schema.
  const QString mapeado =
      QString(arquivo).remove(QRegularExpression("^<\\?xml[^>]*\\?>")).replace(kNs2, kNs1).replace(" Id=\"", " id=\"");
  EXPECT_EQ(ValidarXmlSchema(mapeado, ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 3u) << texto.toStdString();
  // A certificate has to come with each of the three requests, the queries as well as the send.
  for (const auto& p : pedidos) EXPECT_FALSE(p.cliente.empty()) << p.acao;
  // The SOAP body carries the message as text inside msg, so it is unwrapped before it can be
  // compared, searched or validated as XML.
  const QString enviado = TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(pedidos[0].corpo), "msg");
  EXPECT_FALSE(enviado.contains("Signature"));
  EXPECT_TRUE(Dourado("aracaju_envio.xml", enviado));
  EXPECT_TRUE(platform::test::XmlTemValores(enviado, ValoresAbrasf1(kNs2, 15)));
  for (int i = 1; i <= 2; ++i) {
    const QString consulta = TnXmlUtils::ParseEscapedOrCDataXml(QString::fromStdString(pedidos[i].corpo), "msg");
    EXPECT_TRUE(consulta.contains("<Protocolo>12&amp;3&lt;</Protocolo>")) << consulta.toStdString();
    EXPECT_TRUE(Dourado(QString("aracaju_consulta_%1.xml").arg(i), consulta));
    EXPECT_TRUE(platform::test::XmlTemValores(consulta, kValoresDaConsulta));
    // The replacement changes the string in place, so it works on a copy. Only the namespace is
    // mapped here; unlike the batch file, the queries match the schema without respelling an
    // attribute.
    QString q = consulta;
    EXPECT_EQ(ValidarXmlSchema(q.replace(kNs2, kNs1), ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");
  }
  EXPECT_EQ(Protocolos(), 1);
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 15);
}

// The situation decides: 1 and 2 end the query with its line, 3 and 4 ask the batch.
TEST_F(Aracaju, SituacaoDoLote) {
  // A stored protocol is the precondition of a query, and this test sends no batch that would
  // leave one behind.
  ProtocoloDoLote();
  for (int s : {1, 2, 3, 4}) {
    SCOPED_TRACE(s);
    FFake->Limpar();
    // Clearing the invoice numbers undoes the marks of the previous pass. Otherwise the three
    // marked under situation 3 would still be counted under situation 4.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                     RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(s)));
    // The batch answer is registered for all four situations, so under 1 and 2 it is the client
    // that stops, not a lack of answer. The request count shows it.
    FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", kLote));
    const QString texto = Consultar(106);
    // With situation 2 one request goes out and no invoice is marked. With situation 3 the batch
    // is asked as well, which makes two requests and three marked invoices.
    const bool pede = s >= 3;
    EXPECT_EQ(FFake->Pedidos().size(), pede ? 2u : 1u) << texto.toStdString();
    EXPECT_EQ(texto.contains("[Erro] Lote ainda não processado."), !pede) << texto.toStdString();
    EXPECT_EQ(Marcadas(), pede ? 3 : 0);
  }
  // The municipality's messages: what and how to correct it.
  FFake->Limpar();
  // Limpar dropped the registered answers along with the requests, so the situation has to be
  // given again before the batch can be asked.
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(3)));
  std::string mensagens = kRecusado;
  // The refusal of a send is turned into one of a query by renaming its root. 21 is the length of
  // "EnviarLoteRpsResposta". The first search finds the opening tag; the new name does not contain
  // the old one, so the search from the end finds the closing tag.
  mensagens.replace(mensagens.find("EnviarLoteRpsResposta"), 21, "ConsultarLoteRpsResposta");
  mensagens.replace(mensagens.rfind("EnviarLoteRpsResposta"), 21, "ConsultarLoteRpsResposta");
  FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), RespostaAracaju("ConsultarLoteRps", mensagens));
  const QString texto = Consultar(106);
  EXPECT_TRUE(texto.contains("RPS ja informado - Troque")) << texto.toStdString();
  // This query shows the message and its correction without the code in front, unlike the refusals
  // of a send, which start with "E10 -".
  EXPECT_FALSE(texto.contains("E10 -")) << texto.toStdString();
}

// Accepted, then not processed: the query's line in the generator's tree; a refusal asks nothing.
TEST_F(Aracaju, AceitoAindaNaoProcessado) {
  // No answer is registered for the batch query, because situation 2 has to end the exchange after
  // two requests: the send and the situation.
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kAceito));
  FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                   RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(2)));
  QString texto = Gerar(106);
  EXPECT_TRUE(texto.contains("Lote ainda não processado.")) << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 2u);
  // The protocol stays stored although the batch is not processed yet, so that a later query can
  // still use it.
  EXPECT_EQ(Protocolos(), 1);

  // The row left by the first half has to go, or the count of 0 at the end could not show that the
  // refusal stored nothing.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  FFake->Limpar();
  FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), RespostaAracaju("RecepcionarLoteRps", kRecusado));
  texto = Gerar(106);
  EXPECT_TRUE(texto.contains("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."))
      << texto.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  EXPECT_EQ(Protocolos(), 0);
}

// A fault, an answer that is no XML and a time-out: no row, nothing marked, no query, the log named; the lot
// still moves after the file.
TEST_F(Aracaju, FalhasDoEnvio) {
  const QString log = "Para mais informações, consulte o arquivo: " + FPasta.filePath("Envio_Lote_7_response.xml");
  struct Resposta {
    const char* nome;
    std::string corpo;
    int status;
    int atrasoMs;
  };
  const Resposta respostas[] = {
      {"falha soap", kFalha, 500, 0},
      {"sem xml", "\x01 nada disso <<", 200, 0},
      {"tempo esgotado", RespostaAracaju("RecepcionarLoteRps", kAceito), 200, 1500},
  };
  for (const Resposta& r : respostas) {
    SCOPED_TRACE(r.nome);
    FFake->Limpar();
    // As in the PR0350 cases, starting from 6 makes the 7 below the work of this run: for Aracaju
    // the lot moves once the file is written, even if the send then fails.
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
    // The object lives for one pass of the loop, so the time limit is chosen per case. It is true
    // only for the row that delays its answer by 1500 ms.
    TempoLimite tempo(r.atrasoMs > 0);
    FFake->Responder("/envio", AcaoAracaju("RecepcionarLoteRps"), r.corpo, r.status, r.atrasoMs);
    const QString texto = Gerar(106);
    EXPECT_TRUE(texto.contains(log)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
    EXPECT_EQ(NumeroLote(), 7);
  }
}

// ---- SimplISS -------------------------------------------------------------------

class SimplIss : public EscritorioProvedores {};

// Bare content without a response root, since RespostaSimplIss puts the envelope around it. The
// three invoices are the ones a complete query has to mark.
const std::string kSimplIssLote = "<ListaNfse>" + Nfse(1) + Nfse(2) + Nfse(3) + "</ListaNfse>";

// SimplISS needs two requests where the others need three: after the send and the pause it asks
// for the batch at once, without a situation query. It is identified by login fields in the body,
// not by a certificate or a signature.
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
  EXPECT_TRUE(platform::test::XmlTemValores(arquivo, ValoresAbrasf1(QString::fromLatin1(kSisServico))));
  EXPECT_TRUE(arquivo.contains(QString("<sis:EnviarLoteRpsEnvio xmlns:sis=\"%1\"").arg(kSisServico)));
  EXPECT_TRUE(arquivo.contains(QString("<nfse:LoteRps xmlns:nfse=\"%1\"").arg(kSisDados)));

  const auto pedidos = FFake->Pedidos();
  ASSERT_EQ(pedidos.size(), 2u) << texto.toStdString();
  const QString corpo = QString::fromStdString(pedidos[0].corpo);
  EXPECT_EQ(pedidos[0].acao, AcaoSimplIss("RecepcionarLoteRps"));
  // No certificate is presented on the connection; the P1 and P2 fields checked below take its
  // place.
  EXPECT_TRUE(pedidos[0].cliente.empty());
  // The tag closes right after its name, so in the request the namespaces are not declared on this
  // element, while the file on disk does declare them there.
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
  // The counts close the accepted path: one protocol row, one pause, three marked invoices and the
  // lot moved to 7.
  EXPECT_EQ(Protocolos(), 1);
  EXPECT_EQ(relogio.pausas, QList<int>{1000});
  EXPECT_EQ(Marcadas(), 3) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);
}

// Refused, a fault, garbage, a time-out: no row, the lot unchanged.
TEST_F(SimplIss, Recusado) {
  // Cuts the message list out of the full refusal, because the SimplISS envelope takes content
  // without the response root. The second argument is a length: the position of the root's closing
  // tag minus the start of the list.
  const std::string recusado =
      kRecusado.substr(kRecusado.find("<ListaMensagemRetorno>"),
                       kRecusado.find("</EnviarLoteRpsResposta>") - kRecusado.find("<ListaMensagemRetorno>"));
  struct Resposta {
    std::string corpo;
    int status;
    const char* linha;
    int atrasoMs = 0;
  };
  for (const Resposta& r :
       {Resposta{RespostaSimplIss("RecepcionarLoteRps", recusado), 200,
                 "O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."},
        Resposta{kFalha, 500, "Servico fora do ar"}, Resposta{"<<nada", 200, "Envio_Lote_7"},
        Resposta{RespostaSimplIss("RecepcionarLoteRps", "<Protocolo>P-77</Protocolo>"), 200, "Envio_Lote_7", 1500}}) {
    SCOPED_TRACE(r.corpo);
    FFake->Limpar();
    TempoLimite tempo(r.atrasoMs > 0);
    FFake->Responder("/envio", AcaoSimplIss("RecepcionarLoteRps"), r.corpo, r.status, r.atrasoMs);
    // This test runs under code 38 and the others under 80, so both codes of the provider are
    // exercised.
    const QString texto = Gerar(38);
    EXPECT_TRUE(texto.contains(r.linha)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    // The lot stays at 6 after a failed send, where PR0350 and Aracaju move it to 7. That is also
    // why this loop does not have to reset it between the cases.
    EXPECT_EQ(NumeroLote(), 6);
  }
}

// The values SimplISS writes its own way, on invoice 1.
TEST_F(SimplIss, Valores) {
  // Generates the batch again and returns the text of the first element with that name. If no file
  // was written it returns "sem arquivo: " and the run's messages, so one comparison can check
  // either a value or a refusal.
  const auto valor = [this](const char* nome) {
    // Without this, a refused run would read the file of the run before it and return an old
    // value.
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FFake->Limpar();
    const QString texto = Gerar(80);
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return "sem arquivo: " + texto;
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    // Matching on the local name ignores the sis and nfse prefixes, and the parentheses limit the
    // result to the first match in the document, which belongs to invoice 1.
    return TnXmlUtils::GetText(doc.DocumentElement(), QString("(//*[local-name()='%1'])[1]").arg(nome));
  };
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2 WHERE NUMERONS = 1");
  // The rate is written as a percentage without padding: 2 gives "2" and 2.5 gives "2.5". Curitiba
  // writes the same 2 as 0.0200.
  EXPECT_EQ(valor("Aliquota"), "2");
  FConexao->ExecuteDirect("UPDATE SERVICONOTA SET ALIQISS = 2.5 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("Aliquota"), "2.5");
  EXPECT_EQ(valor("ValorIss"), "25.00");
  EXPECT_EQ(valor("InscricaoEstadual"), "251234567");
  FConexao->ExecuteDirect("UPDATE SERVICONOTAITEM SET QTDADESERVNOTAITEM = 4 WHERE NUMERONS = 1");
  EXPECT_EQ(valor("Quantidade"), "4");
  // A fractional quantity cannot be written for SimplISS, so 1.5 refuses the whole file and the
  // message quotes the value, while 4 passes as it is.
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
  // Each row gives an answer, the number of invoices it must mark and the lines it must show. E5
  // comes without a correction, and its line still keeps the final separator: "E5 - Outro - ".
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
    // An answer that yields no invoice must not be reported as a confirmation of zero.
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
  // Without a stored protocol both queries would end before reading any answer, and the mangled
  // copies would go untested.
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
    const int lidas = platform::test::LerMutacoes(
        QByteArray::fromStdString(l.valido), {.maximo = 60, .limiteMs = 6000}, [&](const QByteArray& copia) {
          // The helper hands over one damaged copy at a time. It is registered for both providers,
          // and the system being queried decides which of the two answers is used.
          FFake->Limpar();
          FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
          FFake->Responder("/consulta", AcaoSimplIss("ConsultarLoteRps"), copia.toStdString());
          // The situation answer stays intact with value 4; if it were damaged, the Aracaju query
          // could end there and not reach the mangled batch.
          FFake->Responder("/consulta", AcaoAracaju("ConsultarSituacaoLoteRps"),
                           RespostaAracaju("ConsultarSituacaoLoteRps", Situacao(4)));
          FFake->Responder("/consulta", AcaoAracaju("ConsultarLoteRps"), copia.toStdString());
          Consultar(l.sistema);
          // The valid answer marks three invoices, so a damaged copy may mark fewer but not more.
          EXPECT_LE(Marcadas(), 3);
        });
    // Guards against a hollow pass: if the limits ended the loop after a few copies, the checks
    // inside it would have proved little.
    EXPECT_GT(lidas, 10);
  }
}

// ---- Curitiba -------------------------------------------------------------------

class Curitiba : public EscritorioProvedores {};

const char* kCuritiba = "http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd";
std::string AcaoCuritiba() { return "http://www.e-governeapps2.com.br/RecepcionarLoteRps"; }
// Puts the content of a response into Curitiba's envelope without the response's own root. For
// "<A>x</A>" the first '>' is at 2 and the last '<' at 4, so one character from position 3 is
// taken: "x". The document must not begin with an XML declaration, or the cut would start after
// that instead of after the root's opening tag.
std::string RespostaCuritiba(const std::string& doc) {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><RecepcionarLoteRpsResponse"
         " xmlns=\"http://www.e-governeapps2.com.br/\"><RecepcionarLoteRpsResult>" +
         doc.substr(doc.find('>') + 1, doc.rfind('<') - doc.find('>') - 1) +
         "</RecepcionarLoteRpsResult></RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
}

// Curitiba combines both means of proof: a certificate on the connection and signatures in the
// XML. A second run in the same test then covers the refusal.
TEST_F(Curitiba, LoteAssinadoNoEnvelopeEnviado) {
  FFake->Responder("/curitiba", AcaoCuritiba(), RespostaCuritiba(kAceito));
  const QString texto = Gerar(13);

  const QString arquivo = Arquivo();
  ASSERT_FALSE(arquivo.isEmpty()) << texto.toStdString();
  EXPECT_TRUE(Dourado("curitiba_lote.xml", arquivo));
  EXPECT_TRUE(platform::test::XmlTemValores(arquivo, ValoresAbrasf1(kCuritiba)));
  EXPECT_TRUE(texto.contains("RPS não foi incluído no lote pois não possui complemento cadastrado."))
      << texto.toStdString();
  QString mapeado = QString(arquivo).remove(QRegularExpression("^<\\?xml[^>]*\\?>"));
  // Only the namespace has to be mapped for this file to fit the schema; the attribute needs no
  // respelling, as it does for Aracaju.
  mapeado.replace(kCuritiba, kNs1);
  EXPECT_EQ(ValidarXmlSchema(mapeado, ZULI_XSD_DIR "/ABRASF/nfse.xsd").join('|').toStdString(), "");

  const auto pedidos = FFake->Pedidos();
  ASSERT_GE(pedidos.size(), 1u) << texto.toStdString();
  EXPECT_EQ(pedidos[0].acao, AcaoCuritiba());
  EXPECT_FALSE(pedidos[0].cliente.empty());
  const QString envelope = QString::fromStdString(pedidos[0].corpo);
  // 11 is the length of "<soap:Body>", so a points just past the opening tag and b at the closing
  // one. The slice between them is the body's content alone.
  const qsizetype a = envelope.indexOf("<soap:Body>") + 11, b = envelope.lastIndexOf("</soap:Body>");
  const QString corpo = envelope.mid(a, b - a);
  EXPECT_TRUE(corpo.startsWith("<e:RecepcionarLoteRps xmlns=\"")) << corpo.left(80).toStdString();
  EXPECT_TRUE(corpo.endsWith("</e:RecepcionarLoteRps>"));
  EXPECT_FALSE(corpo.contains("<Rps ")) << corpo.toStdString();
  // Each of the three RPS is signed and then the batch around them, four signatures in all. They
  // are verified on the envelope as it was sent, so wrapping the batch must not have broken them.
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(envelope), (QStringList{"InfRps", "InfRps", "InfRps", "LoteRps"}));
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Log/EnviarLoteRPS_7_response.xml")));
  // The protocol is kept as soon as the send is accepted; no answer to the query is registered
  // here, and the row is there all the same.
  EXPECT_EQ(Protocolos(), 1);
  // The query follows once.
  EXPECT_GE(pedidos.size(), 2u) << texto.toStdString();
  EXPECT_EQ(NumeroLote(), 7);

  // Refused: no row, no query.
  FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
  // Forgets the earlier requests too, so the single request expected below is the refused send and
  // nothing else.
  FFake->Limpar();
  FFake->Responder("/curitiba", AcaoCuritiba(), RespostaCuritiba(kRecusado));
  const QString recusa = Gerar(13);
  EXPECT_TRUE(recusa.contains("O sistema da prefeitura recusou o lote RPS devido a 2 problema(s)."))
      << recusa.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  EXPECT_EQ(Protocolos(), 0);
}

// A fault, a body that is no XML and a time-out: the failure, its answer's log named, nothing kept.
TEST_F(Curitiba, FalhasNomeiamOLog) {
  const QString log =
      "Para mais informações, consulte o arquivo: " + FPasta.filePath("Log/EnviarLoteRPS_7_response.xml");
  struct Resposta {
    std::string corpo;
    int status;
    int atrasoMs = 0;
  };
  for (const auto& [corpo, status, atrasoMs] :
       {Resposta{kFalha, 500}, Resposta{"\x01 nada disso <<", 200}, Resposta{RespostaCuritiba(kAceito), 200, 1500}}) {
    SCOPED_TRACE(corpo);
    FFake->Limpar();
    // Built before the send and released at the end of each pass, so only the delayed answer runs
    // under the short limit.
    TempoLimite tempo(atrasoMs > 0);
    FFake->Responder("/curitiba", AcaoCuritiba(), corpo, status, atrasoMs);
    const QString texto = Gerar(13);
    EXPECT_TRUE(texto.contains(log)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("[Exceção]")) << texto.toStdString();
    EXPECT_EQ(FFake->Pedidos().size(), 1u);
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_EQ(Marcadas(), 0);
  }
}

// Values Curitiba writes its own way, on invoice 1.
TEST_F(Curitiba, Valores) {
  // Works like the SimplISS helper, with two additions: the name may be a path, and an element
  // that is absent from a written file is reported as "sem elemento" instead of looking like an
  // empty value.
  const auto valor = [this](const char* nome) {
    QFile::remove(FPasta.filePath("Lote_RPS_7.xml"));
    FFake->Limpar();
    const QString texto = Gerar(13);
    const QString arquivo = Arquivo();
    if (arquivo.isEmpty()) return "sem arquivo: " + texto;
    TnXMLDocument doc;
    doc.LoadFromXML(arquivo);
    // "Endereco/Numero": each step by its local name.
    const QString caminho = QString(nome).split(u'/').join("']/*[local-name()='");
    const auto nos =
        TnXmlUtils::SelectNodes(doc.DocumentElement(), QString("(//*[local-name()='%1'])[1]").arg(caminho));
    return nos.isEmpty() ? QString("sem elemento") : nos.first().Text();
  };
  // Despite its name, coluna holds a whole UPDATE statement with one parameter, which valor fills.
  struct Caso {
    const char* coluna;
    QVariant valor;
    const char* elemento;
    QString esperado;
  };
  // Only the first dot of the service code is dropped: 17.01 gives 1701, but 1.05.01 gives 105.01.
  // The rate becomes a fraction with four decimals, 2 giving 0.0200. Retained tax is added to the
  // tax: 25.00 and 12.50 give 37.50. A house number of 0 is valid and written, while a null one
  // refuses the file.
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
      {"UPDATE CLIENTE SET NUMENDERCLIENTE = ? WHERE CODIGOCLIENTE = 7", 0, "Endereco/Numero", "0"},
      {"UPDATE CLIENTE SET NUMENDERCLIENTE = ? WHERE CODIGOCLIENTE = 7", QVariant(), "Endereco/Numero",
       "sem arquivo: Cliente não possui NUMERO de Endereço:"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.coluna);
    FConexao->ExecuteDirect(c.coluna, {c.valor});
    const QString obtido = valor(c.elemento);
    // 13 is the length of "sem arquivo: ". What remains is the expected message, which may stand
    // anywhere in the run's output, so it is searched for and not compared whole.
    if (c.esperado.startsWith("sem arquivo"))
      EXPECT_TRUE(obtido.startsWith("sem arquivo") && obtido.contains(c.esperado.mid(13))) << obtido.toStdString();
    else
      EXPECT_EQ(obtido, c.esperado);
    // The updates stay in the database, so the office is set up again after each case. Otherwise
    // the first refused value, the long registration, would refuse the cases after it too.
    SetUp();
  }
}

// A batch that is not written still stores its lot; nothing is sent.
TEST_F(Curitiba, LoteGuardadoSemArquivo) {
  // The empty district is one of the values that refuse the file in the test above, used here to
  // reach the path where nothing is written.
  FConexao->ExecuteDirect("UPDATE CLIENTE SET BAIRROENDERCLIENTE = '' WHERE CODIGOCLIENTE = 7");
  const QString texto = Gerar(13);
  EXPECT_TRUE(texto.contains("Lote RPS não gerado.")) << texto.toStdString();
  EXPECT_TRUE(Arquivo().isEmpty());
  EXPECT_TRUE(FFake->Pedidos().empty());
  // The lot number is used up even though no file exists, so the next batch does not take 7 again.
  EXPECT_EQ(NumeroLote(), 7);
}

// A run that must not send keeps the signed batch and sends nothing; a missing address is named.
TEST_F(Curitiba, SemEnvioESemEndereco) {
  // The generator is run directly instead of through Gerar, because pEnviarLoteWebService has to
  // be 0. The provider must be chosen before the module runs.
  SistemaNfse(13);
  DMPtr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarArqRPSBase"));
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
        std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("5")},
        std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"},
        std::pair{"pEnviarLoteWebService", QStringLiteral("0")}})
    p->Param(alias).SetAsString(valor);
  p->Executar();
  const QString gerado = p->GetMsgTreeLista()->toText();
  EXPECT_FALSE(Arquivo().isEmpty()) << gerado.toStdString();
  // The signed batch is a second file beside the plain one, so the run leaves both on disk for a
  // later send.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("Lote_RPS_7_assinado.xml"))) << gerado.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty()) << gerado.toStdString();
  EXPECT_EQ(Protocolos(), 0);
  EXPECT_EQ(NumeroLote(), 7);

  // Renaming the key makes the address missing while the rest of the configuration stays as it
  // was.
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = REPLACE(CONFIGURACOES, 'Url=', 'UrlX=')");
  const QString texto = Gerar(13);
  // The message has to name the missing key, so the user knows which setting to fill in, and the
  // run has to end before any request goes out.
  EXPECT_TRUE(texto.contains("\"Url\"")) << texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

}  // namespace
