// The conversion's check list, painted before and after a run over a small
// old-model database.
#include "ZuliDPConverterFinanceiro.h"
#include "forms/ZuliFrmConverterFinanceiro.h"

#include <platform/db.h>
#include <platform/registry.h>

#include <QTreeWidget>
#include <gtest/gtest.h>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

// Compares the marks before and after a single run on the same form, with a screenshot of each
// state.
TEST(FormConverterFinanceiro, ListaMarcaOsItensConcluidos) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  // The table is created before the process and left empty, so the run finds its structure but no
  // rows.
  con.ExecuteDefinition(
      "CREATE TABLE CAIXAPLANESCRIT (CODIGOESCRIT INTEGER NOT NULL, CODIGOCAIXAPLANO INTEGER NOT NULL,"
      " DATASALDO DATE, DESPESARECEITA SMALLINT, SALDOINICIAL NUMERIC(18,2))");
  DMPtr<TZuliDPConverterFinanceiro> dp = CriarDMNovoAs<TZuliDPConverterFinanceiro>("TZuliDPConverterFinanceiro");
  TnFrmConverterFinanceiro form(*dp);
  form.show();
  // Fatal on purpose: the loop below reads items 0 to 12, and topLevelItem gives null past the
  // end.
  ASSERT_EQ(form.lista()->topLevelItemCount(), 13);
  EXPECT_EQ(form.lista()->headerItem()->text(0), "Conversão Financeiro");
  EXPECT_EQ(form.lista()->topLevelItem(0)->checkState(0), Qt::Unchecked);
  EXPECT_TRUE(test::Fotografar(form, "TnFrmConverterFinanceiro_antes"));
  form.Executar();
  // The index is printed on failure, to tell which item stayed unmarked.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(form.lista()->topLevelItem(i)->checkState(0), Qt::Checked) << i;
  EXPECT_TRUE(test::Fotografar(form, "TnFrmConverterFinanceiro_depois"));
}
