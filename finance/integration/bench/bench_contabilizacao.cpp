// What regenerating a year's accounting costs beside what the database
// costs: 20,000 invoices and their receipts integrated into LCTOCTB over a
// first integration of the same year (the earlier rows deleted, the new
// ones written), against the same rows inserted directly by one prepared
// statement in one transaction.
#include "ZuliDPGerarContabilizacao.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/finance/contabil.h>
#include <platform/process.h>

#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace platform;

namespace {

constexpr int Notas = 20000, Clientes = 200;
double gSegundosRun = 0, gSegundosDireto = 0;
int gLinhas = 0;

void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect(
      "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'E', 1, 1)");
  con.ExecuteDirect(
      "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
      " CODIGOHISTCONTCRED, CONTABILIZA, CODIGOHISTCTBCLIENTE, COMPLHISTCTBCLIENTE, CODIGOHISTCTBCLIENTERECEB,"
      " COMPLHISTCTBCLIENTERECEB, CODIGOTABCTBFINIRRF) values (1, '0', '0', 0, 0, '1', 1, 'NF [NUMNOT] [NOMCLI]', 1,"
      " 'REC [NUMNOT]', 21)");
  con.ExecuteDirect("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'HISTORICO')");
  con.ExecuteDirect("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (1, 90000)");
  for (auto [conta, tipo] : {std::pair{1001, 2}, std::pair{1002, 2}, std::pair{1003, 2}, std::pair{90000, 1}})
    con.ExecuteDirect("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, DESCRCONTA, TIPOCONTA) values (1, ?, 'C', ?)",
                      {conta, tipo});
  for (auto [t, conta] : {std::pair{1, 1001}, std::pair{2, 1002}, std::pair{21, 1003}})
    con.ExecuteDirect(
        "insert into TABELACTBFIN (CODIGOESCRIT, CODIGOTABCTBFIN, DESCRTABCTBFIN, CODIGOHISTCTB,"
        " COMPLHISTCTB, CONTACTB) values (1, ?, 'T', 1, 'NF [NUMNOT] - [NOMCLI]', ?)",
        {t, conta});
  con.ExecuteDirect(
      "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, PIS,"
      " COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE) values (1, 'HONORARIOS', 100, '0', '0', '0', '0', 1)");
  con.ExecuteDirect("insert into SERVICOESCRITCTB values (1, 1, 1, 1)");
  con.ExecuteDirect("insert into TABELACTBFINCAIXACONTA values (1, 1, 2, 2)");
  for (int c = 1; c <= Clientes; ++c) {
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (?, ?)",
                      {c, QStringLiteral("CLIENTE %1").arg(c)});
    con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (?, ?)",
                      {c, QStringLiteral("CLIENTE %1").arg(c)});
    con.ExecuteDirect(
        "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL, CODIGOPESSOA)"
        " values (?, ?, ?, ?)",
        {c, QStringLiteral("CLIENTE %1").arg(c), QString::number(c), c});
  }
  const QDate inicio(2026, 1, 1);
  for (int n = 1; n <= Notas; ++n) {
    const QDate dia = inicio.addDays((n - 1) % 365);
    const int cliente = 1 + (n - 1) % Clientes;
    con.ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL,"
        " BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
        " VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'A', ?, ?, ?, ?, 1, 1, 1000, 1000, 0, 985, 0, 0,"
        " 0, 0, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)",
        {n, cliente, dia, dia});
    con.ExecuteDirect(
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
        " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', ?, 1, 1, 1, 1000, 1000)",
        {n});
    const QString doc = QStringLiteral("A%1").arg(n);
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, ?, 'A', ?, ?, ?, 985,"
        " 2, 1, current_timestamp, 1)",
        {doc, cliente, n, dia, dia});
    con.ExecuteDirect(
        "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, CODIGOCAIXACONTA,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, 985, 1, 1, current_timestamp, 1)",
        {doc, dia});
    con.ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, ?, 1, 1, current_timestamp)",
        {n, dia});
    con.ExecuteDirect(
        "insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR) values (1, ?, ?, 1)", {n, doc});
  }
  g.commit();
}

bool integrar(TZuliDPGerarContabilizacao& dp) {
  dp.Param("pCodigoEscrit").SetAsString("1");
  dp.Param("pDataInicial").SetAsString("01/01/2026");
  dp.Param("pDataFinal").SetAsString("31/12/2026");
  dp.Param("pDestino").SetAsString("2");
  dp.Param("pGerar").SetAsString("0;1;2");
  const RunResult r = ProcessRunner().run(dp);
  if (!r.semErros) std::fprintf(stderr, "%s %s\n", qPrintable(r.mensagem), qPrintable(dp.TextoMensagens()));
  return r.semErros;
}

void BM_Regenerar(benchmark::State& state) {
  TZuliDPGerarContabilizacao dp;
  dp.DataModuleCreate();
  if (!integrar(dp)) state.SkipWithError("primeira integração falhou");
  // The second asks before it replaces.
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    if (!integrar(dp)) state.SkipWithError("integração falhou");
    gSegundosRun = bench::SegundosDesde(t);
  }
  gLinhas = dp.Gravados();
}

void BM_InserirDireto(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    TransactionGuard g(con);
    for (int i = 1; i <= gLinhas; ++i)
      con.ExecuteDirect(
          "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB, CODIGOCLIENTE,"
          " DATALCTOCTB, VALORLCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED, CODIGOORIGLCTOCTB, CHAVEORIGEM, CODIGOEMPRESA,"
          " CODIGOESTAB, CODIGOHISTCTB, HISTORICOLCTOCTB, INSCFEDERAL) values (?, 1, 'FN', ?, ?, ?, ?, 1002, 1001,"
          " 'FN', ?, 1, 1, 1, ?, ?)",
          {-i, QStringLiteral("NS A/%1").arg(i), 1 + i % Clientes, QDate(2026, 1, 1).addDays(i % 365),
           Decimal(985).toVariant(),
           kux::ChaveOrigemContab(QDate(2026, 1, 1).addDays(i % 365), kux::TnGerarContabilizacao::gcFaturamento),
           QStringLiteral("NF %1 - CLIENTE %2").arg(i).arg(1 + i % Clientes), QString::number(1 + i % Clientes)});
    g.commit();
    gSegundosDireto = bench::SegundosDesde(t);
  }
}

}  // namespace

ZULI_BENCHMARK_PAR(BM_Regenerar, BM_InserirDireto);

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  ambiente.abrirBancoComSchema();
  popular();
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("accounting: %1 invoices").arg(Notas), gSegundosRun, gSegundosDireto);
  return 0;
}
