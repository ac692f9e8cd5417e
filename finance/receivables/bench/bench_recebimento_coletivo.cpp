// What the collective receipt costs beside what the database costs: 2,000 and
// then 20,000 open receivables listed and received at once through the
// receipts register, `Zuli --run TZuliDPRecebimentoColet` on a database the
// program made, against what the receipt wrote (its receipts, the titles'
// status) written again through Firebird's client API in one transaction.

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/process.h>

#include <benchmark/benchmark.h>

#include "bench_cliente_api.h"
#include "bench_support.h"

using namespace platform;

namespace {

// The smaller size measured; main also runs ten times as many. The titles are spread over the
// clients by remainder, so 2,000 titles give each of the 100 clients 20.
constexpr int Receber = 2000, Clientes = 100;
bench::AmbienteBench* gAmbiente = nullptr;
std::vector<bench::Tamanho> gTamanhos;

// Fills the tables the titles refer to: the chart of accounts and its configuration, the office,
// the cash account and the clients. It runs once per database, before abrirReceber, whose rows use
// office 1, cash account 1 and clients 1 to 100.
void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  // Names and values grow in step, three of each per group, so the insert ends with 1 + 9 * 3 = 28
  // of both; an entry added to one list alone would break the statement.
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

// Leaves exactly as many titles as asked for: both tables are emptied first, because the check
// after the run compares the receipts with this number.
void abrirReceber(int receber) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("delete from CONTARECEBIDA");
  con.ExecuteDirect("delete from CONTARECEBER");
  // Title 57 goes to client 58, falls due on 2 December (57 % 28 = 1) and is worth 107 (100 + 57 %
  // 50). Due dates stay between 1 and 28 December, inside the period given to the program, so no
  // title is left out by its date.
  for (int i = 1; i <= receber; ++i)
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, CODIGOCAIXAPLANO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, '2026-11-01', ?, ?, 1, 10, 1, 1, current_timestamp, 1)",
        {QString::number(i), 1 + i % Clientes, QDate(2026, 12, 1).addDays(i % 28), Decimal(100 + i % 50).toVariant()});
  g.commit();
}

// Each size has a database file of its own, named after the count. When the file can't be made, an
// empty result comes back and main still adds it to the list.
bench::Tamanho ReceberColetivo(int receber) {
  const QString banco = gAmbiente->arquivo(QStringLiteral("coletivo%1.fdb").arg(receber));
  if (!bench::BancoDoPrograma(banco, "collective receipt")) return {};
  gAmbiente->abrirBancoDoPrograma(banco);
  popular();
  abrirReceber(receber);
  // The filling is done and this connection closed before the file is handed over to the measured
  // run.
  nDMConexao().close();
  return bench::MedirPrograma(
      QStringLiteral("collective receipt"), banco, receber,
      {.args = {QStringLiteral("--run"), QStringLiteral("TZuliDPRecebimentoColet"),
                QStringLiteral("pDataInicialVcto=01/12/2026"), QStringLiteral("pDataFinalVcto=31/12/2026"),
                QStringLiteral("pCodigoContaCaixa=1"), QStringLiteral("pCodigoCaixaPlano=10")},
       .conferir = [receber](const bench::SaidaPrograma& r) {
         // The printed receipts are counted by their leading word and must equal the titles
         // inserted; otherwise the text says, for instance, "1999 received of 2000".
         const int recebidos = static_cast<int>(r.saida.count(QStringLiteral("Recebimento ")));
         return recebidos == receber ? QString() : QStringLiteral("%1 received of %2").arg(recebidos).arg(receber);
       }});
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  // Without the program's module nothing is measured and the exit status is still 0.
  if (!bench::CarregarPrograma(bibliotecas, "collective receipt", {QStringLiteral("TZuliDPRecebimentoColet")}))
    return 0;
  // Must be set before the loop, since ReceberColetivo reads it to name and open its databases.
  gAmbiente = &ambiente;
  for (int receber : {Receber, Receber * 10}) gTamanhos.push_back(ReceberColetivo(receber));
  bench::ImprimirTamanhos(QStringLiteral("collective receipt"), QStringLiteral("receipts"), gTamanhos,
                          "client API writes");
  bibliotecas.unloadAll();
  return 0;
}
