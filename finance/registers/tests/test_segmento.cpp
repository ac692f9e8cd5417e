/*
 * Checks what happens when client segment rows are posted through the data module, and that
 * commercial contacts are read from a second database file. Tests on the fixture start with one
 * stored row, client 5 on 1 June 2024, and add rows through a helper that reduces every outcome to
 * a string. The scripted dialogs answer the retroactive question in order, so the number and order
 * of calls in a test must match its script. The contacts test builds its own file and reaches it
 * through a setting.
 */
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "YakiDCContatoComercial.h"
#include "ZuliDMPessoaFinClienteSegmento.h"
#include "test_database.h"

using namespace platform;

namespace {

const QString Retroativo = "Este lançamento é retroativo";

class Segmento : public test::BancoTeste {
 protected:
  // The table is emptied and seeded before the module opens, so the module starts from the seeded
  // row.
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    FConexao->ExecuteDirect("delete from PESSOAFINCLIENTESEGMENTO");
    FConexao->ExecuteDirect("insert into PESSOAFINCLIENTESEGMENTO values (5, '2024-06-01', 1, null)");
    FDM.Abrir();
  }
  // Returns an empty string when the row is stored, the message of an Error, "abortado" for a
  // silent abort and "não gravado" when ApplyUpdates reports failures.
  QString incluir(QVariant cliente, QDate inicio) {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOPESSOAFIN"].setValue(cliente);
    ds["DATAINICIOSEGMENTO"].setValue(inicio);
    ds["CODIGOSEGMENTO"].setValue(2);
    try {
      ds.post();
    } catch (const EAbort&) {
      // Leaves insert mode, so the next call can append again.
      ds.cancel();
      return "abortado";
    } catch (const Error& e) {
      ds.cancel();
      return e.mensagem();
    }
    if (FDM.ApplyUpdates(0) == 0) return {};
    // Drops the refused row from the pending changes; otherwise the next ApplyUpdates would send
    // it again.
    FDM.nClientDataSet.cancelUpdates();
    return "não gravado";
  }

  TZuliDMPessoaFinClienteSegmento FDM;
};

TEST_F(Segmento, ClientMustComeFirstAndOnlyStrictlyEarlierDatesAsk) {
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect(Retroativo, "Não").expect(Retroativo, "Sim");
  DialogsGuard guarda(std::move(roteiro));
  EXPECT_EQ(incluir(QVariant(), {2024, 1, 1}),
            "É necessário inserir o cadastro de Cliente antes de realizar a segmentação, verifique!");
  EXPECT_EQ(incluir(5, {2024, 3, 1}), "abortado");  // "Não"
  EXPECT_EQ(incluir(5, {2024, 2, 1}), "");          // "Sim"
  EXPECT_EQ(incluir(5, {2024, 7, 1}), "");          // later: nothing asked
  EXPECT_EQ(incluir(6, {2020, 1, 1}), "");          // another client's history does not count
  // The June seed plus the February and July rows make 3; March was aborted and client 6 is
  // filtered out.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOAFINCLIENTESEGMENTO", "*", "CODIGOPESSOAFIN = 5"), 3);
}

TEST_F(Segmento, SameDayAsTheLastAndEditsNeverAsk) {
  DialogsGuard guarda(std::make_unique<ScriptedDialogs>());  // any question fails
  FConexao->ExecuteDirect("insert into PESSOAFINCLIENTESEGMENTO values (7, '2024-06-01', 1, null)");
  // January lies before this client's June row, so editing it would raise the question if edits
  // were checked like inserts.
  FConexao->ExecuteDirect("insert into PESSOAFINCLIENTESEGMENTO values (7, '2024-01-01', 1, null)");
  EXPECT_EQ(incluir(7, {2024, 6, 1}), "não gravado");  // same day: not asked; the key refuses it
  // Client 7's rows went in by direct SQL after SetUp had opened the module.
  FDM.Abrir();
  ASSERT_TRUE(FDM.LocalizarChave({7, QDate(2024, 1, 1)}));
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["OBSERVACAOSEGMENTO"].setValue("Revisto");
  FDM.nClientDataSet.post();
  EXPECT_EQ(FDM.ApplyUpdates(0), 0);
  EXPECT_EQ(incluir(5, {2024, 6, 2}), "");
}

TEST(ContatoComercial, ReadsTheYakiDatabaseThatTheSettingNames) {
  TnDMConexao& financeiro = test::AbrirBancoTeste(true);
  // With no such table here, the names read below can only come from the second file.
  ASSERT_FALSE(TabelaExiste(financeiro, "CONTATOCOMERCIAL"));
  // The process id keeps parallel runs from sharing one file.
  const QString caminho = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()))
                              .filePath(QString("yaki_%1.fdb").arg(QCoreApplication::applicationPid()));
  QFile::remove(caminho);
  {
    auto yaki = nSQLConnectionNew(ConnectionSettings::fromText(caminho));
    yaki->ExecuteDirect(
        "create table CONTATOCOMERCIAL (CODIGOCONTATOCOM integer not null primary key,"
        " NOMECONTATOCOM varchar(100) not null)");
    // Code 2 goes in first, so expecting "Ana" in front shows that the rows are not in insertion
    // order.
    yaki->ExecuteDirect("insert into CONTATOCOMERCIAL values (2, 'Beatriz')");
    yaki->ExecuteDirect("insert into CONTATOCOMERCIAL values (1, 'Ana')");
  }
  Settings::current().setValue(TYakiDCContatoComercial::SettingBanco, caminho);
  {
    TYakiDCContatoComercial dc;
    dc.Abrir();
    ASSERT_EQ(dc.nClientDataSet.recordCount(), 2);
    EXPECT_EQ(dc.nClientDataSet["NOMECONTATOCOM"].asString(), "Ana");
  }
  Settings::current().remove(TYakiDCContatoComercial::SettingBanco);
  QFile::remove(caminho);
}

}  // namespace
