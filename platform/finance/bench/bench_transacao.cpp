// What the entity model costs beside what the database costs: 1,000
// transactions of two lines saved through TTransacao (validation, keys drawn
// in the transaction, one database transaction each), and the same rows
// inserted by prepared statements, one database transaction per transaction.
#include <platform/db.h>
#include <platform/finance_model.h>

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include <chrono>
#include <cstdio>

using namespace platform;

namespace {

constexpr int Transacoes = 1000;
const QDate Dia(2026, 3, 2);

double gSegundosModelo = 0, gSegundosDireto = 0;
int gSalvas = 0;

void esvaziar() {
  for (const char* t : {"KUXACERTOCX", "KUXACERTO", "KUXCAIXA"})
    nDMConexao().ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
}

Decimal valor(int i) { return Decimal::fromScaled(1000 + i * 37 % 50000, 2); }

void BM_SalvarTransacoes(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, esvaziar);
    gSalvas = 0;
    for (int i = 0; i < Transacoes; ++i) {
      kux::TTransacao t;
      t.CodigoEscrit = 1;
      t.DataTransacao = Dia;
      t.Finalidade = kux::TFinalidadeAcerto::tsMovimentacao;
      kux::TConta& o = t.NovaContaOrigem();
      o.SetCodigoConta(3);
      o.SetValorConta(valor(i));
      kux::TConta& d = t.NovaContaDestino();
      d.SetCodigoConta(4);
      d.SetValorConta(valor(i));
      if (t.Salvar()) ++gSalvas;
    }
    gSegundosModelo = bench::SegundosDesde(inicio);
    if (gSalvas != Transacoes) state.SkipWithError("transação recusada");
  }
}

void BM_InserirDireto(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, esvaziar);
    TnDMConexao& con = nDMConexao();
    bool ok = true;
    for (int i = 0; i < Transacoes; ++i) {
      TransactionGuard g(con);
      QSqlQuery acerto(con.database()), caixa(con.database()), linha(con.database());
      acerto.prepare(
          QStringLiteral("insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO,"
                         " FINALIDADEACERTO, VALORACERTO, CODIGOUSUARIO, DATAHORAALTERACAO, ORIGEMDADO, TEMEXTORNO)"
                         " values (1, ?, ?, 1, 3, ?, 1, ?, 2, 0)"));
      caixa.prepare(
          QStringLiteral("insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
                         " ORIGEMLCTOCAIXA, CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO, DATAHORALCTO)"
                         " values (1, ?, ?, ?, ?, 2, 0, ?, 1, ?)"));
      linha.prepare(
          QStringLiteral("insert into KUXACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA,"
                         " TIPOMOVCAIXA, VALORCAIXA, ORIGEMCAIXA, INDICE) values (1, ?, ?, ?, ?, ?, ?, 1)"));
      const QString v = valor(i).toString();
      const QDateTime agora = QDateTime::currentDateTime();
      acerto.bindValue(0, i + 1);
      acerto.bindValue(1, Dia);
      acerto.bindValue(2, v);
      acerto.bindValue(3, agora);
      ok &= acerto.exec();
      if (!ok) std::fprintf(stderr, "%s\n", acerto.lastError().text().toUtf8().constData());
      for (int l = 0; l < 2; ++l) {
        const int codigo = 2 * i + l + 1, conta = l == 0 ? 3 : 4, tipo = l == 0 ? -1 : 1;
        caixa.bindValue(0, codigo);
        caixa.bindValue(1, Dia);
        caixa.bindValue(2, tipo);
        caixa.bindValue(3, conta);
        caixa.bindValue(4, v);
        caixa.bindValue(5, agora);
        ok &= caixa.exec();
        linha.bindValue(0, i + 1);
        linha.bindValue(1, codigo);
        linha.bindValue(2, conta);
        linha.bindValue(3, tipo);
        linha.bindValue(4, v);
        linha.bindValue(5, l + 1);
        ok &= linha.exec();
      }
      g.commit();
    }
    gSegundosDireto = bench::SegundosDesde(inicio);
    if (!ok) state.SkipWithError("insert");
  }
}

ZULI_BENCHMARK_PAR(BM_SalvarTransacoes, BM_InserirDireto);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  con.ExecuteDirect(
      QStringLiteral("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')"));
  for (const auto& [codigo, tipo, classif, descr] :
       {std::tuple{1, 1, "1", "Ativo"}, std::tuple{2, 1, "1.01", "Disponível"}, std::tuple{3, 2, "1.01.001", "Caixa"},
        std::tuple{4, 2, "1.01.002", "Banco"}})
    con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                       " MODALIDADECONTA, BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, 0, '0')"),
        {codigo, tipo, QString::fromUtf8(classif), QString::fromUtf8(descr)});

  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("transactions: %1 saved").arg(gSalvas), gSegundosModelo, gSegundosDireto);
  con.close();
  return 0;
}
