// The account balances per office, account and day as a sum of parts, one
// part per change of a cash entry: two runs that post to one account on one
// day each add a row of their own instead of both changing one row, which
// the later of two overlapping transactions could never do. KUXCONTASALDO,
// the table the balances lived in, becomes the view of their sums; a
// recalculation folds each day's parts into one.
#include <platform/schema.h>

namespace {

const QString Biblioteca = QStringLiteral("finmodel");

const char* const gatilhoPorPartes = R"(CREATE OR ALTER TRIGGER KUXCAIXA_SALDO FOR KUXCAIXA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (UPDATING) THEN
    IF (NEW.CODIGOESCRIT = OLD.CODIGOESCRIT AND NEW.CODIGOCONTA = OLD.CODIGOCONTA AND NEW.DATACAIXA = OLD.DATACAIXA
        AND NEW.TIPOMOVCAIXA = OLD.TIPOMOVCAIXA AND NEW.VALORCAIXA = OLD.VALORCAIXA) THEN
      EXIT;
  IF (UPDATING OR DELETING) THEN
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM KUXCAIXA WHERE CODIGOESCRIT = OLD.CODIGOESCRIT AND CODIGOCONTA = OLD.CODIGOCONTA
                    AND DATACAIXA = OLD.DATACAIXA)) THEN
      DELETE FROM KUXCONTASALDOPARTE
       WHERE CODIGOESCRIT = OLD.CODIGOESCRIT AND CODIGOCONTA = OLD.CODIGOCONTA AND DATACAIXA = OLD.DATACAIXA;
    ELSE
      INSERT INTO KUXCONTASALDOPARTE (ID, CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)
      VALUES (NEXT VALUE FOR GEN_KUXCONTASALDOPARTE, OLD.CODIGOESCRIT, OLD.CODIGOCONTA, OLD.DATACAIXA,
              -IIF(OLD.TIPOMOVCAIXA = 1, OLD.VALORCAIXA, 0), -IIF(OLD.TIPOMOVCAIXA = -1, OLD.VALORCAIXA, 0));
  END
  IF (INSERTING OR UPDATING) THEN
    INSERT INTO KUXCONTASALDOPARTE (ID, CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)
    VALUES (NEXT VALUE FOR GEN_KUXCONTASALDOPARTE, NEW.CODIGOESCRIT, NEW.CODIGOCONTA, NEW.DATACAIXA,
            IIF(NEW.TIPOMOVCAIXA = 1, NEW.VALORCAIXA, 0), IIF(NEW.TIPOMOVCAIXA = -1, NEW.VALORCAIXA, 0));
END)";

const char* const recalcularPorPartes = R"(CREATE OR ALTER PROCEDURE KUX_RECALCULAR_CONTASALDO (ESCRIT INTEGER)
AS
BEGIN
  DELETE FROM KUXCONTASALDOPARTE WHERE :ESCRIT = 0 OR CODIGOESCRIT = :ESCRIT;
  INSERT INTO KUXCONTASALDOPARTE (ID, CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)
    SELECT NEXT VALUE FOR GEN_KUXCONTASALDOPARTE, E, C, D, DEB, CRED FROM (
      SELECT CODIGOESCRIT E, CODIGOCONTA C, DATACAIXA D,
             SUM(CASE WHEN TIPOMOVCAIXA = 1 THEN VALORCAIXA ELSE 0 END) DEB,
             SUM(CASE WHEN TIPOMOVCAIXA = -1 THEN VALORCAIXA ELSE 0 END) CRED
      FROM KUXCAIXA WHERE :ESCRIT = 0 OR CODIGOESCRIT = :ESCRIT
      GROUP BY CODIGOESCRIT, CODIGOCONTA, DATACAIXA);
END)";

// Each in a transaction of its own: a table is there for rows, and a name
// is free again, only once the definition that made or dropped it committed.
const platform::SchemaStep passo8100{
    Biblioteca, 8100, "Saldos das contas por partes: tabela das partes",
    QStringList{QStringLiteral("CREATE SEQUENCE GEN_KUXCONTASALDOPARTE"),
                QStringLiteral("CREATE TABLE KUXCONTASALDOPARTE (ID BIGINT NOT NULL, CODIGOESCRIT INTEGER NOT NULL,"
                               " CODIGOCONTA INTEGER NOT NULL, DATACAIXA DATE NOT NULL,"
                               " VALORDEB NUMERIC(18,2) DEFAULT 0 NOT NULL, VALORCRED NUMERIC(18,2) DEFAULT 0 NOT NULL,"
                               " CONSTRAINT PKKUXCONTASALDOPARTE PRIMARY KEY (ID))"),
                QStringLiteral("CREATE INDEX IXKUXCONTASALDOPARTEDIA ON KUXCONTASALDOPARTE"
                               " (CODIGOESCRIT, CODIGOCONTA, DATACAIXA)")}};

const platform::SchemaStep passo8101{
    Biblioteca, 8101, "Saldos das contas por partes: saldos já gravados, gatilho e recálculo",
    [](platform::TnDMConexao& con) {
      con.ExecuteDirect(QStringLiteral(
          "insert into KUXCONTASALDOPARTE (ID, CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)"
          " select next value for GEN_KUXCONTASALDOPARTE, CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED"
          " from KUXCONTASALDO"));
      con.ExecuteDefinition(QString::fromUtf8(gatilhoPorPartes));
      con.ExecuteDefinition(QString::fromUtf8(recalcularPorPartes));
    }};

const platform::SchemaStep passo8102{Biblioteca, 8102, "Saldos das contas por partes: a tabela antiga sai",
                                     QStringList{QStringLiteral("DROP TABLE KUXCONTASALDO")}};

const platform::SchemaStep passo8103{
    Biblioteca, 8103, "Saldos das contas por partes: a soma das partes por dia",
    QStringList{QStringLiteral(
        "CREATE VIEW KUXCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED) AS"
        " SELECT CODIGOESCRIT, CODIGOCONTA, DATACAIXA, SUM(VALORDEB), SUM(VALORCRED) FROM KUXCONTASALDOPARTE"
        " GROUP BY CODIGOESCRIT, CODIGOCONTA, DATACAIXA")}};

}  // namespace
