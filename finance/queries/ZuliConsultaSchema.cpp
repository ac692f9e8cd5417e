// The saved custom queries of the finance module.
#include <platform/schema.h>

namespace {

// DEFINICAO holds the registers, their chosen columns and the filters as JSON.
const platform::SchemaStep passo300{
    QStringLiteral("ZuliPkDevExpress"), 300, "Consultas personalizadas", {R"(CREATE TABLE CONSULTAPERSONALIZADA (
          CODIGOCONSULTA INTEGER NOT NULL,
          DESCRICAO VARCHAR(100) NOT NULL,
          TIPOACAO SMALLINT NOT NULL,
          DEFINICAO BLOB SUB_TYPE TEXT NOT NULL,
          CONSTRAINT PKCONSULTAPERSONALIZADA PRIMARY KEY (CODIGOCONSULTA)))"}};

}  // namespace
