// Stand-in of the general module's per-office settings: the column the
// finance office configuration keeps in step. The settings work extends it.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo200{
    QStringLiteral("KuxPkPb"), 200, "Configuração financeira por escritório (colunas mínimas)",
    [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, "KUXCFGFINANCEIRO",
                                    "CREATE TABLE KUXCFGFINANCEIRO (CODIGOESCRIT INTEGER NOT NULL, CONTABILIZA CHAR(1),"
                                    " CONSTRAINT PKKUXCFGFINANCEIRO PRIMARY KEY (CODIGOESCRIT))");
    }};

}  // namespace
