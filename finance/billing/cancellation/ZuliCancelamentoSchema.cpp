// The invoice's link to the protocol item that delivered it, which the
// cancellation releases.
#include <platform/db.h>
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo1000{
    QStringLiteral("ZuliPk"), 1000, "Protocolo de entrega da nota fiscal", [](platform::TnDMConexao& con) {
      if (!platform::CampoExiste(con, QStringLiteral("SERVICONOTA"), QStringLiteral("CODIGOPROTOCOLO")))
        con.ExecuteDefinition(QStringLiteral("ALTER TABLE SERVICONOTA ADD CODIGOPROTOCOLO BIGINT"));
      if (!platform::CampoExiste(con, QStringLiteral("SERVICONOTA"), QStringLiteral("SEQITEMPRO")))
        con.ExecuteDefinition(QStringLiteral("ALTER TABLE SERVICONOTA ADD SEQITEMPRO SMALLINT"));
    }};

}  // namespace
