// The reconciliation rules (bank descriptions, links with their cash and
// statement sides), the stand-in of the histories configured for
// reconciliation, and the reconciled parts of cash entries.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo430{QStringLiteral("KuxPkPb"), 430, "Regras da conciliação bancária",
                                    [](platform::TnDMConexao& con) {
                                      con.ExecuteDefinition(QStringLiteral(R"(CREATE TABLE KUXCBEXTRATO (
          CODIGOEXTRATO SMALLINT NOT NULL,
          DESCREXTRATO VARCHAR(70) NOT NULL,
          CONSTRAINT PKKUXCBEXTRATO PRIMARY KEY (CODIGOEXTRATO)))"));
                                      con.ExecuteDefinition(QStringLiteral(R"(CREATE TABLE KUXCBCOMPLEMENTO (
          CODIGOCOMPLEMENTO SMALLINT NOT NULL,
          TIPOCONCILIACAO SMALLINT NOT NULL,
          CODIGOHISTCTB SMALLINT,
          COMPLHISTCTB VARCHAR(300),
          CODIGOCONTACPART INTEGER,
          TIPOCHEQUE CHAR(1) DEFAULT '1' NOT NULL,
          STATUSCHEQUE SMALLINT,
          CONSTRAINT PKKUXCBCOMPLEMENTO PRIMARY KEY (CODIGOCOMPLEMENTO)))"));
                                      con.ExecuteDefinition(QStringLiteral(R"(CREATE TABLE KUXCBCOMPLEMENTOCX (
          CODIGOCOMPLEMENTO SMALLINT NOT NULL,
          CODIGOHISTCTB SMALLINT NOT NULL,
          CONSTRAINT PKKUXCBCOMPLEMENTOCX PRIMARY KEY (CODIGOCOMPLEMENTO, CODIGOHISTCTB),
          CONSTRAINT FKKUXCBCOMPLEMENTOCX FOREIGN KEY (CODIGOCOMPLEMENTO) REFERENCES KUXCBCOMPLEMENTO
            ON DELETE CASCADE))"));
                                      con.ExecuteDefinition(QStringLiteral(R"(CREATE TABLE KUXCBCOMPLEMENTOEX (
          CODIGOCOMPLEMENTO SMALLINT NOT NULL,
          CODIGOEXTRATO SMALLINT NOT NULL,
          AVALIARDESCR SMALLINT NOT NULL,
          CONSTRAINT PKKUXCBCOMPLEMENTOEX PRIMARY KEY (CODIGOCOMPLEMENTO, CODIGOEXTRATO),
          CONSTRAINT FKKUXCBCOMPLEMENTOEX FOREIGN KEY (CODIGOCOMPLEMENTO) REFERENCES KUXCBCOMPLEMENTO
            ON DELETE CASCADE,
          CONSTRAINT FKKUXCBCOMPLEMENTOEXEXT FOREIGN KEY (CODIGOEXTRATO) REFERENCES KUXCBEXTRATO))"));
                                      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXCBDEFINICAO"),
                                                                    QStringLiteral(R"(CREATE TABLE KUXCBDEFINICAO (
          CODIGOHISTCTB SMALLINT NOT NULL,
          CONSTRAINT PKKUXCBDEFINICAO PRIMARY KEY (CODIGOHISTCTB)))"));
                                      // A partly reconciled entry keeps each reconciled part here; the entry
                                      // is marked LCTOCONCICAIXA 1 once its parts reach its value.
                                      con.ExecuteDefinition(QStringLiteral(R"(CREATE TABLE KUXCAIXACONCILIADO (
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOCAIXA INTEGER NOT NULL,
          SEQCONCILIACAO INTEGER NOT NULL,
          VALORCONCILIADO NUMERIC(18,2) NOT NULL,
          DATAHORACONCILIACAO TIMESTAMP DEFAULT CURRENT_TIMESTAMP NOT NULL,
          CONSTRAINT PKKUXCAIXACONCILIADO PRIMARY KEY (CODIGOESCRIT, CODIGOCAIXA, SEQCONCILIACAO),
          CONSTRAINT FKKUXCAIXACONCILIADO FOREIGN KEY (CODIGOESCRIT, CODIGOCAIXA) REFERENCES KUXCAIXA
            ON DELETE CASCADE,
          CONSTRAINT CKKUXCAIXACONCILIADO CHECK (VALORCONCILIADO > 0)))"));
                                    }};

}  // namespace
