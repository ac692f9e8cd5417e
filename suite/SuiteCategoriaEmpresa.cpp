// The company categories of the company manager, as far as the finance
// module reads them: a client's category must be one of them, and a new
// client takes its establishment's.
#include <platform/db.h>
#include <platform/schema.h>

using namespace platform;

namespace {

const SchemaStep passo150{QStringLiteral("SuitePk"), 150, "Categorias de empresa", [](TnDMConexao& con) {
                            CriarTabelaSeFaltar(con, QStringLiteral("CATEGEMPRESA"),
                                                QStringLiteral(R"(CREATE TABLE CATEGEMPRESA (
          CODIGOCATEGEMPRESA INTEGER NOT NULL,
          DESCRCATEGEMPRESA VARCHAR(60) NOT NULL,
          CONSTRAINT PKCATEGEMPRESA PRIMARY KEY (CODIGOCATEGEMPRESA)))"));
                            if (!CampoExiste(con, QStringLiteral("ESTAB"), QStringLiteral("CODIGOCATEGEMPRESA")))
                              con.ExecuteDirect(QStringLiteral("ALTER TABLE ESTAB ADD CODIGOCATEGEMPRESA INTEGER"));
                          }};

}  // namespace
