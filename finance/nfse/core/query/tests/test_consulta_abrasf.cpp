// The ABRASF queries against a loopback SOAP peer: the two-step template,
// system 41's one-step query and the configured query.
#include <platform/xml.h>

#include <QFile>
#include <optional>

#include "ZuliConsultadorLoteRPS.h"
#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "consulta_fixture.h"
#include "mutacao.h"

using namespace platform;
using namespace zuli::test;

namespace {

std::string situacao(int s) {
  return "<ConsultarSituacaoLoteRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
         "<NumeroLote>7</NumeroLote><Situacao>" +
         std::to_string(s) + "</Situacao></ConsultarSituacaoLoteRpsResposta>";
}

// A CompNfse of RPS `rps` in the ABRASF layout: the NFS-e's Numero comes first.
std::string comp(int rps, const char* emissao = "2024-03-05T14:30:15") {
  const std::string n = std::to_string(rps);
  return "<CompNfse><Nfse><InfNfse><Numero>90" + n + "</Numero><CodigoVerificacao>CV" + n +
         "</CodigoVerificacao><DataEmissao>" + emissao + "</DataEmissao><IdentificacaoRps><Numero>" + n +
         "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
}

std::string lote(const std::string& dentro) {
  return "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">" + dentro +
         "</ConsultarLoteRpsResposta>";
}

std::string mensagem(const char* codigo, const char* texto) {
  return std::string("<MensagemRetorno><Codigo>") + codigo + "</Codigo><Mensagem>" + texto +
         "</Mensagem></MensagemRetorno>";
}

class ConsultaAbrasf : public BaseConsulta {
 protected:
  void SetUp() override {
    BaseConsulta::SetUp();
    protocolo(7);
    configuracoes("URLConsulta=" + FPeer.url());
  }
  template <class T>
  std::unique_ptr<T> consulta() {
    auto q = std::make_unique<T>();
    q->DataModuleCreate();
    parametros(*q);
    return q;
  }
  PeerSoap FPeer;
  zuli::nfse::RegistroServicoWsdl FSituacao{"TWsdlServicoConsultarSituacaoLoteRS0399", FabricaLoopback()};
  zuli::nfse::RegistroServicoWsdl FLote{"TWsdlServicoConsultarLoteRS0399", FabricaLoopback()};
  std::optional<zuli::nfse::RegistroServicoWsdl> FPB0096{std::in_place, "TWsdlServicoConsultarPB0096",
                                                         FabricaLoopback()};
};

// ---- template --------------------------------------------------------------------

TEST_F(ConsultaAbrasf, SituacaoEPedidoDoLoteConformeABandeira) {
  struct Caso {
    int situacao;
    bool somenteProcessado;
    bool pedeLote;
  };
  for (const Caso& c : {Caso{2, false, true}, Caso{2, true, false}, Caso{3, true, true}}) {
    FPeer.pedidos.clear();
    FPeer.respostas["Consulta_Situacao_Lote"] = situacao(c.situacao);
    FPeer.respostas["Consulta_Lote"] =
        lote("<ListaMensagemRetorno>" + mensagem("E4", "RPS inexistente") + "</ListaMensagemRetorno>");
    auto q = consulta<TZuliDPConsultarLoteRPSAbrasf>();
    q->ConsultarLoteSomenteSituacaoSucesso = c.somenteProcessado;
    q->Executar();
    EXPECT_EQ(FPeer.chamadas("Consulta_Lote"), c.pedeLote ? 1 : 0) << c.situacao;
    const auto& raizes = q->GetMsgTreeLista()->roots();
    ASSERT_EQ(raizes.size(), 2u);
    EXPECT_EQ(raizes[0]->kind, 0);
    if (c.pedeLote) {
      EXPECT_EQ(textos(*raizes[0]), QStringList{"Código: E4 - Mensagem: RPS inexistente"});
      EXPECT_TRUE(raizes[1]->text.endsWith("Consulta_Lote_7_response.xml")) << raizes[1]->text.toStdString();
    } else {
      EXPECT_EQ(raizes[0]->text, "Lote ainda não processado");
      EXPECT_TRUE(raizes[1]->text.endsWith("Consulta_Situacao_Lote_7_response.xml")) << raizes[1]->text.toStdString();
    }
  }
}

TEST_F(ConsultaAbrasf, TresNfseDoLoteGravamTresComplementos) {
  FPeer.respostas["Consulta_Situacao_Lote"] = situacao(4);
  FPeer.respostas["Consulta_Lote"] = lote("<ListaNfse>" + comp(1) + comp(2) + comp(3) + "</ListaNfse>");
  auto q = consulta<TZuliDPConsultarLoteRPSAbrasf>();
  q->Executar();
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(coluna(n, "NFSENUMERO").toString(), QString("90%1").arg(n));
    EXPECT_EQ(coluna(n, "NFSECODIGOVERIF").toString(), QString("CV%1").arg(n));
  }
  const auto& raizes = q->GetMsgTreeLista()->roots();
  ASSERT_EQ(raizes.size(), 3u);
  EXPECT_EQ(raizes[0]->kind, 5);
  EXPECT_EQ(raizes[0]->children.size(), 3u);
  EXPECT_EQ(raizes[1]->text, "NFS-e geradas gravadas no arquivo: " + pasta() + "/NFSe_geradas_Lote_7.xml");
  EXPECT_TRUE(raizes[2]->text.endsWith("Consulta_Lote_7_response.xml"));
  TnXMLDocument arquivo;
  arquivo.LoadFromXML(Nutilarquivo::LerArquivo(pasta() + "/NFSe_geradas_Lote_7.xml"));
  EXPECT_EQ(arquivo.DocumentElement().LocalName(), "ArrayOfTcCompNfse");
  EXPECT_EQ(arquivo.DocumentElement().ChildElements().size(), 3);
}

TEST_F(ConsultaAbrasf, PedidosEscapadosEValidosNoEsquema) {
  FConexao->ExecuteDirect("UPDATE LOTERPSPROTOCOLO SET PROTOCOLORECEB = '12&3<'");
  FPeer.respostas["Consulta_Situacao_Lote"] = situacao(4);
  FPeer.respostas["Consulta_Lote"] = lote("<ListaNfse>" + comp(1) + "</ListaNfse>");
  auto q = consulta<TZuliDPConsultarLoteRPSAbrasf>();
  q->Executar();
  for (const char* acao : {"Consulta_Situacao_Lote", "Consulta_Lote"}) {
    const QString corpo = FPeer.corpoDe(acao);
    TnXMLDocument doc;
    doc.LoadFromXML(corpo);
    EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), TnXmlUtils::X({"Protocolo"})), "12&3<") << acao;
    EXPECT_EQ(TnXmlUtils::GetText(doc.DocumentElement(), TnXmlUtils::X({"InscricaoMunicipal"})), "123&45") << acao;
    EXPECT_EQ(ValidarXmlSchema(corpo, ZULI_XSD_DIR "/ABRASF/nfse.xsd"), QStringList()) << acao;
  }
}

TEST_F(ConsultaAbrasf, LeitorBetha2) {
  zuli::nfse::TConsultadorLoteRPSBetha2 leitor;
  leitor.CodigoEscrit = 1;
  leitor.Lote = 7;
  leitor.Path = pasta() + "/";
  const TRetornoWS r = leitor.MontarRetornoWSConsultaLote(QString::fromStdString(
      lote("<ListaNfse><CompNfse><Nfse><InfNfse><Numero>77</Numero><CodigoVerificacao>X9</CodigoVerificacao>"
           "<DataEmissao>2024-03-05T14:30:15</DataEmissao><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>"
           "<Rps><IdentificacaoRps><Numero>2</Numero><Serie>A</Serie></IdentificacaoRps></Rps>"
           "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse></ListaNfse>")));
  ASSERT_TRUE(r.sucesso);
  ASSERT_EQ(r.nfses.size(), 1);
  EXPECT_EQ(r.nfses[0].status, "1");
  EXPECT_EQ(r.nfses[0].numeroNfse, "77");
  EXPECT_EQ(r.nfses[0].numeroRps, "2");
  EXPECT_EQ(r.nfses[0].codigoEscrit, "1");
  EXPECT_EQ(r.nfses[0].dataEmissao, "05/03/2024 14:30:15");
}

TEST_F(ConsultaAbrasf, ServicoAusenteEFalhaDeConexaoTerminamOLote) {
  sistema(51);
  auto q = consulta<TZuliDPConsultarLoteRPSAbrasf>();
  configuracoes("URLConsulta=http://127.0.0.1:1/ws");
  try {
    q->Executar();
    FAIL();
  } catch (const EConsultarLote& e) {
    EXPECT_TRUE(e.mensagem().endsWith("consulte o arquivo: " + pasta() + "/Consulta_Situacao_Lote_7_request.xml"))
        << e.mensagem().toStdString();
  }
  EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull());
}

// ---- system 41 ---------------------------------------------------------------

TEST_F(ConsultaAbrasf, PedidoDoSistema41ByteAByte) {
  auto q = consulta<TZuliDPConsultarLoteRPSPB0096>();
  q->FParCodigoEscrit = 1;
  q->FParNumeroLoteRPS = 7;
  q->PegarDadosConsulta();
  const QString pedido = q->MontarXMLConsultaLote();
  EXPECT_EQ(pedido,
            "<ConsultarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\">  <Prestador>    <CpfCnpj>"
            "        <Cnpj>11222333000181</Cnpj>    </CpfCnpj>    <InscricaoMunicipal>123&amp;45</InscricaoMunicipal>"
            "  </Prestador>  <Protocolo>PROT-7</Protocolo></ConsultarLoteRpsEnvio>");
  EXPECT_EQ(ValidarXmlSchema(pedido, ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd"), QStringList());
}

TEST_F(ConsultaAbrasf, RespostaComDuasNfseDoSistema41) {
  const std::string ns2 = "http://www.abrasf.org.br/nfse.xsd";
  FPeer.respostas["Consulta_Lote"] = "<ConsultarLoteRpsResposta xmlns=\"" + ns2 + "\"><ListaNfse>" + comp(1) +
                                     comp(3, "2024-03-06T08:05:09") + "</ListaNfse></ConsultarLoteRpsResposta>";
  auto q = consulta<TZuliDPConsultarLoteRPSPB0096>();
  q->Executar();
  EXPECT_EQ(FPeer.chamadas("Consulta_Lote"), 1);
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "901");
  EXPECT_EQ(coluna(3, "NFSECODIGOVERIF").toString(), "CV3");
  EXPECT_EQ(coluna(3, "NFSEDATAEMISSAO").toDateTime(), QDateTime(QDate(2024, 3, 6), QTime(8, 5, 9)));
  EXPECT_TRUE(coluna(2, "NFSENUMERO").isNull());
  EXPECT_TRUE(QFile::exists(pasta() + "/NFSe_geradas_Lote_7.xml"));
  EXPECT_EQ(topo(*q->GetMsgTreeLista()).first(),
            "5:A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado. ");
}

TEST_F(ConsultaAbrasf, RespostasDeFalhaDoSistema41NaoGravamNada) {
  struct Caso {
    const char* nome;
    std::string resposta;
    QString linha;
  };
  const std::string abre = "<ConsultarLoteRpsResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">";
  const std::string fecha = "</ConsultarLoteRpsResposta>";
  const QString tarde =
      "A consulta não conseguiu obter no momento informações sobre problemas no processamento do lote. Por favor "
      "tente mais tarde.";
  const std::vector<Caso> casos{
      {"lista do lote vazia",
       abre + "<ListaMensagemRetornoLote/><ListaMensagemRetorno>" + mensagem("E10", "Protocolo") +
           "</ListaMensagemRetorno>" + fecha,
       "E10 - Protocolo"},
      {"ListaNfse vazia", abre + "<ListaNfse></ListaNfse>" + fecha, tarde},
      {"mensagens e NFS-e",
       abre + "<ListaMensagemRetorno>" + mensagem("E2", "Erro") + "</ListaMensagemRetorno><ListaNfse>" + comp(1) +
           "</ListaNfse>" + fecha,
       "E2 - Erro"},
      {"sem resposta", "<Outra/>",
       "A resposta da prefeitura não contém o elemento ConsultarLoteRpsResposta: a consulta do lote não pôde ser "
       "lida."},
  };
  for (const Caso& c : casos) {
    FPeer.respostas["Consulta_Lote"] = c.resposta;
    auto q = consulta<TZuliDPConsultarLoteRPSPB0096>();
    q->Executar();
    const auto& raizes = q->GetMsgTreeLista()->roots();
    ASSERT_EQ(raizes.size(), 2u) << c.nome;
    EXPECT_EQ(raizes[0]->kind, 0) << c.nome;
    EXPECT_EQ(raizes[0]->text, "A consulta do lote detectou problemas durante o processamento do lote RPS.");
    EXPECT_EQ(textos(*raizes[0]), QStringList{c.linha}) << c.nome;
    EXPECT_TRUE(raizes[1]->text.endsWith("Consulta_Lote_7_response.xml")) << c.nome;
    EXPECT_TRUE(coluna(1, "NFSENUMERO").isNull()) << c.nome;
    EXPECT_FALSE(QFile::exists(pasta() + "/NFSe_geradas_Lote_7.xml")) << c.nome;
  }
}

TEST_F(ConsultaAbrasf, ChamadaAusenteDaALinhaDeIndisponivel) {
  FPB0096.reset();
  auto q = consulta<TZuliDPConsultarLoteRPSPB0096>();
  try {
    q->Executar();
    FAIL();
  } catch (const EConsultarLote& e) {
    EXPECT_EQ(e.mensagem(),
              "Consulta de lote RPS do sistema de NFS-e 41 não está disponível nesta instalação "
              "(TWsdlServicoConsultarPB0096).");
  }
}

// ---- configured query ------------------------------------------------------------

TEST_F(ConsultaAbrasf, SituacoesDaConsultaConfigurada) {
  configuracoes("URLConsultaSituacaoLote=" + FPeer.url() +
                "\r\nSoapActionConsultaSituacaoLote=urn:situacao\r\nElementoRetornoConsultaSituacaoLote=outputXML"
                "\r\nURLConsultaLote=" +
                FPeer.url() + "\r\nSoapActionConsultaLote=urn:lote\r\nElementoRetornoConsultaLote=outputXML");
  const auto embrulhar = [](const std::string& s) { return "<Resposta><outputXML>" + s + "</outputXML></Resposta>"; };
  const std::string ns = "<ConsultarSituacaoLoteRpsResposta>";
  struct Caso {
    const char* nome;
    std::string resposta;
    int tipo;  // of the situation node; -1: none, the batch is asked
    QString titulo;
    int filhos;
  };
  const std::vector<Caso> casos{
      {"1", situacao(1), 1, "Lote ainda não recebido", 0},
      {"2", situacao(2), 1, "Lote ainda não processado", 0},
      {"3", situacao(3), -1, "", 0},
      {"4", situacao(4), -1, "", 0},
      {"7", situacao(7), 1, "", 0},
      {"mensagens",
       ns + "<ListaMensagemRetorno>" + mensagem("E1", "Lote inexistente") +
           "</ListaMensagemRetorno></ConsultarSituacaoLoteRpsResposta>",
       0, "Ocorreram problemas durante a consulta da situação do lote RPS.", 1},
      {"filhos sem filhos",
       ns + "<ListaMensagemRetorno><MensagemRetorno>x</MensagemRetorno></ListaMensagemRetorno>"
            "</ConsultarSituacaoLoteRpsResposta>",
       1, "Ocorreram problemas durante a consulta da situação do lote RPS.", 0},
      {"sem lista nem situação", ns + "<NumeroLote>7</NumeroLote></ConsultarSituacaoLoteRpsResposta>", 0,
       "Ocorreram problemas durante a consulta da situação do lote RPS.", 1},
  };
  for (const Caso& c : casos) {
    FPeer.pedidos.clear();
    FPeer.respostas["urn:situacao"] = embrulhar(c.resposta);
    FPeer.respostas["urn:lote"] = embrulhar(lote("<ListaNfse>" + comp(1) + "</ListaNfse>"));
    auto q = consulta<TZuliDPConsultarLoteRpsAbrasfGenerico>();
    q->FTemplateConsultaLote = "<Consulta>{{template}}</Consulta>";
    q->Executar();
    EXPECT_EQ(FPeer.chamadas("urn:situacao"), 1) << c.nome;
    EXPECT_EQ(FPeer.chamadas("urn:lote"), c.tipo < 0 ? 1 : 0) << c.nome;
    const auto& raizes = q->GetMsgTreeLista()->roots();
    ASSERT_EQ(raizes.size(), c.tipo < 0 ? 3u : 2u) << c.nome;
    if (c.tipo < 0) {
      EXPECT_EQ(raizes[0]->kind, 5) << c.nome;
      EXPECT_TRUE(raizes[2]->text.endsWith("Consultar_Lote_7_response.xml")) << c.nome;
      // The configured body template wraps the request.
      TnXMLDocument corpo;
      corpo.LoadFromXML(FPeer.corpoDe("urn:lote"));
      EXPECT_EQ(corpo.DocumentElement().LocalName(), "Consulta") << c.nome;
      EXPECT_EQ(corpo.DocumentElement().ChildElements().value(0).LocalName(), "ConsultarLoteRpsEnvio") << c.nome;
    } else {
      EXPECT_EQ(raizes[0]->kind, c.tipo) << c.nome;
      EXPECT_EQ(raizes[0]->text, c.titulo) << c.nome;
      EXPECT_EQ(static_cast<int>(raizes[0]->children.size()), c.filhos) << c.nome;
      EXPECT_TRUE(raizes[1]->text.endsWith("Consultar_Situacao_Lote_7_response.xml")) << c.nome;
    }
  }
}

// ---- mangled answers ------------------------------------------------------------

// Every reader takes a mangled answer as a failed or a partial reply, never a crash.
TEST_F(ConsultaAbrasf, RespostasMutiladasSaoRecusadasSemQuebrar) {
  zuli::nfse::TConsultadorLoteRPSPR0094 leitor;
  zuli::nfse::TConsultadorLoteRPSBetha2 betha;
  for (auto* l : {&leitor, static_cast<zuli::nfse::TConsultadorLoteRPSPR0094*>(&betha)}) {
    l->CodigoEscrit = 1;
    l->Lote = 7;
    l->Path = pasta() + "/";
  }
  auto q = consulta<TZuliDPConsultarLoteRPSPB0096>();
  q->FParPastaDestino = pasta() + "/";
  const QByteArray lista = QByteArray::fromStdString(lote("<ListaNfse>" + comp(1) + comp(2) + "</ListaNfse>"));
  const QByteArray sit = QByteArray::fromStdString(situacao(4));
  const auto ler = [&](const QByteArray& copia) {
    const QString texto = QString::fromUtf8(copia);
    const auto semQuebrar = [&](auto&& f) {
      try {
        f();
      } catch (const Error&) {
      }
    };
    semQuebrar([&] { leitor.MontarRetornoWSConsultaLote(texto); });
    semQuebrar([&] { betha.MontarRetornoWSConsultaLote(texto); });
    semQuebrar([&] { leitor.MontarRetornoWSSituacao(texto); });
    semQuebrar([&] {
      TRetornoWS r;
      q->MontarRetornoWSConsultaLotePB0096(r, texto);
      if (r.sucesso)
        for (const TNFSeGerada& n : r.nfses) EXPECT_FALSE(n.codigoEscrit.isEmpty());
    });
  };
  EXPECT_GT(test::LerMutacoes(lista, {.maximo = 600}, ler), 1);
  EXPECT_GT(test::LerMutacoes(sit, {.maximo = 300}, ler), 1);
}

}  // namespace
