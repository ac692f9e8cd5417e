// The tax assessments and their payments: the status each written payment
// leaves, the proposal of a new payment, the refusals and the displays.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>

#include <gtest/gtest.h>

#include "ZuliDMImpostoBaixa.h"
#include "ZuliDMImpostoControle.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;

namespace {

class ControleImpostos : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'ACME')");
    con.ExecuteDirect("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 2, 'Matriz')");
    con.ExecuteDirect("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1708, 0, 'IRRF')");
  }

  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from IMPOSTOBAIXA");
    FConexao->ExecuteDirect("delete from IMPOSTOCONTROLE");
    Apuracao(10, "1000.00");
    Apuracao(11, "500.00");
    FDM.Abrir();
  }

  void Apuracao(int chave, const char* valor, int empresa = 1) {
    FConexao->ExecuteDirect(
        "insert into IMPOSTOCONTROLE (CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,"
        " DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) values (?, ?, 2, 1708, 0, '2025-01-01', '2025-01-31', '2025-02-20', ?, 1, 1,"
        " current_timestamp, 2)",
        {chave, empresa, Decimal::fromString(valor).toVariant()});
  }

  int status(int chave) const {
    return FConexao->PrimeiraLinha("select STATUSIMPOSTO from IMPOSTOCONTROLE where CHAVECONTROLEIMPOSTO = ?", {chave})
        ->value(0)
        .toInt();
  }

  // A new payment: the key chosen (the proposal runs), then the value typed.
  test::Gravacao pagar(int chave, const char* valor) {
    return test::Gravar(FDM, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.append();
      ds["CHAVECONTROLEIMPOSTO"].setValue(chave);
      ds["VALORPGTOIMPOSTO"].setValue(Decimal::fromString(valor).toVariant());
    });
  }

  bool localizar(int chave, int seq) { return FDM.LocalizarChave({chave, seq}); }

  TZuliDMImpostoBaixa FDM;
};

TEST_F(ControleImpostos, StatusFollowsThePaymentsWrittenAndDeleted) {
  ASSERT_EQ(pagar(10, "400.00").mensagem, "");
  EXPECT_EQ(status(10), 2);
  ASSERT_EQ(pagar(10, "600.00").mensagem, "");
  EXPECT_EQ(status(10), 3);

  ASSERT_TRUE(localizar(10, 2));
  FDM.nClientDataSet.remove();
  ASSERT_EQ(FDM.ApplyUpdates(), 0);
  EXPECT_EQ(status(10), 2);
  ASSERT_TRUE(localizar(10, 1));
  FDM.nClientDataSet.remove();
  ASSERT_EQ(FDM.ApplyUpdates(), 0);
  EXPECT_EQ(status(10), 1);
  EXPECT_EQ(status(11), 1);
}

TEST_F(ControleImpostos, ANewPaymentProposesTheOpenRestAndAPaidAssessmentIsRefused) {
  ASSERT_EQ(pagar(10, "250.00").mensagem, "");
  Dataset& ds = FDM.nClientDataSet;
  ds.append();
  ds["CHAVECONTROLEIMPOSTO"].setValue(10);
  EXPECT_EQ(ds["VALORPGTOIMPOSTO"].asString(), "750,00");
  EXPECT_EQ(ds["DATAPGTOIMPOSTO"].asDate(), QDate(2025, 2, 20));
  ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  EXPECT_EQ(status(10), 3);

  ds.append();
  try {
    ds["CHAVECONTROLEIMPOSTO"].setValue(10);
    ADD_FAILURE() << "a paid assessment was proposed";
  } catch (const EnField& e) {
    EXPECT_EQ(e.campo(), "CHAVECONTROLEIMPOSTO");
    EXPECT_EQ(e.mensagem(), Vdconsts::text("ZuliSImpostoPago"));
  }
  ds.cancel();

  // A file's row gets the same reason, and nothing is written.
  TZuliDMImpostoBaixa imp;
  EXPECT_EQ(imp.ImportarRegistro({{"CHAVECONTROLEIMPOSTO", "10"},
                                  {"SEQIMPOSTOBAIXA", "3"},
                                  {"DATAPGTOIMPOSTO", "21/02/2025"},
                                  {"VALORPGTOIMPOSTO", "1,00"}}),
            Vdconsts::text("ZuliSImpostoPago"));
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("IMPOSTOBAIXA", "*", ""), 2);
}

TEST_F(ControleImpostos, MovingAPaymentRecomputesBothAssessmentsAndAnImportItsOwn) {
  ASSERT_EQ(pagar(10, "500.00").mensagem, "");
  EXPECT_EQ(status(10), 2);
  ASSERT_TRUE(localizar(10, 1));
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["CHAVECONTROLEIMPOSTO"].setValue(11);
  ASSERT_EQ(test::Gravar(FDM).mensagem, "");
  EXPECT_EQ(status(10), 1);
  EXPECT_EQ(status(11), 3);

  TZuliDMImpostoBaixa imp;
  EXPECT_EQ(imp.ImportarRegistro({{"CHAVECONTROLEIMPOSTO", "10"},
                                  {"SEQIMPOSTOBAIXA", "1"},
                                  {"DATAPGTOIMPOSTO", "21/02/2025"},
                                  {"VALORPGTOIMPOSTO", "100,00"}}),
            "");
  EXPECT_EQ(status(10), 2);
}

TEST_F(ControleImpostos, TheDisplaysShowTheAssessmentBeingPaid) {
  Apuracao(12, "80.00", 9);  // a company without a row
  Dataset& ds = FDM.nClientDataSet;
  const struct {
    int chave;
    const char* empresa;
    const char* filial;
  } casos[] = {{10, "0001 ACME", "0002 Matriz"}, {12, "", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    ds.append();
    ds["CHAVECONTROLEIMPOSTO"].setValue(c.chave);
    EXPECT_EQ(ds["EXIBEMPRESA"].asString(), c.empresa);
    EXPECT_EQ(ds["EXIBFILIAL"].asString(), c.filial);
    EXPECT_EQ(ds["EXIBIMPOSTO"].asString(), "1708 IRRF");
    EXPECT_EQ(ds["EXIBDATAVCTO"].asDate(), QDate(2025, 2, 20));
    EXPECT_EQ(ds["EXIBSITUACAO"].asInteger(), 1);
    ds.cancel();
  }
  // A stored payment reads them with its row.
  ASSERT_EQ(pagar(10, "10.00").mensagem, "");
  FDM.Abrir();
  ASSERT_TRUE(localizar(10, 1));
  EXPECT_EQ(ds["EXIBFILIAL"].asString(), "0002 Matriz");
  EXPECT_EQ(ds["EXIBVALOR"].asString(), "1000,00");
  EXPECT_EQ(ds["EXIBSITUACAO"].asInteger(), 2);
}

TEST_F(ControleImpostos, AssessmentDatesAreRefusedOnTheirFieldAndTheStatusIsNeverTyped) {
  TZuliDMImpostoControle dm;
  dm.Abrir();
  const struct {
    QDate inicio, fim, vencimento;
    const char* campo;
    const char* mensagem;
  } casos[] = {
      {{2025, 2, 1}, {2025, 1, 31}, {2025, 2, 20}, "DATAFINALAPURACAO", "ZuliSDataApuracao"},
      {{2025, 1, 1}, {2025, 2, 21}, {2025, 2, 20}, "DATAVCTOIMPOSTO", "ZuliSDataVCtoImposto"},
      {{2025, 1, 1}, {2025, 2, 20}, {2025, 2, 20}, "", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    const test::Gravacao g = test::Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.append();
      ds["CODIGOEMPRESA"].setValue(1);
      ds["CODIGOIMPOSTO"].setValue(1708);
      ds["VARIACAOIMPOSTO"].setValue(0);
      ds["DATAINICIALAPURACAO"].setValue(c.inicio);
      ds["DATAFINALAPURACAO"].setValue(c.fim);
      ds["DATAVCTOIMPOSTO"].setValue(c.vencimento);
      ds["VALORIMPOSTO"].setValue(Decimal::fromString("300.00").toVariant());
    });
    EXPECT_EQ(g.campo, c.campo);
    EXPECT_EQ(g.mensagem, c.mensagem ? Vdconsts::text(c.mensagem) : QString());
  }
  EXPECT_EQ(status(12), 1);  // numbered after 10 and 11

  // A file cannot set a status the payments do not give.
  TZuliDMImpostoControle imp;
  EXPECT_EQ(imp.ImportarRegistro({{"CHAVECONTROLEIMPOSTO", "11"}, {"STATUSIMPOSTO", "3"}}), "");
  EXPECT_EQ(status(11), 1);
}

}  // namespace
