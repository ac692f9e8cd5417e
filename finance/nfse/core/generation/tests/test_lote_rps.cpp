// The batch counter, the protocol of an accepted batch with its wait and
// follow-up query, the report of a refusal, and the names of batch files.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/registry.h>

#include <QFile>
#include <QTemporaryDir>

#include "rps_fixture.h"
#include "testclock.h"

using namespace platform;

namespace {

// Stands in for the batch query front end: records what it was given.
class ConsultaEspia : public TnDMPowerParam {
 public:
  struct Chamada {
    QString escritorio, lote, pasta, certificado;
    QObject* processoUser = nullptr;
  };
  // Static because the generator creates the instance through the registry and the test never
  // holds it. A test must clear the list before counting calls.
  static inline QList<Chamada> chamadas;
  // Declares the parameters under the aliases the caller fills in; Executar() reads them by the
  // same names.
  void ConfigurarParametros(TnpqPowerParam& p) override {
    for (const char* alias : {"pCodigoEscrit", "pNumeroLoteRPS", "pPastaDestino"}) p.AddParam({.alias = alias});
  }
  // The certificate and the calling process arrive as Qt dynamic properties, not as parameters. A
  // property that was not set reads as an empty text or a null pointer.
  void Executar() override {
    chamadas.append({Param("pCodigoEscrit").GetAsString(), Param("pNumeroLoteRPS").GetAsString(),
                     Param("pPastaDestino").GetAsString(), property("Certificado").toString(),
                     property("ProcessoUser").value<QObject*>()});
  }
};

class LoteRps : public zuli::test::BaseRps {
 protected:
  // A generator for notes 5 to 8 in the state of a run whose batch 10 has just been sent. The
  // parameters are loaded first, then the system and the lot are set by hand, so
  // TratarRetornoEnvio() can be called without building a document.
  std::unique_ptr<zuli::test::GeradorRpsTeste> enviado(int sistema = 0) {
    auto g = gerador("A", 5, 8, 10);
    g->ValidarCarregarParametros();
    g->FCtx.FSistemaNFSe = sistema;
    g->FCtx.FNumeroLote = "10";
    return g;
  }
  // Writes a reply file holding the protocol and returns its path, for tests where the run must
  // point to the file or find the protocol in it.
  QString resposta(const QString& protocolo) {
    const QString arquivo = FPasta.filePath("EnviarLote_response.xml");
    Nutilarquivo::SalvarArquivoComoUTF8("<Protocolo>" + protocolo + "</Protocolo>", arquivo);
    return arquivo;
  }
  // One line per node: two spaces for each level, the kind as a number, then the text. A message
  // below a top node reads "  4 E1 - ...". The text is filled in last, so a percent sign in it is
  // not taken for a placeholder.
  static QStringList Textos(const MessageTree& arvore) {
    QStringList out;
    for (const MessageNode* n : arvore.nodes())
      out << QStringLiteral("%1%2 %3").arg(QString(n->depth() * 2, u' ')).arg(n->kind).arg(n->text);
    return out;
  }
  // A fixed instant down to the millisecond; the file names expected below spell it as
  // 240131154510123.
  TestClock FRelogio{QDateTime(QDate(2024, 1, 31), QTime(15, 45, 10, 123))};
};

// Where each RPS is a batch of its own, the last number used is the start plus the width of the
// range: 10 + (8 - 5) = 13, and the next is 14. Elsewhere the whole range uses only 10. The last
// case shows that a range of one note gives the same result either way.
TEST_F(LoteRps, TheCounterMovesByTheRangeOnlyWhereEachRpsHasABatchOfItsOwn) {
  const struct {
    int sistema, inicio, fim;
    qint64 gravado, proximo;
  } casos[] = {
      {SistemaNFSe::Sistema40, 5, 8, 13, 14}, {SistemaNFSe::Sistema160, 5, 8, 13, 14},
      {SistemaNFSe::Nenhum, 5, 8, 10, 11},    {SistemaNFSe::SC0088, 5, 8, 10, 11},
      {SistemaNFSe::Sistema40, 5, 5, 10, 11},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1: %2 a %3").arg(c.sistema).arg(c.inicio).arg(c.fim).toStdString());
    auto g = gerador("A", c.inicio, c.fim, 10);
    g->ValidarCarregarParametros();
    g->FCtx.FSistemaNFSe = c.sistema;
    g->FCtx.FNumeroLote = "10";
    g->IncrementarNumeroLote();
    EXPECT_EQ(NumeroLote(), c.gravado);
    EXPECT_EQ(g->FCtx.FNumeroLote, QString::number(c.proximo));
  }
}

TEST_F(LoteRps, AnAcceptedBatchKeepsItsProtocolWaitsASecondAndRunsTheQueryOnce) {
  ClockGuard relogio(FRelogio);
  auto g = enviado();
  TRetornoWS retorno;
  retorno.sucesso = true;
  retorno.numeroLote = 10;
  retorno.protocolo = "123";
  retorno.arquivo = resposta("123");
  // Taken from the real clock with a minute of slack. The test clock stands in January 2024, so a
  // date copied from it would fall before this limit.
  const QDateTime antes = QDateTime::currentDateTime().addSecs(-60);
  EXPECT_TRUE(g->TratarRetornoEnvio(retorno));
  EXPECT_EQ(Textos(*g->GetMsgTreeLista()),
            (QStringList{"5 O lote RPS nº 10 foi recebido com sucesso pelo site da prefeitura. O protocolo de "
                         "recebimento é 123.",
                         "4 Para mais informações, consulte o arquivo: " + retorno.arquivo}));
  // The pause goes to the test clock, which records it, so the test checks the second of waiting
  // through this list.
  EXPECT_EQ(FRelogio.pausas(), QList<int>{1000});
  QSqlQuery q = FConexao->ExecuteQuery(
      "SELECT CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM,"
      " DATAEMISSAO FROM LOTERPSPROTOCOLO");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toInt(), 10);
  EXPECT_EQ(q.value(2).toString(), "123");
  EXPECT_EQ(q.value(3).toString().trimmed(), "2");
  EXPECT_EQ(q.value(4).toString().trimmed(), "A");
  EXPECT_EQ(q.value(5).toInt(), 5);
  EXPECT_EQ(q.value(6).toInt(), 8);
  EXPECT_GT(q.value(7).toDateTime(), antes) << "a hora do servidor, não a do relógio de teste";
  EXPECT_FALSE(q.next());
  // The counter stores the lot just used, while the context already holds the next one, as the
  // following line shows.
  EXPECT_EQ(NumeroLote(), 10);
  EXPECT_EQ(g->FCtx.FNumeroLote, "11");

  // Without the query front end the run says so and goes on.
  g->GetMsgTreeLista()->clear();
  // The fixture registers no query class, so this call meets an empty registry and must leave a
  // message instead of failing.
  g->ChamarConsultaLote("cert-1");
  EXPECT_EQ(Textos(*g->GetMsgTreeLista()),
            QStringList{"4 Consulta de lote RPS não está disponível nesta instalação (TZuliDPConsultarLoteRPSBase)."});

  ConsultaEspia::chamadas.clear();
  {
    // The registration lives only inside this block, so later tests again find no query class.
    const ClassRegistrar espia({.name = "TZuliDPConsultarLoteRPSBase", .kind = "DP", .create = fabrica<ConsultaEspia>});
    g->ChamarConsultaLote("cert-1");
  }
  ASSERT_EQ(ConsultaEspia::chamadas.size(), 1);
  const ConsultaEspia::Chamada& c = ConsultaEspia::chamadas.first();
  EXPECT_EQ(c.escritorio, "1");
  // The query receives the accepted lot, although FNumeroLote has already moved on to 11.
  EXPECT_EQ(c.lote, "10");
  EXPECT_EQ(c.pasta, g->FCtx.FParPath);
  EXPECT_EQ(c.certificado, "cert-1");
  EXPECT_EQ(c.processoUser, g.get());
}

TEST_F(LoteRps, AReplyNamingAnotherBatchIsFiledUnderTheOneSentWithAWarning) {
  ClockGuard relogio(FRelogio);
  auto g = enviado();
  TRetornoWS retorno;
  retorno.sucesso = true;
  // The run sent lot 10. The reply's number only causes the warning and is not used as the key of
  // the stored row.
  retorno.numeroLote = 11;
  retorno.protocolo = QString(50, u'7');  // the longest an ABRASF protocol runs
  EXPECT_TRUE(g->TratarRetornoEnvio(retorno));
  EXPECT_EQ(g->GetMsgTreeLista()->count(TnTipoMensagem::ntMsgAviso), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 10").toString(),
            QString(50, u'7'));
}

TEST_F(LoteRps, ARefusedBatchReportsEachProblemAndKeepsNothing) {
  ClockGuard relogio(FRelogio);
  auto g = enviado();
  TRetornoWS retorno;
  // sucesso is left at its default, so these messages make the reply a refusal. Each one becomes a
  // child of the line that gives their number.
  retorno.mensagens = {"E1 - CNPJ inválido", "E2 - Série", "E3 - Data"};
  QTemporaryDir pasta;
  const QString resposta = pasta.filePath("resp.xml");
  {
    // An empty file is enough: the line naming the reply depends on the file being there, not on
    // what it holds.
    QFile copia(resposta);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
  }
  retorno.arquivo = resposta;
  EXPECT_FALSE(g->TratarRetornoEnvio(retorno));
  EXPECT_EQ(
      Textos(*g->GetMsgTreeLista()),
      (QStringList{"0 O sistema da prefeitura recusou o lote RPS devido a 3 problema(s).", "  4 E1 - CNPJ inválido",
                   "  4 E2 - Série", "  4 E3 - Data", "4 Para mais informações, consulte o arquivo: " + resposta}));
  // A copy the run did not write is pointed at by no line.
  auto semCopia = enviado();
  retorno.arquivo = pasta.filePath("ausente.xml");
  EXPECT_FALSE(semCopia->TratarRetornoEnvio(retorno));
  EXPECT_FALSE(semCopia->GetMsgTreeLista()->toText().contains("consulte o arquivo"))
      << semCopia->GetMsgTreeLista()->toText().toStdString();
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("LOTERPSPROTOCOLO", "*", "1 = 1"));
  // A refused batch does not use up its number, and the run does not wait, since there is nothing
  // to query.
  EXPECT_EQ(NumeroLote(), 9);
  EXPECT_TRUE(FRelogio.pausas().isEmpty());
}

TEST_F(LoteRps, AProtocolTheDatabaseRefusesLeavesTheCounterAndStaysInTheTreeAndTheLog) {
  ClockGuard relogio(FRelogio);
  // The batch's row already stands: the insert fails on its key.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS)"
      " VALUES (1, 10, 'velho', CURRENT_TIMESTAMP, '2')");
  // The second pass has no reply file, so the protocol must be saved elsewhere for the message to
  // point at it.
  for (const bool comLog : {true, false}) {
    SCOPED_TRACE(comLog);
    auto g = enviado();
    TRetornoWS retorno;
    retorno.sucesso = true;
    retorno.numeroLote = 10;
    retorno.protocolo = "PROT-987";
    retorno.arquivo = comLog ? resposta("PROT-987") : QString();
    // The result tells whether the batch was received, not whether its protocol was stored, so it
    // stays true when the insert fails.
    EXPECT_TRUE(g->TratarRetornoEnvio(retorno)) << "a prefeitura recebeu o lote";
    EXPECT_EQ(NumeroLote(), 9);
    EXPECT_EQ(g->FCtx.FNumeroLote, "10");
    const QString texto = g->GetMsgTreeLista()->toText();
    EXPECT_EQ(g->GetMsgTreeLista()->count(TnTipoMensagem::ntMsgErro), 1);
    EXPECT_TRUE(texto.contains("O protocolo de recebimento PROT-987 do lote RPS nº 10 não pôde ser gravado"))
        << texto.toStdString();
    // The last top message ends with the path of the file. Everything after the first ": " is
    // taken, so a later separator would not cut the path short.
    const QString guardado = g->GetMsgTreeLista()->roots().back()->text.section(": ", 1);
    EXPECT_TRUE(Nutilarquivo::LerArquivo(guardado).contains("PROT-987")) << guardado.toStdString();
    // With a reply file at hand the message names that one, as it already holds the protocol.
    if (comLog) EXPECT_EQ(guardado, retorno.arquivo);
  }
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LOTERPSPROTOCOLO", "PROTOCOLORECEB", "NUMEROLOTERPS = 10").toString(),
            "velho");
}

TEST_F(LoteRps, FileNamesCarryTheFolderTheBatchAndTheClocksTimeStamp) {
  ClockGuard relogio(FRelogio);
  auto g = enviado();
  // Parameters take effect only when loaded, hence the second call: the file names below carry 12
  // and no longer the 10 set by enviado().
  g->Param("pLote").SetAsInteger(12);
  g->ValidarCarregarParametros();
  const QString pasta = QDir::toNativeSeparators(FPasta.path() + "/");
  // The flag decides whether the lot number goes between the prefix and the time stamp.
  EXPECT_EQ(g->CriarNomeArquivoXML("EnviarLote", true), pasta + "EnviarLote_12_240131154510123.xml");
  EXPECT_EQ(g->CriarNomeArquivoXML("EnviarLote", false), pasta + "EnviarLote_240131154510123.xml");
  // The folder is given with and without its final slash, and both must lead to the same path
  // without a doubled separator.
  for (const QString& caminho : {FPasta.path(), FPasta.path() + "/"}) {
    const QString nome = zuli::rps::CriarArquivoNomeTemporal("ação", caminho, "txt", "Log", true);
    EXPECT_EQ(nome, pasta + "Log_240131154510123.txt");
    EXPECT_EQ(Nutilarquivo::LerArquivo(nome), "ação");
  }
  const QString xml = g->SalvarArquivoXML("<a/>", "Lote", true);
  EXPECT_EQ(Nutilarquivo::LerArquivo(xml), "<a/>");
  // An empty folder becomes a lone separator, not an empty text, so a caller that joins a file
  // name to it gets a path at the root.
  EXPECT_EQ(zuli::rps::ArrumarBarraPathArquivo(""), QString(QDir::separator()));
}

}  // namespace
