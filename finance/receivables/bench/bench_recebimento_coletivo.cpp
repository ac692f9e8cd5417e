// What the collective receipt costs beside what the database costs: 2,000
// open receivables listed and received at once through the receipts
// register, against the same receipt rows and status updates written by
// prepared statements in one transaction.
#include "ZuliDPRecebimentoColet.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace platform;

namespace {

constexpr int Receber = 2000, Clientes = 100;
double gSegundosRun = 0, gSegundosDireto = 0;
int gGravados = 0;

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

void abrirReceber() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("delete from CONTARECEBIDA");
  con.ExecuteDirect("delete from CONTARECEBER");
  for (int i = 1; i <= Receber; ++i)
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, '2026-11-01', ?, ?, 1, 10, 1, 1, current_timestamp, 1)",
        {QString::number(i), 1 + i % Clientes, QDate(2026, 12, 1).addDays(i % 28), Decimal(100 + i % 50).toVariant()});
  g.commit();
}

void BM_ReceberColetivo(benchmark::State& state) {
  for (auto _ : state) {
    bench::Recomecar(state, abrirReceber);
    TZuliDPRecebimentoColet dp;
    dp.DataModuleCreate();
    dp.SetGravarAoExecutar(false);
    dp.Param("pDataInicialVcto").SetAsString("01/12/2026");
    dp.Param("pDataFinalVcto").SetAsString("31/12/2026");
    dp.Param("pCodigoContaCaixa").SetAsString("1");
    dp.Param("pCodigoCaixaPlano").SetAsString("10");
    const auto t = std::chrono::steady_clock::now();
    if (!dp.ExecutarProcesso()) state.SkipWithError("a lista falhou");
    dp.actGravarExecute();
    gSegundosRun = bench::SegundosDesde(t);
    gGravados = static_cast<int>(dp.RecebimentosGravados().size());
    if (gGravados != Receber) state.SkipWithError(qPrintable(dp.GetMsgLista().toText()));
  }
}

void BM_InserirDireto(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  for (auto _ : state) {
    bench::Recomecar(state, abrirReceber);
    const auto t = std::chrono::steady_clock::now();
    TransactionGuard g(con);
    for (int i = 1; i <= Receber; ++i) {
      con.ExecuteDirect(
          "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
          " CODIGOCAIXACONTA, CODIGOCAIXAPLANOCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
          " values (1, ?, 1, ?, ?, 0, 1, 10, 1, current_timestamp, 1)",
          {QString::number(i), QDate(2026, 12, 1).addDays(i % 28), Decimal(100 + i % 50).toVariant()});
      con.ExecuteDirect("update CONTARECEBER set STATUSCR = 3 where CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                        {QString::number(i)});
    }
    g.commit();
    gSegundosDireto = bench::SegundosDesde(t);
  }
}

}  // namespace

ZULI_BENCHMARK_PAR(BM_ReceberColetivo, BM_InserirDireto);

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  ambiente.abrirBancoComSchema();
  popular();
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("collective receipt: %1 receipts").arg(gGravados), gSegundosRun, gSegundosDireto);
  return 0;
}
