// What the entity model costs beside what the database costs: 300 and then
// 3,000 transactions of two lines saved through TTransacao (validation, keys
// drawn in the transaction, one database transaction each) on a database that
// already holds 400,000 cash entries of the office; beside each, the rows they
// wrote (every table) inserted again through Firebird's client API, each
// saved transaction's rows in a commit of their own as the model made them:
// each commit is a flush of the pages it touched.
#include <platform/db.h>
#include <platform/finance_model.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

#include <chrono>
#include <map>
#include <cstdio>

using namespace platform;

namespace {

constexpr int Transacoes = 300, Historico = 400000;
const QDate Dia(2026, 3, 2);

bench::AmbienteBench* gAmbiente = nullptr;
struct Medida {
  double run = 0, direto = 0, porTabela = 0, cpuRun = 0, cpuDireto = 0, picoMiB = 0;
  int salvas = 0, linhas = 0;
};
std::map<int, Medida> gMedidas;

// The history stays; what a size saved goes before the next.
void esvaziar() {
  for (const char* t : {"KUXACERTOCX", "KUXACERTO"})
    nDMConexao().ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
  nDMConexao().ExecuteDirect(QStringLiteral("delete from KUXCAIXA where CODIGOCAIXA > ?"), {Historico});
}

Decimal valor(int i) { return Decimal::fromScaled(1000 + i * 37 % 50000, 2); }

void BM_SalvarTransacoes(benchmark::State& state) {
  const int transacoes = static_cast<int>(state.range(0));
  Medida& m = gMedidas[transacoes];
  bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
  for (auto _ : state) {
    state.PauseTiming();
    esvaziar();
    const qint64 desde = copia.transacaoAtual();
    bench::RecomecarPico();
    state.ResumeTiming();
    const bench::Cronometro inicio;
    m.salvas = 0;
    for (int i = 0; i < transacoes; ++i) {
      kux::TTransacao t;
      t.CodigoEscrit = 1;
      t.DataTransacao = Dia;
      t.Finalidade = kux::TFinalidadeAcerto::tsMovimentacao;
      kux::TConta& o = t.NovaContaOrigem();
      o.SetCodigoConta(3);
      o.SetValorConta(valor(i));
      kux::TConta& d = t.NovaContaDestino();
      d.SetCodigoConta(4);
      d.SetValorConta(valor(i));
      if (t.Salvar()) ++m.salvas;
    }
    m.run = inicio.segundos();
    m.cpuRun = inicio.cpu();
    state.PauseTiming();
    m.picoMiB = bench::PicoMemoriaMiB();
    if (m.salvas != transacoes) state.SkipWithError("transação recusada");
    copia.ler(desde);
    copia.apagar();
    // Each saved transaction's rows in a commit of their own, as the model committed them.
    const bench::Cronometro ref;
    m.direto = copia.inserirComoGravadas();
    m.cpuDireto = ref.cpu();
    m.linhas = copia.linhas();
    // Beside it, the same number of commits over the rows in table order.
    copia.apagar();
    m.porTabela = copia.inserir(transacoes);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SalvarTransacoes)
    ->Arg(Transacoes)
    ->Arg(Transacoes * 10)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  con.ExecuteDirect(
      QStringLiteral("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')"));
  for (const auto& [codigo, tipo, classif, descr] :
       {std::tuple{1, 1, "1", "Ativo"}, std::tuple{2, 1, "1.01", "Disponível"}, std::tuple{3, 2, "1.01.001", "Caixa"},
        std::tuple{4, 2, "1.01.002", "Banco"}})
    con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                       " MODALIDADECONTA, BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, 0, '0')"),
        {codigo, tipo, QString::fromUtf8(classif), QString::fromUtf8(descr)});

  // A year and more of the office's cash entries, written by the server itself.
  con.ExecuteDefinition(
      QStringLiteral(
          "execute block as declare i integer = 1; begin while (i <= %1) do begin"
          " insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
          " CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO, DATAHORALCTO) values (1, :i, dateadd(mod(:i, 420) day to"
          " date '2025-01-01'), iif(mod(:i, 2) = 0, 1, -1), 3 + mod(:i, 2), 2, 0, 10.5, 1, current_timestamp);"
          " i = i + 1; end end")
          .arg(Historico));
  gAmbiente = &ambiente;

  bench::Rodar(argc, argv);
  std::vector<bench::Tamanho> tamanhos;
  for (const auto& [transacoes, m] : gMedidas)
    tamanhos.push_back({.unidades = m.salvas,
                        .run = m.run,
                        .cpuRun = m.cpuRun,
                        .ref = m.direto,
                        .cpuRef = m.cpuDireto,
                        .picoMiB = m.picoMiB,
                        .detalhe = QStringLiteral(" over %1 cash entries, %2 rows").arg(Historico).arg(m.linhas)});
  bench::ImprimirTamanhos(QStringLiteral("transactions"), QStringLiteral("saved"), tamanhos, "client API insert");
  for (const auto& [transacoes, m] : gMedidas)
    bench::ImprimirRazao(QStringLiteral("transactions (reference in table order): %1 saved").arg(m.salvas), m.run,
                         m.porTabela, "client API insert");
  con.close();
  return 0;
}
