// The ledger as its command runs it: the query over a year of one office's
// entries (about forty accounts) and its print to PDF, at 10,000 and then
// 100,000 entries. Beside it, one direct select of the same entries with
// their histories, then the ledger's lines painted by the PDF writer alone
// (each text drawn at its place, a page every fixed number of lines). The
// ledger runs in the program's own libraries, loaded as the program loads them.
#include <bench_support.h>

#include <platform/db.h>
#include <platform/process.h>
#include <platform/process_grid.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

#include <map>

using namespace platform;

namespace {

constexpr int Base = 10000;
constexpr int Contas = 40;
struct Medida {
  double run = 0, consulta = 0, pintura = 0, picoMiB = 0, cpuRun = 0, cpuRef = 0;
  int linhas = 0;
  qint64 bytes = 0;
};
std::map<int, Medida> gMedidas;
QString gPasta;

void cadastros(TnDMConexao& con) {
  QString cols, vals;
  for (int n = 1; n <= 9; ++n) {
    cols += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
    vals += QStringLiteral(", '9.99.999', %1, 3").arg(n % 2 ? 1 : -1);
  }
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("insert into KUXCFGCONTA (CODIGOCFGCONTA%1) values ('1'%2)").arg(cols, vals));
  con.ExecuteDirect("update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório')");
  con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
  con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (2, 'Pagamento')");
  const auto conta = [&](int codigo, int tipo, const QString& classif) {
    con.ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, ?, 1)",
        {codigo, tipo, classif, QStringLiteral("Conta %1").arg(classif)});
  };
  conta(1, 1, "1");
  conta(2, 1, "1.01");
  conta(3, 1, "2");
  conta(4, 1, "2.01");
  for (int i = 0; i < Contas; ++i)
    conta(10 + i, 2, QStringLiteral("%1.01.%2").arg(i % 2 + 1).arg(i + 1, 3, 10, QLatin1Char('0')));
  g.commit();
}

// The year's entries grow to `lancamentos`: those of a smaller size stay.
void popular(TnDMConexao& con, int lancamentos) {
  static int feitos = 0;
  TransactionGuard g(con);
  QSqlQuery q(con.database());
  q.prepare(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
      " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, ?, ?, 2, ?, ?, ?, 0)");
  const QDate inicio(2026, 1, 1);
  for (int i = feitos + 1; i <= lancamentos; ++i) {
    q.bindValue(0, i);
    q.bindValue(1, inicio.addDays(i % 365));
    q.bindValue(2, i % 3 ? 1 : -1);
    q.bindValue(3, 10 + i % Contas);
    q.bindValue(4, i % 2 + 1);
    // Now and then a history longer than the column.
    q.bindValue(5, i % 50 ? QStringLiteral("Documento %1").arg(i)
                          : QStringLiteral("Documento %1 de um fornecedor de nome comprido, pago em parcelas com "
                                           "juros e multa por atraso conforme contrato")
                                .arg(i));
    q.bindValue(6, QStringLiteral("%1.%2").arg(i % 997 + 1).arg(i % 100, 2, 10, QLatin1Char('0')));
    if (!q.exec()) std::fprintf(stderr, "insert: %s\n", q.lastError().text().toUtf8().constData());
  }
  g.commit();
  feitos = std::max(feitos, lancamentos);
}

// The reference's painting: each line's texts drawn where a table puts them.
double PintarLinhas(const QList<QStringList>& linhas, const QString& caminho) {
  const auto inicio = std::chrono::steady_clock::now();
  QPdfWriter pdf(caminho);
  pdf.setResolution(300);
  pdf.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QPainter p(&pdf);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  const double altura = p.fontMetrics().height() * 1.2, largura = pdf.width();
  const double colunas[] = {0, 0.12, 0.22, 0.68, 0.82, 0.96};
  double y = altura;
  for (const QStringList& l : linhas) {
    if (y + altura > pdf.height()) {
      pdf.newPage();
      y = altura;
    }
    for (int c = 0; c < l.size() && c < 6; ++c)
      if (!l[c].isEmpty()) p.drawText(QPointF(colunas[c] * largura, y), l[c]);
    y += altura;
  }
  p.end();
  return bench::SegundosDesde(inicio);
}

void BM_Razao(benchmark::State& state) {
  const int lancamentos = static_cast<int>(state.range(0));
  Medida& m = gMedidas[lancamentos];
  for (auto _ : state) {
    state.PauseTiming();
    popular(nDMConexao(), lancamentos);
    auto razao = CriarDMNovoAs<TnDMPowerParamGrid>(QStringLiteral("TnKuxDPConsultaConta"));
    razao->Param(QStringLiteral("pDataInicial")).SetAsString(QStringLiteral("01/01/2026"));
    razao->Param(QStringLiteral("pDataFinal")).SetAsString(QStringLiteral("31/12/2026"));
    razao->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    // What the set-up held goes back to the system: the peak is the command's.
    malloc_trim(0);
    bench::RecomecarPico();
    state.ResumeTiming();
    // The command's work: the query, then what its print button gives.
    const bench::Cronometro inicio;
    const RunResult r = ProcessRunner().run(*razao);
    const QString pdf = r.status == RunResult::Status::Concluido ? razao->ImprimirResultado() : QString();
    m.run = inicio.segundos();
    m.cpuRun = inicio.cpu();
    state.PauseTiming();
    m.picoMiB = bench::PicoMemoriaMiB();
    m.linhas = razao->nClientDataSet.recordCount();
    m.bytes = QFileInfo(pdf).size();
    if (r.status != RunResult::Status::Concluido || pdf.isEmpty()) state.SkipWithError("ledger");
    QFile::remove(pdf);
    // The same lines, as the grid shows them, for the reference to paint.
    QList<QStringList> linhas;
    Dataset& ds = razao->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      linhas << QStringList{ds["DATA"].isNull() ? QString() : ds["DATA"].asDate().toString("dd/MM/yyyy"),
                            ds["CODIGOACERTO"].asString(),
                            ds["HISTORICO"].asString(),
                            ds["VALOR"].asString(),
                            ds["SALDO"].asString(),
                            ds["ORIGEM"].asString()};
    razao.reset();

    // The reference: one direct select of the entries, then the painting alone.
    TnDMConexao& con = nDMConexao();
    const auto inicioDireto = std::chrono::steady_clock::now();
    const bench::Cronometro cpuDireto;
    {
      QSqlQuery q(con.database());
      q.setForwardOnly(true);
      q.setNumericalPrecisionPolicy(QSql::HighPrecision);
      q.prepare(QStringLiteral(
          "select C.CODIGOCONTA, C.DATACAIXA, C.TIPOMOVCAIXA, C.VALORCAIXA, C.HISTORICOCAIXA, H.DESCRHISTCTB"
          " from KUXCAIXA C left join KUXHISTORICO H on H.CODIGOHISTCTB = C.CODIGOHISTCTB"
          " where C.CODIGOESCRIT = 1 and C.DATACAIXA between ? and ? order by C.CODIGOCONTA, C.DATACAIXA"));
      q.addBindValue(QDate(2026, 1, 1));
      q.addBindValue(QDate(2026, 12, 31));
      if (!q.exec()) state.SkipWithError("direct query");
      int n = 0;
      while (q.next()) {
        benchmark::DoNotOptimize(q.value(3));
        benchmark::DoNotOptimize(q.value(5));
        ++n;
      }
      if (n != lancamentos) state.SkipWithError("direct query");
    }
    m.consulta = bench::SegundosDesde(inicioDireto);
    const QString referencia = gPasta + QStringLiteral("/referencia.pdf");
    m.pintura = PintarLinhas(linhas, referencia);
    m.cpuRef = cpuDireto.cpu();
    QFile::remove(referencia);
    // What the reference held goes back to the system: the next size's peak is its run's.
    linhas.clear();
    malloc_trim(0);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Razao)->Arg(Base)->Arg(Base * 10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts and the PDF painter need the GUI application.
  bench::AmbienteBench ambiente(argc, argv, [](int& c, char** v) { return std::make_unique<QGuiApplication>(c, v); });
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "ledger with its PDF", {QStringLiteral("TnKuxDPConsultaConta")})) return 0;
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  gPasta = ambiente.arquivo(QStringLiteral("relatorios"));
  QDir().mkpath(gPasta);
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(gPasta);
  ReportService::install(std::move(pdf));
  cadastros(con);
  bench::Rodar(argc, argv);
  ReportService::install(nullptr);
  std::vector<bench::Tamanho> tamanhos;
  for (const auto& [lancamentos, m] : gMedidas)
    tamanhos.push_back({.unidades = lancamentos,
                        .run = m.run,
                        .cpuRun = m.cpuRun,
                        .ref = m.consulta + m.pintura,
                        .cpuRef = m.cpuRef,
                        .picoMiB = m.picoMiB,
                        .detalhe = QStringLiteral(", %1 lines, PDF %2 KiB").arg(m.linhas).arg(m.bytes / 1024)});
  bench::ImprimirTamanhos(QStringLiteral("ledger with its PDF"), QStringLiteral("entries"), tamanhos,
                          "direct query and the lines painted alone");
  con.close();
  bibliotecas.unloadAll();
  return 0;
}
