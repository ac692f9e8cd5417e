// The billing run of 2,000 clients (or the number given) with the invoice
// report chosen beside the run alone: the run, then the print of every invoice
// it wrote to PDF, as the run's report choice does.
#include "ZuliDPGerarNotaFiscal.h"
#include "ZuliRRServicoNota.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "bench_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace platform;

namespace {

// Not a constant, because main may replace it before popular() and the parameters read it.
int Clientes = 2000;
// The services take codes 81 to 85 and, at the default size, the clients take 20001 to 22000.
constexpr int Servicos = 5, PrimeiroCliente = 20001, PrimeiroServico = 81;

// Uses plain inserts, so it is meant to run once, on a database where these code ranges are still
// free.
void popular() {
  TnDMConexao& con = nDMConexao();
  // One transaction holds the whole load. At 2,000 clients that is 5 services plus 8 rows per
  // client, 16,005 inserts with a single commit.
  TransactionGuard g(con);
  for (int s = PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
    con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
                                     " VALORSERVICOESCRIT, PIS, COFINS, CSLL, IRRF, HONORARIOSALARIO, FORMAQTDADE)"
                                     " values (?, ?, 100, '1', '1', '1', '1', '0', 1)"),
                      {s, QStringLiteral("SERVICO %1").arg(s)});
  for (int c = PrimeiroCliente; c < PrimeiroCliente + Clientes; ++c) {
    con.ExecuteDirect(
        QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL)"
                       " values (?, ?, 2, ?)"),
        {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
    // Every client has the four withholding flags on, which gives each invoice taxes to work out
    // and to print.
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL,"
                       " INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR,"
                       " VCTOSABDOMFER, LOCALPRESTACAOSERVICO)"
                       " values (1, ?, '1', '1', '1', '1', '0', '0', 1, 10, 0, 0, 'E')"),
        {c});
    // Prices vary from 100 to 499 by client and service: client 20001 with service 81 gives 20082
    // % 400 = 82, so 182.
    for (int s = PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
      con.ExecuteDirect(QStringLiteral("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                       " COMPETINICIALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO,"
                                       " DATAHORALCTO, PODEDUPLICARSN, ORIGEMDADO, PERIODOSERVICOFIXO)"
                                       " values (1, ?, ?, '2024-01-01', ?, 12, 1, current_timestamp, '1', 2, '3')"),
                        {c, s, QString::number(100 + (c + s) % 400)});
    // The total has to equal quantity times unit price. Client 20001 has 20001 % 70 = 51, so a
    // unit price of 101 and a total of 202 for quantity 2. The date lies inside the March period
    // billed below.
    con.ExecuteDirect(QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                     " DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                                     " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
                                     " values (1, ?, ?, '2024-03-05', 1, 2, ?, ?, 1, current_timestamp, 2)"),
                      {c, PrimeiroServico, QString::number(50 + c % 70), QString::number(2 * (50 + c % 70))});
  }
  g.commit();
}

}  // namespace

// Builds a fresh demo office, adds the clients, then times the billing run and the report one
// after the other in this same process. The report prints what the run wrote, so the order cannot
// change. Either step failing ends the program with 1 and no figures.
int main(int argc, char** argv) {
  // The office's size: 2,000 clients unless given.
  if (argc > 1 && std::atoi(argv[1]) > 0) Clientes = std::atoi(argv[1]);
  // Holds the settings, the data and the database, and is deleted with its contents when main
  // returns.
  QTemporaryDir pasta;

  // The environment has to be set before the application object and the connection exist, since
  // the platform plugin is chosen when the former is built.
  qputenv("ZULI_SETTINGS", QFile::encodeName(pasta.filePath(QStringLiteral("zuli.ini"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(pasta.filePath(QStringLiteral("data"))));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts and the PDF painter need the GUI application.
  QGuiApplication app(argc, argv);
  TnDMConexao& con = nDMConexao();
  con.open(ConnectionSettings::fromText(pasta.filePath(QStringLiteral("bench.fdb"))));
  // The tables must exist before the demo fills them, and the demo before popular(), whose rows
  // refer to office 1.
  SchemaRegistry::instance().upgrade(con);
  con.setCodigoUsuario(1);
  DemoRegistry::executar();
  // The demo's own invoices are dated today.
  con.ExecuteDirect(QStringLiteral("update SERVICONOTA set CANCELADANS = '1' where CODIGOESCRIT = 1"));
  popular();

  // Parameters are given as text, dates as day/month/year. The client range, 20001-22000 by
  // default, keeps the demo's own clients out of the run.
  auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>(QStringLiteral("TZuliDPGerarNotaFiscal"));
  for (const auto& [alias, valor] : std::initializer_list<std::pair<const char*, QString>>{
           {"pCodigoEscrit", "1"},
           {"pDataBase", "15/03/2024"},
           {"pDataEmissao", "15/03/2024"},
           {"pDataInicial", "01/03/2024"},
           {"pDataFinal", "31/03/2024"},
           {"pSerie", "B"},
           {"pNumeroInicialNota", "1"},
           {"pFormaPgto", "2"},
           {"pDesconsidDataVcto", "1"},
           {"pDataVcto", "10/04/2024"},
           {"pCliente", QStringLiteral("%1-%2").arg(PrimeiroCliente).arg(PrimeiroCliente + Clientes - 1)}})
    dp->Param(alias).SetAsString(valor);
  // Only the run itself is timed; building the office and setting the parameters stay outside.
  auto inicio = std::chrono::steady_clock::now();
  const RunResult r = ProcessRunner().run(*dp);
  const double run = bench::SegundosDesde(inicio);
  // Read before the report starts, because a peak never goes down and a later reading would
  // include the report's memory.
  const double picoRun = bench::PicoMemoriaMiB();
  // One invoice per client is expected. A run that ends normally but bills fewer would give a time
  // that means nothing, so it counts as a failure too.
  if (r.status != RunResult::Status::Concluido || dp->QuantidadeNotasGravadas() != Clientes) {
    std::fprintf(stderr, "billing failed: %s\n", r.mensagem.toUtf8().constData());
    return 1;
  }

  // The report the run's choice opens first, with the parameters it sets.
  auto pdf = std::make_unique<PdfReports>();
  // With ZULI_REPORT_DIR set the PDF outlives the program; otherwise it goes into the temporary
  // folder and disappears with it.
  pdf->SetPastaRelatorios(qEnvironmentVariableIsEmpty("ZULI_REPORT_DIR") ? pasta.filePath(QStringLiteral("rel"))
                                                                         : qEnvironmentVariable("ZULI_REPORT_DIR"));
  // Ownership passes to the service and pdf is empty afterwards, so the folder has to be set
  // before this line.
  ReportService::install(std::move(pdf));
  auto rel = CriarDMNovoAs<ZuliRRServicoNota>(QStringLiteral("ZuliRRServicoNota"));
  // Both ends of the period are the issue date of the run, so its invoices fall inside a single
  // day.
  for (const auto& [alias, valor] :
       std::initializer_list<std::pair<const char*, QString>>{{"pCodigoEscrit", "1"},
                                                              {"pDataInicial", "15/03/2024"},
                                                              {"pDataFinal", "15/03/2024"},
                                                              {"pDataEmissao", "15/03/2024"},
                                                              {"pListarImpostos", "3"},
                                                              {"pDemonsSaldoAnterior", "0"}})
    rel->Param(alias).SetAsString(valor);
  inicio = std::chrono::steady_clock::now();
  const RunResult rr = ProcessRunner().run(*rel);
  const double relatorio = bench::SegundosDesde(inicio);
  ReportService::install(nullptr);
  // The status alone is not enough: the PDF must really be on disk.
  if (rr.status != RunResult::Status::Concluido || !QFileInfo::exists(rel->Arquivo())) {
    std::fprintf(stderr, "report failed: %s\n", rr.mensagem.toUtf8().constData());
    return 1;
  }
  // The ratio sets the run with its report against the run alone: 10 s of billing and 5 s of
  // printing would show 1.50. The first memory figure covers the whole process, the second stops
  // at the end of billing.
  std::printf(
      "billing with the invoice report: %d clients, %lld invoices printed, run %.2f s, report %.2f s,"
      " run and report / run alone = %.2f, peak memory %.0f MiB (after the run %.0f MiB) (%s)\n",
      Clientes, static_cast<long long>(rel->QuantidadeNotas()), run, relatorio, (run + relatorio) / run,
      bench::PicoMemoriaMiB(), picoRun, QFile::encodeName(rel->Arquivo()).constData());
  // Closes the database before the temporary folder that holds it is deleted.
  con.close();
  return 0;
}
