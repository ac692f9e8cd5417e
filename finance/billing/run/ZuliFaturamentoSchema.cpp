// Tables of the billing run.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo600{
    QStringLiteral("ZuliPk"), 600, "Serviços fixos faturados por competência", {R"(CREATE TABLE SERVICOFIXOFATURADO (
          CODIGOESCRIT SMALLINT NOT NULL,
          CODIGOPESSOAFIN INTEGER NOT NULL,
          CODIGOSERVICOESCRIT SMALLINT NOT NULL,
          COMPETENCIA DATE NOT NULL,
          CONSTRAINT PKSERVICOFIXOFATURADO
            PRIMARY KEY (CODIGOESCRIT, CODIGOSERVICOESCRIT, CODIGOPESSOAFIN, COMPETENCIA)))"}};

}  // namespace
