// What the transaction page costs beside what the database costs: 300 and
// then 3,000 movements of two lines typed into the page as a clerk types them
// (the registered process in the program's own libraries, one page open for
// them all: an origin row and a destination row posted, then its save, which
// validates, draws the keys and writes each in a database transaction of its
// own, and leaves the page at a new one) on a database that already holds
// 400,000 cash entries of the office; beside each, the rows they wrote (every
// table) inserted again through Firebird's client API, each saved
// transaction's rows in a commit of their own as the page made them: each
// commit is a flush of the pages it touched.
#include "../KuxDPTransacao.h"

#include <bench_cliente_api.h>
#include <bench_support.h>

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QSqlQuery>

#include <cstdio>
#include <map>

using namespace platform;
using Lista = TnKuxDPTransacao::Lista;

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

int acertosGravados() {
  QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral("select count(*) from KUXACERTO"));
  return q.next() ? q.value(0).toInt() : -1;
}

// The page opened on a movement of office 1, as the desk opens it. Made as
// its base: the class's type information is in the loaded library, not here.
DMPtr<TnDMPowerParamTab> abrirPagina() {
  auto p = CriarDMNovoAs<TnDMPowerParamTab>(QStringLiteral("TnKuxDPTransacao"));
  TnpqPowerParam& params = p->npqPowerParam;
  params.Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(1);
  params.Param(QStringLiteral("pCodigoAcerto")).Clear();
  params.Param(QStringLiteral("pTipoOper")).SetAsInteger(static_cast<int>(kux::TFinalidadeAcerto::tsMovimentacao));
  params.Param(QStringLiteral("pDataOper")).SetAsDate(Dia);
  const RunResult r = ProcessRunner().run(*p);
  if (r.status != RunResult::Status::Concluido || !r.semErros) {
    std::fprintf(stderr, "transactions: %s %s\n", qPrintable(r.mensagem), qPrintable(p->TextoMensagens()));
    return {};
  }
  return p;
}

// A row of a grid posted with its account and value: the page writes its line.
void digitarLinha(Dataset& ds, int conta, const Decimal& v) {
  if (ds.state() != DataSetState::Insert) ds.append();
  ds[QStringLiteral("CODIGOCONTA")].setValue(conta);
  ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(v));
  ds.post();
}

void BM_SalvarTransacoes(benchmark::State& state) {
  const int transacoes = static_cast<int>(state.range(0));
  Medida& m = gMedidas[transacoes];
  bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
  for (auto _ : state) {
    state.PauseTiming();
    esvaziar();
    const qint64 desde = copia.transacaoAtual();
    DialogsGuard dialogos(std::make_unique<HeadlessDialogs>());
    DMPtr<TnDMPowerParamTab> processo = abrirPagina();
    if (!processo) {
      state.SkipWithError("página da transação");
      state.ResumeTiming();
      continue;
    }
    auto& pagina = static_cast<TnKuxDPTransacao&>(*processo);
    bench::RecomecarPico();
    state.ResumeTiming();
    const bench::Cronometro inicio;
    m.salvas = 0;
    for (int i = 0; i < transacoes; ++i) {
      digitarLinha(pagina.CdsOrigem, 3, valor(i));
      digitarLinha(pagina.CdsDestino, 4, valor(i));
      pagina.actGravarExecute();
      // A refused save keeps its lines on the page: the rest would pile on them.
      if (pagina.CodigoAcerto() != 0 || pagina.GetTemAlteracao() || pagina.TemMsgErro()) {
        std::fprintf(stderr, "transactions: %d not saved: %s\n", i + 1, qPrintable(pagina.TextoMensagens()));
        break;
      }
    }
    m.run = inicio.segundos();
    m.cpuRun = inicio.cpu();
    state.PauseTiming();
    m.picoMiB = bench::PicoMemoriaMiB();
    processo.reset();
    m.salvas = acertosGravados();
    if (m.salvas != transacoes) state.SkipWithError("transação recusada");
    copia.ler(desde);
    copia.apagar();
    // Each saved transaction's rows in a commit of their own, as the page committed them.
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
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "transactions", {QStringLiteral("TnKuxDPTransacao")})) return 0;
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  // The page checks the clerk's rights: the administrator types.
  Session::criarPrimeiroAdministrador(QStringLiteral("admin"), QStringLiteral("s"));
  Session::current().login(QStringLiteral("admin"), QStringLiteral("s"));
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
  bibliotecas.unloadAll();
  return 0;
}
