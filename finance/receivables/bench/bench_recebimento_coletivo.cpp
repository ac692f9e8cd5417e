// What the collective receipt costs beside what the database costs: 2,000 and
// then 20,000 open receivables listed and received at once through the
// receipts register, against the rows the receipt wrote inserted again
// through Firebird's client API in one prepared transaction.

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

using namespace platform;

namespace {

constexpr int Receber = 2000, Clientes = 100;
bench::AmbienteBench* gAmbiente = nullptr;
std::vector<bench::Tamanho> gTamanhos;

void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  QStringList cols{"CODIGOCFGCONTA"}, vals{"'1'"};
  for (int n = 1; n <= 9; ++n) {
    cols << QString("MASCGRUPO%1").arg(n) << QString("NATURGRUPO%1").arg(n) << QString("TIPOGRUPO%1").arg(n);
    vals << "'9.99.999'"
         << "1" << (n == 1 ? "1" : "3");
  }
  con.ExecuteDirect(QString("insert into KUXCFGCONTA (%1) values (%2)").arg(cols.join(","), vals.join(",")));
  con.ExecuteDirect(
      "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA)"
      " values (10, 2, '3.01.001', 'RECEITA', 1, 0)");
  con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'E')");
  con.ExecuteDirect(
      "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
      " CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA) values (1, '0', '0', 0, 0, '0')");
  con.ExecuteDirect("insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'BANCO')");
  for (int c = 1; c <= Clientes; ++c)
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)",
                      {c, QStringLiteral("CLIENTE %1").arg(c)});
  g.commit();
}

void abrirReceber(int receber) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("delete from CONTARECEBIDA");
  con.ExecuteDirect("delete from CONTARECEBER");
  for (int i = 1; i <= receber; ++i)
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, '2026-11-01', ?, ?, 1, 10, 1, 1, current_timestamp, 1)",
        {QString::number(i), 1 + i % Clientes, QDate(2026, 12, 1).addDays(i % 28), Decimal(100 + i % 50).toVariant()});
  g.commit();
}

void BM_ReceberColetivo(benchmark::State& state) {
  const int receber = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    gTamanhos.push_back(bench::MedirComCopia(
        gAmbiente->arquivo(QStringLiteral("bench.fdb")), receber, [receber] { abrirReceber(receber); },
        [] {
          // As `--run` runs it: the open receivables listed and received in one go.
          auto dp = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPRecebimentoColet"));
          dp->Param("pDataInicialVcto").SetAsString("01/12/2026");
          dp->Param("pDataFinalVcto").SetAsString("31/12/2026");
          dp->Param("pCodigoContaCaixa").SetAsString("1");
          dp->Param("pCodigoCaixaPlano").SetAsString("10");
          const RunResult r = ProcessRunner().run(*dp);
          const int abertas =
              nDMConexao()
                  .PrimeiraLinha(QStringLiteral("select count(*) from CONTARECEBER where STATUSCR <> 3"))
                  ->at(0)
                  .toInt();
          if (r.status != RunResult::Status::Concluido || abertas != 0)
            std::fprintf(stderr, "%s (%d left open)\n", qPrintable(dp->TextoMensagens()), abertas);
          return r.status == RunResult::Status::Concluido && abertas == 0;
        }));
    if (gTamanhos.back().ref <= 0) state.SkipWithError("collective receipt");
    state.ResumeTiming();
  }
}

BENCHMARK(BM_ReceberColetivo)->Arg(Receber)->Arg(Receber * 10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "collective receipt", {QStringLiteral("TZuliDPRecebimentoColet")}))
    return 0;
  gAmbiente = &ambiente;
  ambiente.abrirBancoComSchema();
  popular();
  bench::Rodar(argc, argv);
  bench::ImprimirTamanhos(QStringLiteral("collective receipt"), QStringLiteral("receipts"), gTamanhos,
                          "client API insert");
  nDMConexao().close();
  bibliotecas.unloadAll();
  return 0;
}
