// The module lookup's columns by module, and the variable services' values by
// the user's right.
#include <gtest/gtest.h>
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/modules.h>
#include <platform/schema.h>
#include <platform/session.h>

#include "ZuliDCServicoVariavel.h"
#include "test_database.h"

using namespace platform;

namespace {

TEST(ConsultaModulo, ColumnsFollowTheRunningModule) {
  // Module 76 shows the product column, 7 and 0 the service column, and 5 both.
  const struct {
    int modulo;
    bool produto, servico;
  } casos[] = {{76, true, false}, {7, false, true}, {0, false, true}, {5, true, true}};
  for (const auto& c : casos) {
    Session::current().setModulos({c.modulo});
    // The module is never opened: the columns come from its definition, built after the session
    // has its module.
    TQopaDCModulo dc;
    QStringList nomes;
    for (const ColumnDef& col : dc.Definicao().campos) nomes << col.name;
    EXPECT_EQ(nomes.contains("CODIGOPRODUTO"), c.produto) << c.modulo;
    EXPECT_EQ(nomes.contains("CODIGOSERVICOESCRIT"), c.servico) << c.modulo;
    EXPECT_TRUE(nomes.contains("NOMEMODULO")) << c.modulo;
  }
  Session::current().setModulos({Modulo::Zuli});
}

TEST(ConsultaServicoVariavel, ValuesOnlyForLevelEight) {
  TnDMConexao& con = test::AbrirBancoTeste(true);
  if (!TabelaExiste(con, "SERVICOVARIAVEL")) GTEST_SKIP() << "sem a tabela de serviços variáveis";
  Session::criarPrimeiroAdministrador("admin", "s");
  con.ExecuteDirect("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH) values (2, 'ana', ?)",
                    {HashSenha("a")});
  // The administrator has no level set here and still sees the values; ana sees them at level 8
  // but not at 5.
  const struct {
    const char* usuario;
    const char* senha;
    const char* nivel;
    bool ve;
  } casos[] = {{"ana", "a", "5", false}, {"ana", "a", "8", true}, {"admin", "s", nullptr, true}};
  for (const auto& c : casos) {
    // Ana's right goes from 5 to 8 between two cases; matching on user and right updates the row
    // instead of adding a second one.
    if (c.nivel)
      con.ExecuteDirect(
          "update or insert into USUARIODIREITO (CODIGOUSUARIO, DIREITO, NIVEL) values (2, ?, ?)"
          " matching (CODIGOUSUARIO, DIREITO)",
          {QString("DIRVALORSERVVARIAVEL"), c.nivel});
    // The login comes before the module is constructed, so each case starts with its own user's
    // right.
    Session::current().login(c.usuario, c.senha);
    TZuliDCServicoVariavel dc;
    // A condition that is never true opens the fields without rows, which is enough to read their
    // visibility.
    dc.AbrirCondicao("1 = 0");
    EXPECT_EQ(Tela(dc.nClientDataSet["VALORUNITSERVVAR"]).visible(), c.ve) << c.usuario << c.nivel;
    EXPECT_EQ(Tela(dc.nClientDataSet["VALORTOTALSERVVAR"]).visible(), c.ve) << c.usuario << c.nivel;
  }
}

}  // namespace
