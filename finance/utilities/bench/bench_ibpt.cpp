// The IBPT import of a whole national table (27 state files of 1,300 and
// then 13,000 rows, one in ten a service) into empty tables, beside a bare
// parse of the same files and the rows the import wrote inserted again
// through Firebird's client API in one prepared transaction.

#include <bench_cliente_api.h>
#include <bench_support.h>

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int LinhasPorArquivo = 13000;
const char* const Estados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
bench::AmbienteBench* gAmbiente = nullptr;
std::vector<bench::Tamanho> gTamanhos;
QString gPasta;
int gTaxas = 0;

void GerarArquivos(int linhasPorArquivo) {
  for (const char* uf : Estados) {
    QFile f(QDir(gPasta).filePath(QStringLiteral("TabelaIBPTax%1.24.1.A.csv").arg(QLatin1String(uf))));
    f.open(QIODevice::WriteOnly);
    f.write(
        "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
        "chave;versao;fonte\r\n");
    QByteArray texto;
    for (int i = 1; i <= linhasPorArquivo; ++i) {
      const bool servico = i % 10 == 0;
      texto += QStringLiteral(
                   "%1;;%2;\"Descrição do item %1 da tabela\";13.45;15.%3;0.00;2.00;01/01/2024;"
                   "30/06/2024;A1B2C3;24.1.A;IBPT\r\n")
                   .arg(i)
                   .arg(servico ? 1 : 0)
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    f.write(texto);
  }
}

void Esvaziar() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("delete from LEITRANSPSERVICOALIQUOTA"));
  con.ExecuteDirect(QStringLiteral("delete from LEITRANSPSERVICO"));
  g.commit();
}

bool Importar() {
  auto p = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPAtualizarIndiceIBPTLeiTransp"));
  p->Param(QStringLiteral("pProcessamento")).SetAsString(QStringLiteral("0"));
  p->Param(QStringLiteral("pTipoLocal")).SetAsString(QStringLiteral("1"));
  p->Param(QStringLiteral("pDiretorio")).SetAsString(gPasta);
  const RunResult r = ProcessRunner().run(*p);
  if (r.status != RunResult::Status::Concluido) std::fprintf(stderr, "ibpt: %s\n", r.mensagem.toUtf8().constData());
  return r.status == RunResult::Status::Concluido;
}

// The reference's read of the files: lines split at their semicolons.
void LerArquivosNus() {
  qint64 campos = 0;
  for (const QString& nome : QDir(gPasta).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
    QFile f(QDir(gPasta).filePath(nome));
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& l : f.readAll().split('\n')) campos += l.split(';').size();
  }
  if (campos == 0) std::fprintf(stderr, "ibpt: nothing read\n");
}

void BM_ImportarIbpt(benchmark::State& state) {
  const int linhas = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    gTamanhos.push_back(bench::MedirComCopia(
        gAmbiente->arquivo(QStringLiteral("bench.fdb")), 27 * linhas,
        [linhas] {
          Esvaziar();
          GerarArquivos(linhas);
        },
        Importar, LerArquivosNus));
    gTaxas = static_cast<int>(
        nDMConexao().PrimeiraLinha(QStringLiteral("select count(*) from LEITRANSPSERVICOALIQUOTA"))->at(0).toInt());
    if (gTamanhos.back().ref <= 0) state.SkipWithError("ibpt");
    if (gTaxas != 27 * linhas / 10) std::printf("ibpt: %d rates written, expected %d\n", gTaxas, 27 * linhas / 10);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ImportarIbpt)
    ->Arg(LinhasPorArquivo / 10)
    ->Arg(LinhasPorArquivo)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "ibpt", {QStringLiteral("TZuliDPAtualizarIndiceIBPTLeiTransp")})) return 0;
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  gPasta = ambiente.arquivo(QStringLiteral("ibpt"));
  QDir().mkpath(gPasta);
  gAmbiente = &ambiente;
  bench::Rodar(argc, argv);
  bench::ImprimirTamanhos(QStringLiteral("ibpt"), QStringLiteral("lines read"), gTamanhos,
                          "bare parse and client API insert");
  con.close();
  bibliotecas.unloadAll();
  return 0;
}
