// The job registrations the program keeps up to date after each conversion.
#include <platform/schema.h>

static const platform::SchemaStep passoJobCadastro{
    "ZuliPk", 1, "Tabela JOBCADASTRO das rotinas agendadas", {R"(CREATE TABLE JOBCADASTRO (
          CODIGOJOB INTEGER NOT NULL,
          MODULO SMALLINT NOT NULL,
          DESCRICAO VARCHAR(100) NOT NULL,
          INTERVALOMINUTOS INTEGER DEFAULT 60 NOT NULL,
          ATIVO CHAR(1) DEFAULT '1' NOT NULL,
          CONSTRAINT PKJOBCADASTRO PRIMARY KEY (CODIGOJOB)))"}};
