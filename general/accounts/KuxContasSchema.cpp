// Tables of the chart of accounts, cost centres and apportionment rules.
#include <platform/schema.h>

namespace {

using platform::SchemaStep;

// Shared by the five steps below, which are numbered 1 to 5 under it. Step 4 has foreign keys to
// the tables of steps 2 and 3, so it can only run after both.
const QString Biblioteca = QStringLiteral("KuxPkPb");

// Builds the column definitions for nine group levels, which the caller joins with commas into a
// CREATE TABLE: 27 columns with comTipo, 18 without. For n = 1, with comTipo and an empty default,
// it gives MASCGRUPO1 VARCHAR(30) NOT NULL, NATURGRUPO1 SMALLINT NOT NULL and TIPOGRUPO1 SMALLINT
// NOT NULL.
QStringList mascarasGrupos(bool comTipo, const QString& padraoNatureza) {
  QStringList cols;
  for (int n = 1; n <= 9; ++n) {
    cols << QStringLiteral("MASCGRUPO%1 VARCHAR(30) NOT NULL").arg(n);
    // padraoNatureza lands directly before NOT NULL, so a non-empty one must end in a space:
    // "DEFAULT 1 " gives SMALLINT DEFAULT 1 NOT NULL.
    cols << QStringLiteral("NATURGRUPO%1 SMALLINT %2NOT NULL").arg(n).arg(padraoNatureza);
    if (comTipo) cols << QStringLiteral("TIPOGRUPO%1 SMALLINT NOT NULL").arg(n);
  }
  return cols;
}

// Both tables keep all nine levels in one row. The account columns have no default, so an insert
// must give every mask, nature and type; for cost centres the nature may be left out and becomes
// 1.
const SchemaStep passo1{Biblioteca,
                        1,
                        "Configuração das classificações do plano de contas e dos centros de custo",
                        {QStringLiteral("CREATE TABLE KUXCFGCONTA (CODIGOCFGCONTA CHAR(1) NOT NULL, %1,"
                                        " CONSTRAINT PKKUXCFGCONTA PRIMARY KEY (CODIGOCFGCONTA))")
                             .arg(mascarasGrupos(true, {}).join(QStringLiteral(", "))),
                         QStringLiteral("CREATE TABLE KUXCFGCENTROCUSTO (CODIGOCFGCUSTO CHAR(1) NOT NULL, %1,"
                                        " CONSTRAINT PKKUXCFGCENTROCUSTO PRIMARY KEY (CODIGOCFGCUSTO))")
                             .arg(mascarasGrupos(false, QStringLiteral("DEFAULT 1 ")).join(QStringLiteral(", ")))}};

// The index on CLASSIFCONTA is not unique, so the database accepts two accounts with the same
// classification; only CODIGOCONTA identifies a row. The currency, holder, bank account and office
// codes may be null and have no foreign key, so nothing here checks that they exist.
const SchemaStep passo2{Biblioteca,
                        2,
                        "Plano de contas",
                        {R"(CREATE TABLE KUXCONTA (
                              CODIGOCONTA INTEGER NOT NULL,
                              TIPOCONTA SMALLINT NOT NULL,
                              CLASSIFCONTA VARCHAR(60) NOT NULL,
                              DESCRCONTA VARCHAR(100) NOT NULL,
                              NATURSALDO SMALLINT NOT NULL,
                              MODALIDADECONTA SMALLINT DEFAULT 0 NOT NULL,
                              BALANCOFINANCEIRO CHAR(1) DEFAULT '0' NOT NULL,
                              CODIGOMOEDA SMALLINT,
                              CODIGOPESSOACONTA INTEGER,
                              CODIGOCONTABANC INTEGER,
                              EHPLANOESPEC CHAR(1) DEFAULT '0',
                              CODIGOESCRITORIO INTEGER,
                              CONSTRAINT PKKUXCONTA PRIMARY KEY (CODIGOCONTA),
                              CONSTRAINT CKKUXCONTATIPO CHECK (TIPOCONTA IN (1, 2))))",
                         "CREATE INDEX IXKUXCONTACLASSIF ON KUXCONTA (CLASSIFCONTA)"}};

// TIPOCENTROCUSTO has no CHECK, unlike TIPOCONTA, so whoever writes it must keep to 1 or 2, the
// two values the lookup's composite column has a case for.
const SchemaStep passo3{Biblioteca, 3, "Centros de custo", {R"(CREATE TABLE KUXCENTROCUSTO (
                              CODIGOCENTROCUSTO BIGINT NOT NULL,
                              TIPOCENTROCUSTO SMALLINT NOT NULL,
                              CLASSIFCENTROCUSTO VARCHAR(50) NOT NULL,
                              DESCRCENTROCUSTO VARCHAR(100) NOT NULL,
                              CONSTRAINT PKKUXCENTROCUSTO PRIMARY KEY (CODIGOCENTROCUSTO)))"}};

// None of the foreign keys cascades, so the rows here must go before their account or cost centre
// can be deleted. The keys allow one row per account in the first table and one per account and
// centre in the other two. No constraint makes an account's percentages add up to 100, and two
// decimals may not reach it: three equal shares of 33.33 give 99.99.
const SchemaStep passo4{Biblioteca,
                        4,
                        "Contas com rateio, rateio automático e restrição de centros de custo por conta",
                        {R"(CREATE TABLE KUXCONTARATEIOAUTOR (
          CODIGOCONTA INTEGER NOT NULL,
          CONSTRAINT PKKUXCONTARATEIOAUTOR PRIMARY KEY (CODIGOCONTA),
          CONSTRAINT FKKUXCONTARATEIOAUTORCONTA FOREIGN KEY (CODIGOCONTA) REFERENCES KUXCONTA (CODIGOCONTA)))",
                         R"(CREATE TABLE KUXCONTACUSTO (
          CODIGOCONTA INTEGER NOT NULL,
          CODIGOCENTROCUSTO BIGINT NOT NULL,
          PERCENTUALCC NUMERIC(18,2) NOT NULL,
          CONSTRAINT PKKUXCONTACUSTO PRIMARY KEY (CODIGOCONTA, CODIGOCENTROCUSTO),
          CONSTRAINT FKKUXCONTACUSTOCONTA FOREIGN KEY (CODIGOCONTA) REFERENCES KUXCONTA (CODIGOCONTA),
          CONSTRAINT FKKUXCONTACUSTOCENTRO FOREIGN KEY (CODIGOCENTROCUSTO)
              REFERENCES KUXCENTROCUSTO (CODIGOCENTROCUSTO)))",
                         R"(CREATE TABLE KUXCONTARATEIORESTR (
          CODIGOCONTA INTEGER NOT NULL,
          CODIGOCENTROCUSTO BIGINT NOT NULL,
          CONSTRAINT PKKUXCONTARATEIORESTR PRIMARY KEY (CODIGOCONTA, CODIGOCENTROCUSTO),
          CONSTRAINT FKKUXCONTARATEIORESTRCONTA FOREIGN KEY (CODIGOCONTA) REFERENCES KUXCONTA (CODIGOCONTA),
          CONSTRAINT FKKUXCONTARATEIORESTRCENTRO FOREIGN KEY (CODIGOCENTROCUSTO)
              REFERENCES KUXCENTROCUSTO (CODIGOCENTROCUSTO)))"}};

// Stand-ins: only the columns the chart's "has entries" and "in use" checks
// read. The transactions and payables work extends them (keys, values, dates);
// a table already there is left as it is.
const SchemaStep passo5{
    Biblioteca, 5, "Lançamentos de caixa, rateios e cabeçalhos de títulos (colunas mínimas)",
    [](platform::TnDMConexao& con) {
      using platform::CriarTabelaSeFaltar;
      CriarTabelaSeFaltar(con, "KUXCAIXA", "CREATE TABLE KUXCAIXA (CODIGOCONTA INTEGER NOT NULL)");
      CriarTabelaSeFaltar(con, "KUXCAIXACUSTO", "CREATE TABLE KUXCAIXACUSTO (CODIGOCENTROCUSTO BIGINT NOT NULL)");
      // Nullable here and in KUXCONTAPAGARCAB, unlike in KUXCAIXA: a header may have no account. A
      // check written with NOT IN over this column must leave the nulls out, as a single one keeps
      // the condition from ever being true.
      CriarTabelaSeFaltar(con, "KUXCONTARECEBERCAB", "CREATE TABLE KUXCONTARECEBERCAB (CODIGOCONTA INTEGER)");
      CriarTabelaSeFaltar(con, "KUXCONTAPAGARCAB", "CREATE TABLE KUXCONTAPAGARCAB (CODIGOCONTA INTEGER)");
    }};

}  // namespace
