// The billing run as the program runs it for module Zuli: the libraries the
// program loads for it (the accounting step among them), on the demo office
// (accounting integration on, its NFS-e system set), with 2,000 and then
// 20,000 clients of 5 fixed services and a variable one each, every other
// client withholding IRRF and PIS/COFINS/CSLL, timed from the run's start to
// its commit. Beside each, the rows the run wrote (every table, its
// accounting entries too) inserted again through Firebird's client API in one
// transaction. Then a year of monthly runs of 2,000 clients: the thirteenth
// beside the first.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

using namespace platform;

namespace {

constexpr int ClientesBase = 2000, Servicos = 5, PrimeiroCliente = 20001, PrimeiroServico = 81;
bench::AmbienteBench* gAmbiente = nullptr;
struct Medida {
  double run = 0, direto = 0, cpuRun = 0, cpuDireto = 0;
  int notas = 0, linhas = 0;
  double picoMiB = 0;
  QString tabelas;
};
std::map<int, Medida> gMedidas;

const char* const Tabelas[] = {"SERVICONOTACTB",     "SERVICONOTAITEM", "SERVICONOTAIMPOSTO",
                               "SERVICONOTACOMPLEM", "CONTARECEBER",    "SERVICONOTA"};

void esvaziar() {
  // The accounting entries of the series first, their shares with them.
  nDMConexao().ExecuteDirect(
      QStringLiteral("delete from KUXLCTOGER where KUXCHAVELCTOCTB in (select KUXCHAVELCTOCTB from KUXLCTOCTB"
                     " where DOCUMENTOLCTOCTB starting with 'NS B/')"));
  nDMConexao().ExecuteDirect(QStringLiteral("delete from KUXLCTOCTB where DOCUMENTOLCTOCTB starting with 'NS B/'"));
  for (const char* t : Tabelas)
    nDMConexao().ExecuteDirect(QStringLiteral("delete from %1 where SERIENS = 'B'").arg(QLatin1String(t)));
  nDMConexao().ExecuteDirect(QStringLiteral("delete from SERVICOFIXOFATURADO"));
  nDMConexao().ExecuteDirect(
      QStringLiteral("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null"));
}

// A client's finance person hangs on a person of the shared register, as the
// demo's do: its accounting entries go to its own account.
void clienteContabil(TnDMConexao& con, int c) {
  con.ExecuteDirect(
      QStringLiteral("update or insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL)"
                     " values (?, ?, 2, ?) matching (CODIGOPESSOA)"),
      {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
  con.ExecuteDirect(
      QStringLiteral("update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOPESSOA, NOME,"
                     " TIPOINSCFEDERAL, INSCFEDERAL) values (?, ?, ?, 2, ?) matching (CODIGOPESSOAFIN)"),
      {c, c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
}

// The office grows: the clients of a smaller size stay, the rest are added.
void popular(int Clientes) {
  static int feitos = 0;
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  for (int s = feitos ? PrimeiroServico + Servicos : PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
    con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
                                     " VALORSERVICOESCRIT, PIS, COFINS, CSLL, IRRF, HONORARIOSALARIO, FORMAQTDADE,"
                                     " CODIGOMUNICIPAL) values (?, ?, 100, '1', '1', '1', '1', '0', 1, '17.19')"),
                      {s, QStringLiteral("SERVICO %1").arg(s)});
  // The office posts them to accounting as fees.
  for (int s = feitos ? PrimeiroServico + Servicos : PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
    con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT,"
                                     " CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO) values (1, ?, 1, 1)"),
                      {s});
  for (int c = PrimeiroCliente + feitos; c < PrimeiroCliente + Clientes; ++c) {
    con.ExecuteDirect(
        QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL)"
                       " values (?, ?, 2, ?)"),
        {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
    clienteContabil(con, c);
    // Every other client withholds.
    const QString retem = c % 2 ? QStringLiteral("0") : QStringLiteral("1");
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL,"
                       " INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR,"
                       " VCTOSABDOMFER, LOCALPRESTACAOSERVICO)"
                       " values (1, ?, ?, ?, ?, ?, '0', '0', 1, 10, 0, 0, 'E')"),
        {c, retem, retem, retem, retem});
    for (int s = PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
      con.ExecuteDirect(QStringLiteral("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                       " COMPETINICIALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO,"
                                       " DATAHORALCTO, PODEDUPLICARSN, ORIGEMDADO, PERIODOSERVICOFIXO)"
                                       " values (1, ?, ?, '2024-01-01', ?, 12, 1, current_timestamp, '1', 2, '3')"),
                        {c, s, QString::number(100 + (c + s) % 400)});
    // and a variable service of the month
    con.ExecuteDirect(QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                     " DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                                     " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
                                     " values (1, ?, ?, '2024-03-05', 1, 2, ?, ?, 1, current_timestamp, 2)"),
                      {c, PrimeiroServico, QString::number(50 + c % 70), QString::number(2 * (50 + c % 70))});
  }
  g.commit();
  feitos = std::max(feitos, Clientes);
}

int Notas(const char* serie) {
  QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral("select count(*) from SERVICONOTA where SERIENS = ?"),
                                          {QString::fromLatin1(serie)});
  return q.next() ? q.value(0).toInt() : 0;
}

// Only the bench's own clients are billed.
void BM_Faturamento(benchmark::State& state) {
  const int Clientes = static_cast<int>(state.range(0));
  Medida& m = gMedidas[Clientes];
  bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
  for (auto _ : state) {
    state.PauseTiming();
    // What an earlier size's reference held goes back to the system: this size's peak is its run's.
    malloc_trim(0);
    popular(Clientes);
    esvaziar();
    const qint64 desde = copia.transacaoAtual();
    auto dp = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarNotaFiscal"));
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
    bench::RecomecarPico();
    state.ResumeTiming();
    const bench::Cronometro inicio;
    const RunResult r = ProcessRunner().run(*dp);
    m.run = inicio.segundos();
    m.cpuRun = inicio.cpu();
    m.notas = Notas("B");
    state.PauseTiming();
    m.picoMiB = bench::PicoMemoriaMiB();  // before the reference holds its copy
    if (r.status != RunResult::Status::Concluido || m.notas == 0) {
      const QString erro = QStringLiteral("status %1, %2 invoices: %3\n%4%5")
                               .arg(static_cast<int>(r.status))
                               .arg(m.notas)
                               .arg(r.mensagem, dp->TextoMensagens(), dp->GetMsgTreeLista()->toText());
      std::fprintf(stderr, "billing failed: %s\n", erro.toUtf8().constData());
      state.SkipWithError("billing failed");
      break;
    }
    copia.ler(desde);
    copia.apagar();
    const bench::Cronometro ref;
    m.direto = copia.inserir();
    m.cpuDireto = ref.cpu();
    m.linhas = copia.linhas();
    m.tabelas = copia.tabelas().join(QStringLiteral(", "));
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Faturamento)
    ->Arg(ClientesBase)
    ->Arg(ClientesBase * 10)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// A year of history: the same clients billed month after month (their own
// series, from April 2024 on, after the runs above), and the thirteenth run
// set beside the first.
constexpr int ClientesAno = 2000, PrimeiroClienteAno = 70001, ServicoAno = PrimeiroServico + Servicos;
std::vector<double> gMeses;  // seconds of each monthly run

void popularAno() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
                                   " VALORSERVICOESCRIT, PIS, COFINS, CSLL, IRRF, HONORARIOSALARIO, FORMAQTDADE,"
                                   " CODIGOMUNICIPAL) values (?, 'SERVICO MENSAL', 100, '1', '1', '1', '1', '0', 1,"
                                   " '17.19')"),
                    {ServicoAno});
  con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRITCTB (CODIGOESCRIT, CODIGOSERVICOESCRIT,"
                                   " CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO) values (1, ?, 1, 1)"),
                    {ServicoAno});
  for (int c = PrimeiroClienteAno; c < PrimeiroClienteAno + ClientesAno; ++c) {
    con.ExecuteDirect(
        QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL)"
                       " values (?, ?, 2, ?)"),
        {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
    clienteContabil(con, c);
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL,"
                       " INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR,"
                       " VCTOSABDOMFER, LOCALPRESTACAOSERVICO)"
                       " values (1, ?, '1', '1', '1', '1', '0', '0', 1, 10, 0, 0, 'E')"),
        {c});
    con.ExecuteDirect(QStringLiteral("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                     " COMPETINICIALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO,"
                                     " DATAHORALCTO, PODEDUPLICARSN, ORIGEMDADO, PERIODOSERVICOFIXO)"
                                     " values (1, ?, ?, '2024-01-01', ?, 12, 1, current_timestamp, '1', 2,"
                                     " '1;2;3;4;5;6;7;8;9;10;11;12')"),
                      {c, ServicoAno, QString::number(600 + c % 900)});
    for (int m = 0; m < 13; ++m)
      con.ExecuteDirect(
          QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                         " DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                         " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
                         " values (1, ?, ?, ?, 1, 1, ?, ?, 1, current_timestamp, 2)"),
          {c, ServicoAno, QDate(2024, 4, 5).addMonths(m), QString::number(50 + c % 70), QString::number(50 + c % 70)});
  }
  g.commit();
}

void BM_DecimoTerceiroMes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    popularAno();
    state.ResumeTiming();
    gMeses.clear();
    qint64 numero = 1;
    for (int m = 0; m < 13; ++m) {
      const QDate emissao = QDate(2024, 4, 15).addMonths(m), inicio(emissao.year(), emissao.month(), 1);
      const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
      auto dp = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarNotaFiscal"));
      for (const auto& [alias, valor] : std::initializer_list<std::pair<const char*, QString>>{
               {"pCodigoEscrit", "1"},
               {"pDataBase", data(emissao)},
               {"pDataEmissao", data(emissao)},
               {"pDataInicial", data(inicio)},
               {"pDataFinal", data(inicio.addMonths(1).addDays(-1))},
               {"pSerie", "H"},
               {"pNumeroInicialNota", QString::number(numero)},
               {"pFormaPgto", "2"},
               {"pDesconsidDataVcto", "1"},
               {"pDataVcto", data(QDate(emissao.year(), emissao.month(), 10).addMonths(1))},
               {"pCliente", QStringLiteral("%1-%2").arg(PrimeiroClienteAno).arg(PrimeiroClienteAno + ClientesAno - 1)}})
        dp->Param(alias).SetAsString(valor);
      const auto inicioRun = std::chrono::steady_clock::now();
      const RunResult r = ProcessRunner().run(*dp);
      const double segundos = bench::SegundosDesde(inicioRun);
      const int gravadas = Notas("H") - static_cast<int>(numero - 1);
      if (r.status != RunResult::Status::Concluido || gravadas != ClientesAno) {
        state.SkipWithError(r.mensagem.isEmpty() ? "month not billed" : r.mensagem.toUtf8().constData());
        return;
      }
      numero += gravadas;
      gMeses.push_back(segundos);
    }
  }
}

BENCHMARK(BM_DecimoTerceiroMes)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  // What the program loads for module Zuli, from the folder it is built in.
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(
          bibliotecas, "billing",
          {QStringLiteral("TZuliDPGerarNotaFiscal"), QStringLiteral("TZuliDPGerarContabilizacao")}))
    return 0;
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  DemoRegistry::executar();
  // Accounting integration on, as the demo leaves it.
  {
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CONTABILIZA from KUXCFGFINANCEIRO where CODIGOESCRIT = 1"));
    if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("1")) {
      std::fprintf(stderr, "billing: the demo office does not post to accounting\n");
      return 1;
    }
  }
  // The demo's own invoices are dated today.
  con.ExecuteDirect(QStringLiteral("update SERVICONOTA set CANCELADANS = '1' where CODIGOESCRIT = 1"));
  gAmbiente = &ambiente;

  bench::Rodar(argc, argv);
  std::vector<bench::Tamanho> tamanhos;
  for (const auto& [clientes, m] : gMedidas)
    tamanhos.push_back(
        {.unidades = clientes,
         .run = m.run,
         .cpuRun = m.cpuRun,
         .ref = m.direto,
         .cpuRef = m.cpuDireto,
         .picoMiB = m.picoMiB,
         .detalhe = QStringLiteral(", %1 invoices, %2 rows (%3)").arg(m.notas).arg(m.linhas).arg(m.tabelas)});
  bench::ImprimirTamanhos(QStringLiteral("billing with accounting integration and withholdings"),
                          QStringLiteral("clients"), tamanhos, "client API insert");
  if (gMeses.size() == 13 && gMeses.front() > 0) {
    // On a shared machine one run is noisy: the medians of the first and the
    // last three months say it again.
    const auto mediana = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    };
    const double inicio = mediana({gMeses.begin(), gMeses.begin() + 3}),
                 fim = mediana({gMeses.end() - 3, gMeses.end()});
    QStringList meses;
    for (double m : gMeses) meses << QString::number(m, 'f', 2);
    std::printf(
        "billing after a year: %d clients, thirteenth monthly run %.2f s, first run %.2f s, ratio %.2f;"
        " median of the last three months %.2f s, of the first three %.2f s, ratio %.2f (months: %s)\n",
        ClientesAno, gMeses.back(), gMeses.front(), gMeses.back() / gMeses.front(), fim, inicio, fim / inicio,
        meses.join(QLatin1Char(' ')).toUtf8().constData());
  }
  con.close();
  bibliotecas.unloadAll();
  return 0;
}
