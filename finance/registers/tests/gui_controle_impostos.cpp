// The tax payment form offscreen: the assessment's displays fill as its key is chosen.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmCadastro.h>

#include "ZuliDMImpostoBaixa.h"
#include "ZuliDMImpostoControle.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormControleImpostos, PaymentFormShowsTheAssessmentBeingPaid) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  // The company, establishment and tax are inserted before the assessment, which names all three
  // by their codes.
  con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'ACME')");
  con.ExecuteDirect("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 1, 'Matriz')");
  con.ExecuteDirect("insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO) values (1708, 0, 'IRRF')");
  con.ExecuteDirect(
      "insert into IMPOSTOCONTROLE (CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO,"
      " DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO, CODIGOUSUARIO,"
      " DATAHORALCTO, ORIGEMDADO) values (1, 1, 1, 1708, 0, '2025-01-01', '2025-01-31', '2025-02-20', 1000, 1, 1,"
      " current_timestamp, 2)");
  TZuliDMImpostoControle controle;
  TnFrmCadastro formControle(controle);
  formControle.show();
  EXPECT_TRUE(test::Fotografar(formControle, "TZuliDMImpostoControle"));

  TZuliDMImpostoBaixa dm;
  TnFrmCadastro form(dm);
  form.show();
  // The form may already have opened the empty table on a new record; appending only when it has
  // not makes the test work either way.
  if (dm.nClientDataSet.state() != DataSetState::Insert) dm.nClientDataSet.append();
  // Setting the key is the only action: the checks that follow rely on the other fields being
  // filled by this change. Company 1 shows as "0001 ACME", and with no payment recorded the amount
  // offered is the full 1000.
  dm.nClientDataSet["CHAVECONTROLEIMPOSTO"].setValue(1);
  EXPECT_EQ(dm.nClientDataSet["EXIBEMPRESA"].asString(), "0001 ACME");
  EXPECT_EQ(dm.nClientDataSet["VALORPGTOIMPOSTO"].asString(), "1000,00");
  EXPECT_TRUE(test::Fotografar(form, "TZuliDMImpostoBaixa"));
}
