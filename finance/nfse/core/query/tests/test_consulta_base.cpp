// The query base, the front end and the adapter of query objects, on Firebird.
#include <platform/messages.h>

#include <QFile>

#include "ZuliDPConsultarLoteRPSBase.h"
#include "ZuliDPConsultarLoteRpsObj.h"
#include "consulta_fixture.h"

using namespace platform;
using namespace zuli::test;

namespace {

// The defaults describe a complete issued note, so a test names only the fields it is about.
// Office 1 and series A stay fixed, which leaves the RPS number to choose the row: nfse("2",
// "102") is read back with coluna(2, ...).
TNFSeGerada nfse(const QString& rps, const QString& numero, const QString& emissao = "22/05/2023 10:15:30",
                 const QString& status = "1", const QString& codigo = "ABC") {
  TNFSeGerada n;
  n.codigoEscrit = "1";
  n.numeroRps = rps;
  n.serieRps = "A";
  n.status = status;
  n.codigoVerificacao = codigo;
  n.dataEmissao = emissao;
  n.numeroNfse = numero;
  return n;
}

class Consulta : public BaseConsulta {
 protected:
  // Builds a query for office 1 and lot 7 without recording a protocol, so a test that needs one
  // calls protocolo(7) itself. The folder carries its final slash because the fields are set
  // directly here, without the front end that would add it.
  std::unique_ptr<TZuliDPConsultarLoteRPS> base() {
    auto q = std::make_unique<TZuliDPConsultarLoteRPS>();
    q->DataModuleCreate();
    parametros(*q);
    q->FParCodigoEscrit = 1;
    q->FParNumeroLoteRPS = 7;
    q->FParPastaDestino = pasta() + "/";
    return q;
  }
};

// The entry that breaks comes last on purpose: the two valid ones before it must also end up
// unwritten, which shows that the update is all or nothing.
TEST_F(Consulta, UmaEntradaRecusadaNaoGravaNenhuma) {
  auto q = base();
  // NFSESTATUS holds one letter: the third entry breaks the column.
  EXPECT_THROW(q->AtualizarDadosServicoNotaComplem({nfse("1", "101"), nfse("2", "102"), nfse("3", "103", {}, "12")}),
               std::exception);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(coluna(n, "NFSENUMERO").isNull()) << n;
  // The exception path must close the transaction too, not only undo the rows.
  EXPECT_FALSE(FConexao->InTransaction());
}

TEST_F(Consulta, EstadoEmitidoPreservadoSoNoSistemaQueOPede) {
  // Under system 160 a row already at status '2' keeps ANTIGA and the call returns 0; under system
  // 13 the same row takes NOVA and the call returns 1.
  for (const auto& [sistemaNfse, preservado] : {std::pair{160, true}, std::pair{13, false}}) {
    sistema(sistemaNfse);
    // Set again in each pass, so that both systems start from the same row whatever the pass
    // before wrote.
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = '2', NFSENUMERO = 'ANTIGA' WHERE NUMERONS = 1");
    auto q = base();
    EXPECT_EQ(q->AtualizarDadosServicoNotaComplem({nfse("1", "NOVA")}), preservado ? 0 : 1);
    EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), preservado ? "ANTIGA" : "NOVA") << sistemaNfse;
    // The row kept on purpose is no warning.
    EXPECT_EQ(q->GetMsgTreeLista()->count(TnTipoMensagem::ntMsgAviso), 0);
  }
}

// Only the exact lower-case "null" becomes an empty code; "NULL" and "Null" are stored as they
// came. The three entries also carry the same moment in ISO, dotted and slashed form, and must all
// read back as 22 May 2023, 10:15:30.
TEST_F(Consulta, CodigoNullGravadoVazioEDatasNosFormatosConhecidos) {
  auto q = base();
  EXPECT_EQ(q->AtualizarDadosServicoNotaComplem({nfse("1", "101", "2023-05-22T10:15:30", "1", "null"),
                                                 nfse("2", "102", "22.05.2023 10.15.30", "1", "NULL"),
                                                 nfse("3", "103", "22/05/2023 10:15:30", "1", "Null")}),
            3);
  EXPECT_EQ(coluna(1, "NFSECODIGOVERIF").toString(), "");
  EXPECT_EQ(coluna(2, "NFSECODIGOVERIF").toString(), "NULL");
  EXPECT_EQ(coluna(3, "NFSECODIGOVERIF").toString(), "Null");
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(coluna(n, "NFSEDATAEMISSAO").toDateTime(), QDateTime(QDate(2023, 5, 22), QTime(10, 15, 30))) << n;
  // A note with status "1" gets its issue date only; the cancellation date must stay null rather
  // than receive a copy or a default.
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(coluna(n, "NFSECANCELAMENTODATA").isNull()) << n;
}

// LerDataHora must agree with Qt's parser on the common format, including the leap day of 2016 and
// a year before 1900. In the refused list, 29 February 2015, 31 April, hour 24 and minute 61 have
// the right shape but no valid value, while the others break the shape or are all zeros.
TEST(LeituraDataHora, OsDigitosDoFormatoComumLidosComoOsLeOParserDoQt) {
  const QString formato = "dd/MM/yyyy HH:mm:ss";
  for (const char* texto :
       {"22/05/2023 10:15:30", " 01/01/2000 00:00:00 ", "29/02/2016 23:59:59", "31/12/1899 00:00:00"}) {
    const auto lida = TZuliDPConsultarLoteRPS::LerDataHora(texto);
    // Stops here when nothing was read, because the lines below dereference the result.
    ASSERT_TRUE(lida) << texto;
    // The expected side is trimmed since fromString does not accept the outer spaces, whereas
    // LerDataHora has to cope with them by itself.
    EXPECT_EQ(*lida, QDateTime::fromString(QString(texto).trimmed(), formato)) << texto;
    // Equality of QDateTime compares instants, so on a machine running in UTC a value marked as
    // UTC would pass the line above; the time spec is checked on its own.
    EXPECT_EQ(lida->timeSpec(), Qt::LocalTime) << texto;
  }
  // Not a date, or not this shape: the parser's answer, as before.
  for (const char* texto : {"29/02/2015 10:00:00", "31/04/2023 10:00:00", "22/05/2023 24:00:00", "22/05/2023 10:61:00",
                            "22/05/2023 10:15:3x", "22-05-2023 10:15:30", "00/00/0000 00:00:00"})
    EXPECT_FALSE(TZuliDPConsultarLoteRPS::LerDataHora(texto)) << texto;
  // A time without seconds is still read, as 10:15:00, although it does not fit the common format.
  EXPECT_EQ(TZuliDPConsultarLoteRPS::LerDataHora("22/05/2023 10:15"), QDateTime(QDate(2023, 5, 22), QTime(10, 15)));
}

TEST_F(Consulta, DataIlegivelENotaInexistenteSaoAvisosEAContagemEDoQueFoiGravado) {
  auto q = base();
  TRetornoWS r;
  r.sucesso = true;
  r.arquivo = "resposta.xml";
  // The first note has a row but an impossible date, and the second names RPS 9, which has no row.
  // Each gives one warning and neither stops the other.
  r.nfses = {nfse("1", "101", "31/02/2023 25:00"), nfse("9", "109")};
  q->TratarRetornoWSAtualizarRPS(r);
  EXPECT_TRUE(coluna(1, "NFSEDATAEMISSAO").isNull());
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "101");
  // Each line is the message type, a colon and the text; type 4, for example, is what
  // ntMsgInformacao produces.
  const QStringList linhas = topo(*q->GetMsgTreeLista());
  ASSERT_EQ(linhas.size(), 4) << linhas.join('\n').toStdString();
  EXPECT_TRUE(linhas[0].startsWith("1:A data de emissão \"31/02/2023 25:00\" da NFSe 101")) << linhas[0].toStdString();
  EXPECT_TRUE(linhas[1].startsWith("1:A NFSe 109 (RPS Nº 9; Série A) não corresponde")) << linhas[1].toStdString();
  // The count is 1 of the 2 notes returned: note 101 was written despite its unreadable date, and
  // note 109 had nowhere to go.
  EXPECT_EQ(linhas[2], "5:A consulta do lote confirmou a geração de 1 NFSe a partir do lote informado. ");
  EXPECT_EQ(linhas[3], "4:Para mais informações, consulte o arquivo: resposta.xml");
}

TEST_F(Consulta, RecusasDoEscritorioEDoProtocolo) {
  auto q = base();
  try {
    q->PegarDadosConsulta();
    // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
    FAIL();
  } catch (const EConsultarLote& e) {
    EXPECT_EQ(e.mensagem(), "Não existe protocolo de recebimento para o número de lote RPS informado.");
  }
  // Lot 7 still has no protocol at this point, so getting the office's message instead shows that
  // the missing system is reported ahead of the missing protocol.
  q->FParCodigoEscrit = 3;
  try {
    q->PegarDadosConsulta();
    FAIL();
  } catch (const EConsultarLote& e) {
    EXPECT_EQ(e.mensagem(), "Escritório informado não está vinculado a um sistema de NFSe.");
  }
  protocolo(7);
  q->FParCodigoEscrit = 1;
  // The same object is used after two refusals, so a failed call must leave nothing behind that
  // spoils the next one.
  q->PegarDadosConsulta();
  EXPECT_EQ(q->FCnpjEscrit, "11222333000181");
  // The ampersand arrives raw: the value is not escaped for XML at this stage.
  EXPECT_EQ(q->FInscrMunicEscrit, "123&45");
  EXPECT_EQ(q->FProtocolo, "PROT-7");
  EXPECT_EQ(q->FNumeroNSFim, 3);
}

// System 21 needs a file whose extension is TXT, upper case included, and leaves the folder as
// given. System 41 accepts an empty file name and has the final slash added to its folder.
TEST_F(Consulta, ArquivoDeOrigemDoSistemaQueLeArquivoEPastaDosDemais) {
  struct Caso {
    int sistema;
    const char* arquivo;
    bool aceito;
  };
  for (const Caso& c : {Caso{21, "RETORNO.TXT", true}, Caso{21, "retorno.xml", false}, Caso{41, "", true}}) {
    sistema(c.sistema);
    auto q = base();
    q->Param("pPastaDestino").SetAsString(pasta() + "/lotes");
    q->Param("pNomeArquivoOrigem").SetAsString(c.arquivo);
    if (!c.aceito) {
      EXPECT_THROW(q->ValidarArquivoOrigem(), Error) << c.arquivo;
      continue;
    }
    q->ValidarArquivoOrigem();
    EXPECT_EQ(q->FParPastaDestino, c.sistema == 21 ? pasta() + "/lotes" : pasta() + "/lotes/") << c.sistema;
  }
}

TEST_F(Consulta, NomeDoXmlComORelogioEDataTransformada) {
  // Declared before the guard, so the clock outlives it: locals are destroyed in reverse order.
  FixedClock relogio(QDateTime(QDate(2024, 1, 31), QTime(15, 45, 10, 123)));
  ClockGuard guarda(relogio);
  auto q = base();
  q->FParNumeroLoteRPS = 12;
  const QString nome = q->SalvarXmlWS("<a>1</a>", "BETHA", "CONSULTAR_LOTE_RPS_ENVIO");
  // The digits after the lot are the clock's time as two-digit year, month, day, hour, minute,
  // second and milliseconds: 31 January 2024, 15:45:10.123 gives 240131154510123.
  EXPECT_EQ(nome, pasta() + "/BETHA_CONSULTAR_LOTE_RPS_ENVIO_LOTE-12_240131154510123.xml");
  EXPECT_TRUE(QFile::exists(nome));
  EXPECT_EQ(TZuliDPConsultarLoteRPS::TransformarDate("2023-05-22T10:15:30"), "22.05.2023 10.15.30");
  // An empty date is an error, not an empty result.
  EXPECT_THROW(TZuliDPConsultarLoteRPS::TransformarDate(""), Error);
}

// ---- front end -----------------------------------------------------------------

// Each process it makes notes its batch and the parameters it was given.
struct FabricaEspia : TnFabricaConsultaLote {
  struct Chamada {
    int lote;
    QString pasta;
    // Kept only to compare addresses, to show that the query writes into the front end's own tree.
    MessageTree* arvore;
  };
  std::vector<Chamada> chamadas;
  // No lot is numbered -1, so by default nothing fails.
  int falharNoLote = -1;

  class Espia : public TZuliDPConsultarLoteRPS {
   public:
    FabricaEspia* dono = nullptr;
    // The call is noted before the failure is raised, so a failing lot is counted in chamadas as
    // well.
    void Consultar() override {
      dono->chamadas.push_back({FParNumeroLoteRPS, FParPastaDestino, GetMsgTreeLista()});
      if (FParNumeroLoteRPS == dono->falharNoLote) throw EConsultarLote("lote com defeito");
      MostrarMensagemNaTree(QStringLiteral("lote %1").arg(FParNumeroLoteRPS), TnTipoMensagem::ntMsgInformacao);
    }
  };
  // Ignores the office it is given. Each query keeps a plain pointer to this factory, which
  // therefore has to outlive it.
  DMConsulta CriarDPConsulta(int) override {
    auto e = new Espia;
    e->dono = this;
    e->DataModuleCreate();
    return DMConsulta(e);
  }
};

class FrenteConsulta : public BaseConsulta {
 protected:
  void SetUp() override {
    BaseConsulta::SetUp();
    FAnterior = InstalarFabricaConsultaLote(&FEspia);
  }
  // The former factory goes back first, since the installed pointer refers to FEspia, a member
  // that dies with the fixture.
  void TearDown() override {
    InstalarFabricaConsultaLote(FAnterior);
    BaseConsulta::TearDown();
  }
  std::unique_ptr<TZuliDPConsultarLoteRPSBase> frente(const QString& lotes) {
    auto f = std::make_unique<TZuliDPConsultarLoteRPSBase>();
    f->DataModuleCreate();
    f->Param("pCodigoEscrit").SetAsInteger(1);
    f->Param("pNumeroLoteRPS").SetAsString(lotes);
    f->Param("pPastaDestino").SetAsString(pasta());
    return f;
  }
  FabricaEspia FEspia;
  TnFabricaConsultaLote* FAnterior = nullptr;
};

// The protocols are recorded out of order as 4, 2 and 9. The range 1-5 drops 9 for being outside
// it and 1, 3 and 5 for having no protocol, so lots 2 and 4 run, in ascending order.
TEST_F(FrenteConsulta, SoLotesComProtocoloEmOrdemComAsMensagensDaFrente) {
  protocolo(4);
  protocolo(2);
  protocolo(9);
  auto f = frente("1-5");
  f->Executar();
  ASSERT_EQ(FEspia.chamadas.size(), 2u);
  EXPECT_EQ(FEspia.chamadas[0].lote, 2);
  EXPECT_EQ(FEspia.chamadas[1].lote, 4);
  // The folder was given without its final slash; the front end adds it before handing it on.
  EXPECT_EQ(FEspia.chamadas[0].pasta, pasta() + "/");
  EXPECT_EQ(FEspia.chamadas[0].arvore, f->GetMsgTreeLista());
  EXPECT_EQ(topo(*f->GetMsgTreeLista()), (QStringList{"4:lote 2", "4:lote 4"}));
  // Expanding the range must not rewrite the parameter the user typed.
  EXPECT_EQ(f->Param("pNumeroLoteRPS").GetAsString(), "1-5");
}

TEST_F(FrenteConsulta, UmLoteQueFalhaNaoParaOsSeguintes) {
  protocolo(2);
  protocolo(4);
  FEspia.falharNoLote = 2;
  auto f = frente("2;4");
  f->Executar();
  // The exception's text becomes a type 0 line in the shared tree, and the loop goes on to lot 4.
  EXPECT_EQ(topo(*f->GetMsgTreeLista()), (QStringList{"0:lote com defeito", "4:lote 4"}));
}

// Blanks alone count as no lots at all: lot 2 has a protocol and still is not queried, and no
// message appears.
TEST_F(FrenteConsulta, TextoDeLotesVazioNaoExecutaNada) {
  protocolo(2);
  auto f = frente("  ");
  f->Executar();
  EXPECT_TRUE(FEspia.chamadas.empty());
  EXPECT_TRUE(f->GetMsgTreeLista()->empty());
}

TEST_F(FrenteConsulta, SistemaQueLeArquivoPedeOArquivoENaoAPasta) {
  for (const int s : {21, 41}) {
    sistema(s);
    // The front end is made after the system is set, once for each, because which parameters are
    // required depends on the office's system.
    auto f = frente("7");
    EXPECT_EQ(f->Param("pNomeArquivoOrigem").required(), s == 21);
    EXPECT_EQ(f->Param("pPastaDestino").required(), s != 21);
  }
}

TEST_F(FrenteConsulta, AFabricaDoProgramaRecusaOEscritorioSemSistema) {
  // With no factory installed, the program's own one is used in place of the spy.
  InstalarFabricaConsultaLote(nullptr);
  sistema(0);
  // Without a protocol the front end would skip lot 7 and never reach the factory whose refusal is
  // expected.
  protocolo(7);
  auto f = frente("7");
  f->Executar();
  EXPECT_EQ(topo(*f->GetMsgTreeLista()),
            QStringList{"0:Escritório informado não está vinculado a um sistema de NFSe."});
  InstalarFabricaConsultaLote(&FEspia);
}

// ---- adapter -------------------------------------------------------------------

struct ConsultadorFalso : zuli::nfse::TnConsultadorNfse {
  zuli::nfse::TnConsultadorNfseResponse resposta;
  zuli::nfse::TnConsultadorNfseRequest pedido;
  // Keeps the request, so a test can check what the adapter asked, and gives back the prepared
  // answer.
  zuli::nfse::TnConsultadorNfseResponse Exec(const zuli::nfse::TnConsultadorNfseRequest& req) override {
    pedido = req;
    return resposta;
  }
};

zuli::nfse::TnNfseResumo resumo(int rps, const QString& numero) {
  zuli::nfse::TnNfseResumo r;
  r.NfseNumero = numero;
  r.NumeroNS = rps;
  r.SerieNS = "A";
  // Derived from the number, so a code stored on the wrong row shows up: note 502 must read V502.
  r.CodigoVerif = "V" + numero;
  r.DataEmissao = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
  return r;
}

class Adaptador : public BaseConsulta {
 protected:
  // The adapter owns the fake once DefinirConsultador has taken it. The raw pointer is read before
  // the move and stays valid only while the returned adapter lives, so the pair must be kept
  // together.
  std::pair<std::unique_ptr<TZuliDPConsultarLoteRpsObj>, ConsultadorFalso*> adaptador(
      const zuli::nfse::TnConsultadorNfseResponse& resposta) {
    auto a = std::make_unique<TZuliDPConsultarLoteRpsObj>();
    a->DataModuleCreate();
    parametros(*a);
    auto c = std::make_unique<ConsultadorFalso>();
    c->resposta = resposta;
    ConsultadorFalso* p = c.get();
    a->DefinirConsultador(std::move(c));
    return {std::move(a), p};
  }
};

TEST_F(Adaptador, GravaAsNfseEMostraAsMensagensNaOrdem) {
  protocolo(7);
  sistema(97);
  zuli::nfse::TnConsultadorNfseResponse r;
  r.NfseGeradas = {resumo(1, "501"), resumo(2, "502")};
  // An error beside issued notes does not hold them back: both notes are still written, and the
  // problem is reported after the confirmation.
  r.Erros = {"E1 - item recusado"};
  r.Status = "Processado";
  r.Avisos = {"https://nfse/501", "https://nfse/502"};
  r.XML = "<resposta/>";
  auto [a, c] = adaptador(r);
  a->Executar();
  EXPECT_EQ(c->pedido.Protocolo, "PROT-7");
  EXPECT_EQ(c->pedido.CnpjEscrit, "11222333000181");
  EXPECT_EQ(c->pedido.NumeroNSFim, 3);
  EXPECT_EQ(coluna(1, "NFSENUMERO").toString(), "501");
  EXPECT_EQ(coluna(2, "NFSECODIGOVERIF").toString(), "V502");
  EXPECT_EQ(coluna(2, "NFSEDATAEMISSAO").toDateTime().date(), QDate(2024, 3, 5));
  const MessageTree& arvore = *a->GetMsgTreeLista();
  const QString arquivo = pasta() + "/NFSe_geradas_Lote_7.xml";
  EXPECT_EQ(topo(arvore),
            (QStringList{"5:A consulta do lote confirmou a geração de 2 NFSe a partir do lote informado. ",
                         "0:A consulta do lote detectou problemas durante o processamento do lote RPS.",
                         "4:Situação do Lote: Processado",
                         "4:Link de acesso para NFS-e:", "4:Para mais informações, consulte o arquivo: " + arquivo}));
  // Details hang below their heading: the notes under root 0, the errors under root 1 and the
  // links under root 3.
  EXPECT_EQ(textos(*arvore.roots()[0]),
            (QStringList{"NFSe Nº 501 (RPS Nº 1; Série A)", "NFSe Nº 502 (RPS Nº 2; Série A)"}));
  EXPECT_EQ(textos(*arvore.roots()[1]), QStringList{"E1 - item recusado"});
  EXPECT_EQ(textos(*arvore.roots()[3]), r.Avisos);
  EXPECT_EQ(Nutilarquivo::LerArquivo(arquivo), "<resposta/>");
}

// System 40 names the file after the lot, RPS and series of the note, and system 156, here without
// notes, after the lot alone; 11 and 160 use the common name. System 160 shows no links even
// though the answer carries one.
TEST_F(Adaptador, NomeDoArquivoELinksPorSistema) {
  struct Caso {
    int sistema;
    bool comNfse;
    const char* arquivo;
    bool links;
  };
  for (const Caso& c :
       {Caso{40, true, "consulta_lote_7_rps_2_serie_A_response.txt", true},
        Caso{156, false, "consulta_lote_7_response.txt", true}, Caso{11, true, "NFSe_geradas_Lote_7.xml", true},
        Caso{160, true, "NFSe_geradas_Lote_7.xml", false}}) {
    // Clears the protocol of the pass before, so each case runs with a single one for lot 7.
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    protocolo(7);
    sistema(c.sistema);
    zuli::nfse::TnConsultadorNfseResponse r;
    if (c.comNfse) r.NfseGeradas = {resumo(2, "502")};
    r.Avisos = {"https://nfse/502"};
    auto [a, _] = adaptador(r);
    a->Executar();
    const QStringList linhas = topo(*a->GetMsgTreeLista());
    EXPECT_EQ(linhas.last(), "4:Para mais informações, consulte o arquivo: " + pasta() + "/" + c.arquivo) << c.sistema;
    EXPECT_EQ(linhas.contains("4:Link de acesso para NFS-e:"), c.links) << c.sistema;
    EXPECT_TRUE(QFile::exists(pasta() + "/" + c.arquivo)) << c.sistema;
  }
}

}  // namespace

namespace {

// The texts the queries and their readers raise join the catalogue with their library.
TEST(MensagensConsulta, IdentifiersHaveTexts) {
  // The list is kept by hand, so a new identifier is covered only once it is added here. EXPECT
  // lets the loop continue and name every missing one in a single run.
  for (const char* id : {"ZuliSConsultaIndisponivel",
                         "ZuliSConsultaSemConsultaSistema",
                         "ZuliSConsultaExtensaoInvalida",
                         "ZuliSConsultaEscritorioSemSistema",
                         "ZuliSConsultaSemProtocolo",
                         "ZuliSConsultaDataIlegivel",
                         "ZuliSConsultaRpsSemNota",
                         "ZuliSConsultaArquivo",
                         "ZuliSConsultaArquivoNfse",
                         "ZuliSConsultaLoteRecusado",
                         "ZuliSConsultaDataVazia",
                         "ZuliSConsultaEscolherCertificado",
                         "ZuliSConsultaNfseItem",
                         "ZuliSConsultaSituacaoLote",
                         "ZuliSConsultaLinks",
                         "ZuliSConsultaLoteNaoRecebido",
                         "ZuliSConsultaLoteNaoProcessado",
                         "ZuliSConsultaLoteProcessadoErros",
                         "ZuliSConsultaLoteProcessadoSucesso",
                         "ZuliSConsultaSituacaoProblemas",
                         "ZuliSConsultaSituacaoIlegivel",
                         "ZuliSConsultaLoteProblemas",
                         "ZuliSConsultaLoteConfirmou",
                         "ZuliSConsultaTenteMaisTarde",
                         "ZuliSConsultaRespostaIlegivel"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace
