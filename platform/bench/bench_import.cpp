// What a file import costs beside what the database costs: the program's
// `--import` of clients into the suite's clients register (its CNPJ check,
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

// `Zuli --import THiroDMCliente FILE.csv` on a database the program made,
// against the same file parsed bare and the rows the import wrote inserted
// through the client API.
bench::Tamanho Importar(int linhas) {
  const QString arquivo = escreverArquivo(linhas);
  const QString banco = gAmbiente->arquivo(QStringLiteral("import%1.fdb").arg(linhas));
  if (arquivo.isEmpty() || !bench::BancoDoPrograma(banco, "import")) return {};
  const QString gravou = QStringLiteral("%1 registro(s) gravado(s), 0 recusado(s).").arg(linhas);
  return bench::MedirPrograma(
      QStringLiteral("import"), banco, linhas,
      {.args = {QStringLiteral("--import"), QStringLiteral("THiroDMCliente"), arquivo},
       .conferir = [gravou](const bench::SaidaPrograma& r) { return r.saida.contains(gravou) ? QString() : gravou; },
       .antesDaCopia =
           [arquivo] {
             Nutilcsv::ReaderCsvRow leitor = Nutilcsv::ReaderCsvRow::fromFile(arquivo);
             QStringList campos;
             int n = 0;
             while (leitor.next(campos)) ++n;
             benchmark::DoNotOptimize(n);
           }});
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  for (int linhas : {10000, 100000}) gTamanhos.push_back(Importar(linhas));
  bench::ImprimirTamanhos(QStringLiteral("import"), QStringLiteral("clients"), gTamanhos,
                          "bare parse and client API insert");
  return 0;
}
