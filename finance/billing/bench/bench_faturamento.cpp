// What the billing run costs beside what the database costs: 2,000 clients
// with 5 fixed services each billed by the run on a fresh database, and the
// same invoices, items, receivables and complements inserted by prepared
// statements in one transaction.
#include "ZuliDPGerarNotaFiscal.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <chrono>
#include <cstdio>

using namespace platform;

namespace {

constexpr int Clientes = 2000, Servicos = 5, PrimeiroCliente = 20001, PrimeiroServico = 81;
double gSegundosRun = 0, gSegundosDireto = 0;
int gNotas = 0;

const char* const Tabelas[] = {"SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "SERVICONOTACOMPLEM", "CONTARECEBER",
                               "SERVICONOTA"};

void esvaziar() {
  for (const char* t : Tabelas)
    nDMConexao().ExecuteDirect(QStringLiteral("delete from %1 where SERIENS = 'B'").arg(QLatin1String(t)));
  nDMConexao().ExecuteDirect(QStringLiteral("delete from SERVICOFIXOFATURADO"));
}

void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  for (int s = PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
    con.ExecuteDirect(QStringLiteral("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
                                     " VALORSERVICOESCRIT, PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE)"
                                     " values (?, ?, 100, '0', '0', '0', '0', 1)"),
                      {s, QStringLiteral("SERVICO %1").arg(s)});
  for (int c = PrimeiroCliente; c < PrimeiroCliente + Clientes; ++c) {
    con.ExecuteDirect(
        QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL)"
                       " values (?, ?, 2, ?)"),
        {c, QStringLiteral("CLIENTE %1").arg(c), QStringLiteral("%1/0001-00").arg(c, 10, 10, QLatin1Char('0'))});
    con.ExecuteDirect(
        QStringLiteral("insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL,"
                       " INSS, HONORARIOBALANCO, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR,"
                       " VCTOSABDOMFER, LOCALPRESTACAOSERVICO)"
                       " values (1, ?, '0', '0', '0', '0', '0', '0', 1, 10, 0, 0, 'E')"),
        {c});
    for (int s = PrimeiroServico; s < PrimeiroServico + Servicos; ++s)
      con.ExecuteDirect(QStringLiteral("insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                                       " COMPETINICIALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO,"
                                       " DATAHORALCTO, PODEDUPLICARSN, ORIGEMDADO, PERIODOSERVICOFIXO)"
                                       " values (1, ?, ?, '2024-01-01', ?, 12, 1, current_timestamp, '1', 2, '3')"),
                        {c, s, QString::number(100 + (c + s) % 400)});
  }
  g.commit();
}

// Only the bench's own clients are billed.
void BM_Faturamento(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    esvaziar();
    auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>(QStringLiteral("TZuliDPGerarNotaFiscal"));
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
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    const RunResult r = ProcessRunner().run(*dp);
    gSegundosRun = bench::SegundosDesde(inicio);
    gNotas = dp->QuantidadeNotasGravadas();
    if (r.status != RunResult::Status::Concluido || gNotas == 0) state.SkipWithError(r.mensagem.toUtf8().constData());
  }
}

// The rows the run wrote, read back, removed and inserted again directly.
void BM_InserirDireto(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  std::vector<std::pair<QString, std::unique_ptr<Dataset>>> linhas;
  for (const char* t : {"SERVICONOTA", "SERVICONOTAITEM", "CONTARECEBER", "SERVICONOTACOMPLEM"})
    linhas.emplace_back(
        QString::fromLatin1(t),
        con.ExecuteQueryView(QStringLiteral("select * from %1 where SERIENS = 'B'").arg(QLatin1String(t))));
  for (auto _ : state) {
    state.PauseTiming();
    esvaziar();
    std::vector<QStringList> textos;
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    bool ok = true;
    {
      TransactionGuard g(con);
      for (auto& [tabela, d] : linhas) {
        QStringList colunas, marcas;
        for (int i = 0; i < d->fieldCount(); ++i) {
          colunas << d->field(i).name();
          marcas << (d->field(i).type() == FieldType::Decimal
                         ? QStringLiteral("cast(cast(? as varchar(40)) as numeric(18,4))")
                         : QStringLiteral("?"));
        }
        QSqlQuery q(con.database());
        q.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        for (d->first(); !d->eof(); d->next()) {
          for (int i = 0; i < d->fieldCount(); ++i) {
            const Field& f = d->field(i);
            q.bindValue(i,
                        f.type() == FieldType::Decimal && !f.isNull() ? QVariant(f.asDecimal().toString()) : f.value());
          }
          if (!q.exec()) {
            ok = false;
            std::fprintf(stderr, "%s\n", q.lastError().text().toUtf8().constData());
            break;
          }
        }
      }
      g.commit();
    }
    gSegundosDireto = bench::SegundosDesde(inicio);
    if (!ok) state.SkipWithError("insert");
  }
}

ZULI_BENCHMARK_PAR(BM_Faturamento, BM_InserirDireto);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  DemoRegistry::executar();
  // The demo's own invoices are dated today.
  con.ExecuteDirect(QStringLiteral("update SERVICONOTA set CANCELADANS = '1' where CODIGOESCRIT = 1"));
  popular();

  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("billing: %1 clients, %2 invoices").arg(Clientes).arg(gNotas), gSegundosRun,
                       gSegundosDireto);
  con.close();
  return 0;
}
