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

using namespace platform;

namespace {

bench::AmbienteBench* gAmbiente = nullptr;
std::vector<bench::Tamanho> gTamanhos;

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
  for (auto _ : state) {
    state.PauseTiming();
    QString erros;
    gTamanhos.push_back(bench::MedirComCopia(
        gAmbiente->arquivo(QStringLiteral("bench.fdb")), linhas,
        [] { nDMConexao().ExecuteDirect(QStringLiteral("delete from CLIENTE")); },
        [&] {
          QTextStream err(&erros);
          return ImportarCsv(QStringLiteral("THiroDMCliente"), arquivo, {}, err).gravados == linhas;
        },
        // The reference's bare parse of the same file.
        [&arquivo] {
          Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
          QStringList campos;
          int n = 0;
          while (leitor.next(campos)) ++n;
          benchmark::DoNotOptimize(n);
        }));
    if (gTamanhos.back().ref <= 0) state.SkipWithError(erros.left(2000).toStdString().c_str());
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Importar)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  ambiente.abrirBancoComSchema();
  bench::Rodar(argc, argv);
  bench::ImprimirTamanhos(QStringLiteral("import"), QStringLiteral("clients"), gTamanhos,
                          "bare parse and client API insert");
  nDMConexao().close();
  return 0;
}
