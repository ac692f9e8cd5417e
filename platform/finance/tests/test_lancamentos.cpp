// Cash entries written as one list: all or nothing, numbered inside the
// transaction, and the race for a number with another user.
#include "fixture_modelo.h"

#include <platform/error.h>

#include <QSqlQuery>

using namespace kux;
using platform::Decimal;

namespace {

const QDate d1(2026, 3, 2);

class Lancamentos : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    criarFalhaProvocada();
    caixa(1, 1, d1, 1, 3, "100.00");
    caixa(1, 2, d1, -1, 4, "100.00");
  }
};

TEST_F(Lancamentos, FailureOnTheThirdWriteLeavesNothing) {
  const QStringList antes = caixas(), saldosAntes = saldos();
  TnContas contas;
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 1, d1, 1, 5, "5.00"));
  contas.Add(entrada(TTipoAlteracao::taAlterar, 1, 2, d1, -1, 0, "60.00"));
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 0, d1, 1, 5, "1.00", "FALHA"));
  try {
    contas.SalvarNoDB();
    FAIL() << "a gravação deveria falhar";
  } catch (const platform::EBancoDados& e) {
    EXPECT_TRUE(e.ErroBanco().contains("falha provocada")) << e.ErroBanco().toStdString();
  }
  EXPECT_FALSE(FConexao->InTransaction());
  EXPECT_EQ(caixas(), antes);
  EXPECT_EQ(saldos(), saldosAntes);
  EXPECT_EQ(contas[0].CodigoCaixa, 1);  // the caller's number stays until a save succeeds
}

TEST_F(Lancamentos, InsertsNumberedInTheTransactionUpdatesAndDeletes) {
  TnContas contas;
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 1, d1, 1, 5, "5.00", "Implantação de Saldo"));  // 1 is taken
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 1, d1, -1, 13, "2.50"));
  contas.Add(entrada(TTipoAlteracao::taInserir, 2, 7, d1, 1, 3, "9.99"));
  contas.Add(entrada(TTipoAlteracao::taAlterar, 1, 2, QDate(2026, 3, 5), 1, 0, "60.00"));
  contas.Add(entrada(TTipoAlteracao::taExcluir, 1, 1, {}, 0, 0, "0"));
  contas.SalvarNoDB();
  EXPECT_EQ(contas[0].CodigoCaixa, 3);
  EXPECT_EQ(contas[1].CodigoCaixa, 4);
  EXPECT_EQ(contas[2].CodigoCaixa, 1);  // numbered per office
  EXPECT_EQ(
      linhas("select CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, VALORCAIXA, ORIGEMLCTOCAIXA,"
             " HISTORICOCAIXA from KUXCAIXA order by 1, 2"),
      (QStringList{"1|2|2026-03-05|1|4|60.00|2|", "1|3|2026-03-02|1|5|5.00|9|Implantação de Saldo",
                   "1|4|2026-03-02|-1|13|2.50|9|", "2|1|2026-03-02|1|3|9.99|9|"}));
  EXPECT_EQ(divergencias(), QStringList{});
}

TEST_F(Lancamentos, ChangingAMissingEntryIsRefused) {
  const QStringList antes = caixas();
  TnContas contas;
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 0, d1, 1, 5, "5.00"));
  contas.Add(entrada(TTipoAlteracao::taAlterar, 1, 99, d1, 1, 0, "60.00"));
  EXPECT_THROW(contas.SalvarNoDB(), platform::Error);
  EXPECT_EQ(caixas(), antes);
}

// Another user commits an entry with the number just drawn.
struct Concorrente {
  std::unique_ptr<platform::TnDMConexao> conexao = platform::nSQLConnectionNew(platform::nDMConexao().settings());
  int vezes = 0;
  QList<qint64> sorteados;

  void instalar() {
    KeyDrawer::GanchoTeste() = [this](const QString& tabela, qint64 codigo) {
      if (tabela != "KUXCAIXA") return;
      sorteados << codigo;
      if (vezes++ > 0) return;
      conexao->ExecuteDirect(
          "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
          " CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, 1, 10, 2, 0, 1, 2)",
          {codigo, QDate(2026, 4, 1)});
    };
  }
};

TEST_F(Lancamentos, NumberRaceRetriesWithTheNext) {
  Concorrente outro;
  outro.instalar();
  TnContas contas;
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 0, d1, 1, 5, "5.00"));
  contas.SalvarNoDB();
  EXPECT_EQ(outro.sorteados, (QList<qint64>{3, 4}));
  EXPECT_EQ(contas[0].CodigoCaixa, 4);
  EXPECT_EQ(linhas("select CODIGOCAIXA, CODIGOCONTA from KUXCAIXA where CODIGOESCRIT = 1 order by 1"),
            (QStringList{"1|3", "2|4", "3|10", "4|5"}));
  EXPECT_EQ(divergencias(), QStringList{});
}

TEST_F(Lancamentos, RaceInsideTheCallersTransactionReturnsTheFailure) {
  Concorrente outro;
  outro.instalar();
  FConexao->StartTransaction();
  caixa(1, 3, d1, 1, 13, "1.00");  // the caller's own earlier row
  TnContas contas;
  contas.Add(entrada(TTipoAlteracao::taInserir, 1, 0, d1, 1, 5, "5.00"));
  try {
    contas.SalvarNoDB();
    FAIL() << "a corrida deveria voltar ao chamador";
  } catch (const std::exception& e) {
    EXPECT_TRUE(EhConflitoConcorrencia(e)) << e.what();
  }
  ASSERT_TRUE(FConexao->InTransaction());
  EXPECT_EQ(outro.sorteados, (QList<qint64>{4}));
  FConexao->Commit();
  EXPECT_EQ(linhas("select CODIGOCAIXA, CODIGOCONTA from KUXCAIXA where CODIGOESCRIT = 1 order by 1"),
            (QStringList{"1|3", "2|4", "3|13", "4|10"}));
  EXPECT_EQ(divergencias(), QStringList{});
}

}  // namespace

namespace {

// Records this attachment has read so far, by index or in natural order.
qint64 leiturasDaConexao(platform::TnDMConexao& con) {
  QSqlQuery q = con.ExecuteQuery(
      "select r.MON$RECORD_IDX_READS + r.MON$RECORD_SEQ_READS from MON$ATTACHMENTS a"
      " join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = current_connection");
  return q.next() ? q.value(0).toLongLong() : -1;
}

TEST_F(Lancamentos, AKeyIsDrawnWithoutReadingTheScopesKeys) {
  {
    platform::TransactionGuard g(*FConexao);
    for (int c = 3; c <= 3000; ++c) caixa(1, c, d1, 1, 3, "1.00");
    for (int c = 1; c <= 20; ++c) caixa(2, 5000 + c, d1, 1, 3, "1.00");
    g.commit();
  }
  struct Caso {
    const char* condicao;
    QVariantList binds;
    qint64 esperado;
    bool poucasLeituras;
  };
  const Caso casos[] = {
      {"CODIGOESCRIT = ?", {1}, 3001, true},
      {"codigoescrit = ?", {2}, 5021, true},
      {"CODIGOESCRIT = ?", {3}, 1, true},
      {"", {}, 5021, false},
      // a narrower scope than the index's
      {"CODIGOESCRIT = ? and CODIGOCAIXA < ?", {1, 100}, 100, false},
  };
  for (const Caso& c : casos) {
    const qint64 antes = leiturasDaConexao(*FConexao);
    KeyDrawer chaves(*FConexao);
    EXPECT_EQ(chaves.Proximo("KUXCAIXA", "CODIGOCAIXA", c.condicao, c.binds), c.esperado) << c.condicao;
    EXPECT_EQ(chaves.Proximo("KUXCAIXA", "CODIGOCAIXA", c.condicao, c.binds), c.esperado + 1) << c.condicao;
    const qint64 lidas = leiturasDaConexao(*FConexao) - antes;
    if (c.poucasLeituras) EXPECT_LT(lidas, 50) << c.condicao;
  }
}

}  // namespace
