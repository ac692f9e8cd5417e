// What a file import costs beside what the database costs: 10,000 rows of a
// simple register through --import's path, and the same rows inserted by one
// prepared statement in one transaction.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <cstdio>

using namespace platform;

namespace {

constexpr int Linhas = 10000;

class TBenchDMCadastro : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "BENCHCAD",
        .chave = "CODIGO",
        .campos = {
            {.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .required = true},
            {.name = "NOME", .type = FieldType::String, .size = 60, .label = "Nome", .required = true},
            {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
            {.name = "DATA", .type = FieldType::Date, .label = "Data"},
        },
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

const ClassRegistrar registro{{.name = "TBenchDMCadastro", .kind = "DM", .create = fabrica<TBenchDMCadastro>}};

struct Linha {
  int codigo;
  QString nome;
  Decimal valor;
  QDate data;
};

std::vector<Linha>& linhas() {
  static std::vector<Linha> l = [] {
    std::vector<Linha> v;
    for (int i = 1; i <= Linhas; ++i)
      v.push_back({i, QStringLiteral("CLIENTE %1 LTDA").arg(i), Decimal::fromScaled(i * 137 % 100000, 2),
                   QDate(2024, 1, 1).addDays(i % 365)});
    return v;
  }();
  return l;
}

QString& arquivo() {
  static QString a;
  return a;
}

void esvaziar() { nDMConexao().ExecuteDirect(QStringLiteral("delete from BENCHCAD")); }

double gSegundosImportacao = 0, gSegundosDireto = 0;

void BM_Importar(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    esvaziar();
    QString erros;
    QTextStream err(&erros);
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoImportacao r = ImportarCsv(QStringLiteral("TBenchDMCadastro"), arquivo(), {}, err);
    gSegundosImportacao = bench::SegundosDesde(inicio);
    if (r.gravados != Linhas) state.SkipWithError(erros.toStdString().c_str());
  }
  state.counters["linhas"] = Linhas;
}

void BM_InserirDireto(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, esvaziar);
    TransactionGuard t(nDMConexao());
    QSqlQuery q(nDMConexao().database());
    q.prepare(QStringLiteral("insert into BENCHCAD (CODIGO, NOME, VALOR, DATA) values (?, ?, ?, ?)"));
    for (const Linha& l : linhas()) {
      q.bindValue(0, l.codigo);
      q.bindValue(1, l.nome);
      q.bindValue(2, l.valor.toString());
      q.bindValue(3, l.data);
      if (!q.exec()) state.SkipWithError("insert");
    }
    t.commit();
    gSegundosDireto = bench::SegundosDesde(inicio);
  }
  state.counters["linhas"] = Linhas;
}

ZULI_BENCHMARK_PAR(BM_Importar, BM_InserirDireto);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  ambiente.abrirBanco();
  nDMConexao().ExecuteDefinition(QStringLiteral(
      "create table BENCHCAD (CODIGO integer not null primary key, NOME varchar(60) not null, VALOR numeric(18,2),"
      " DATA date)"));

  arquivo() = ambiente.arquivo(QStringLiteral("clientes.csv"));
  QFile f(arquivo());
  if (!f.open(QIODevice::WriteOnly)) return 1;
  QTextStream out(&f);
  out << "CODIGO;NOME;VALOR;DATA\r\n";
  for (const Linha& l : linhas())
    out << l.codigo << ';' << l.nome << ';' << l.valor.toString().replace(u'.', u',') << ';'
        << l.data.toString(QStringLiteral("dd/MM/yyyy")) << "\r\n";
  out.flush();
  f.close();

  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("import: %1 rows").arg(Linhas), gSegundosImportacao, gSegundosDireto);
  nDMConexao().close();
  return 0;
}
