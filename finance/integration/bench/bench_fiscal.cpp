// What integrating a year's invoices into the fiscal books costs beside what
// the database costs: 2,000 and then 20,000 two-item invoices written both
// ways (outbound entries of the office's company, inbound entries of the
// client company) over a first integration of the same year, against the
// rows the run wrote inserted again through Firebird's client API in one
// prepared transaction, after the deletions it made of the earlier
// integration. The integration is the program's `--run
// TZuliDPExportFinFiscal` on a database the program made.
#include "../ZuliIntegracaoFiscal.h"

#include <platform/db.h>
#include <platform/process.h>

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

using namespace platform;

namespace {

// The environment variable sets the larger size; when it is missing, not a number, zero or
// negative, 20000 applies. Since main() also measures a tenth of it, 5000 gives runs of 500 and
// 5000 invoices.
const int Notas = qEnvironmentVariableIntValue("ZULI_BENCH_NOTAS") > 0
                      ? qEnvironmentVariableIntValue("ZULI_BENCH_NOTAS")
                      : 20000;
// Invoices are dealt out to the clients in turn, so this also sets how many each one receives: 100
// of 20,000.
constexpr int Clientes = 200;
// Set in main() before the first Medir(), which uses it without a test.
bench::AmbienteBench* gAmbiente = nullptr;
std::vector<bench::Tamanho> gTamanhos;

// Sets up both sides of an invoice: company 1 belongs to the office and company 2 stands behind
// all the clients. The rows are committed here, before faturar() opens its own transaction.
void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SP', 'SAO PAULO')");
  // The pair 'SP' and 100 is the key that establishments and clients below use for their town.
  con.ExecuteDirect(
      "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOESTAD) values ('SP', 100,"
      " 9100, 'SAO PAULO', 355030)");
  con.ExecuteDirect("insert into TIPOLOGRADOURO values (1, 'RUA')");
  // Both companies get the same establishment, product group and operation codes, because the run
  // writes entries for each of them.
  for (int e : {1, 2}) {
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, 'EMPRESA')", {e});
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, SIGLAESTADO, CODIGOMUNIC,"
        " INSCRFEDERAL) values (?, 1, 'MATRIZ', 1, 'SP', 100, ?)",
        {e, QStringLiteral("0%1.000.000/0001-00").arg(e)});
    con.ExecuteDirect("insert into GRUPOPRODUTO values (?, 1, 'SERVICOS', 2)", {e});
    // These two codes are also passed to the run as pNaturezaAVista and pNaturezaAPrazo in
    // Integrar, so they must change together.
    for (auto [cfop, tab] : {std::pair{9002001, 1}, std::pair{9002002, 2}})
      con.ExecuteDirect(
          "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (?, 1, ?, ?)",
          {e, cfop, tab});
  }
  con.ExecuteDirect("insert into CFGESTABFIS values (2, 1)");
  // Person 1 is the office, with the same federal number as the establishment of company 1. The
  // clients' persons therefore start at 2.
  con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) values (1, 'ESCRITORIO', ?)",
                    {QStringLiteral("01.000.000/0001-00")});
  con.ExecuteDirect(
      "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'E', 1, 1)");
  // The rates of 1.5 and 2 match those written on each invoice in faturar(), where a base of 1000
  // gives 15 and 20.
  con.ExecuteDirect(
      "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
      " CODIGOHISTCONTCRED, ALIQISS, ALIQIRRF, ALIQINSS, ALIQCSLL, ALIQPIS, ALIQCOFINS, DEDUZIRRESSARCIMENTOS,"
      " SOMARDESCONTOS) values (1, '0', '0', 0, 0, 2, 1.5, 11, 1, 0.65, 3, '1', '1')");
  // Services 1 and 2 are the ones that the two items of each invoice refer to by number.
  for (auto [s, nome] : {std::pair{1, "HONORARIOS"}, std::pair{2, "CONSULTORIA"}})
    con.ExecuteDirect(
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, TIPOSERVICO, IRRF,"
        " PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, UNIDSERVICOESCRIT) values (?, ?, 0, 1, '0',"
        " '0', '0', '0', '1', '0', '0', 1, 'UN')",
        {s, nome});
  for (int c = 1; c <= Clientes; ++c) {
    // Shifted by one because person 1 is taken by the office: client 1 is person 2, client 200 is
    // person 201. The client row below has to use the same c + 1.
    con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (?, ?)",
                      {c + 1, QStringLiteral("CLIENTE %1").arg(c)});
    // Each client points to establishment 1 of company 2, so the inbound side of the whole run
    // falls on a single company.
    con.ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, SIGLAESTADO,"
        " CODIGOMUNIC, CODIGOPESSOA, CODIGOEMPRESA, CODIGOESTAB) values (?, ?, 2, ?, 'ISENTO', 'SP', 100, ?, 2, 1)",
        {c, QStringLiteral("CLIENTE %1").arg(c), QString::number(c), c + 1});
  }
  g.commit();
}

// A year of `notas` invoices.
void faturar(int notas) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  const QDate inicio(2026, 1, 1);
  for (int n = 1; n <= notas; ++n) {
    // Goes round the 365 days of 2026, so no invoice falls outside the period in Integrar: number
    // 365 is dated 31 December, number 366 again 1 January.
    const QDate dia = inicio.addDays((n - 1) % 365);
    // The net value is 1000 less the 15 of VALORIRRF, which is 985; the 20 of VALORISS is not
    // taken off. VISTAPRAZO is 2 for odd numbers and 1 for even ones, so both values occur. As the
    // number of clients is even, a given client has the same value on all its invoices.
    con.ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
        " VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL, BASEPIS,"
        " BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS,"
        " VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS,"
        " ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'A', ?, ?, ?, ?, ?, 1000, 1000, 0, 985, '0',"
        " 1000, 0, 0, 0, 1000, 0, 0, 15, 0, 0, 0, 20, 0, 0, 1, current_timestamp, 1, 1.5, 0, 0, 0, 2, 0, 0)",
        {n, 1 + (n - 1) % Clientes, dia, dia, 1 + n % 2});
    // The loop value is both the item's sequence and its service code. Two items of 500 add up to
    // the invoice's gross 1000.
    for (int item : {1, 2})
      con.ExecuteDirect(
          "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT,"
          " QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'A', ?, ?, ?, 1, 500, 500)",
          {n, item, item});
  }
  // Three rows per invoice are committed together, 60,000 for 20,000 invoices.
  g.commit();
}

// Used for both the first integration and the measured one, so the second meets exactly the
// entries that the first wrote. Period and operation codes have to agree with the data from
// faturar() and popular().
const QStringList Integrar{QStringLiteral("--run"),
                           QStringLiteral("TZuliDPExportFinFiscal"),
                           QStringLiteral("pCodigoEscrit=1"),
                           QStringLiteral("pDataInicial=01/01/2026"),
                           QStringLiteral("pDataFinal=31/12/2026"),
                           QStringLiteral("pMovimento=1;2"),
                           QStringLiteral("GerarItensNota=1"),
                           QStringLiteral("pDetalharPisCofins=1"),
                           QStringLiteral("pCSTISS=1"),
                           QStringLiteral("pNaturezaAVista=9002001"),
                           QStringLiteral("pNaturezaAPrazo=9002002"),
                           QStringLiteral("pTipo=2"),
                           QStringLiteral("pSomenteRetencao=0")};

// Builds a separate database for each size, fills it, integrates once and then measures. If the
// database or the first integration fails, it returns an empty result and skips the measurement.
bench::Tamanho Medir(int notas) {
  const QString banco = gAmbiente->arquivo(QStringLiteral("fiscal%1.fdb").arg(notas));
  if (!bench::BancoDoPrograma(banco, "fiscal")) return {};
  gAmbiente->abrirBancoDoPrograma(banco);
  popular();
  faturar(notas);
  // Closed before the program is run on this file, so that this process holds no connection to it
  // during the runs.
  nDMConexao().close();
  // The first integration of the year: the measured one replaces it.
  if (const bench::SaidaPrograma r = bench::RodarPrograma(banco, Integrar); r.rc != 0) {
    // The end of the output is enough here: at most its last 600 characters are printed, with the
    // exit code.
    std::printf("fiscal: the first integration failed (exit %d): %s\n", r.rc, r.saida.right(600).toUtf8().constData());
    return {};
  }
  // The run deletes the earlier integration's entries and writes them again under the same keys.
  QStringList livros;
  // The table names come from the integration's own header, so a table added to TabelasLancamento
  // is taken into the measurement without a change here.
  for (const char* t : zuli::fiscal::TabelasLancamento) livros << QString::fromLatin1(t);
  return bench::MedirPrograma(QStringLiteral("fiscal"), banco, notas, {.args = Integrar, .substitui = livros});
}

}  // namespace

// Ends with 0 and no results when the program or TZuliDPExportFinFiscal cannot be loaded. The
// sizes run from small to large, and the report is printed before the libraries are unloaded.
int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "fiscal", {QStringLiteral("TZuliDPExportFinFiscal")})) return 0;
  gAmbiente = &ambiente;
  for (int notas : {Notas / 10, Notas}) gTamanhos.push_back(Medir(notas));
  bench::ImprimirTamanhos(QStringLiteral("fiscal"), QStringLiteral("invoices"), gTamanhos,
                          "client API deletions and inserts");
  bibliotecas.unloadAll();
  return 0;
}
