/*
 * Checks how an accounting entry of 100,00 is split among cost centres, through a module that
 * works either on the database or in memory. A test opens the entry, adds rows with centre, side
 * and value, and compares the refusal text, where an empty text means accepted. Debit and credit
 * are totalled apart, and neither may pass the value of the entry. The last test follows the
 * LCTOGERKUX mirror, which changes only when the updates are applied.
 */
#include "KuxPreviaContabil.h"
#include "fixture_contabil_kux.h"
#include "gravar_registro.h"

#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;
using platform::test::Gravar;

namespace {

class PreviaGer : public ContabilKux {
 protected:
  void SetUp() override {
    ContabilKux::SetUp();
    FConexao->ExecuteDirect("delete from KUXCENTROCUSTO");
    for (int c : {1, 2, 3})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO)"
          " values (?, 2, ?, 'Centro')",
          {c, QStringLiteral("1.0%1").arg(c)});
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA, UTILCENTROCUSTOCTB, INICIOUTILCENTROCUSTOCTB)"
        " values (1, '1', '1', '2026-01-01')");
    // The table is created only when the database lacks it, and emptied afterwards so that rows
    // left by an earlier test do not disturb the counts.
    if (!TabelaExiste(*FConexao, "LCTOGERKUX"))
      FConexao->ExecuteDefinition(
          "CREATE TABLE LCTOGERKUX (CODIGOESCRIT INTEGER, KUXCHAVELCTOCTB INTEGER, KUXCODIGOCENTROCUSTO BIGINT,"
          " SEQ SMALLINT)");
    FConexao->ExecuteDirect("delete from LCTOGERKUX");
    chave = lancamento(QDate(2026, 3, 10), "100,00");
    // Comes after the entry is made, so tests start with no split rows for it.
    FConexao->ExecuteDirect("delete from KUXLCTOGER");
  }

  DMPtr<TnKuxDMKuxLctoGer> abrir(bool memoria, qint64 credito = 0) {
    auto dm = CriarDMNovoAs<TnKuxDMKuxLctoGer>("TnKuxDMKuxLctoGer");
    // The mode is chosen before the entry is opened. A credit account of 0 makes an entry with the
    // debit side only, on account 110.
    dm->SetModoMemoria(memoria);
    dm->AbrirLancamento({1, chave, 110, credito, Decimal(100), QDate(2026, 3, 10), 2});
    return dm;
  }
  test::Gravacao linha(TnKuxDMKuxLctoGer& dm, int centro, const char* lado, const char* valor) {
    // A refused row is cancelled, so the next call can append without cleaning up first.
    return Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& d) {
      d.append();
      d["CODIGOCENTROCUSTO"].setValue(centro);
      d["LADOLCTOGER"].setValue(lado);
      d["VALORLCTOGER"].setValue(Decimal::parseBr(valor).toVariant());
    });
  }
  qint64 chave = 0;
};

TEST_F(PreviaGer, DebitOnlyEntryProposesItsSideAndWhatIsLeft) {
  // Both modes must give the same answers; the delete lets the second pass start with nothing
  // split.
  for (bool memoria : {false, true}) {
    FConexao->ExecuteDirect("delete from KUXLCTOGER");
    auto dm = abrir(memoria);
    Dataset& ds = dm->nClientDataSet;
    ds.append();
    EXPECT_EQ(ds["LADOLCTOGER"].asString(), "D");
    EXPECT_EQ(ds["VALORLCTOGER"].asDecimal(), Decimal(100));
    ds["VALORLCTOGER"].setValue(Decimal(60).toVariant());
    ds["CODIGOCENTROCUSTO"].setValue(1);
    EXPECT_EQ(Gravar(*dm).mensagem, "");
    ds.append();
    // The proposal is what is left of the entry, 100 - 60 = 40. The row is then cancelled, so the
    // debit total stays at 60.
    EXPECT_EQ(ds["VALORLCTOGER"].asDecimal(), Decimal(40));
    ds.cancel();
    EXPECT_EQ(dm->TotalDebito(), Decimal(60));
  }
}

TEST_F(PreviaGer, SplitOfOneSideMayNotExceedTheEntry) {
  const char* const excesso =
      "O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!";
  for (bool memoria : {false, true}) {
    FConexao->ExecuteDirect("delete from KUXLCTOGER");
    // Account 210 gives the entry a credit side, so rows of either side can be entered.
    auto dm = abrir(memoria, 210);
    EXPECT_EQ(linha(*dm, 1, "D", "60,00").mensagem, "");
    EXPECT_EQ(linha(*dm, 2, "D", "40,00").mensagem, "");
    // 60,00 + 40,00 already fills the debit side, so a single cent more is refused.
    EXPECT_EQ(linha(*dm, 3, "D", "0,01").mensagem, excesso) << memoria;
    // Credit rows count apart.
    EXPECT_EQ(linha(*dm, 3, "C", "100,00").mensagem, "");
    // Two rows of one centre and side count against each other.
    EXPECT_EQ(linha(*dm, 1, "C", "0,01").mensagem, excesso) << memoria;
    EXPECT_EQ(dm->TotalDebito(), Decimal(100));
    EXPECT_EQ(dm->TotalCredito(), Decimal(100));
    EXPECT_EQ(linha(*dm, 1, "D", "0,00").mensagem, "Valor do lançamento deve ser maior que zero.");
  }
  // An edit counts the row once.
  auto dm = abrir(false, 210);
  Dataset& ds = dm->nClientDataSet;
  ds.first();
  // For a split of 60 and 40, counting the old 60 beside the new 55 would give 155 and a refusal;
  // with the edited row counted once the total is 95.
  EXPECT_EQ(Gravar(*dm, test::AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["VALORLCTOGER"].setValue(Decimal(55).toVariant());
                   })
                .mensagem,
            "");
}

TEST_F(PreviaGer, CostCentreSettingsAndNoEntry) {
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set UTILCENTROCUSTOCTB = '0'");
  auto dm = abrir(false);
  // The callback only appends and fills nothing, so the refusal depends on the setting and not on
  // a value.
  EXPECT_EQ(Gravar(*dm, test::AposRecusa::Cancelar, [](Dataset& d) { d.append(); }).mensagem,
            "Verifique as configurações de uso do centro de custo...");
  auto vazio = CriarDMNovoAs<TnKuxDMKuxLctoGer>("TnKuxDMKuxLctoGer");
  vazio->Abrir();
  EXPECT_TRUE(vazio->nClientDataSet.isEmpty());
}

TEST_F(PreviaGer, MirrorGoesOnlyWithTheApply) {
  auto dm = abrir(false);
  ASSERT_EQ(linha(*dm, 1, "D", "60,00").mensagem, "");
  // The sequence is read back from the posted row so that the mirror row carries the same key as
  // the row about to be removed.
  const int seq = static_cast<int>(dm->nClientDataSet["SEQLCTOGER"].asInteger());
  FConexao->ExecuteDirect("insert into LCTOGERKUX values (1, ?, 1, ?)", {chave, seq});
  dm->nClientDataSet.first();
  dm->nClientDataSet.remove();
  // Removing the row touches only the dataset; the mirror must survive until ApplyUpdates.
  EXPECT_EQ(contar("LCTOGERKUX"), 1);
  dm->ApplyUpdates();
  EXPECT_EQ(contar("LCTOGERKUX"), 0);
  EXPECT_EQ(contar("KUXLCTOGER"), 0);
  // Another product keeps its mirror.
  Settings::current().setValue("produto", 2);
  ASSERT_EQ(linha(*dm, 1, "D", "60,00").mensagem, "");
  FConexao->ExecuteDirect("insert into LCTOGERKUX values (1, ?, 1, 1)", {chave});
  dm->nClientDataSet.first();
  dm->nClientDataSet.remove();
  dm->ApplyUpdates();
  // With product 2 the split row is removed and applied in the same way, but the mirror row stays.
  EXPECT_EQ(contar("LCTOGERKUX"), 1);
}

}  // namespace
