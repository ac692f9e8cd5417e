#include <gtest/gtest.h>

#include "ZuliDCLeiTransparenciaUsuario.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(LeiTransparenciaUsuario, ListsOnlyTextsWithoutBrackets) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  con.ExecuteDirect("delete from LEITRANSPARENCIA");
  int codigo = 0;
  for (const char* d : {"texto", "Fonte: [Fonte]", "a]", "[b"})
    con.ExecuteDirect("insert into LEITRANSPARENCIA (CODIGOLEITRANSP, DESCRLEITRANSP) values (?, ?)", {++codigo, d});
  TZuliDCLeiTransparenciaUsuario dc;
  dc.Abrir();
  ASSERT_EQ(dc.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(dc.nClientDataSet["DESCRLEITRANSP"].asString(), "texto");
  EXPECT_EQ(dc.PegarTipoObjeto(), 2);
}

}  // namespace
