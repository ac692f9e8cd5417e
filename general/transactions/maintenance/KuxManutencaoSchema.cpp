// The documents attached to a transaction; they go with it when it is deleted.
#include <platform/schema.h>

namespace {

// The foreign key refers to KUXACERTO by office and number, so that table has to exist before this
// step runs.
const platform::SchemaStep passo410{
    QStringLiteral("KuxPkPb"), 410, "Documentos das transações", [](platform::TnDMConexao& con) {
      // CODIGOVENDADOC completes the primary key, so one transaction can hold several documents
      // numbered apart. COMENTARIO is the one column that may stay null.
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXACERTODOC"), QStringLiteral(R"(CREATE TABLE KUXACERTODOC (
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOACERTO INTEGER NOT NULL,
          CODIGOVENDADOC SMALLINT NOT NULL,
          NOMEARQUIVOBLOB VARCHAR(200) NOT NULL,
          FOTOGRANDE BLOB SUB_TYPE 0 NOT NULL,
          COMENTARIO VARCHAR(250),
          CONSTRAINT PKKUXACERTODOC PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDADOC),
          CONSTRAINT FKKUXACERTODOCACERTO FOREIGN KEY (CODIGOESCRIT, CODIGOACERTO) REFERENCES KUXACERTO
            (CODIGOESCRIT, CODIGOACERTO) ON DELETE CASCADE))"));
    }};

}  // namespace
