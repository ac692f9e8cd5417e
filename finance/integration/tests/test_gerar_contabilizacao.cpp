// "Gerar Contabilização" through its three destinations: the integration
// into LCTOCTB run twice, the module's generated entries and the export file.
#include <gtest/gtest.h>
#include <platform/arquivo_seguro.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/finance/contabil.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "KuxDMKuxLctoCtb.h"
#include "ZuliDPGerarContabilizacao.h"
#include "fixture_contabil.h"

using namespace platform;
using namespace contabil_teste;

namespace {

class GerarContabilizacao : public BancoContabil {
 protected:
  void SetUp() override {
    BancoContabil::SetUp();
    Nota("A", 1, 1, 1, "900.00", {.irrf = "15.00", .csll = "10.00", .pis = "6.50", .cofins = "30.00", .iss = "38.50"},
         {{1, "1000.00"}});
    Receber("50", 1, "500.00");
    Receber("60", 2, "1000.00", int(PlanoReceita), {2026, 11, 30});  // outside December
    Recebimento("60", 7, {.recebido = "1000.00", .multa = "20.00", .juro = "5.00", .tarifa = "3.00"});
  }

  // Runs the process as the runner does: a refusal or an escaping error gives false.
  RunResult Rodar(TZuliDPGerarContabilizacao& dp, const QString& destino, const QString& gerar = "0;1;2") {
    dp.Param("pCodigoEscrit").SetAsString("1");
    dp.Param("pDataInicial").SetAsString("01/12/2026");
    dp.Param("pDataFinal").SetAsString("31/12/2026");
    dp.Param("pDestino").SetAsString(destino);
    dp.Param("pGerar").SetAsString(gerar);
    return ProcessRunner().run(dp);
  }

  // LCTOCTB as rows "date debit credit value key", in a stable order.
  QStringList Linhas() {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select DATALCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, VALORLCTOCTB, CHAVEORIGEM, DOCUMENTOLCTOCTB"
        " from LCTOCTB order by DOCUMENTOLCTOCTB, DATALCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, VALORLCTOCTB");
    while (q.next())
      l << QStringLiteral("%1 %2 %3 %4 %5 %6")
               .arg(q.value(0).toDate().toString("dd/MM/yyyy"), q.value(1).toString(), q.value(2).toString(),
                    Decimal::fromVariant(q.value(3)).toString(), q.value(4).toString(), q.value(5).toString());
    return l;
  }
};

TEST_F(GerarContabilizacao, IntegratingTwiceAsksAndReplacesExactlyThePeriodsRows) {
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  ASSERT_TRUE(Rodar(dp, "2").semErros) << dp.TextoMensagens().toStdString();
  const QStringList primeira = Linhas();
  // Invoice: 6 pairs; receivable: 1; the receipt of December: 4.
  ASSERT_EQ(primeira.size(), 11) << primeira.join('\n').toStdString();
  EXPECT_TRUE(primeira.contains("05/12/2026 1002 1001 900.00 05/12/2026FA NS A/1"));
  EXPECT_TRUE(primeira.contains("20/12/2026 1002 1010 17.00 20/12/2026RE RE 7"));
  // Rows of other companies and periods, and an old row of the same day, stay.
  FConexao->ExecuteDirect(
      "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, DATALCTOCTB, VALORLCTOCTB,"
      " CODIGOORIGLCTOCTB, CHAVEORIGEM, CODIGOEMPRESA, CODIGOESTAB) values (-1, 1, 'FN', 'OUTRA', '2026-11-05', 1,"
      " 'FN', '05/11/2026FA', 1, 1)");
  FConexao->ExecuteDirect(
      "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, DATALCTOCTB, VALORLCTOCTB,"
      " CODIGOORIGLCTOCTB, CHAVEORIGEM, CODIGOEMPRESA, CODIGOESTAB) values (-2, 1, 'FN', 'OUTRA', '2026-12-05', 1,"
      " 'FN', '05/12/2026FA', 2, 1)");
  const int outras = 2;

  // The documents are linked nowhere by an integration: a second run finds them again.
  for (const char* locale : {"C", "pt_BR"}) {
    SCOPED_TRACE(locale);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Já existem lançamentos contábeis", "Sim");
    DialogsGuard guarda(std::move(roteiro));
    ASSERT_TRUE(Rodar(dp, "2").semErros) << dp.TextoMensagens().toStdString();
    EXPECT_EQ(dp.Excluidos(), 11);
    EXPECT_EQ(Contar("LCTOCTB"), 11 + outras);
  }
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Contar("LCTOCTB", "KUXCHAVELCTOCTB > 0"), 11);

  // "Não": untouched, and the run says it stopped.
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Já existem lançamentos contábeis", "Não");
    DialogsGuard guarda(std::move(roteiro));
    FConexao->ExecuteDirect("update SERVICONOTAITEM set VALORTOTALSERVNOTAITEM = 1000");
    const QStringList antes = Linhas();
    const RunResult r = Rodar(dp, "2");
    EXPECT_FALSE(r.semErros);
    EXPECT_TRUE(dp.TextoMensagens().contains("Operação Abortada!"));
    EXPECT_EQ(Linhas(), antes);
  }

  // Receivables only: the invoice's and the receipt's rows stay as they were.
  {
    Receber("51", 2, "250.00");
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Já existem lançamentos contábeis", "Sim");
    DialogsGuard guarda(std::move(roteiro));
    ASSERT_TRUE(Rodar(dp, "2", "1").semErros);
    EXPECT_EQ(dp.Excluidos(), 1);
    EXPECT_EQ(dp.Gravados(), 2);
    EXPECT_EQ(Contar("LCTOCTB", "CHAVEORIGEM = '10/12/2026CR'"), 2);
    EXPECT_EQ(Contar("LCTOCTB", "KUXCHAVELCTOCTB > 0"), 12);
  }

  // A failure halfway through the writing leaves the earlier generation whole.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EFALHATESTE 'falha no meio'");
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TFALHATESTE FOR LCTOCTB BEFORE INSERT AS BEGIN"
      " IF (NEW.DOCUMENTOLCTOCTB = 'RE 7') THEN EXCEPTION EFALHATESTE; END");
  {
    const QStringList antes = Linhas();
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Já existem lançamentos contábeis", "Sim");
    DialogsGuard guarda(std::move(roteiro));
    EXPECT_FALSE(Rodar(dp, "2").semErros);
    EXPECT_EQ(Linhas(), antes);
  }
  FConexao->ExecuteDefinition("DROP TRIGGER TFALHATESTE");
  FConexao->ExecuteDefinition("DROP EXCEPTION EFALHATESTE");
}

// A year's scope is a thousand keys, asked a part at a time: its first and
// last days count and go, the day after it, another company's, another
// establishment's and another origin's rows stay.
TEST_F(GerarContabilizacao, AYearsScopeCountsAndDeletesFromItsFirstToItsLastDay) {
  const auto linha = [&](int chave, const char* origem, const char* chaveOrigem, int empresa, int estab) {
    FConexao->ExecuteDirect(
        "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, DATALCTOCTB,"
        " VALORLCTOCTB, CODIGOORIGLCTOCTB, CHAVEORIGEM, CODIGOEMPRESA, CODIGOESTAB) values (?, 1, ?, 'X',"
        " '2026-01-01', 1, ?, ?, ?, ?)",
        {chave, origem, origem, chaveOrigem, empresa, estab});
  };
  linha(-1, "FN", "01/01/2026FA", 1, 1);
  linha(-2, "FN", "31/12/2026RE", 1, 1);
  linha(-3, "FN", "31/12/2026RE", 1, 1);
  linha(-4, "FN", "15/06/2026CR", 1, 1);
  linha(-5, "FN", "01/01/2027FA", 1, 1);
  linha(-6, "FN", "31/12/2026RE", 2, 1);
  linha(-7, "FN", "31/12/2026RE", 1, 2);
  linha(-8, "XX", "31/12/2026RE", 1, 1);
  const kux::TEscopoIntegracao ano{
      1,
      1,
      {2026, 1, 1},
      {2026, 12, 31},
      {kux::TnGerarContabilizacao::gcFaturamento, kux::TnGerarContabilizacao::gcContaReceber,
       kux::TnGerarContabilizacao::gcRecebimento}};
  EXPECT_EQ(kux::TnDestinoContabIntegra::Contar(ano), 4);
  EXPECT_TRUE(kux::TnDestinoContabIntegra::Existe(ano));
  kux::TnDestinoContabIntegra integra(ano);
  integra.SetExcluirAnteriores(true);
  integra.Gravar({});
  EXPECT_EQ(integra.Excluidos(), 4);
  EXPECT_EQ(Contar("LCTOCTB"), 4);
  EXPECT_EQ(Contar("LCTOCTB", "KUXCHAVELCTOCTB in (-5, -6, -7, -8)"), 4);
  EXPECT_EQ(kux::TnDestinoContabIntegra::Contar(ano), 0);
  EXPECT_FALSE(kux::TnDestinoContabIntegra::Existe(ano));
  // Only its last day's row: found in the scope's last part.
  linha(-9, "FN", "31/12/2026RE", 1, 1);
  EXPECT_TRUE(kux::TnDestinoContabIntegra::Existe(ano));
}

TEST_F(GerarContabilizacao, ARefusalOfTheOriginDeletesNothing) {
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  ASSERT_TRUE(Rodar(dp, "2").semErros);
  const int antes = Contar("LCTOCTB");
  Cliente(*FConexao, 5, "SEM PESSOA", "5", 0);
  Receber("70", 5, "10.00");
  DialogsGuard guarda(std::make_unique<ScriptedDialogs>());  // asked nothing
  const RunResult r = Rodar(dp, "2");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_EQ(r.mensagem, "Foram encontrados (1) registros com problemas. Operação abortada!");
  EXPECT_EQ(Contar("LCTOCTB"), antes);
}

TEST_F(GerarContabilizacao, GeneratedEntriesCarryTheirSharesAndLinksAndPostOnce) {
  FConexao->ExecuteDirect(
      "insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO,"
      " PERCENTUALCC) values (1, 1, 1, 7, 100)");
  Nota("A", 2, 1, 1, "10.00", {}, {{1, "10.00"}});
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  // Driven by name inside a caller's transaction (the billing run), it writes
  // in that transaction: a caller that fails takes the entries with it.
  dp.Param("pCodigoEscrit").SetAsString("1");
  dp.Param("pDataInicial").SetAsString("01/12/2026");
  dp.Param("pDataFinal").SetAsString("31/12/2026");
  dp.Param("pDestino").SetAsString("3");
  dp.Param("pGerar").SetAsString("0");
  FConexao->StartTransaction();
  dp.Executar();
  EXPECT_EQ(Contar("KUXLCTOCTB"), 6 + 1);
  FConexao->RollBack();
  EXPECT_EQ(Contar("KUXLCTOCTB"), 0);
  EXPECT_EQ(Contar("SERVICONOTACTB"), 0);

  ASSERT_TRUE(Rodar(dp, "3").semErros) << dp.TextoMensagens().toStdString();
  EXPECT_EQ(Contar("LCTOCTB"), 0);  // the module's own entries only
  EXPECT_EQ(Contar("KUXLCTOCTB"), 6 + 1 + 1 + 4);
  EXPECT_EQ(Contar("SERVICONOTACTB", "NUMERONS = 1"), 6);
  EXPECT_EQ(Contar("CONTARECEBERCTB", "NUMERODCTOCR = '50'"), 1);
  EXPECT_EQ(Contar("KUXACERTOCTB", "CODIGOACERTO = 7"), 4);
  // Shares: the item's revenue split on its credit side, the receivable's plan split on both sides.
  EXPECT_EQ(Contar("KUXLCTOGER", "LADOLCTOGER = 'C' and CODIGOCENTROCUSTO = 7 and PERCENTUALCC = 100"), 6 + 1);
  QSqlQuery q = FConexao->ExecuteQuery(
      "select sum(G.VALORLCTOGER) from KUXLCTOGER G join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = G.KUXCHAVELCTOCTB"
      " where L.DOCUMENTOLCTOCTB = 'CR 50'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(Decimal::fromVariant(q.value(0)), Decimal(1000));  // 500 on each side, 60/40

  // A rerun posts nothing.
  ASSERT_TRUE(Rodar(dp, "3").semErros);
  EXPECT_EQ(dp.Gravados(), 0);
  // Removing one invoice's entries leaves the others.
  EXPECT_EQ(kux::TnDestinoContabGerado::ExcluirNotaFiscal(1, "A", 1), 6);
  EXPECT_EQ(Contar("SERVICONOTACTB"), 1);
  EXPECT_EQ(Contar("KUXLCTOCTB"), 1 + 1 + 4);
  EXPECT_EQ(Contar("KUXLCTOGER", "KUXCHAVELCTOCTB not in (select KUXCHAVELCTOCTB from KUXLCTOCTB)"), 0);
}

TEST_F(GerarContabilizacao, ExportWritesTheFileWholeOrNotAtAll) {
  QTemporaryDir pasta;
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  // Switching the destination lifts the file's requirement.
  dp.Param("pDestino").SetTextoControle("2");
  EXPECT_FALSE(dp.Param("pCaminhoArquivo").enabled());
  dp.Param("pDestino").SetTextoControle("1");
  EXPECT_TRUE(dp.Param("pCaminhoArquivo").enabled());

  const QString caminho = pasta.filePath("ctb.txt");
  dp.Param("pCaminhoArquivo").SetAsString(caminho);
  dp.Param("pGerarInscFederal").SetAsString("1");
  ASSERT_TRUE(Rodar(dp, "1").semErros) << dp.TextoMensagens().toStdString();
  EXPECT_TRUE(dp.TextoMensagens().contains(QDir::toNativeSeparators(caminho)));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), 11);
  EXPECT_EQ(linhas[0], "05/12/2026;1003;1001;15,00;20;LCTO IRRF;11.111.111/0001-11");
  // Nothing is left under a temporary name.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"ctb.txt"});
  // The federal id is a text field of the file: a CNPJ with letters goes with them.
  FConexao->ExecuteDirect(
      "update PESSOAFINANCEIRO set INSCFEDERAL = '12.ABC.345/01DE-35' where INSCFEDERAL = '11.111.111/0001-11'");
  ASSERT_TRUE(Rodar(dp, "1").semErros) << dp.TextoMensagens().toStdString();
  QFile novo(caminho);
  ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(novo.readAll()).split("\r\n").value(0),
            "05/12/2026;1003;1001;15,00;20;LCTO IRRF;12.ABC.345/01DE-35");
  FConexao->ExecuteDirect(
      "update PESSOAFINANCEIRO set INSCFEDERAL = '11.111.111/0001-11' where INSCFEDERAL = '12.ABC.345/01DE-35'");

  // A folder that is not there: refused, nothing written.
  dp.Param("pCaminhoArquivo").SetAsString(pasta.filePath("falta/ctb.txt"));
  const RunResult r = Rodar(dp, "1");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(r.mensagem.contains("não existe")) << r.mensagem.toStdString();

  // A full disk at the first write or at the close: the earlier file stays, the run fails saying why.
  dp.Param("pCaminhoArquivo").SetAsString(caminho);
  const QByteArray antes = [&] {
    QFile g(caminho);
    return g.open(QIODevice::ReadOnly) ? g.readAll() : QByteArray();
  }();
  for (const int falha : {1, int(ArquivoSeguro::FalharNoFechamento)}) {
    ArquivoSeguro::DesviarParaTeste(falha);
    const RunResult cheio = Rodar(dp, "1");
    ArquivoSeguro::RestaurarDesvio();
    EXPECT_EQ(cheio.status, RunResult::Status::Falhou) << falha;
    EXPECT_TRUE(cheio.mensagem.contains("Não há espaço livre no dispositivo")) << cheio.mensagem.toStdString();
    QFile g(caminho);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), antes) << falha;
  }
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ctb.txt"});
}

// The entries register of a finance document generates, shows and removes
// through the process when the office posts; a cancelled invoice takes its own.
TEST_F(GerarContabilizacao, ADocumentsEntriesFollowItThroughTheEntriesRegister) {
  Nota("A", 2, 1, 1, "10.00", {}, {{1, "10.00"}});
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  ASSERT_TRUE(Rodar(dp, "3", "0").semErros) << dp.TextoMensagens().toStdString();

  TnKuxDMKuxLctoCtb lcto;
  lcto.DataModuleCreate();
  for (const char* a : {"pSerieNS", "pNumeroNS", "pNumeroDcto", "pCodigoCliente", "pCodigoCaixaPlano"})
    lcto.npqPowerParam.AddParam({.alias = a});
  lcto.Param("pCodigoEscrit").SetAsString("1");
  lcto.Param("pSerieNS").SetAsString("A");
  lcto.Param("pNumeroNS").SetAsString("1");
  lcto.CarregarContabilizacao();
  EXPECT_EQ(lcto.nClientDataSet.recordCount(), 6);

  // A hand-typed receivable: its entries come from the process, linked to it.
  lcto.Param("pSerieNS").SetAsString("");
  lcto.Param("pNumeroNS").SetAsString("");
  lcto.Param("pNumeroDcto").SetAsString("50");
  lcto.Param("pDataEmissao").SetAsString("10/12/2026");
  lcto.Param("pValor").SetAsString("500,00");
  lcto.GerarContabilizacao();
  EXPECT_EQ(Contar("CONTARECEBERCTB", "NUMERODCTOCR = '50'"), 1);
  EXPECT_EQ(Contar("LCTOCTB"), 0);
  lcto.CarregarContabilizacao();
  ASSERT_EQ(lcto.nClientDataSet.recordCount(), 1);
  lcto.nClientDataSet.first();
  EXPECT_EQ(lcto.nClientDataSet["VALORLCTOCTB"].asDecimal(), Decimal(500));
  // Saved again: replaced, not doubled.
  lcto.GerarContabilizacao();
  EXPECT_EQ(Contar("CONTARECEBERCTB", "NUMERODCTOCR = '50'"), 1);
  lcto.ExcluirContabilizacao();
  EXPECT_EQ(Contar("CONTARECEBERCTB"), 0);

  // Cancelling an invoice removes its link, entries and shares; the other's stay.
  FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 1");
  EXPECT_EQ(Contar("SERVICONOTACTB", "NUMERONS = 1"), 0);
  EXPECT_EQ(Contar("SERVICONOTACTB", "NUMERONS = 2"), 1);
  EXPECT_EQ(Contar("KUXLCTOCTB"), 1);
  FConexao->ExecuteDirect("delete from SERVICONOTAITEM where NUMERONS = 2");
  FConexao->ExecuteDirect("delete from SERVICONOTA where NUMERONS = 2");
  EXPECT_EQ(Contar("KUXLCTOCTB"), 0);
}

}  // namespace
