// Which earlier invoices each invoice's withheld IRRF and PIS/COFINS/CSLL took
// into account.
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

}  // namespace
