// The billing run as a user runs it, `Zuli --run TZuliDPGerarNotaFiscal` on
// a demo database the program made (accounting integration on, its NFS-e
// system set), with 2,000 and then 20,000 clients of 5 fixed services and a
// variable one each, every other client withholding IRRF and
// PIS/COFINS/CSLL, timed from the program's start to its exit. Beside each,
// what the run wrote (every table, its accounting entries and the variable
// services it marked too) written again through Firebird's client API in one
// transaction. Then a year of monthly runs of 2,000 clients, each month the
// program run again on the same database: the thirteenth beside the first.
#include <platform/db.h>

#include <QDate>
#include <QFile>
#include <QSqlQuery>

#include "bench_cliente_api.h"
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace platform;

namespace {

constexpr int ClientesBase = 2000, Servicos = 5, PrimeiroCliente = 20001, PrimeiroServico = 81;
bench::AmbienteBench* gAmbiente = nullptr;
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

QString Dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The month's run of the billing, as its command line: clients `de`-`ate`.
QStringList Faturar(const QDate& emissao, const QString& serie, qint64 numero, int de, int ate) {
  const QDate inicio(emissao.year(), emissao.month(), 1), fim = inicio.addMonths(1).addDays(-1);
  return {QStringLiteral("--run"),
          QStringLiteral("TZuliDPGerarNotaFiscal"),
          QStringLiteral("pCodigoEscrit=1"),
          QStringLiteral("pDataBase=") + Dia(emissao),
          QStringLiteral("pDataEmissao=") + Dia(emissao),
          QStringLiteral("pDataInicial=") + Dia(inicio),
          QStringLiteral("pDataFinal=") + Dia(fim),
          QStringLiteral("pSerie=") + serie,
          QStringLiteral("pNumeroInicialNota=%1").arg(numero),
          QStringLiteral("pFormaPgto=2"),
          QStringLiteral("pDesconsidDataVcto=1"),
          QStringLiteral("pDataVcto=") + Dia(QDate(emissao.year(), emissao.month(), 10).addMonths(1)),
          QStringLiteral("pCliente=%1-%2").arg(de).arg(ate),
          QStringLiteral("--office"),
          QStringLiteral("1"),
          QStringLiteral("--period"),
          Dia(inicio) + u'-' + Dia(fim)};
}

QString Geradas(const bench::SaidaPrograma& r, int notas) {
  const QString esperado = QStringLiteral("Foram geradas %1 nota(s)").arg(notas);
  return r.saida.contains(esperado) ? QString() : esperado;
}

// The demo database the program made, its own invoices (dated today) cancelled.
bool BancoDemo(const QString& banco) {
  if (!bench::BancoDoPrograma(banco, "billing")) return false;
  const bench::SaidaPrograma demo = bench::RodarPrograma(banco, {QStringLiteral("--demo")});
  if (demo.rc != 0) {
    std::printf("billing: left out, the demo database was not made (exit %d): %s\n", demo.rc,
                demo.saida.right(400).toUtf8().constData());
    return false;
  }
  TnDMConexao& con = gAmbiente->abrirBancoDoPrograma(banco);
  bool contabiliza = false;
  {
    // Accounting integration on, as the demo leaves it.
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CONTABILIZA from KUXCFGFINANCEIRO where CODIGOESCRIT = 1"));
    contabiliza = q.next() && q.value(0).toString().trimmed() == QLatin1String("1");
  }
  con.ExecuteDirect(QStringLiteral("update SERVICONOTA set CANCELADANS = '1' where CODIGOESCRIT = 1"));
  con.close();
  if (!contabiliza) std::printf("billing: left out, the demo office does not post to accounting\n");
  return contabiliza;
}

// A year of history: the same clients billed month after month (their own
// series, from April 2024 on, after the runs above), and the thirteenth run
// set beside the first.
constexpr int ClientesAno = 2000, PrimeiroClienteAno = 70001, ServicoAno = PrimeiroServico + Servicos;
std::vector<double> gMeses, gCpuMeses;  // seconds of each monthly run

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

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  const QString banco = ambiente.arquivo(QStringLiteral("faturamento.fdb"));
  if (!BancoDemo(banco)) return 0;
  // Only the bench's own clients are billed; the office grows from the first size to the second.
  std::vector<bench::Tamanho> tamanhos;
  for (int clientes : {ClientesBase, ClientesBase * 10}) {
    ambiente.abrirBancoDoPrograma(banco);
    popular(clientes);
    nDMConexao().close();
    const QString pronto = ambiente.arquivo(QStringLiteral("faturamento%1.fdb").arg(clientes));
    QFile::remove(pronto);
    if (!QFile::copy(banco, pronto)) return 1;
    tamanhos.push_back(bench::MedirPrograma(
        QStringLiteral("billing"), pronto, clientes,
        {.args = Faturar(QDate(2024, 3, 15), QStringLiteral("B"), 1, PrimeiroCliente, PrimeiroCliente + clientes - 1),
         .conferir = [clientes](const bench::SaidaPrograma& r) { return Geradas(r, clientes); }}));
    QFile::remove(pronto);
  }
  bench::ImprimirTamanhos(QStringLiteral("billing with accounting integration and withholdings"),
                          QStringLiteral("clients"), tamanhos, "client API writes");

  // A year of history: the same clients billed month after month on one
  // database, each month the program run again, as an office runs it.
  const QString ano = ambiente.arquivo(QStringLiteral("ano.fdb"));
  if (!BancoDemo(ano)) return 0;
  ambiente.abrirBancoDoPrograma(ano);
  popularAno();
  nDMConexao().close();
  qint64 numero = 1;
  for (int m = 0; m < 13; ++m) {
    const bench::SaidaPrograma r =
        bench::RodarPrograma(ano, Faturar(QDate(2024, 4, 15).addMonths(m), QStringLiteral("H"), numero,
                                          PrimeiroClienteAno, PrimeiroClienteAno + ClientesAno - 1));
    const QString falta = r.rc != 0 ? QStringLiteral("exit %1").arg(r.rc) : Geradas(r, ClientesAno);
    if (!falta.isEmpty()) {
      std::printf("billing after a year: month %d failed (%s): %s\n", m + 1, falta.toUtf8().constData(),
                  r.saida.right(600).toUtf8().constData());
      return 0;
    }
    numero += ClientesAno;
    gMeses.push_back(r.segundos);
    gCpuMeses.push_back(r.cpu);
  }
  // On a shared machine one run is noisy: the medians of the first and the
  // last three months say it again.
  const double inicio = bench::Mediana({gMeses.begin(), gMeses.begin() + 3}),
               fim = bench::Mediana({gMeses.end() - 3, gMeses.end()});
  const double cpuInicio = bench::Mediana({gCpuMeses.begin(), gCpuMeses.begin() + 3}),
               cpuFim = bench::Mediana({gCpuMeses.end() - 3, gCpuMeses.end()});
  QStringList meses;
  for (size_t m = 0; m < gMeses.size(); ++m)
    meses << QStringLiteral("%1 (CPU %2)").arg(gMeses[m], 0, 'f', 2).arg(gCpuMeses[m], 0, 'f', 2);
  std::printf(
      "billing after a year: %d clients, thirteenth monthly run %.2f s (CPU %.2f s), first run %.2f s (CPU %.2f s),"
      " ratio %.2f (CPU %.2f); median of the last three months %.2f s, of the first three %.2f s, ratio %.2f"
      " (CPU %.2f); months: %s\n",
      ClientesAno, gMeses.back(), gCpuMeses.back(), gMeses.front(), gCpuMeses.front(), gMeses.back() / gMeses.front(),
      gCpuMeses.back() / gCpuMeses.front(), fim, inicio, fim / inicio, cpuFim / cpuInicio,
      meses.join(QStringLiteral(", ")).toUtf8().constData());
  return 0;
}
