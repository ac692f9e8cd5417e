// What a file import costs beside what the database costs: clients imported
// through --import's path into the suite's clients register (its CNPJ check,
// its duplicate check, its defaults), at 10,000 and 100,000 rows; beside each,
// the rows the import wrote inserted again through Firebird's client API.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/text.h>

#include <QFile>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

#include <cstdio>
#include <map>

using namespace platform;

namespace {

bench::AmbienteBench* gAmbiente = nullptr;
struct Medida {
  double run = 0, direto = 0, leitura = 0, picoMiB = 0;
};
std::map<int, Medida> gMedidas;

QString cnpj(int i) {
  const QString base = QStringLiteral("%1").arg(10000000 + i, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
  return base + Nutil::DigitosCNPJ(base);
}

QString escreverArquivo(int linhas) {
  const QString nome = gAmbiente->arquivo(QStringLiteral("clientes%1.csv").arg(linhas));
  QFile f(nome);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QTextStream out(&f);
  out << "CODIGOCLIENTE;RAZAOSOCIALCLIENTE;TIPOINSCR;INSCRFEDERAL;EMAILCLIENTE;DATAINICIOATIVCLIENTE\r\n";
  for (int i = 1; i <= linhas; ++i)
    out << i << ";CLIENTE " << i << " LTDA;2;" << cnpj(i) << ";contato" << i << "@cliente.com.br;"
        << QDate(2020, 1, 1).addDays(i % 1500).toString(QStringLiteral("dd/MM/yyyy")) << "\r\n";
  return nome;
}

void BM_Importar(benchmark::State& state) {
  const int linhas = static_cast<int>(state.range(0));
  const QString arquivo = escreverArquivo(linhas);
  bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
  for (auto _ : state) {
    state.PauseTiming();
    nDMConexao().ExecuteDirect(QStringLiteral("delete from CLIENTE"));
    const qint64 desde = copia.transacaoAtual();
    QString erros;
    QTextStream err(&erros);
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoImportacao r = ImportarCsv(QStringLiteral("THiroDMCliente"), arquivo, {}, err);
    gMedidas[linhas].run = bench::SegundosDesde(inicio);
    state.PauseTiming();
    gMedidas[linhas].picoMiB = bench::PicoMemoriaMiB();  // before the reference holds its copy
    if (r.gravados != linhas) state.SkipWithError(erros.left(2000).toStdString().c_str());
    // The reference: a bare parse of the same file, then its rows by the client API.
    const auto inicioLeitura = std::chrono::steady_clock::now();
    {
      Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
      QStringList campos;
      int n = 0;
      while (leitor.next(campos)) ++n;
      benchmark::DoNotOptimize(n);
    }
    gMedidas[linhas].leitura = bench::SegundosDesde(inicioLeitura);
    copia.ler(desde);
    copia.apagar();
    gMedidas[linhas].direto = copia.inserir();
    state.counters["linhas_copiadas"] = copia.linhas();
    state.ResumeTiming();
  }
  state.counters["linhas"] = linhas;
}

BENCHMARK(BM_Importar)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  ambiente.abrirBancoComSchema();
  bench::Rodar(argc, argv);
  for (const auto& [linhas, m] : gMedidas)
    bench::ImprimirRazao(QStringLiteral("import: %1 clients, peak memory %2 MiB").arg(linhas).arg(m.picoMiB, 0, 'f', 0),
                         m.run, m.leitura + m.direto, "bare parse and client API insert");
  if (gMedidas.size() == 2)
    bench::ImprimirCrescimento(QStringLiteral("import"), gMedidas.begin()->second.run, gMedidas.begin()->first,
                               gMedidas.rbegin()->second.run, gMedidas.rbegin()->first);
  nDMConexao().close();
  return 0;
}
