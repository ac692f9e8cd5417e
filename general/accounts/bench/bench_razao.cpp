// The ledger over a year of one office's entries (about forty accounts),
// beside one direct select of the same entries with their histories ordered
// by account and date.
#include "../KuxDPConsultaConta.h"

#include <bench_support.h>

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int Lancamentos = 100000;
constexpr int Contas = 40;
double gSegundosRun = 0, gSegundosDireto = 0;
int gLinhas = 0;

void popular(TnDMConexao& con) {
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
  QSqlQuery q(con.database());
  q.prepare(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
      " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, ?, ?, 2, ?, ?, ?, 0)");
  const QDate inicio(2026, 1, 1);
  for (int i = 1; i <= Lancamentos; ++i) {
    q.bindValue(0, i);
    q.bindValue(1, inicio.addDays(i % 365));
    q.bindValue(2, i % 3 ? 1 : -1);
    q.bindValue(3, 10 + i % Contas);
    q.bindValue(4, i % 2 + 1);
    q.bindValue(5, QStringLiteral("Documento %1").arg(i));
    q.bindValue(6, QStringLiteral("%1.%2").arg(i % 997 + 1).arg(i % 100, 2, 10, QLatin1Char('0')));
    if (!q.exec()) std::fprintf(stderr, "insert: %s\n", q.lastError().text().toUtf8().constData());
  }
  g.commit();
}

void BM_Razao(benchmark::State& state) {
  auto razao = CriarDMNovoAs<TnKuxDPConsultaConta>(QStringLiteral("TnKuxDPConsultaConta"));
  for (auto _ : state) {
    razao->Param(QStringLiteral("pDataInicial")).SetAsString(QStringLiteral("01/01/2026"));
    razao->Param(QStringLiteral("pDataFinal")).SetAsString(QStringLiteral("31/12/2026"));
    razao->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    const auto inicio = std::chrono::steady_clock::now();
    const RunResult r = ProcessRunner().run(*razao);
    gSegundosRun = bench::SegundosDesde(inicio);
    gLinhas = razao->nClientDataSet.recordCount();
    if (r.status != RunResult::Status::Concluido) state.SkipWithError("ledger");
  }
}

void BM_ConsultaDireta(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    // One pass, the values exact as the program reads them.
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
    gSegundosDireto = bench::SegundosDesde(inicio);
    if (n != Lancamentos) state.SkipWithError("direct query");
  }
}

ZULI_BENCHMARK_PAR(BM_Razao, BM_ConsultaDireta);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  popular(con);
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("ledger: %1 entries").arg(Lancamentos), gSegundosRun, gSegundosDireto,
                       "direct query");
  con.close();
  return 0;
}
