// The batch queries the base carries for the older systems: IPM's answer
// files, DSF through its port on a loopback SOAP peer, and the first Betha
// service posted by hand, with the answers it may get wrong.
#include <platform/xml.h>

#include <platform/settings.h>

#include <QFile>
#include <optional>

#include "ZuliWsdlGinfes.h"
#include "consulta_fixture.h"
#include "nfse_pki.h"

using namespace platform;
using namespace zuli::test;

namespace {

class ConsultaLegado : public BaseConsulta {
 protected:
  // The test certificate, for the paths that sign or present one.
  static void SetUpTestSuite() {
    // A static SetUpTestSuite hides the one in the base class, so the base has to be called by
    // name; it goes first, before the certificate is put in place.
    BaseConsulta::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
  }
  // Gives each call a fresh query with the standard parameters already filled in. A test that
  // needs another batch changes the parameter afterwards, since parametros() would overwrite an
  // earlier value.
  std::unique_ptr<TZuliDPConsultarLoteRPS> consulta() {
    auto q = std::make_unique<TZuliDPConsultarLoteRPS>();
    q->DataModuleCreate();
    parametros(*q);
    return q;
  }
  // Runs the query; the refusal's text, empty when none.
  QString executar(TZuliDPConsultarLoteRPS& q) {
    // Only EConsultarLote is turned into text; another exception goes through and fails the test.
    // An empty result therefore means that the batch was not ended, not that it went well: errors
    // reported by the city hall are still found in the message tree.
    try {
      q.Executar();
    } catch (const EConsultarLote& e) {
      return e.mensagem();
    }
    return QString();
  }
  // The assertion returns from this helper only, so after a failed open the test goes on without
  // the file and is marked as failed.
  void gravar(const QString& arquivo, const QByteArray& conteudo) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }
  // Matches by wildcard in the output folder, since the names of the saved requests and replies
  // end in a part the tests do not know beforehand.
  QStringList arquivos(const QString& filtro) const { return QDir(pasta()).entryList({filtro}, QDir::Files); }
};

// ---- IPM -------------------------------------------------------------------

class ConsultaIpm : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(4);
    ASSERT_TRUE(FRetorno.isValid());
    // A Windows-style folder: the separators are the program's own.
    configuracoes("PastaRetornoIPM=" + QString(FRetorno.path()).replace('/', '\\'));
    // Only batch 7 receives a protocol here, which is what lets the refusal test use batch 8 as
    // the one without.
    protocolo(7);
  }
  void resposta(int rps, const QByteArray& conteudo) {
    // The name carries batch, series and RPS: resposta(2, ...) writes s_7-A-2.xml. The query looks
    // for exactly this pattern, so a change here makes the answer go unfound.
    gravar(FRetorno.path() + QStringLiteral("/s_7-A-%1.xml").arg(rps), conteudo);
  }
  static QByteArray gerada(int rps) {
    // Builds a successful answer from the RPS number: 3 gives note 503 and code CV3. The blanks
    // around the number must be trimmed when read, and the date is day first, so 05/03/2024 is the
    // 5th of March. The unclosed b tag inside codigo_html makes the file as a whole malformed, so
    // the query has to cope with that element before it can parse the rest.
    const QByteArray n = QByteArray::number(rps);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<retorno><mensagem><codigo>00001 - Sucesso</codigo></mensagem>"
           "<numero_nfse> 50" +
           n + " </numero_nfse><cod_verificador_autenticidade>CV" + n +
           "</cod_verificador_autenticidade><data_nfse>05/03/2024</data_nfse>\n<codigo_html><html><b>not xml</html>"
           "</codigo_html></retorno>";
  }
  // Kept apart from the output folder of the query and removed together with the fixture.
  QTemporaryDir FRetorno;
};

TEST_F(ConsultaIpm, RespostasLidasNaOrdemDoLoteEArquivoVazioEhPendente) {
  resposta(1, gerada(1));
  // An existing file of zero bytes means not processed yet. It gives a warning for RPS 2 and does
  // not stop RPS 3 from being read.
  resposta(2, "");
  resposta(3, gerada(3));
  // The second pass queries again over rows that are already filled and must give the same
  // messages and values, so repeating a query does no harm to the batch.
  for (int vez = 0; vez < 2; ++vez) {
    auto q = consulta();
    EXPECT_EQ(executar(*q), "");
    // The digit before the colon is the kind of line: throughout these tests 5 goes with success,
    // 1 with a warning, 0 with an error and 4 with a hint or the path of a file. The order follows
    // the RPS in the batch.
    EXPECT_EQ(topo(*q->GetMsgTreeLista()),
              (QStringList{"5:NFSe nº 501 gerada pelo sistema da prefeitura com sucesso",
                           "1:RPS \"A 2\" ainda não foram processados pelo sistema da prefeitura:",
                           "5:NFSe nº 503 gerada pelo sistema da prefeitura com sucesso"}));
    EXPECT_EQ(textos(*q->GetMsgTreeLista()->roots().front()), QStringList{"RPS A 1"});
    EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "501");
    EXPECT_EQ(coluna(3, "NFSECODIGOVERIF").toString(), "CV3");
    EXPECT_EQ(coluna(3, "NFSEDATAEMISSAO").toDate(), QDate(2024, 3, 5));
    // Compared after trimming, so that blank padding in the column does not matter.
    EXPECT_EQ(coluna(1, "NFSESTATUS").toString().trimmed(), "1");
    EXPECT_TRUE(coluna(2, "NFSENUMERO").isNull());
  }
}

TEST_F(ConsultaIpm, RpsRecusadoMostraAMensagemDoProvedor) {
  // Well formed, but with an empty note number, which marks the RPS as not generated. This is a
  // line in the tree and not an exception: executar() still returns empty, and the provider's text
  // hangs below the line of its RPS.
  resposta(1,
           "<retorno><mensagem><codigo>00150 - Aliquota invalida</codigo></mensagem>"
           "<numero_nfse></numero_nfse><codigo_html></codigo_html></retorno>");
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  const auto& raizes = q->GetMsgTreeLista()->roots();
  ASSERT_FALSE(raizes.empty());
  EXPECT_EQ(topo(*q->GetMsgTreeLista()).first(),
            "0:RPS \"A 1\" apresentou problemas ao ser processado pelo sistema da prefeitura. NFSe não gerada");
  EXPECT_EQ(textos(*raizes.front()), QStringList{"00150 - Aliquota invalida"});
}

// An answer that does not parse ends the batch naming its file, and the
// RPS read before it are not written either.
TEST_F(ConsultaIpm, ArquivoIlegivelTerminaOLoteSemGravarNada) {
  resposta(1, gerada(1));
  // One answer is well formed but carries only the number, without the message or codigo_html
  // elements; the others are cut off or not XML. All must end the same way, with the file of RPS 2
  // named in the error.
  for (const QByteArray& ruim : {QByteArray("<retorno><numero_nfse>9</numero_nfse></retorno>"),
                                 QByteArray("<retorno><a><numero_nfse>9<codigo_html>"), QByteArray("\xff\xfe\x00<")}) {
    resposta(2, ruim);
    auto q = consulta();
    const QString erro = executar(*q);
    EXPECT_TRUE(erro.contains("s_7-A-2.xml")) << erro.toStdString();
    // RPS 1 had a good answer and is read first, so its empty column proves that nothing is
    // written until the files of the whole batch have been read.
    EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
  }
}

TEST_F(ConsultaIpm, LoteSemProtocoloEhRecusado) {
  parametros(*consulta());
  auto q = consulta();
  // Set after consulta(), which has already filled in the standard parameters. SetUp gave no
  // protocol to batch 8.
  q->Param("pNumeroLoteRPS").SetAsInteger(8);
  EXPECT_EQ(executar(*q), "Não existe protocolo de recebimento para o número de lote RPS informado.");
}

// ---- DSF -------------------------------------------------------------------

std::string dsfResposta(const char* sucesso, const std::string& erros, const std::string& lista) {
  // The alert is part of every answer built here, whatever the arguments, which is why the tests
  // that reach the messages also expect the line "1:203 - Aviso do lote".
  return "<ns1:RetornoConsultaLote xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\"><Cabecalho><CodCidade>1</CodCidade>"
         "<Sucesso>" +
         std::string(sucesso) +
         "</Sucesso></Cabecalho><Alertas><Alerta><Codigo>203</Codigo><Descricao>Aviso do lote</Descricao></Alerta>"
         "</Alertas><Erros>" +
         erros + "</Erros><ListaNFSe>" + lista + "</ListaNFSe></ns1:RetornoConsultaLote>";
}

// The values follow from the RPS number: 2 gives note 702 with code DV2, in series A like the rows
// of the batch.
std::string dsfNfse(int rps) {
  const std::string n = std::to_string(rps);
  return "<ConsultaNFSe><InscricaoPrestador>1</InscricaoPrestador><NumeroNFe>70" + n +
         "</NumeroNFe><CodigoVerificacao>DV" + n + "</CodigoVerificacao><SerieRPS>A</SerieRPS><NumeroRPS>" + n +
         "</NumeroRPS><DataEmissaoRPS>2024-03-05T10:11:12</DataEmissaoRPS></ConsultaNFSe>";
}

class ConsultaDsf : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(7);
    // The ampersand is there on purpose: a protocol put into the request without escaping would
    // make it malformed.
    protocolo(7, "PROT&7");
    configuracoes("URLAmbiente=" + FPeer.url());
  }
  PeerSoap FPeer;
  // The port is available only while this object lives. It is optional so that a test can withdraw
  // it with reset(), and in_place builds the registration directly inside it.
  std::optional<zuli::nfse::RegistroServicoWsdl> FPorta{std::in_place, "LoteRps", FabricaLoopback()};
};

TEST_F(ConsultaDsf, DuasNfseEUmAlerta) {
  // Success spelled in lower case, no errors and two notes. The summary counts the notes, and the
  // alert follows it as a line of its own.
  FPeer.respostas["consultarLote"] = dsfResposta("true", "", dsfNfse(1) + dsfNfse(2));
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  const QStringList linhas = topo(*q->GetMsgTreeLista());
  EXPECT_EQ(linhas, (QStringList{"5:A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.",
                                 "1:203 - Aviso do lote"}));
  EXPECT_EQ(coluna(2, "NFSENUMERO").toString(), "702");
  EXPECT_EQ(coluna(1, "NFSECODIGOVERIF").toString(), "DV1");
  EXPECT_EQ(coluna(1, "NFSEDATAEMISSAO").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));

  // The request: header in order, the protocol escaped as the batch number.
  TnXMLDocument pedido;
  // Parsing what the peer received is itself a check, as an unescaped ampersand in the protocol
  // would fail here.
  pedido.LoadFromXML(FPeer.corpoDe("consultarLote"));
  const XmlNode cab = pedido.DocumentElement().FindChild("Cabecalho");
  QStringList nomes;
  // Text() gives the value after unescaping, hence PROT&7 in the list below and not the escaped
  // form. Joining names and values in document order also checks the sequence of the header.
  for (const XmlNode& f : cab.ChildElements()) nomes << f.LocalName() + "=" + f.Text();
  EXPECT_EQ(nomes,
            (QStringList{"CodCidade=4205407", "CPFCNPJRemetente=11222333000181", "Versao=1", "NumeroLote=PROT&7"}));
  // As the published schema has it, once the batch number is one it takes (digits).
  EXPECT_EQ(ValidarXmlSchema(FPeer.corpoDe("consultarLote").replace("PROT&amp;7", "7"),
                             QStringLiteral(ZULI_XSD_DIR "/DSF/ReqConsultaLote.xsd")),
            QStringList());
  // Exactly one file each way: the request and the reply are both saved, with the batch number in
  // their names.
  ASSERT_EQ(arquivos("DSF_REMESSA_CONSULTA_7-*.xml").size(), 1);
  ASSERT_EQ(arquivos("DSF_RETORNO_CONSULTA_7-*.xml").size(), 1);
}

TEST_F(ConsultaDsf, SucessoComOutraCaixaEhFalhaEErroComRpsLevaPrefixo) {
  // "True" with a capital does not count as success, so the note in the list is ignored and RPS 1
  // stays without a number. The first error names an RPS through ChaveRPS and gets the prefix "RPS
  // 2, Série A: "; the second has no key and stands alone. Errors come before the alert.
  FPeer.respostas["consultarLote"] =
      dsfResposta("True",
                  "<Erro><Codigo>1305</Codigo><Descricao>Valor invalido</Descricao><ChaveRPS><InscricaoPrestador>1"
                  "</InscricaoPrestador><SerieRPS>A</SerieRPS><NumeroRPS>2</NumeroRPS></ChaveRPS></Erro>"
                  "<Erro><Codigo>1</Codigo><Descricao>Lote com erro</Descricao></Erro>",
                  dsfNfse(1));
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(topo(*q->GetMsgTreeLista()),
            (QStringList{"0:RPS 2, Série A: 1305 - Valor invalido", "0:1 - Lote com erro", "1:203 - Aviso do lote"}));
  EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
}

TEST_F(ConsultaDsf, SemEnderecoNadaEhEnviado) {
  // Replaces the settings made in SetUp, so no address is left. The gap is reported in the tree
  // with the place where the user can fill it in, and the peer must not be called.
  configuracoes("");
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(topo(*q->GetMsgTreeLista()),
            QStringList{"0:Não encontrada configuração de webservice para URLAmbiente, acesse: Cadastros \\ NFSe / "
                        "Configuração de Sistema NFSe"});
  EXPECT_EQ(FPeer.chamadas("consultarLote"), 0);
}

TEST_F(ConsultaDsf, RespostaSemOsElementosEsperadosTerminaOLote) {
  // From an answer with nothing expected in it, through one that says success but has no lists, to
  // one whose note lacks the expected fields. Claiming success is not enough: each ends the batch
  // with the name of the saved reply, so the user can open it.
  for (const std::string& ruim :
       {std::string("<Retorno/>"), std::string("<Retorno><Cabecalho><Sucesso>true</Sucesso></Cabecalho></Retorno>"),
        dsfResposta("true", "", "<ConsultaNFSe><a>1</a><b>2</b></ConsultaNFSe>")}) {
    FPeer.respostas["consultarLote"] = ruim;
    auto q = consulta();
    const QString erro = executar(*q);
    EXPECT_TRUE(erro.contains("DSF_RETORNO_CONSULTA_7-")) << ruim << " " << erro.toStdString();
    EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
  }
}

TEST_F(ConsultaDsf, PortaAusenteEhIndisponivel) {
  // With the registration gone the port cannot be found. The message names both the system, 7, and
  // the missing key, LoteRps, and it comes before a request is sent.
  FPorta.reset();
  auto q = consulta();
  EXPECT_EQ(executar(*q), "Consulta de lote RPS do sistema de NFS-e 7 não está disponível nesta instalação (LoteRps).");
  EXPECT_EQ(FPeer.chamadas("consultarLote"), 0);
}

// ---- Betha, first generation ---------------------------------------------

const char* NsBetha = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// The empty Header comes before Body, so a reader that simply took the first child of the envelope
// would get the wrong element.
std::string bethaEnvelope(const std::string& corpo) {
  return "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>" + corpo +
         "</env:Body></env:Envelope>";
}

// The note number and code follow the RPS: bethaComp(1, true) gives 801 and BV1. The cancellation
// block stands beside Nfse inside the same ComplNfse, so it belongs to that note only.
std::string bethaComp(int rps, bool cancelada) {
  const std::string n = std::to_string(rps);
  std::string c = "<ComplNfse><Nfse><InfNfse><Numero>80" + n + "</Numero><CodigoVerificacao>BV" + n +
                  "</CodigoVerificacao><DataEmissao>2024-03-05T08:00:00</DataEmissao><IdentificacaoRps><Numero>" + n +
                  "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse>";
  if (cancelada)
    c += "<NfseCancelamento><Confirmacao><Pedido/><InfConfirmacaoCancelamento><Sucesso>true</Sucesso>"
         "<DataHora>2024-03-06T09:30:00</DataHora></InfConfirmacaoCancelamento></Confirmacao></NfseCancelamento>";
  return c + "</ComplNfse>";
}

// The answer sits two levels below Body, inside the response and return elements, so it has to be
// searched for.
std::string bethaLote(const std::string& comps) {
  return bethaEnvelope(
      "<ns2:ConsultarLoteRpsResponse xmlns:ns2=\"urn:betha\"><return><ConsultarLoteRpsResposta><ListaNfse>" + comps +
      "</ListaNfse></ConsultarLoteRpsResposta></return></ns2:ConsultarLoteRpsResponse>");
}

// With this situation the query goes on to ask for the batch, which is what most Betha tests need.
// Tests that must stop earlier replace it.
const std::string BethaSituacaoOk = bethaEnvelope(
    "<r><s><ConsultarSituacaoLoteRpsResposta><NumeroLote>7</NumeroLote><Situacao>4</Situacao>"
    "</ConsultarSituacaoLoteRpsResposta></s></r>");

// Each path answers its list of bodies in turn, the last one from then on.
struct PeerBetha {
  platform::test::LoopbackPeer peer;
  std::mutex trava;
  std::map<std::string, std::vector<std::string>> respostas;
  std::map<std::string, std::vector<std::string>> pedidos;
  PeerBetha() {
    for (const char* caminho : {"/situacao", "/lote"})
      peer.srv->Post(caminho, [this, caminho](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a thread of the server while the test may be reading the same maps,
        // so both sides take the lock.
        std::lock_guard<std::mutex> g(trava);
        auto& lista = pedidos[caminho];
        lista.push_back(req.body);
        const auto& r = respostas[caminho];
        // The request has just been added, so its count is at least 1 and the index cannot fall
        // below zero. With four answers the third request gets r[2], and a fifth would still get
        // r[3]. A path without answers gives an empty body.
        res.set_content(r.empty() ? "" : r[std::min(lista.size(), r.size()) - 1], "text/xml; charset=utf-8");
      });
    peer.iniciar();
  }
  // Returns a copy made under the lock, so the caller can look at it after the lock is released.
  // Asking for a path never called gives an empty list.
  std::vector<std::string> de(const char* caminho) {
    std::lock_guard<std::mutex> g(trava);
    return pedidos[caminho];
  }
};

class ConsultaBetha : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(2);
    protocolo(7);
    // The settings are one text of key=value lines parted by CRLF. Both addresses point to the
    // same peer and differ only in the path, which lets the tests count the two steps separately.
    configuracoes(QStringLiteral("XmlNs=%1\r\nConsultaSituacao=%2\r\nConsultaLoteRPS=%3")
                      .arg(NsBetha, FPeer.peer.url("/situacao", false), FPeer.peer.url("/lote", false)));
    FPeer.respostas["/situacao"] = {BethaSituacaoOk};
  }
  // Returns the first element inside Body as text, so that the message can be checked against its
  // schema without the SOAP envelope around it.
  QString corpo(const std::string& envelope) {
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(envelope));
    return PegarNodePorNome(doc.DocumentElement(), "Body").ChildElements().value(0).XML();
  }
  PeerBetha FPeer;
};

TEST_F(ConsultaBetha, QuartaTentativaEhUsadaECanceladaGanhaEstado2) {
  // Three blank answers and then a good one. The second holds only white space and must count as
  // empty too, otherwise the query would try to parse it. The good answer comes with the fourth
  // request, the last one the query makes.
  FPeer.respostas["/lote"] = {"", " \n", "", bethaLote(bethaComp(1, true) + bethaComp(2, false))};
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(FPeer.de("/lote").size(), 4u);
  const QStringList linhas = topo(*q->GetMsgTreeLista());
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas[0], "5:A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.");
  EXPECT_TRUE(linhas[1].startsWith("4:Para maiores informações, consulte o arquivo de retorno: " + pasta()));
  // The cancelled note is still written and counted among the two; its row gets status 2 and the
  // date from the confirmation. RPS 2, without the block, keeps status 1 and no date.
  EXPECT_EQ(coluna(1, "NFSESTATUS").toString().trimmed(), "2");
  EXPECT_EQ(coluna(1, "NFSECANCELAMENTODATA").toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(9, 30)));
  EXPECT_EQ(coluna(2, "NFSESTATUS").toString().trimmed(), "1");
  EXPECT_TRUE(coluna(2, "NFSECANCELAMENTODATA").isNull());
  EXPECT_EQ(coluna(2, "NFSENUMERO").toString(), "802");

  // Betha's order: the protocol first in the situation, last in the batch,
  // which is the order the schema takes.
  const QString situacao = corpo(FPeer.de("/situacao").at(0));
  EXPECT_LT(situacao.indexOf("Protocolo>PROT-7<"), situacao.indexOf("<e:Prestador>"));
  const QString lote = corpo(FPeer.de("/lote").at(0));
  EXPECT_LT(lote.indexOf("<e:Prestador>"), lote.indexOf("Protocolo>PROT-7<"));
  EXPECT_EQ(ValidarXmlSchema(lote, ZULI_XSD_DIR "/ABRASF/nfse.xsd"), QStringList());
  // The municipal registration holds an ampersand, so it must arrive escaped.
  EXPECT_TRUE(lote.contains("<e:InscricaoMunicipal>123&amp;45</e:InscricaoMunicipal>"));
}

TEST_F(ConsultaBetha, QuatroRespostasVaziasTerminamOLote) {
  // A single blank entry is repeated for each request. After four the query gives up, and the
  // error hands the user the protocol needed to look the batch up on the city hall's site.
  FPeer.respostas["/lote"] = {""};
  auto q = consulta();
  EXPECT_EQ(executar(*q),
            "Não foi possível conectar ao sistema da prefeitura. Você precisará acessar o site da prefeitura para "
            "consultar o lote RPS selecionado. O protocolo é: PROT-7.");
  EXPECT_EQ(FPeer.de("/lote").size(), 4u);
  EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
}

TEST_F(ConsultaBetha, MensagensDaSituacaoDispensamOLote) {
  // A list of messages in place of a situation is final: they are shown as errors and the batch
  // itself is not requested. Only the text is shown here, without the code E4 in front.
  FPeer.respostas["/situacao"] = {
      bethaEnvelope("<r><s><ConsultarSituacaoLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo>"
                    "<Mensagem>Lote inexistente</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                    "</ConsultarSituacaoLoteRpsResposta></s></r>")};
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(topo(*q->GetMsgTreeLista()), QStringList{"0:Lote inexistente"});
  EXPECT_TRUE(FPeer.de("/lote").empty());
}

TEST_F(ConsultaBetha, SemNotasAvisaEPedeNovaTentativa) {
  // The reply is valid but its list is empty. That is a warning and not a failure, so executar()
  // returns empty and the user is told to try later.
  FPeer.respostas["/lote"] = {bethaLote("")};
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  const QStringList linhas = topo(*q->GetMsgTreeLista());
  ASSERT_EQ(linhas.size(), 3);
  EXPECT_TRUE(linhas[0].startsWith("1:Nenhuma nota foi gerada"));
  EXPECT_EQ(linhas[1], "4:Tente novamente mais tarde");
}

// Answers the older paths may get wrong: each ends the batch with a line
// naming what happened, and nothing is written.
TEST_F(ConsultaBetha, RespostasRuinsTerminamOLoteSemGravar) {
  // The field trecho is the piece of text that the error must contain, so each case checks that
  // the reason reaches the user and not merely that something failed.
  struct Caso {
    const char* nome;
    int status;
    std::string corpo;
    const char* trecho;
  };
  // This fault is sent with status 200, so it can be recognised only from the body. Its
  // faultstring has to appear in the error.
  const std::string falha = bethaEnvelope(
      "<env:Fault><faultcode>env:Server</faultcode><faultstring>Falha interna"
      "</faultstring></env:Fault>");
  for (const Caso& c :
       {Caso{"recusa", 500, "erro", "500"}, Caso{"não XML", 200, "<html><body>", "CONSULTAR_LOTE_RPS_RETORNO"},
        Caso{"falha SOAP", 200, falha, "Falha interna"},
        Caso{"sem InfNfse", 200, bethaLote("<ComplNfse><Nfse/></ComplNfse>"), "InfNfse"}}) {
    FPeer.respostas["/lote"] = {c.corpo};
    // Runs after the route has filled in the reply, so it can replace the status. It is limited to
    // /lote because the situation must still succeed for the query to get that far. It refers to
    // the current case, so it is set anew in each pass before the query runs.
    FPeer.peer.srv->set_post_routing_handler([&c](const httplib::Request& req, httplib::Response& res) {
      if (req.path == "/lote") res.status = c.status;
    });
    auto q = consulta();
    QString erro;
    try {
      // Called directly and not through executar(), which handles EConsultarLote alone; here
      // whatever standard exception ends the batch is accepted as long as its text fits.
      q->Executar();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(erro.contains(c.trecho)) << c.nome << ": " << erro.toStdString();
    EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull()) << c.nome;
  }
}

// ---- Giss and Ginfes --------------------------------------------------------

const QString NsGinfesEnvio = "http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd";
const QString NsGinfesTipos = "http://www.ginfes.com.br/tipos_v03.xsd";
const QString NsGinfesCab = "http://www.ginfes.com.br/cabecalho_v03.xsd";

// An RPC/encoded SOAP 1.1 peer: answers `retorno` escaped in `return`.
struct PeerGinfes {
  struct Pedido {
    std::string acao, corpo, caminho;
  };
  platform::test::LoopbackPeer peer;
  std::mutex trava;
  std::vector<Pedido> pedidos;
  std::string retorno;
  PeerGinfes() {
    // Accepts a POST on any path and records which one was used, so a wrong address shows up in a
    // comparison and not as a 404.
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> g(trava);
      pedidos.push_back({req.get_header_value("SOAPAction"), req.body, req.path});
      // The provider's XML travels as text inside return, so it is escaped here and the client
      // must unescape it before parsing. This also lets a test send a broken answer without
      // breaking the envelope.
      res.set_content(
          "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
          "<ns1:ConsultarLoteRpsV3Response xmlns:ns1=\"urn:x\"><return>" +
              QString::fromStdString(retorno).toHtmlEscaped().toStdString() +
              "</return></ns1:ConsultarLoteRpsV3Response></soapenv:Body></soapenv:Envelope>",
          "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }
  Pedido ultimo() {
    std::lock_guard<std::mutex> g(trava);
    // A copy, or an empty record when nothing has arrived, so a test that expected a request fails
    // on its comparison.
    return pedidos.empty() ? Pedido{} : pedidos.back();
  }
};

std::string ginfesLista(const std::string& prefixo) {
  // With "ns3" the inner elements become ns3:ListaNfse and so on; with an empty prefix the same
  // namespace is declared as the default. The two forms mean the same to a reader that goes by
  // namespace, and the root keeps its ns2 prefix in both.
  const std::string p = prefixo.empty() ? "" : prefixo + ":";
  const std::string decl = prefixo.empty() ? " xmlns=\"" : " xmlns:" + prefixo + "=\"";
  std::string r =
      "<ns2:ConsultarLoteRpsResposta "
      "xmlns:ns2=\"http://www.ginfes.com.br/servico_consultar_lote_rps_resposta_v03.xsd\"" +
      decl + NsGinfesTipos.toStdString() + "\"><" + p + "ListaNfse>";
  // Gives notes 601 and 602 for RPS 1 and 2, with codes GV1 and GV2.
  for (int n = 1; n <= 2; ++n) {
    const std::string t = std::to_string(n);
    r += "<" + p + "CompNfse><" + p + "Nfse><" + p + "InfNfse><" + p + "Numero>60" + t + "</" + p + "Numero><" + p +
         "CodigoVerificacao>GV" + t + "</" + p + "CodigoVerificacao><" + p + "DataEmissao>2024-03-05T10:00:0" + t +
         "</" + p + "DataEmissao><" + p + "IdentificacaoRps><" + p + "Numero>" + t + "</" + p + "Numero><" + p +
         "Serie>A</" + p + "Serie></" + p + "IdentificacaoRps></" + p + "InfNfse></" + p + "Nfse></" + p + "CompNfse>";
  }
  return r + "</" + p + "ListaNfse></ns2:ConsultarLoteRpsResposta>";
}

class ConsultaGinfes : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    sistema(6);
    protocolo(7);
    configurar("http://registro.um/");
  }
  // Writes the whole set of settings each time, so a second call changes the registration
  // namespace while the rest stays as it was. An empty ambiente stands for the address of the
  // peer.
  void configurar(const QString& registro, const QString& ambiente = QString()) {
    configuracoes(QStringLiteral("URLAmbiente=%1\r\nURLRegistro=%2\r\nNsConsultarLoteRpsEnvio=%3\r\nNsTipos=%4\r\n"
                                 "NsCabecalho=%5")
                      .arg(ambiente.isEmpty() ? FPeer.peer.url("/ServiceGinfesImpl", false) : ambiente, registro,
                           NsGinfesEnvio, NsGinfesTipos, NsGinfesCab));
  }
  std::unique_ptr<TZuliDPConsultarLoteRPS> consultaAssinada() {
    // The certificate is chosen on the query itself, after the parameters. Queries made with plain
    // consulta() leave that choice out.
    auto q = consulta();
    q->SetCertSelecionado(nfse_teste::pki().clientePfx());
    return q;
  }
  // The operation element of the last request and its parts' texts.
  struct Operacao {
    QString ns, nome;
    QStringList partes;
  };
  Operacao operacao() {
    TnXMLDocument doc;
    doc.LoadFromXML(QString::fromStdString(FPeer.ultimo().corpo));
    const XmlNode op = PegarNodePorNome(doc.DocumentElement(), "Body").ChildElements().value(0);
    Operacao r{op.NamespaceURI(), op.LocalName(), {}};
    // The parts carry XML as text, and Text() gives it back unescaped, ready to be compared or
    // parsed again.
    for (const XmlNode& p : op.ChildElements()) r.partes << p.LocalName() + "=" + p.Text();
    return r;
  }
  PeerGinfes FPeer;
};

TEST_F(ConsultaGinfes, PedidoAssinadoValidaEListaComPrefixoEhGravada) {
  // The notes come with a prefix of their own, different from that of the root element.
  FPeer.retorno = ginfesLista("ns3");
  auto q = consultaAssinada();
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(topo(*q->GetMsgTreeLista()).value(0),
            "5:A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.");
  EXPECT_EQ(coluna(2, "NFSENUMERO").toString(), "602");
  EXPECT_EQ(coluna(1, "NFSECODIGOVERIF").toString(), "GV1");

  // The header is present and holds two quote characters, an empty quoted action, which is not the
  // same as leaving it out.
  EXPECT_EQ(FPeer.ultimo().acao, "\"\"");
  const Operacao op = operacao();
  EXPECT_EQ(op.ns, "http://registro.um/");
  EXPECT_EQ(op.nome, "ConsultarLoteRpsV3");
  ASSERT_EQ(op.partes.size(), 2);
  EXPECT_EQ(op.partes[0], "arg0=<ns2:cabecalho xmlns:ns2=\"" + NsGinfesCab +
                              "\" versao=\"3\"><versaoDados>3</versaoDados></ns2:cabecalho>");
  // Drops the five characters of "arg1=" and leaves the signed request, which must fit the schema
  // with its one signature included.
  const QString pedido = op.partes[1].mid(5);
  EXPECT_EQ(ValidarXmlSchema(pedido, ZULI_XSD_DIR "/GINFES/servico_consultar_lote_rps_envio_v03.xsd"), QStringList());
  EXPECT_EQ(nfse_teste::VerificarAssinaturas(pedido).size(), 1);
  EXPECT_TRUE(pedido.contains("<p:Protocolo>PROT-7</p:Protocolo>"));

  // The namespace follows the configuration from the next call on.
  configurar("http://registro.dois/");
  auto q2 = consultaAssinada();
  EXPECT_EQ(executar(*q2), "");
  EXPECT_EQ(operacao().ns, "http://registro.dois/");
}

// Replies are known by namespace and local name, not by their prefix.
TEST_F(ConsultaGinfes, FormasDaResposta) {
  // The field grava tells whether the answer should leave a note number in the database; linhas
  // are the first lines expected in the tree.
  struct Caso {
    std::string resposta;
    QStringList linhas;
    bool grava;
  };
  const QString confirmou = "5:A consulta confirmou a geração de 2 NFSe a partir do lote selecionado.";
  for (const Caso& c :
       {Caso{ginfesLista(""), {confirmou}, true},
        Caso{"<r:ConsultarLoteRpsResposta xmlns:r=\"urn:r\" "
             "xmlns:ns4=\"urn:t\"><r:ListaMensagemRetorno><ns4:MensagemRetorno>"
             "<ns4:IdentificacaoRps><ns4:Numero>2</ns4:Numero></ns4:IdentificacaoRps><ns4:Codigo>E10</ns4:Codigo>"
             "<ns4:Mensagem>RPS ja informado</ns4:Mensagem></ns4:MensagemRetorno><ns4:MensagemRetorno><ns4:Codigo>E4"
             "</ns4:Codigo><ns4:Mensagem>Lote inexistente</ns4:Mensagem></ns4:MensagemRetorno></r:ListaMensagemRetorno>"
             "</r:ConsultarLoteRpsResposta>",
             {"0:E10 - RPS ja informado", "0:E4 - Lote inexistente"},
             false},
        Caso{"<r:ConsultarLoteRpsResposta xmlns:r=\"urn:r\"><r:Outra/></r:ConsultarLoteRpsResposta>",
             {"0:Erro Desconhecido"},
             false}}) {
    // The first case writes numbers to the rows. Without this reset the later cases, which must
    // write nothing, would find them and fail.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL");
    FPeer.retorno = c.resposta;
    auto q = consultaAssinada();
    EXPECT_EQ(executar(*q), "");
    QStringList linhas = topo(*q->GetMsgTreeLista());
    if (!c.grava) {
      ASSERT_FALSE(linhas.isEmpty());
      // When no note came back, the last line points to the saved reply. It is taken off here so
      // that the messages can be compared by themselves.
      EXPECT_TRUE(linhas.takeLast().startsWith("4:Para mais informações, consulte o arquivo " + pasta()));
    }
    // Only as many lines as the case lists are compared, so a successful query may add further
    // lines. The error that names RPS 2 gets no prefix here, unlike in the DSF answers.
    EXPECT_EQ(linhas.mid(0, c.linhas.size()), c.linhas) << c.resposta;
    EXPECT_EQ(!coluna(1, "NFSENUMERO").isNull(), c.grava) << c.resposta;
  }
}

TEST_F(ConsultaGinfes, RespostaIlegivelEFalhaTerminamOLote) {
  // Broken XML and an empty return are treated alike. The envelope is good in both, so the failure
  // comes from the content, and the error names the saved reply file.
  for (const std::string& ruim : {std::string("<a><b>"), std::string("")}) {
    FPeer.retorno = ruim;
    auto q = consultaAssinada();
    const QString erro = executar(*q);
    EXPECT_TRUE(erro.contains("GISS_CONSULTAR-LOTE-RPS-RESPOSTA")) << erro.toStdString();
    EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
  }
}

TEST_F(ConsultaGinfes, FortalezaSo58EUsaOEnderecoDoWsdl) {
  TCfgNfse cfg;
  cfg.configuracoes =
      QStringLiteral("URLAmbiente=%1?wsdl\r\nURLRegistro=http://fortaleza/").arg(FPeer.peer.url("/fortaleza", false));
  // Checks the class that the factory builds: the Fortaleza variant for 58 and another one for 6
  // and 13, even though the settings are the same.
  for (const int s : {6, 13, 58})
    EXPECT_EQ(dynamic_cast<zuli::nfse::TnWsdlGinfesFortalezaCE*>(
                  zuli::nfse::TnWsdlGinfesFactory::Build(cfg, s).get()) != nullptr,
              s == 58);
  // Travels escaped and must come back from the call as the original text.
  FPeer.retorno = "<ok/>";
  auto fortaleza = zuli::nfse::TnWsdlGinfesFactory::Build(cfg, 58);
  EXPECT_EQ(fortaleza->ConsultarLoteRpsV3("<c/>", "<p/>"), "<ok/>");
  EXPECT_EQ(FPeer.ultimo().caminho, "/fortaleza");
  const Operacao op = operacao();
  // The variant names its parts after their content, where the common service uses arg0 and arg1.
  // The order stays the same, header first.
  EXPECT_EQ(op.partes, (QStringList{"Cabecalho=<c/>", "ConsultarLoteRpsEnvio=<p/>"}));
  fortaleza->CancelarNfse("<x/>");
  // A cancellation takes a single part, without the header.
  EXPECT_EQ(operacao().partes, QStringList{"CancelarNfseEnvio=<x/>"});

  // Without URLAmbiente the call must throw before it sends anything, which the unchanged number
  // of requests confirms.
  cfg.configuracoes = QStringLiteral("URLRegistro=http://fortaleza/");
  const auto antes = FPeer.pedidos.size();
  EXPECT_THROW(zuli::nfse::TnWsdlGinfesFactory::Build(cfg, 6)->CancelarNfse("<x/>"), platform::Error);
  EXPECT_EQ(FPeer.pedidos.size(), antes);
}

// ---- NotaControl -----------------------------------------------------------

std::string ncSituacao(int s) {
  return "<ConsultarSituacaoLoteRpsResposta xmlns=\"urn:nc\"><NumeroLote>7</NumeroLote><Situacao>" + std::to_string(s) +
         "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}

// The list is in one namespace and the notes in another. The series in the reply, X, is not that
// of the batch, so the row of RPS 1 can be found only if the query takes the series from its own
// data.
const std::string NcLista =
    "<ConsultarLoteRpsResposta xmlns=\"urn:nc\" xmlns:tc=\"urn:tc\"><ListaNfse><tc:CompNfse><tc:Nfse><tc:InfNfse>"
    "<tc:Numero>301</tc:Numero><tc:CodigoVerificacao>NC1</tc:CodigoVerificacao><tc:DataEmissao>2024-03-05T10:00:00"
    "</tc:DataEmissao><tc:IdentificacaoRps><tc:Numero>1</tc:Numero><tc:Serie>X</tc:Serie></tc:IdentificacaoRps>"
    "</tc:InfNfse></tc:Nfse></tc:CompNfse></ListaNfse></ConsultarLoteRpsResposta>";

class ConsultaNotaControl : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(3);
    protocolo(7);
    // The two requests have separate namespaces, and the shared types a third one, so the checks
    // on the request can tell which setting went where.
    configuracoes("URLAmbiente=" + FPeer.url() +
                  "\r\nXmlNsConsultarSituacaoLoteRpsEnvio=urn:sit\r\nXmlnsConsultarLoteRpsEnvio=urn:lote"
                  "\r\nNsTiposComplexos=urn:tc");
  }
  PeerSoap FPeer;
  zuli::nfse::RegistroServicoWsdl FPorta{"ServicosSoap", FabricaLoopback()};
};

TEST_F(ConsultaNotaControl, SituacaoDecideSeOLoteEhPedido) {
  struct Caso {
    int situacao;
    QStringList linhas;
    int lotes;
  };
  const std::string mensagens =
      "<ConsultarLoteRpsResposta xmlns=\"urn:nc\" xmlns:tc=\"urn:tc\"><ListaMensagemRetorno><tc:MensagemRetorno>"
      "<tc:IdentificacaoRps><tc:Numero>2</tc:Numero></tc:IdentificacaoRps><tc:Codigo>E1</tc:Codigo>"
      "<tc:Mensagem>Aliquota</tc:Mensagem></tc:MensagemRetorno></ListaMensagemRetorno></ConsultarLoteRpsResposta>";
  // Situation 4 leads to the batch and its note. With 2 the batch is still waiting and with 1 the
  // number is merely reported, so neither asks for more. With 3 the batch is requested all the
  // same, because that reply holds the reasons, and they follow the line about the situation.
  for (const Caso& c : {Caso{4, {"5:A consulta confirmou a geração de 1 NFSe a partir do lote selecionado."}, 1},
                        Caso{2, {"1:Lote RPS nº 7 ainda não foi processado pelo sistema da prefeitura."}, 0},
                        Caso{1, {"1:Situação do lote RPS no sistema da prefeitura: 1."}, 0},
                        Caso{3, {"0:Situação do lote RPS no sistema da prefeitura: 3.", "0:E1 - Aliquota"}, 1}}) {
    // Emptied for each case, so the count of batch requests below belongs to that case alone.
    FPeer.pedidos.clear();
    FPeer.respostas["ConsultaSituacaoLoteRPS"] = ncSituacao(c.situacao);
    FPeer.respostas["ConsultarLoteRps"] = c.situacao == 3 ? mensagens : NcLista;
    auto q = consulta();
    EXPECT_EQ(executar(*q), "");
    EXPECT_EQ(topo(*q->GetMsgTreeLista()).mid(0, c.linhas.size()), c.linhas) << c.situacao;
    EXPECT_EQ(FPeer.chamadas("ConsultarLoteRps"), c.lotes) << c.situacao;
  }
  // Written with the series of this office's batch row.
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "301");

  // The last situation request is the one examined; its form does not depend on the situation that
  // was answered.
  TnXMLDocument pedido;
  pedido.LoadFromXML(FPeer.corpoDe("ConsultaSituacaoLoteRPS"));
  const XmlNode raiz = pedido.DocumentElement();
  EXPECT_EQ(raiz.NamespaceURI(), "urn:sit");
  EXPECT_EQ(PegarNodePorNome(raiz, "Cnpj").Text(), "11222333000181");
  // Only digits are sent here, while the first Betha service gets the registration as 123&45.
  EXPECT_EQ(PegarNodePorNome(raiz, "InscricaoMunicipal").Text(), "12345");
  EXPECT_EQ(PegarNodePorNome(raiz, "CpfCnpj").NamespaceURI(), "urn:tc");
  EXPECT_EQ(raiz.FindChild("Protocolo").Text(), "PROT-7");
}

TEST_F(ConsultaNotaControl, LoteSemProtocoloEhRecusado) {
  auto q = consulta();
  // Batch 9 has no protocol in this fixture. The refusal comes before the situation is asked, and
  // its wording differs from the one IPM gives.
  q->Param("pNumeroLoteRPS").SetAsInteger(9);
  EXPECT_EQ(executar(*q), "Lote RPS Informado não está vinculado a nenhum protocolo de recebimento.");
  EXPECT_EQ(FPeer.chamadas("ConsultaSituacaoLoteRPS"), 0);
}

// ---- Betha, version 2 --------------------------------------------------------

class ConsultaBetha2 : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(82);
    // Angle brackets in the protocol show whether it is escaped in the request.
    protocolo(7, "P<82>");
    configuracoes("URLConsulta=" + FPeer.url() + "\r\nXmlNsBethaVersao2=http://www.abrasf.org.br/nfse.xsd");
  }
  PeerSoap FPeer;
  // Filled by the factory below when the service is created, so it stays empty if the query never
  // gets that far.
  QString FCertificado;
  zuli::nfse::RegistroServicoWsdl FServico{"TWsdlServicoBethaVersao2Consultar",
                                           [this](const zuli::nfse::ConfigServicoWsdl& c) {
                                             // Notes the certificate in the settings that the
                                             // query hands over, then leaves the creation to the
                                             // usual loopback factory.
                                             FCertificado = c.certificado;
                                             return FabricaLoopback()(c);
                                           }};
};

TEST_F(ConsultaBetha2, PedidoValidaENfseSaoGravadasEmitidas) {
  // Puts a cancellation date on the rows first. If the query wrote only the number and status, the
  // old date would remain and the note would look both issued and cancelled.
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSECANCELAMENTODATA = '2024-01-01 00:00:00'");
  FPeer.respostas["Consultar_Lote"] =
      "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><ListaNfse><CompNfse><Nfse><InfNfse>"
      "<Numero>821</Numero><CodigoVerificacao>B2V</CodigoVerificacao><DataEmissao>2024-03-05T10:00:00</DataEmissao>"
      "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>2</Numero>"
      "<Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps></InfDeclaracaoPrestacaoServico>"
      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse></ConsultarLoteRpsResposta>";
  auto q = consulta();
  // The certificate chosen on the query has to arrive unchanged in the settings of the service,
  // which the factory records.
  q->SetCertSelecionado(nfse_teste::pki().clientePfx());
  EXPECT_EQ(executar(*q), "");
  EXPECT_EQ(FCertificado, nfse_teste::pki().clientePfx());
  // In this version the RPS number sits deeper, under the declaration of the service and its Rps
  // element. Finding 821 in the row of RPS 2 shows that it was read from there.
  EXPECT_EQ(coluna(2, "NFSENUMERO").toString(), "821");
  EXPECT_EQ(coluna(2, "NFSESTATUS").toString().trimmed(), "1");
  EXPECT_TRUE(coluna(2, "NFSECANCELAMENTODATA").isNull());
  const QString pedido = FPeer.corpoDe("Consultar_Lote");
  EXPECT_EQ(ValidarXmlSchema(pedido, ZULI_XSD_DIR "/ABRASF/nfse_v2_02.xsd"), QStringList());
  // The registration number is left out of this request altogether, unlike in the first Betha
  // service.
  EXPECT_FALSE(pedido.contains("InscricaoMunicipal"));
  EXPECT_TRUE(pedido.contains("<Protocolo>P&lt;82&gt;</Protocolo>"));
}

// ---- Curitiba (system 13) ---------------------------------------------------

struct ConsultorFalso : zuli::nfse::TnConsultorLoteCuritiba {
  // Static because the factory builds a new object for each query and the test never holds it. The
  // test must set the answer before it runs the query, since Consultar() reads it without
  // checking.
  static inline std::optional<TRetornoWS> resposta;
  static inline std::vector<QString> vistos;
  void Consultar(TRetornoWS& r) override {
    // Copies what the query filled in before the call, in the order the test compares. Assigning
    // the whole list drops the values of an earlier query.
    vistos = {CnpjPrestador, Protocolo, Url, PathLog, SoapActionSituacao, QString::number(Lote)};
    r = *resposta;
  }
};

class ConsultaCuritiba : public ConsultaLegado {
 protected:
  void SetUp() override {
    ConsultaLegado::SetUp();
    sistema(13);
    protocolo(7);
    configuracoes("Url=https://curitiba.teste/ws\r\nSoapActionBase=http://acao");
  }
  // The registration lives as long as the fixture, or until a test resets it to see the query
  // without a consultant.
  std::optional<zuli::nfse::ObjetoNfseRegistrar> FConsultor{
      std::in_place, "TConsultadorLoteRPSEspecCuritibaPR",
      zuli::nfse::FabricaConsultorCuritiba([] { return std::make_unique<ConsultorFalso>(); })};
};

TEST_F(ConsultaCuritiba, ConsultorGravaPelaBaseOuRelataAsMensagens) {
  // The consultant only returns data. Writing the notes is left to the query, so the row of RPS 3
  // is filled from this structure and not from an XML reply.
  TRetornoWS ok;
  ok.sucesso = true;
  ok.mensagem = "Lote processado";
  ok.arquivo = "/x/resposta.xml";
  TNFSeGerada n;
  n.codigoEscrit = "1";
  n.serieRps = "A";
  n.numeroRps = "3";
  n.status = "1";
  n.numeroNfse = "133";
  n.dataEmissao = "2024-03-05T10:00:00";
  ok.nfses = {n};
  ConsultorFalso::resposta = ok;
  auto q = consulta();
  EXPECT_EQ(executar(*q), "");
  // The message of the answer becomes the success line, and the file path gets a line of its own
  // after it.
  EXPECT_EQ(topo(*q->GetMsgTreeLista()),
            (QStringList{"5:Lote processado", "4:Para mais informações, consulte o arquivo: /x/resposta.xml"}));
  EXPECT_EQ(coluna(3, "NFSENUMERO").toString(), "133");
  // Two values are derived: the log folder is the output folder plus Log, with the separators of
  // the platform and one at the end, and the action is the configured base joined by a slash to
  // the operation name.
  EXPECT_EQ(ConsultorFalso::vistos, (std::vector<QString>{"11222333000181", "PROT-7", "https://curitiba.teste/ws",
                                                          QDir::toNativeSeparators(pasta() + "/Log/"),
                                                          "http://acao/ConsultarSituacaoLoteRps", "7"}));

  TRetornoWS recusa;
  // No success is set and there are no notes. The general message becomes an error line, and the
  // single messages hang below it.
  recusa.mensagem = "Lote com erros";
  recusa.mensagens = {"E1 - CNPJ"};
  ConsultorFalso::resposta = recusa;
  auto q2 = consulta();
  EXPECT_EQ(executar(*q2), "");
  EXPECT_EQ(topo(*q2->GetMsgTreeLista()).value(0), "0:Lote com erros");
  EXPECT_EQ(textos(*q2->GetMsgTreeLista()->roots().front()), QStringList{"E1 - CNPJ"});
}

TEST_F(ConsultaCuritiba, ConsultorAusenteEhIndisponivel) {
  // Nothing is registered under the name any more, so the batch ends with the system, 13, and the
  // missing consultant in the message.
  FConsultor.reset();
  auto q = consulta();
  EXPECT_EQ(executar(*q),
            "Consulta de lote RPS do sistema de NFS-e 13 não está disponível nesta instalação "
            "(TConsultadorLoteRPSEspecCuritibaPR).");
}

}  // namespace
