// The statement lines a reconciliation saved: one row per line, keyed by the
// line's identity, with the transaction it created (if any). A line found
// here is not offered again.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo615{
    QStringLiteral("finmodel"), 615, "Linhas de extrato bancário conciliadas", [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXEXTRATO"), QStringLiteral(R"(CREATE TABLE KUXEXTRATO (
          HASHCODE VARCHAR(30) NOT NULL,
          CODIGOESCRIT INTEGER,
          CODIGOACERTO INTEGER,
          CONSTRAINT PKKUXEXTRATO PRIMARY KEY (HASHCODE)))"));
    }};

}  // namespace
