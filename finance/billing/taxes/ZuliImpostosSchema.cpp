// Which earlier invoices each invoice's withheld IRRF and PIS/COFINS/CSLL took
// into account.
#include <platform/db.h>
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo750{
    QStringLiteral("ZuliPk"),
    750,
    "Bases de impostos acumuladas por nota",
    {R"(CREATE TABLE SNBASEIMPDET (
          ID INTEGER NOT NULL,
          CODIGOESCRIT SMALLINT NOT NULL,
          SERIENS VARCHAR(4) NOT NULL,
          NUMERONS INTEGER NOT NULL,
          SERIENSDET VARCHAR(4) NOT NULL,
          NUMERONSDET INTEGER NOT NULL,
          TIPOIMPOSTO SMALLINT NOT NULL,
          CONSTRAINT PKSNBASEIMPDET PRIMARY KEY (ID),
          CONSTRAINT CKSNBASEIMPDETTIPO CHECK (TIPOIMPOSTO IN (3, 7))))",
     "CREATE INDEX IXSNBASEIMPDETNOTA ON SNBASEIMPDET (CODIGOESCRIT, SERIENS, NUMERONS)"}};

// Each run's first detail id is max(ID) + 1: down a descending index it reads
// one key, where the primary key's ascending one left a scan of every detail
// of the office's history (a month later each month).
const platform::SchemaStep passo1370{
    QStringLiteral("ZuliPk"), 1370, "Índice do último identificador das bases de impostos acumuladas",
    [](platform::TnDMConexao& con) {
      platform::CriarIndiceSeFaltar(con, QStringLiteral("SNBASEIMPDET"), QStringLiteral("IXSNBASEIMPDETULTIMO"),
                                    QStringLiteral("ID"), true);
    }};

}  // namespace
