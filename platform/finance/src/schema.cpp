// Tables of the financial entity model: transactions and their links, cash
// entries with their balances, cheques, and the stand-ins of tables no
// register of this system owns. Firebird runs no DML on metadata changed in
// the same transaction, so definitions and data fixes are separate steps.
#include <platform/finance/schema.h>
#include <platform/schema.h>

namespace kux::esquema {

using platform::TnDMConexao;

// Builds one column clause, with DEFAULT ahead of NOT NULL as Firebird's grammar demands. For
// {"CODIGOCAIXA", "INTEGER", true, nullptr, "0"} it gives "CODIGOCAIXA INTEGER NOT NULL" in a new
// table, and "CODIGOCAIXA INTEGER DEFAULT 0 NOT NULL" when migrar is set.
static QString definicao(const Coluna& c, bool migrar) {
  QString d = QStringLiteral("%1 %2").arg(QLatin1String(c.nome), QLatin1String(c.tipo));
  // A permanent default wins over the migration value. The latter matters just for a required
  // column added to an existing table; an optional column can stay null in the old rows, so its
  // migration value is ignored.
  const char* padrao = c.padrao ? c.padrao : (migrar && c.obrigatoria ? c.migracao : nullptr);
  // The default goes into the SQL as written, so a text value must bring its own quotes, as "'0'"
  // does for UTILCENTROCUSTO.
  if (padrao) d += QStringLiteral(" DEFAULT %1").arg(QLatin1String(padrao));
  if (c.obrigatoria) d += QStringLiteral(" NOT NULL");
  return d;
}

static bool temChavePrimaria(TnDMConexao& con, const QString& tabela) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = ?"
                                                " and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                                 {tabela});
  return q.next();
}

// Brings a table up to its description and can be repeated, since columns already present are
// skipped. They are matched by name alone: an existing column with another type or nullability
// stays as it is. A table that already exists gets no key here; that is left to CompletarChave.
void CompletarColunas(TnDMConexao& con, const Tabela& t) {
  const QString nome = QLatin1String(t.nome);
  if (!platform::TabelaExiste(con, nome)) {
    QStringList cols;
    for (const Coluna& c : t.colunas) cols << definicao(c, false);
    // The constraint has the same PK-plus-table name that CompletarChave uses, so a new table and
    // a migrated one end with the same key.
    cols << QStringLiteral("CONSTRAINT PK%1 PRIMARY KEY (%2)").arg(nome, QLatin1String(t.chave));
    con.ExecuteDefinition(QStringLiteral("CREATE TABLE %1 (%2)").arg(nome, cols.join(QStringLiteral(", "))));
    // The new table already has its key, which makes the numbering and key steps pass over it.
    return;
  }
  // A stand-in with rows: required columns come with a value for those rows,
  // dropped again once the rows are numbered (CompletarChave).
  for (const Coluna& c : t.colunas)
    if (!platform::CampoExiste(con, nome, QLatin1String(c.nome)))
      con.ExecuteDefinition(QStringLiteral("ALTER TABLE %1 ADD %2").arg(nome, definicao(c, true)));
}

// Gives the rows of a keyless table distinct numbers so that CompletarChave can put a primary key
// on them. It overwrites whatever the numbering column holds, so it has to run before other tables
// refer to those numbers.
void NumerarLinhas(TnDMConexao& con, const Tabela& t) {
  const QString nome = QLatin1String(t.nome);
  // With a key in place the numbers are in use and must not change. A null numerar means the table
  // has no column to number.
  if (temChavePrimaria(con, nome) || !t.numerar) return;
  // The rows carry no office of their own, so they go to the lowest office code. The exists
  // condition covers an empty ESCRITORIO: min() would then be null, which the NOT NULL column
  // refuses, so the rows keep the 0 they got from the migration value.
  if (t.temEscritorio && platform::TabelaExiste(con, QStringLiteral("ESCRITORIO")))
    con.ExecuteDirect(QStringLiteral("update %1 set CODIGOESCRIT = (select min(CODIGOESCRIT) from ESCRITORIO)"
                                     " where exists (select 1 from ESCRITORIO)")
                          .arg(nome));
  // N is raised before it is stored, so three rows become 1, 2 and 3, in whatever order the server
  // reads them. The count runs over the whole table and does not restart per office, which keeps
  // the key unique whatever CODIGOESCRIT holds. The block runs on the server, with no round trip
  // per row.
  con.ExecuteDefinition(QStringLiteral("EXECUTE BLOCK AS DECLARE N INTEGER = 0; BEGIN"
                                       " FOR SELECT %2 FROM %1 AS CURSOR C DO BEGIN N = N + 1;"
                                       " UPDATE %1 SET %2 = :N WHERE CURRENT OF C; END END")
                            .arg(nome, QLatin1String(t.numerar)));
}

// Last stage of the migration: takes away the temporary defaults and adds the primary key. It
// relies on NumerarLinhas having run, because two rows with equal key values would make the
// constraint fail.
void CompletarChave(TnDMConexao& con, const Tabela& t) {
  const QString nome = QLatin1String(t.nome);
  if (temChavePrimaria(con, nome)) return;
  // The catalogue pads its names with blanks, and the QStringList comparison below is exact, hence
  // the trim. The names are collected before the loop so that no cursor is open on the catalogue
  // while ALTER TABLE changes it.
  QSqlQuery q =
      con.ExecuteQuery(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ?"
                                      " and RDB$DEFAULT_SOURCE is not null"),
                       {nome});
  QStringList comPadrao;
  while (q.next()) comPadrao << q.value(0).toString();
  // Columns whose description has a permanent default keep it, such as DATAHORALCTO with
  // CURRENT_TIMESTAMP. For the others the default was a filler for old rows; once it is gone, an
  // insert that leaves out VALORCAIXA fails instead of silently storing 0. Columns without a
  // default are skipped because Firebird raises an error on dropping one that is not there.
  for (const Coluna& c : t.colunas)
    if (!c.padrao && comPadrao.contains(QLatin1String(c.nome)))
      con.ExecuteDefinition(QStringLiteral("ALTER TABLE %1 ALTER %2 DROP DEFAULT").arg(nome, QLatin1String(c.nome)));
  // The key columns are required in the descriptions, which matters because a primary key accepts
  // no nulls.
  con.ExecuteDefinition(
      QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT PK%1 PRIMARY KEY (%2)").arg(nome, QLatin1String(t.chave)));
}

// ---- the four stand-ins of the chart's work, completed ---------------------

static const Tabela& TabelaCaixa() {
  // In each column the fourth value is the permanent default and the fifth is the one for old
  // rows. The fillers fit the later steps: TIPOMOVCAIXA 1 passes the check constraint added in
  // step 502, VALORCAIXA 0 adds nothing to a balance, and CODIGOHISTCTB 0 is the history row that
  // step 503 writes. After the columns come the key, the column to number and the flag that the
  // table has an office.
  static const Tabela t{"KUXCAIXA",
                        {{"CODIGOESCRIT", "INTEGER", true, nullptr, "0"},
                         {"CODIGOCAIXA", "INTEGER", true, nullptr, "0"},
                         {"DATACAIXA", "DATE", true, nullptr, "CURRENT_DATE"},
                         {"TIPOMOVCAIXA", "SMALLINT", true, nullptr, "1"},
                         {"CODIGOCONTA", "INTEGER", true},
                         {"ORIGEMLCTOCAIXA", "SMALLINT", true, nullptr, "2"},
                         {"CODIGOHISTCTB", "SMALLINT", true, nullptr, "0"},
                         {"HISTORICOCAIXA", "VARCHAR(300)", false},
                         {"VALORCAIXA", "NUMERIC(18,2)", true, nullptr, "0"},
                         {"LCTOCONCICAIXA", "SMALLINT", false},
                         {"CODIGOUSUARIO", "SMALLINT", true, nullptr, "0"},
                         {"DATAHORALCTO", "TIMESTAMP", true, "CURRENT_TIMESTAMP"}},
                        "CODIGOESCRIT, CODIGOCAIXA",
                        "CODIGOCAIXA",
                        true};
  return t;
}

static const Tabela& tabelaCaixaCusto() {
  // The key lets a cost centre appear once per cash entry, so a second share for the same centre
  // has to be added to the existing row. CODIGOCENTROCUSTO is BIGINT, in line with the qint64
  // codes used for cost centres elsewhere in the model.
  static const Tabela t{"KUXCAIXACUSTO",
                        {{"CODIGOESCRIT", "INTEGER", true, nullptr, "0"},
                         {"CODIGOCAIXA", "INTEGER", true, nullptr, "0"},
                         {"CODIGOCENTROCUSTO", "BIGINT", true},
                         {"VALORCUSTO", "NUMERIC(18,2)", true, nullptr, "0"},
                         {"NATURLCTOCUSTO", "SMALLINT", true, nullptr, "1"}},
                        "CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO",
                        "CODIGOCAIXA",
                        true};
  return t;
}

static const Tabela& tabelaPagarCab() {
  // Apart from the two key columns everything is optional, so old rows need no filler and simply
  // hold null in the columns added. Readers must therefore expect null in the dates, the account
  // and the value.
  static const Tabela t{"KUXCONTAPAGARCAB",
                        {{"CODIGOESCRIT", "INTEGER", true, nullptr, "0"},
                         {"CODIGOPAGARCAB", "INTEGER", true, nullptr, "0"},
                         {"CODIGOPESSOAFIN", "INTEGER", false},
                         {"DATALANCAMENTOPAGCAB", "DATE", false},
                         {"DATAENTRADAPAGCAB", "DATE", false},
                         {"NUMERONF", "INTEGER", false},
                         {"SERIENF", "VARCHAR(3)", false},
                         {"ESPECIENF", "VARCHAR(4)", false},
                         {"CHAVENFECAB", "VARCHAR(50)", false},
                         {"TIPODOCCAB", "SMALLINT", false},
                         {"DESCRTIPODOCCAB", "VARCHAR(100)", false},
                         {"CODIGOCONTA", "INTEGER", false},
                         {"HISTORICOCAIXACAB", "VARCHAR(300)", false},
                         {"ORIGEMPAG", "SMALLINT", false},
                         {"TIPOVENCTOCAB", "INTEGER", false},
                         {"DIASVENCTOCAB", "SMALLINT", false},
                         {"PARCELASCAB", "SMALLINT", false},
                         {"DATAVENCTOPAGCAB", "DATE", false},
                         {"VALORPAGCAB", "NUMERIC(18,2)", false},
                         {"SITUACAOPAG", "SMALLINT", false}},
                        "CODIGOESCRIT, CODIGOPAGARCAB",
                        "CODIGOPAGARCAB",
                        true};
  return t;
}

static const Tabela& tabelaReceberCab() {
  // Follows the payables header in its key and its optional columns, with its own names for dates,
  // value and origin. It has CODIGOEMPRESACFGBOLETO in addition, and no situation column.
  static const Tabela t{"KUXCONTARECEBERCAB",
                        {{"CODIGOESCRIT", "INTEGER", true, nullptr, "0"},
                         {"CODIGORECEBERCAB", "INTEGER", true, nullptr, "0"},
                         {"CODIGOPESSOAFIN", "INTEGER", false},
                         {"DATALANCAMENTORECCAB", "DATE", false},
                         {"DATAENTRADARECCAB", "DATE", false},
                         {"NUMERONF", "INTEGER", false},
                         {"SERIENF", "VARCHAR(3)", false},
                         {"ESPECIENF", "VARCHAR(4)", false},
                         {"CHAVENFECAB", "VARCHAR(50)", false},
                         {"TIPODOCCAB", "SMALLINT", false},
                         {"DESCRTIPODOCCAB", "VARCHAR(100)", false},
                         {"CODIGOEMPRESACFGBOLETO", "INTEGER", false},
                         {"CODIGOCONTA", "INTEGER", false},
                         {"HISTORICOCAIXACAB", "VARCHAR(300)", false},
                         {"ORIGEMREC", "SMALLINT", false},
                         {"TIPOVENCTOCAB", "INTEGER", false},
                         {"DIASVENCTOCAB", "SMALLINT", false},
                         {"PARCELASCAB", "SMALLINT", false},
                         {"DATAVENCTORECCAB", "DATE", false},
                         {"VALORRECCAB", "NUMERIC(18,2)", false}},
                        "CODIGOESCRIT, CODIGORECEBERCAB",
                        "CODIGORECEBERCAB",
                        true};
  return t;
}

// Steps 500, 501 and 502 walk this same list, so a table in it gets columns, numbers and key in
// that order. The descriptions are function-local statics, built when this initialiser first calls
// them, and the pointers stay valid until the program ends.
static const Tabela* completadas[] = {&TabelaCaixa(), &tabelaCaixaCusto(), &tabelaPagarCab(), &tabelaReceberCab()};

// ---- tables the model owns --------------------------------------------------

#define DINHEIRO "NUMERIC(18,2)"
// The argument must be a string literal, as adjacent literals are joined: FK_ACERTO("KUXACERTOCP")
// names the constraint FKKUXACERTOCPACERTO. The affixes add eight characters, which would make 33
// for KUXACERTOCXFINSERVICONOTA; that table writes out a shorter name by hand.
#define FK_ACERTO(t)                                                                     \
  "CONSTRAINT FK" t                                                                      \
  "ACERTO FOREIGN KEY (CODIGOESCRIT, CODIGOACERTO) REFERENCES KUXACERTO (CODIGOESCRIT, " \
  "CODIGOACERTO)"

// Pairs of table name and definition, created in this order, so KUXACERTO must stay ahead of the
// tables whose foreign keys point to it. Those keys have no delete rule: a transaction can be
// deleted only after its rows there are gone. CHEQUEDETALHE and the tables of the sibling modules
// hold CODIGOACERTO without a foreign key, so the database does not check it. Keys also state
// business rules: in KUXACERTOCH the cash entry is outside the key, so a cheque occurs once per
// transaction.
static const char* const tabelasDoModelo[][2] = {
    {"KUXACERTO",
     "CREATE TABLE KUXACERTO (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " DATAACERTO DATE NOT NULL, TIPOACERTO SMALLINT NOT NULL, FINALIDADEACERTO SMALLINT NOT NULL,"
     " VALORACERTO " DINHEIRO " DEFAULT 0 NOT NULL, TEMEXTORNO SMALLINT DEFAULT 0 NOT NULL,"
     " CODIGOUSUARIO SMALLINT, DATAHORAALTERACAO TIMESTAMP NOT NULL, ORIGEMDADO SMALLINT DEFAULT 2 NOT NULL,"
     " CONSTRAINT PKKUXACERTO PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO))"},
    {"KUXACERTOCX",
     "CREATE TABLE KUXACERTOCX (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOCAIXA INTEGER NOT NULL, CODIGOCONTA INTEGER NOT NULL, TIPOMOVCAIXA SMALLINT NOT NULL,"
     " VALORCAIXA " DINHEIRO " NOT NULL, VALORJURO " DINHEIRO ", VALORMULTA " DINHEIRO ", VALORDESCONTO " DINHEIRO
     ", VALORTARIFA " DINHEIRO ", ORIGEMCAIXA SMALLINT NOT NULL, CODIGORECEBERCAB INTEGER, CODIGORECEBER INTEGER,"
     " CODIGOPAGARCAB INTEGER, CODIGOPAGAR INTEGER, CODIGOTITULO INTEGER, CODIGOTITULOBAIXA INTEGER,"
     " INDICE SMALLINT, VALORTROCO " DINHEIRO ", DATADEVTROCO DATE, NUMERODCTOCR VARCHAR(15),"
     " CONSTRAINT PKKUXACERTOCX PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA), " FK_ACERTO(
         "KUXACERTOCX") ","
                        " CONSTRAINT FKKUXACERTOCXCAIXA FOREIGN KEY (CODIGOESCRIT, CODIGOCAIXA) REFERENCES KUXCAIXA "
                        "(CODIGOESCRIT,"
                        " CODIGOCAIXA))"},
    {"KUXACERTOCP",
     "CREATE TABLE KUXACERTOCP (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOPAGARCAB INTEGER NOT NULL, CODIGOPAGAR INTEGER NOT NULL, OPERACAOACERTO SMALLINT NOT NULL,"
     " CONSTRAINT PKKUXACERTOCP PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOPAGARCAB, CODIGOPAGAR),"
     " " FK_ACERTO("KUXACERTOCP") ")"},
    {"KUXACERTOCR",
     "CREATE TABLE KUXACERTOCR (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGORECEBERCAB INTEGER NOT NULL, CODIGORECEBER INTEGER NOT NULL, OPERACAOACERTO SMALLINT NOT NULL,"
     " SITUACAOANTERIOR SMALLINT,"
     " CONSTRAINT PKKUXACERTOCR PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGORECEBER),"
     " " FK_ACERTO("KUXACERTOCR") ")"},
    {"KUXACERTOCH",
     "CREATE TABLE KUXACERTOCH (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOCAIXA INTEGER NOT NULL, CODIGOCHEQUE INTEGER NOT NULL,"
     " CONSTRAINT PKKUXACERTOCH PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOCHEQUE),"
     " " FK_ACERTO("KUXACERTOCH") ")"},
    {"KUXCHEQUE",
     "CREATE TABLE KUXCHEQUE (CODIGOESCRIT INTEGER NOT NULL, CODIGOCHEQUE INTEGER NOT NULL,"
     " CODIGOBANCO INTEGER, CODIGOAGENCIABANC INTEGER, CODIGOCONTABANC INTEGER, NUMEROCHEQUE INTEGER NOT NULL,"
     " DATAEMISSAO DATE NOT NULL, NOMINAL VARCHAR(100), VALOR " DINHEIRO " NOT NULL,"
     " SITUACAO SMALLINT DEFAULT 0 NOT NULL, TIPOCHEQUE SMALLINT NOT NULL, NRCONTABANC VARCHAR(15),"
     " DGCONTABANC VARCHAR(10), DATAPREVISAO DATE, STATUSCHEQUE SMALLINT NOT NULL, CODIGOCAIXACONTA INTEGER,"
     " CONSTRAINT PKKUXCHEQUE PRIMARY KEY (CODIGOESCRIT, CODIGOCHEQUE))"},
    {"CHEQUEDETALHE",
     "CREATE TABLE CHEQUEDETALHE (CODIGOESCRIT INTEGER NOT NULL, CODIGOCHEQUE INTEGER NOT NULL,"
     " SEQCHEQUEDET INTEGER NOT NULL, CODIGOACERTO INTEGER, CODIGOCAIXA INTEGER,"
     " CODIGOPESSOAFIN INTEGER, DATADETALHE DATE NOT NULL, STATUSCHEQUE SMALLINT NOT NULL,"
     " HISTORICODETALHE VARCHAR(100),"
     " CONSTRAINT PKCHEQUEDETALHE PRIMARY KEY (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET))"},
    {"KUXACERTOCXFINCR",
     "CREATE TABLE KUXACERTOCXFINCR (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " NUMERODCTOCR VARCHAR(15) NOT NULL, SEQCR INTEGER NOT NULL,"
     " CONSTRAINT PKKUXACERTOCXFINCR PRIMARY KEY (CODIGOESCRIT, NUMERODCTOCR, SEQCR),"
     " " FK_ACERTO("KUXACERTOCXFINCR") ")"},
    {"KUXACERTOCXFINSERVICONOTA",
     "CREATE TABLE KUXACERTOCXFINSERVICONOTA (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " SERIENS VARCHAR(4) NOT NULL, NUMERONS INTEGER NOT NULL,"
     " CONSTRAINT PKKUXACERTOCXFINSERVICONOTA PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, SERIENS, NUMERONS),"
     " CONSTRAINT FKKUXACERTOCXFINSNACERTO FOREIGN KEY (CODIGOESCRIT, CODIGOACERTO) REFERENCES KUXACERTO"
     " (CODIGOESCRIT, CODIGOACERTO))"},
    {"KUXACERTONEGOCIACAO",
     "CREATE TABLE KUXACERTONEGOCIACAO (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGORECEBERCAB INTEGER, CODIGOPESSOAFIN INTEGER, CODIGOCONTA INTEGER, CODIGOHISTCTB SMALLINT,"
     " COMPLEMENTO VARCHAR(300), PARCELAS SMALLINT, VALORNEGOCIACAO " DINHEIRO ", DATAVENCTO DATE,"
     " TIPOVENCTO SMALLINT, DIASVENCTO SMALLINT, TAXAJURO NUMERIC(18,8), TARIFA " DINHEIRO ","
     " CODIGOEMPRESACFGBOLETO INTEGER, CONSTRAINT PKKUXACERTONEGOCIACAO PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO),"
     " CONSTRAINT FKKUXACERTONEGOCIACAOACERTO FOREIGN KEY (CODIGOESCRIT, CODIGOACERTO) REFERENCES KUXACERTO"
     " (CODIGOESCRIT, CODIGOACERTO))"},
    {"KUXACERTOTT",
     "CREATE TABLE KUXACERTOTT (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOTITULO INTEGER NOT NULL, SITUACAOANTERIOR SMALLINT,"
     " CONSTRAINT PKKUXACERTOTT PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOTITULO),"
     " " FK_ACERTO("KUXACERTOTT") ")"},
    {"KUXACERTOCOR",
     "CREATE TABLE KUXACERTOCOR (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOVENDA INTEGER NOT NULL, CODIGOCOMISSAOREC INTEGER NOT NULL, SITUACAOANTERIOR SMALLINT,"
     " CONSTRAINT PKKUXACERTOCOR PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA, CODIGOCOMISSAOREC),"
     " " FK_ACERTO("KUXACERTOCOR") ")"},
    // Written by the sibling modules only.
    {"KUXACERTOCXTT",
     "CREATE TABLE KUXACERTOCXTT (CODIGOESCRIT INTEGER NOT NULL, CODIGOTITULO INTEGER NOT NULL,"
     " CODIGOTITULOBAIXA INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL, CODIGOCAIXA INTEGER NOT NULL,"
     " CODIGOCONTA INTEGER NOT NULL, CONSTRAINT PKKUXACERTOCXTT PRIMARY KEY (CODIGOESCRIT,"
     " CODIGOTITULO, CODIGOTITULOBAIXA, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA))"},
    {"KUXACERTOCXVCRPARC",
     "CREATE TABLE KUXACERTOCXVCRPARC (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT"
     " NULL, CODIGOVENDA INTEGER NOT NULL, CODIGOPARCELA INTEGER NOT NULL, CODIGOBAIXA INTEGER NOT"
     " NULL, CONSTRAINT PKKUXACERTOCXVCRPARC PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA,"
     " CODIGOPARCELA, CODIGOBAIXA))"},
    {"KUXACERTOCXVCPREP",
     "CREATE TABLE KUXACERTOCXVCPREP (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOVENDA INTEGER NOT NULL, CODIGOPARCELA INTEGER NOT NULL, CODIGOBAIXA INTEGER NOT NULL,"
     " CODIGOPESSOAFIN INTEGER NOT NULL, CONSTRAINT PKKUXACERTOCXVCPREP PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO,"
     " CODIGOVENDA, CODIGOPARCELA, CODIGOBAIXA, CODIGOPESSOAFIN))"},
    {"KUXACERTOCXVCR",
     "CREATE TABLE KUXACERTOCXVCR (CODIGOESCRIT INTEGER NOT NULL, CODIGOVENDA INTEGER NOT NULL,"
     " CODIGOCOMISSAOREC SMALLINT NOT NULL, CODIGOBAIXA SMALLINT NOT NULL, CODIGOACERTO INTEGER NOT"
     " NULL, CODIGOCAIXA INTEGER NOT NULL, CODIGOCONTA INTEGER NOT NULL, CONSTRAINT PKKUXACERTOCXVCR"
     " PRIMARY KEY (CODIGOESCRIT, CODIGOVENDA, CODIGOCOMISSAOREC, CODIGOBAIXA, CODIGOACERTO,"
     " CODIGOCAIXA, CODIGOCONTA))"},
    {"KUXACERTOCXVCP",
     "CREATE TABLE KUXACERTOCXVCP (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGOVENDA INTEGER NOT NULL, CODIGOCOMISSAOPAG INTEGER NOT NULL, CODIGOBAIXA INTEGER NOT NULL,"
     " CONSTRAINT PKKUXACERTOCXVCP PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA,"
     " CODIGOCOMISSAOPAG, CODIGOBAIXA))"},
    {"KUXACERTOCXNE",
     "CREATE TABLE KUXACERTOCXNE (CODIGOESCRIT INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL,"
     " CODIGONOTAENT INTEGER NOT NULL, CODIGONOTAENTPARCELA INTEGER NOT NULL,"
     " CODIGONOTAENTPARCELABAIXA INTEGER NOT NULL, CONSTRAINT PKKUXACERTOCXNE PRIMARY KEY"
     " (CODIGOESCRIT, CODIGOACERTO, CODIGONOTAENT, CODIGONOTAENTPARCELA, CODIGONOTAENTPARCELABAIXA))"},
    {"KUXACERTOREMESSA",
     "CREATE TABLE KUXACERTOREMESSA (CODIGOESCRIT INTEGER NOT NULL, CODIGOCONTABANC INTEGER NOT"
     " NULL, CODIGOREMESSA INTEGER NOT NULL, CODIGOACERTO INTEGER NOT NULL, CONSTRAINT"
     " PKKUXACERTOREMESSA PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, CODIGOCONTABANC, CODIGOREMESSA))"},
    {"KUXZERAMENTOGER",
     "CREATE TABLE KUXZERAMENTOGER (CODIGOESCRIT INTEGER NOT NULL, DATAZERAGER DATE NOT NULL,"
     " SEQZERAGER INTEGER NOT NULL, CODIGOCENTROCUSTO BIGINT, CODIGOCONTA INTEGER NOT NULL,"
     " TIPOMOVCAIXA SMALLINT NOT NULL, VALOR " DINHEIRO " NOT NULL,"
     " CONSTRAINT PKKUXZERAMENTOGER PRIMARY KEY (CODIGOESCRIT, DATAZERAGER, SEQZERAGER))"},
    // No register of this system owns these three.
    {"KUXMOEDA",
     "CREATE TABLE KUXMOEDA (CODIGOMOEDA INTEGER NOT NULL, NOMEMOEDA VARCHAR(50) NOT NULL,"
     " CONSTRAINT PKKUXMOEDA PRIMARY KEY (CODIGOMOEDA))"},
    {"KUXCOTACAO",
     "CREATE TABLE KUXCOTACAO (CODIGOMOEDA INTEGER NOT NULL, DATACOTACAO DATE NOT NULL,"
     " VALORCOTACAO NUMERIC(18,8) NOT NULL, CONSTRAINT PKKUXCOTACAO PRIMARY KEY (CODIGOMOEDA, DATACOTACAO))"},
    {"KUXHISTORICO",
     "CREATE TABLE KUXHISTORICO (CODIGOHISTCTB SMALLINT NOT NULL, DESCRHISTCTB VARCHAR(100) NOT NULL,"
     " CONSTRAINT PKKUXHISTORICO PRIMARY KEY (CODIGOHISTCTB))"},
    // Sum of the cash entries per office, account and day, kept by the trigger below.
    {"KUXCONTASALDO",
     "CREATE TABLE KUXCONTASALDO (CODIGOESCRIT INTEGER NOT NULL, CODIGOCONTA INTEGER NOT NULL,"
     " DATACAIXA DATE NOT NULL, VALORDEB " DINHEIRO " DEFAULT 0 NOT NULL, VALORCRED " DINHEIRO
     " DEFAULT 0 NOT NULL, CONSTRAINT PKKUXCONTASALDO PRIMARY KEY (CODIGOESCRIT, CODIGOCONTA,"
     " DATACAIXA))"},
};

// Rebuilds the balances from KUXCAIXA for one office, or for all when ESCRIT is 0, which means
// office 0 cannot be asked for alone. The delete and the insert use the same condition, so no old
// row stays behind to collide with a new one. Type 1 goes to VALORDEB and type -1 to VALORCRED,
// without netting: entries of 100 and 30 of type 1 and 40 of type -1 on one day give 130 and 40.
// Any change to this rule must also be made in the trigger below.
static const char* const procedimentoRecalcular =
    R"(CREATE OR ALTER PROCEDURE KUX_RECALCULAR_CONTASALDO (ESCRIT INTEGER)
AS
BEGIN
  DELETE FROM KUXCONTASALDO WHERE :ESCRIT = 0 OR CODIGOESCRIT = :ESCRIT;
  INSERT INTO KUXCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)
    SELECT CODIGOESCRIT, CODIGOCONTA, DATACAIXA,
           SUM(CASE WHEN TIPOMOVCAIXA = 1 THEN VALORCAIXA ELSE 0 END),
           SUM(CASE WHEN TIPOMOVCAIXA = -1 THEN VALORCAIXA ELSE 0 END)
    FROM KUXCAIXA WHERE :ESCRIT = 0 OR CODIGOESCRIT = :ESCRIT
    GROUP BY CODIGOESCRIT, CODIGOCONTA, DATACAIXA;
END)";

// Every writer of KUXCAIXA (the model, plain statements of other processes,
// migrations) keeps the balances right through this one trigger.
static const char* const gatilhoSaldo = R"(CREATE OR ALTER TRIGGER KUXCAIXA_SALDO FOR KUXCAIXA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
  IF (UPDATING) THEN
    IF (NEW.CODIGOESCRIT = OLD.CODIGOESCRIT AND NEW.CODIGOCONTA = OLD.CODIGOCONTA AND NEW.DATACAIXA = OLD.DATACAIXA
        AND NEW.TIPOMOVCAIXA = OLD.TIPOMOVCAIXA AND NEW.VALORCAIXA = OLD.VALORCAIXA) THEN
      EXIT;
  IF (UPDATING OR DELETING) THEN
  BEGIN
    UPDATE KUXCONTASALDO
       SET VALORDEB = VALORDEB - IIF(OLD.TIPOMOVCAIXA = 1, OLD.VALORCAIXA, 0),
           VALORCRED = VALORCRED - IIF(OLD.TIPOMOVCAIXA = -1, OLD.VALORCAIXA, 0)
     WHERE CODIGOESCRIT = OLD.CODIGOESCRIT AND CODIGOCONTA = OLD.CODIGOCONTA AND DATACAIXA = OLD.DATACAIXA;
    IF (NOT EXISTS (SELECT 1 FROM KUXCAIXA WHERE CODIGOESCRIT = OLD.CODIGOESCRIT AND CODIGOCONTA = OLD.CODIGOCONTA
                    AND DATACAIXA = OLD.DATACAIXA)) THEN
      DELETE FROM KUXCONTASALDO
       WHERE CODIGOESCRIT = OLD.CODIGOESCRIT AND CODIGOCONTA = OLD.CODIGOCONTA AND DATACAIXA = OLD.DATACAIXA;
  END
  IF (INSERTING OR UPDATING) THEN
  BEGIN
    UPDATE KUXCONTASALDO
       SET VALORDEB = VALORDEB + IIF(NEW.TIPOMOVCAIXA = 1, NEW.VALORCAIXA, 0),
           VALORCRED = VALORCRED + IIF(NEW.TIPOMOVCAIXA = -1, NEW.VALORCAIXA, 0)
     WHERE CODIGOESCRIT = NEW.CODIGOESCRIT AND CODIGOCONTA = NEW.CODIGOCONTA AND DATACAIXA = NEW.DATACAIXA;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO KUXCONTASALDO (CODIGOESCRIT, CODIGOCONTA, DATACAIXA, VALORDEB, VALORCRED)
      VALUES (NEW.CODIGOESCRIT, NEW.CODIGOCONTA, NEW.DATACAIXA, IIF(NEW.TIPOMOVCAIXA = 1, NEW.VALORCAIXA, 0),
              IIF(NEW.TIPOMOVCAIXA = -1, NEW.VALORCAIXA, 0));
  END
END)";

// Must stay above the steps: objects in one source file are constructed in order of definition,
// and each step takes this string in its constructor.
static const QString Biblioteca = QStringLiteral("finmodel");

static const platform::SchemaStep passo500{
    Biblioteca, 500, "Lançamentos de caixa, rateios e cabeçalhos de títulos: colunas completas", [](TnDMConexao& con) {
      for (const Tabela* t : completadas) CompletarColunas(con, *t);
    }};

// Runs before the balance trigger exists, so moving old cash entries to another office and
// renumbering them touches no balance. Step 503 computes the balances afterwards from the final
// values.
static const platform::SchemaStep passo501{Biblioteca, 501, "Numeração dos lançamentos e títulos já gravados",
                                           [](TnDMConexao& con) {
                                             for (const Tabela* t : completadas) NumerarLinhas(con, *t);
                                           }};

static const platform::SchemaStep passo502{
    Biblioteca, 502, "Transações, vínculos, cheques, saldos das contas e tabelas de apoio", [](TnDMConexao& con) {
      // Comes first because KUXACERTOCX has a foreign key to KUXCAIXA, and Firebird accepts one
      // only when the referenced columns already have a primary or unique key.
      for (const Tabela* t : completadas) CompletarChave(con, *t);
      // The balance SQL knows just these two types; an entry of any other type would be left out
      // of both sums. Unlike the key and table helpers, this statement and the index statements
      // below do not test for existence, so running the step again on a finished database would
      // fail on the names already taken.
      con.ExecuteDefinition(
          QStringLiteral("ALTER TABLE KUXCAIXA ADD CONSTRAINT CKKUXCAIXATIPOMOV CHECK (TIPOMOVCAIXA IN (1, -1))"));
      // Has the same columns as the key of KUXCONTASALDO. The trigger searches KUXCAIXA by these
      // three values whenever an entry is deleted or its balance data changes, to see whether the
      // day still has entries.
      con.ExecuteDefinition(
          QStringLiteral("CREATE INDEX IXKUXCAIXACONTADATA ON KUXCAIXA (CODIGOESCRIT, CODIGOCONTA, DATACAIXA)"));
      // Serves searches for the entries of one origin in an office over a span of days: the
      // columns compared for equality come first and the date range last.
      con.ExecuteDefinition(
          QStringLiteral("CREATE INDEX IXKUXCAIXAORIGEMDATA ON KUXCAIXA (CODIGOESCRIT, ORIGEMLCTOCAIXA, DATACAIXA)"));
      for (const auto& t : tabelasDoModelo)
        platform::CriarTabelaSeFaltar(con, QLatin1String(t[0]), QString::fromUtf8(t[1]));
      con.ExecuteDefinition(
          QStringLiteral("CREATE INDEX IXKUXACERTOCXFINCRACERTO ON KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO)"));
      // Firebird resolves table names when it compiles a procedure or trigger, so both have to
      // follow the creation of KUXCONTASALDO.
      con.ExecuteDefinition(QString::fromUtf8(procedimentoRecalcular));
      // An update is handled as taking out the old entry and putting in the new. If a type 1 entry
      // of 100 moves from account 10, whose day has 130 in debits, to account 20, the first falls
      // to 30 and the second gains 100, in a new row if it had none. The trigger runs AFTER the
      // change so that its search for remaining entries no longer finds the old row. A day without
      // entries loses its balance row, matching what the procedure would produce. Edits that leave
      // office, account, date, type and value alone exit early.
      con.ExecuteDefinition(QString::fromUtf8(gatilhoSaldo));
    }};

static const platform::SchemaStep passo503{
    Biblioteca, 503, "Saldos das contas dos lançamentos já gravados e histórico padrão", [](TnDMConexao& con) {
      // The trigger sees changes made after its creation, so entries already stored have no
      // balance until this call, which covers all offices. Since the procedure deletes before it
      // sums, anything the trigger has recorded meanwhile is not counted twice.
      con.ExecuteDirect(QStringLiteral("execute procedure KUX_RECALCULAR_CONTASALDO (0)"));
      // Writes the history that migrated entries point to with CODIGOHISTCTB 0. Matching on the
      // code makes it repeatable: an existing row 0 gets this description instead of causing a
      // duplicate key.
      con.ExecuteDirect(QStringLiteral("update or insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (0, ?)"
                                       " matching (CODIGOHISTCTB)"),
                        {QStringLiteral("Lançamento")});
    }};

// Instalments and write-offs of payables, and the office's financial
// settings: only the columns the model reads and writes. Their registers'
// work completes them.
static const char* const tabelasDeApoio[][2] = {
    {"KUXCONTAPAGAR",
     "CREATE TABLE KUXCONTAPAGAR (CODIGOESCRIT INTEGER NOT NULL, CODIGOPAGARCAB INTEGER NOT NULL,"
     " CODIGOPAGAR INTEGER NOT NULL, PARCELAPAG SMALLINT, DATALANCAMENTOPAG DATE NOT NULL,"
     " DATAVENCIMENTOPAG DATE NOT NULL, VALORPAG " DINHEIRO " NOT NULL, SALDOPAG " DINHEIRO " NOT NULL,"
     " SITUACAOPAG SMALLINT DEFAULT 1 NOT NULL, CODIGOCONTA INTEGER NOT NULL, CODIGOPESSOAFIN INTEGER NOT NULL,"
     " DOCUMENTOPAG VARCHAR(20), HISTORICOPAG VARCHAR(100), NOMINALPAG " DINHEIRO ", JUROPAG " DINHEIRO ","
     " MULTAPAG " DINHEIRO ", DESCONTOPAG " DINHEIRO ", TARIFAPAG " DINHEIRO ", ORIGEMPAG SMALLINT,"
     " CODIGOBARRAS VARCHAR(60), CONSTRAINT PKKUXCONTAPAGAR PRIMARY KEY (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR))"},
    {"KUXCONTAPAGARBAIXA",
     "CREATE TABLE KUXCONTAPAGARBAIXA (CODIGOESCRIT INTEGER NOT NULL, CODIGOPAGARCAB INTEGER NOT NULL,"
     " CODIGOPAGAR INTEGER NOT NULL, CODIGOPAGBAIXA INTEGER NOT NULL, DATALANCAMENTOBAIXA DATE NOT NULL,"
     " VALORBAIXA " DINHEIRO " NOT NULL, VALORJUROBAIXA " DINHEIRO ", VALORMULTABAIXA " DINHEIRO ","
     " VALORDESCBAIXA " DINHEIRO ", CODIGOACERTO INTEGER, HISTORICOBAIXA VARCHAR(100),"
     " CONSTRAINT PKKUXCONTAPAGARBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA))"},
};

// Shared with the finance office configuration (CONTABILIZA): whoever comes
// first creates it, the other adds its columns.
static const Tabela& tabelaCfgFinanceiro() {
  // One row per office, with the office as the only required column, so the accounts, histories
  // and complements may be null until configured. No numbering column is given because the table
  // passes through CompletarColunas alone, never through NumerarLinhas or CompletarChave. A new
  // column belongs in this list, and reaches an existing database when a step calls
  // CompletarColunas again.
  static const Tabela t{"KUXCFGFINANCEIRO",
                        {{"CODIGOESCRIT", "INTEGER", true},     {"CONTABILIZA", "CHAR(1)"},
                         {"DATAINICIOUTILKUX", "DATE"},         {"UTILCENTROCUSTO", "CHAR(1)", false, "'0'"},
                         {"INICIOUTILCENTROCUSTO", "DATE"},     {"CONTAJUROSCRED", "INTEGER"},
                         {"CONTAMULTACRED", "INTEGER"},         {"CONTATARIFACRED", "INTEGER"},
                         {"CONTADESCONTOCRED", "INTEGER"},      {"CONTAJUROSDEB", "INTEGER"},
                         {"CONTAMULTADEB", "INTEGER"},          {"CONTATARIFADEB", "INTEGER"},
                         {"CONTADESCONTODEB", "INTEGER"},       {"CODIGOHISTCRED", "SMALLINT"},
                         {"CODIGOHISTCONTCRED", "SMALLINT"},    {"CODIGOHISTDEB", "SMALLINT"},
                         {"CODIGOHISTCONTDEB", "SMALLINT"},     {"CODIGOHISTMOVIMENTACAO", "SMALLINT"},
                         {"CODIGOHISTMVTOCONTRP", "SMALLINT"},  {"COMPLHISTCRED", "VARCHAR(100)"},
                         {"COMPLHISTCONTCRED", "VARCHAR(100)"}, {"COMPLHISTDEB", "VARCHAR(100)"},
                         {"COMPLHISTCONTDEB", "VARCHAR(100)"}},
                        "CODIGOESCRIT"};
  return t;
}

static const platform::SchemaStep passo504{
    Biblioteca, 504, "Parcelas e baixas de contas a pagar e configuração financeira do escritório (colunas do modelo)",
    [](TnDMConexao& con) {
      // The keys nest: office and header, then CODIGOPAGAR for the instalment, then CODIGOPAGBAIXA
      // for its write-off. No foreign key joins the two tables, so code that deletes an instalment
      // has to deal with its write-offs itself.
      for (const auto& t : tabelasDeApoio)
        platform::CriarTabelaSeFaltar(con, QLatin1String(t[0]), QString::fromUtf8(t[1]));
      // Works whether the table is new or was created by the office configuration with fewer
      // columns, as only the missing ones are added.
      CompletarColunas(con, tabelaCfgFinanceiro());
    }};

// Repeats the call of step 504 for databases whose table was made from a shorter column list.
// Where the columns are already there, it changes nothing.
static const platform::SchemaStep passo505{Biblioteca, 505,
                                           "Configuração financeira do escritório: colunas da contabilização",
                                           [](TnDMConexao& con) { CompletarColunas(con, tabelaCfgFinanceiro()); }};

// General receivables the transactions settle: the instalments and their
// write-offs, with the columns the model reads and writes.
static const char* const tabelasReceber[][2] = {
    {"KUXCONTARECEBER",
     "CREATE TABLE KUXCONTARECEBER (CODIGOESCRIT INTEGER NOT NULL, CODIGORECEBERCAB INTEGER NOT NULL,"
     " CODIGORECEBER INTEGER NOT NULL, DOCUMENTOREC VARCHAR(20), CODIGOPESSOAFIN INTEGER NOT NULL, PARCELAREC SMALLINT,"
     " DATALANCAMENTOREC DATE NOT NULL, DATAVENCIMENTOREC DATE NOT NULL, VALORREC " DINHEIRO " NOT NULL,"
     " SALDOREC " DINHEIRO " NOT NULL, CODIGOCONTA INTEGER NOT NULL, SITUACAOREC SMALLINT DEFAULT 1 NOT NULL,"
     " HISTORICOREC VARCHAR(100), NOMINALREC " DINHEIRO ", JUROREC " DINHEIRO ", MULTAREC " DINHEIRO ","
     " DESCONTOREC " DINHEIRO ", TARIFAREC " DINHEIRO ", ORIGEMREC SMALLINT, CODIGOBOLETO INTEGER,"
     " CODIGONOTAPROMISSORIA INTEGER,"
     " CONSTRAINT PKKUXCONTARECEBER PRIMARY KEY (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER))"},
    {"KUXCONTARECEBERBAIXA",
     "CREATE TABLE KUXCONTARECEBERBAIXA (CODIGOESCRIT INTEGER NOT NULL, CODIGORECEBERCAB INTEGER NOT NULL,"
     " CODIGORECEBER INTEGER NOT NULL, CODIGORECBAIXA INTEGER NOT NULL, DATALANCAMENTOBAIXA DATE NOT NULL,"
     " VALORBAIXA " DINHEIRO " NOT NULL, VALORJUROBAIXA " DINHEIRO ", VALORMULTABAIXA " DINHEIRO ","
     " VALORDESCBAIXA " DINHEIRO ", CODIGOACERTO INTEGER, HISTORICOBAIXA VARCHAR(100),"
     " CONSTRAINT PKKUXCONTARECEBERBAIXA PRIMARY KEY (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA))"},
    {"NOTAPROMISSORIA",
     "CREATE TABLE NOTAPROMISSORIA (CODIGOESCRIT INTEGER NOT NULL, CODIGONOTAPROMISSORIA INTEGER NOT NULL,"
     " VALORPROMISSORIA " DINHEIRO ", DATAEMISSAO DATE, DATAVENCIMENTO DATE, NUMERONOTAPROMISSORIA INTEGER,"
     " CODIGOPESSOAFIN INTEGER, CONSTRAINT PKNOTAPROMISSORIA PRIMARY KEY (CODIGOESCRIT, CODIGONOTAPROMISSORIA))"},
};

// Stands ahead of step 506 in the source, but the two touch different tables, so neither needs the
// other to have run.
static const platform::SchemaStep passo507{
    Biblioteca, 507, "Parcelas, baixas e notas promissórias de contas a receber (colunas do modelo)",
    [](TnDMConexao& con) {
      // Same nesting as on the payables side: CODIGORECEBER extends the header's key and
      // CODIGORECBAIXA extends the instalment's. CODIGONOTAPROMISSORIA in an instalment may be
      // null and has no foreign key, so the creation order within the list is free.
      for (const auto& t : tabelasReceber)
        platform::CriarTabelaSeFaltar(con, QLatin1String(t[0]), QString::fromUtf8(t[1]));
    }};

// Another pass over the same column list, with no effect on a table that is already complete.
static const platform::SchemaStep passo506{Biblioteca, 506,
                                           "Configuração financeira do escritório: complementos de histórico",
                                           [](TnDMConexao& con) { CompletarColunas(con, tabelaCfgFinanceiro()); }};

// KeyDrawer's max() reads the last key down these instead of every key of
// its scope: each names a drawing's scope columns, then its key. A table
// another library creates after this step keeps the slower read.
static const char* const indicesDescendentes[][3] = {
    {"KUXCAIXA", "IDXKUXCAIXA_ULTIMO", "CODIGOESCRIT, CODIGOCAIXA"},
    {"KUXACERTO", "IDXKUXACERTO_ULTIMO", "CODIGOESCRIT, CODIGOACERTO"},
    {"KUXCHEQUE", "IDXKUXCHEQUE_ULTIMO", "CODIGOESCRIT, CODIGOCHEQUE"},
    {"CHEQUEDETALHE", "IDXCHEQUEDETALHE_ULTIMO", "CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET"},
    {"KUXCONTARECEBER", "IDXKUXCONTARECEBER_ULTIMO", "CODIGORECEBER"},
    {"KUXCONTAPAGAR", "IDXKUXCONTAPAGAR_ULTIMO", "CODIGOPAGAR"},
    {"KUXCONTARECEBERBAIXA", "IDXKUXCRBAIXA_ULTIMO", "CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA"},
    {"KUXCONTAPAGARBAIXA", "IDXKUXCPBAIXA_ULTIMO", "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA"},
    {"NOTAPROMISSORIA", "IDXNOTAPROMISSORIA_ULTIMO", "CODIGOESCRIT, CODIGONOTAPROMISSORIA"},
    {"PLANOESPEC", "IDXPLANOESPEC_ULTIMO", "CODIGOEMPRESA, CONTACTB"},
};

// Firebird walks an index in one direction, so the ascending index behind a primary key does not
// help max(). With a descending one, the highest CODIGOCAIXA of an office is the first entry met
// under that office. The tables must exist by then, which is why this follows the steps that
// create them.
static const platform::SchemaStep passo550{
    Biblioteca, 550, "Índices descendentes para sortear os códigos sem ler todos", [](TnDMConexao& con) {
      // The column order matters: scope columns first, the drawn key last. KUXCONTARECEBER and
      // KUXCONTAPAGAR list the key alone, which suits a maximum over the whole table; an index led
      // by CODIGOESCRIT would not serve that. The final true asks for descending order.
      for (const auto& [tabela, indice, colunas] : indicesDescendentes)
        platform::CriarIndiceSeFaltar(con, QLatin1String(tabela), QLatin1String(indice), QLatin1String(colunas), true);
    }};

}  // namespace kux::esquema
