// The usage counts of the counting stand-in turned into variable services:
// grouped, matched to clients, less the quantities to ignore, priced, a rerun
// replacing its own unbilled rows, the check report and the refusals.
#include <platform/reports.h>

#include "../../../registers/tests/reajuste_fixture.h"
#include "ZuliDPBuscarDadosFat.h"

using namespace platform;

namespace {

using zuli::test::D;
using zuli::test::Reajustes;

class BuscarDadosFat : public Reajustes {
 protected:
  void SetUp() override {
    Reajustes::SetUp();
    for (const char* t : {"APONTAMENTOMODULO", "CLISERVDESCONS"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    auto ds = FConexao->ExecuteQueryView("select CODIGOCLIENTE from CLIENTE order by 1");
    for (ds->first(); !ds->eof(); ds->next()) FClientes << static_cast<int>(ds->field(0).asInteger());
    ASSERT_GE(FClientes.size(), 3);
    // Client 0 stands for company 10/1, client 1 for 20/2 only, client 2 for 30/1; the rest for none.
    FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = null, CODIGOESTAB = null");
    const int empresas[][2] = {{10, 1}, {20, 2}, {30, 1}};
    for (int i = 0; i < 3; ++i)
      FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = ?, CODIGOESTAB = ? where CODIGOCLIENTE = ?",
                              {empresas[i][0], empresas[i][1], FClientes[i]});
  }
  void contagem(int cfg, const QDate& dia, int empresa, int estab, const QVariant& servico, int digit, int import,
                int autom) {
    FConexao->ExecuteDirect(
        "insert into APONTAMENTOMODULO (SEQAPONTAMENTO, CODIGOCFGAPONT, DATAAPONTAMENTO, CODIGOEMPRESA, CODIGOESTAB,"
        " CODIGOSERVICOESCRIT, QTDADEDIGIT, QTDADEIMPORT, QTDADEAUTOM) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {++FSeq, cfg, dia, empresa, estab, servico, digit, import, autom});
  }
  void marco(int empresa, int estab, const QVariant& servico, int digit, int import = 0, int autom = 0) {
    contagem(1, QDate(2024, 3, 10), empresa, estab, servico, digit, import, autom);
  }
  RunResult buscar(const QString& inicio = "01/03/2024", const QString& resposta = "Não", const QString& escrit = "1") {
    FDp = CriarDMNovoAs<TZuliDPBuscarDadosFat>("TZuliDPBuscarDadosFat");
    for (const auto& [alias, valor] : QList<std::pair<QString, QString>>{{"pDataGeracao", "31/03/2024"},
                                                                         {"pDataInicial", inicio},
                                                                         {"pDataFinal", "31/03/2024"},
                                                                         {"pCodigoEscrit", escrit},
                                                                         {"pCodigoCfgApont", "1"}})
      FDp->Param(alias).SetAsString(valor);
    auto dialogos = std::make_unique<ScriptedDialogs>();
    if (!resposta.isEmpty()) dialogos->expect("relatório de conferência", resposta);
    DialogsGuard guarda(std::move(dialogos));
    const RunResult r = ProcessRunner().run(*FDp);
    FMensagens = mensagens(*FDp);
    return r;
  }
  // "client/service seq qty x unit = total key billed", the client by its index.
  QStringList gravados() {
    QStringList l;
    auto ds = FConexao->ExecuteQueryView(
        "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
        " CHAVEORIGEM, NUMERONS from SERVICOVARIAVEL where CODIGOESCRIT = 1 order by 1, 2, 3");
    const auto d = [](const Field& f) { return Decimal::fromVariant(f.value()).normalized().toString(); };
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1/%2 %3 %4x%5=%6 %7%8")
               .arg(FClientes.indexOf(static_cast<int>(ds->field(0).asInteger())))
               .arg(ds->field(1).asString(), ds->field(2).asString(), d(ds->field(3)), d(ds->field(4)), d(ds->field(5)),
                    ds->field(6).asString(),
                    ds->field(7).isNull() ? QString() : QStringLiteral(" NF") + ds->field(7).asString());
    return l;
  }
  // The month's counts that exercise every rule of one run.
  void contagensDoMes() {
    // Client 0: service 1 sums 5 with 5 to ignore, service 2 sums 5 with 4, service 3 is blocked.
    marco(10, 1, 1, 3, 1, 1);
    marco(10, 1, 2, 2, 2);
    marco(10, 1, 2, 0, 0, 1);
    marco(10, 1, 3, 7);
    marco(10, 1, QVariant(), 9);  // no service
    marco(10, 1, 0, 9);
    FConexao->ExecuteDirect("insert into CLISERVDESCONS values (?, 1, 5)", {FClientes[0]});
    FConexao->ExecuteDirect("insert into CLISERVDESCONS values (?, 2, 4)", {FClientes[0]});
    FConexao->ExecuteDirect("insert into CLIENTESERVICOESCRIT values (?, 3)", {FClientes[0]});
    // Client 1, through its company only and exactly: two rows of one key; a differentiated price.
    marco(20, 1, 2, 2);
    marco(20, 2, 2, 1);
    FConexao->ExecuteDirect(
        "insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
        " VALORSERVICODIFEREN) values (?, 2, 10.555)",
        {FClientes[1]});
    // Client 2 at the service's price; company 99 has no client.
    marco(30, 1, 1, 1, 1);
    marco(99, 4, 2, 3, 1);
    // Out of the period or of the configuration.
    contagem(1, QDate(2024, 2, 29), 30, 1, 1, 50, 0, 0);
    contagem(2, QDate(2024, 3, 10), 30, 1, 1, 50, 0, 0);
  }
  QList<int> FClientes;
  QStringList FMensagens;
  DMPtr<TZuliDPBuscarDadosFat> FDp;
  int FSeq = 0;
};

TEST_F(BuscarDadosFat, CountsBecomeOneRowPerClientAndServiceNetOfWhatIsIgnored) {
  contagensDoMes();
  ASSERT_EQ(buscar().status, RunResult::Status::Concluido) << FMensagens.join('|').toStdString();
  EXPECT_EQ(FMensagens.value(FMensagens.size() - 1), "Processo concluído.");
  EXPECT_EQ(gravados(), (QStringList{"0/2 1 1x120=120 0103202431032024", "1/2 1 2x10.56=21.12 0103202431032024",
                                     "1/2 2 1x10.56=10.56 0103202431032024", "2/1 1 2x850=1700 0103202431032024"}));
  const auto r = linha(
      "select DATASERVVAR, ORIGEMDADO, SITANTECIPACAO, SERIENS from SERVICOVARIAVEL"
      " where CODIGOCLIENTE = ?",
      {FClientes[0]});
  EXPECT_EQ(r, (QStringList{"31/03/2024", "1", "1", ""}));
  // The company without a client is listed only, with its whole sum at the service's price.
  const auto& nao = FDp->UltimoResultado().naoGerados;
  ASSERT_EQ(nao.size(), 1u);
  EXPECT_EQ(std::tie(nao[0].empresa, nao[0].estab, nao[0].servico), std::make_tuple(99, 4, 2));
  EXPECT_EQ(nao[0].quantidade, D("4"));
  EXPECT_EQ(*nao[0].total, D("480"));
}

TEST_F(BuscarDadosFat, ARerunReplacesItsUnbilledRowsAndNumbersAfterTheKeptOnes) {
  marco(10, 1, 2, 3);
  marco(20, 2, 1, 2);
  ASSERT_EQ(buscar().status, RunResult::Status::Concluido);
  // Client 1's row billed since; client 0's stays unbilled.
  FConexao->ExecuteDirect("update SERVICOVARIAVEL set SERIENS = '1', NUMERONS = 7 where CODIGOCLIENTE = ?",
                          {FClientes[1]});
  ASSERT_EQ(buscar().status, RunResult::Status::Concluido);
  EXPECT_EQ(gravados(), (QStringList{"0/2 1 3x120=360 0103202431032024", "1/1 1 2x850=1700 0103202431032024 NF7",
                                     "1/1 2 2x850=1700 0103202431032024"}));
  // Another period on the same date keeps those rows and numbers after them.
  ASSERT_EQ(buscar("02/03/2024").status, RunResult::Status::Concluido);
  EXPECT_EQ(gravados().filter("0/2").join('|'), "0/2 1 3x120=360 0103202431032024|0/2 2 3x120=360 0203202431032024");
}

TEST_F(BuscarDadosFat, AFailureWhileWritingLeavesTheEarlierRowsWhole) {
  marco(10, 1, 1, 1);
  marco(10, 1, 2, 1);
  marco(30, 1, 2, 1);
  ASSERT_EQ(buscar().status, RunResult::Status::Concluido);
  const QStringList antes = gravados();
  ASSERT_EQ(antes.size(), 3);
  falharEm("SERVICOVARIAVEL", "INSERT",
           QStringLiteral("NEW.CODIGOCLIENTE = %1").arg(FClientes[2]).toLatin1().constData());
  const RunResult r = buscar("01/03/2024", "");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(r.mensagem.contains("falha injetada")) << r.mensagem.toStdString();
  EXPECT_EQ(gravados(), antes);
  EXPECT_FALSE(FConexao->InTransaction());
}

TEST_F(BuscarDadosFat, TheCheckReportListsBothInTheChosenOrder) {
  contagensDoMes();
  ReportService::install(std::make_unique<RecordingReports>());
  auto* relatorios = dynamic_cast<RecordingReports*>(&ReportService::current());
  ASSERT_NE(relatorios, nullptr);
  const QString nome0 = linha("select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", {FClientes[0]})[0];
  const QString nome2 = linha("select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = ?", {FClientes[2]})[0];
  const struct {
    const char* resposta;
    int relatorios;
  } casos[] = {{"Sim (Ordem: Código Cliente)", 1}, {"Sim (Ordem: Nome Cliente)", 1}, {"Não", 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.resposta);
    relatorios->clear();
    ASSERT_EQ(buscar("01/03/2024", c.resposta).status, RunResult::Status::Concluido);
    ASSERT_EQ(relatorios->requests().size(), c.relatorios);
    if (c.relatorios == 0) continue;
    const ReportRequest& req = relatorios->requests().first();
    EXPECT_EQ(req.name, "ZuliRRServVarGerado");
    ASSERT_EQ(req.tables.size(), 2);
    QStringList clientes;
    for (const QStringList& l : req.tables[0].rows) clientes << l[1];
    if (QString(c.resposta).contains("Nome")) {
      QStringList ordenados = clientes;
      std::sort(ordenados.begin(), ordenados.end(),
                [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
      EXPECT_EQ(clientes, ordenados);
    } else {
      EXPECT_EQ(clientes.first(), nome0);
      EXPECT_EQ(clientes.last(), nome2);
    }
    EXPECT_EQ(req.tables[0].totals.last(), "1.851,68");
    ASSERT_EQ(req.tables[1].rows.size(), 1);
    EXPECT_EQ(req.tables[1].rows[0].mid(0, 3), (QStringList{"99", "4", "2"}));
    EXPECT_TRUE(req.tables[0].header.join(' ').contains("01/03/2024 a 31/03/2024"));
  }
  ReportService::install(nullptr);
}

TEST_F(BuscarDadosFat, RefusalsAndAMissingCountingModuleWriteNothing) {
  marco(10, 1, 2, 3);
  ASSERT_EQ(buscar().status, RunResult::Status::Concluido);
  const QStringList antes = gravados();
  const struct {
    const char* inicio;
    const char* escrit;
    const char* texto;
  } casos[] = {{"01/04/2024", "1", "A data final não pode anteceder a inicial, verifique!"},
               {"01/03/2024", "77", "Escritório 77 não cadastrado."}};
  for (const auto& c : casos) {
    const RunResult r = buscar(c.inicio, "", c.escrit);
    EXPECT_EQ(r.status, RunResult::Status::Recusado) << c.texto;
    EXPECT_EQ(r.mensagem, c.texto);
  }
  {
    // Without the organisational-control module the run says so before touching a row.
    const ClassInfo* info = FindClassInfo(zuli::apontamento::ClasseCalculo);
    ASSERT_NE(info, nullptr);
    const ClassInfo copia = *info;
    nUnRegisterClass(copia.name);
    const RunResult r = buscar("01/03/2024", "");
    nRegisterClass(copia);
    EXPECT_EQ(r.status, RunResult::Status::Falhou);
    EXPECT_TRUE(r.mensagem.contains("não está disponível")) << r.mensagem.toStdString();
  }
  EXPECT_EQ(gravados(), antes);
}

}  // namespace
