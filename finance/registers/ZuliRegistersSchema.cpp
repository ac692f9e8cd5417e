// Tables of the billing registers. Steps start at 10: the module's utilities
// hold the first ones of this library.
#include <platform/schema.h>

namespace {

// The steps below copy this value while the file's globals are initialised, which happens from top
// to bottom, so it has to stay above them.
const QString Biblioteca = QStringLiteral("ZuliPk");

// The services table comes before the rates because the rates' foreign key refers to it, and
// deleting a service deletes its rates with it. SEQALIQUOTA is in the key so that one service can
// hold several rates for the same state, each with its own dates. In the SQL, the last parenthesis
// before the closing quote ends the raw string, not the statement: in ")))" the first closes the
// key's columns and the second the table.
const platform::SchemaStep passo10{Biblioteca,
                                   10,
                                   "Textos da lei da transparência, serviços IBPT e suas alíquotas",
                                   {R"(CREATE TABLE LEITRANSPARENCIA (
          CODIGOLEITRANSP INTEGER NOT NULL,
          DESCRLEITRANSP VARCHAR(300) NOT NULL,
          CONSTRAINT PKLEITRANSPARENCIA PRIMARY KEY (CODIGOLEITRANSP)))",
                                    R"(CREATE TABLE LEITRANSPSERVICO (
          CODIGOSERVICOIBPT INTEGER NOT NULL,
          DESCRSERVICOIBPT VARCHAR(500) NOT NULL,
          TIPOSERVICOIBPT SMALLINT NOT NULL,
          CONSTRAINT PKLEITRANSPSERVICO PRIMARY KEY (CODIGOSERVICOIBPT)))",
                                    R"(CREATE TABLE LEITRANSPSERVICOALIQUOTA (
          CODIGOSERVICOIBPT INTEGER NOT NULL,
          SIGLAESTADO CHAR(2) NOT NULL,
          SEQALIQUOTA SMALLINT NOT NULL,
          DATAINICIALALIQUOTA DATE NOT NULL,
          DATAFINALALIQUOTA DATE NOT NULL,
          PERCENTFEDERALALIQUOTA NUMERIC(18,2) NOT NULL,
          PERCENTEXPORTIMPORTALIQUOTA NUMERIC(18,2) NOT NULL,
          PERCENTESTADUALALIQUOTA NUMERIC(18,2) NOT NULL,
          PERCENTMUNICIPALALIQUOTA NUMERIC(18,2) NOT NULL,
          CHAVEALIQUOTA VARCHAR(10),
          FONTEALIQUOTA VARCHAR(20) NOT NULL,
          CONSTRAINT PKLEITRANSPSERVICOALIQUOTA PRIMARY KEY (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA),
          CONSTRAINT FKLEITRANSPALIQUOTASERVICO FOREIGN KEY (CODIGOSERVICOIBPT)
            REFERENCES LEITRANSPSERVICO (CODIGOSERVICOIBPT) ON DELETE CASCADE))"}};

// ID may be null in all three tables, so a row can be stored before an identifier is known;
// IDTOTAL may not. This is not the final shape of two of them: step 1310 adds IDNOTATERCEIROS to
// the lots and an office to the clients, and step 1311 widens the clients' key. Here a client
// still has a single row.
const platform::SchemaStep passo11{Biblioteca,
                                   11,
                                   "Identificadores dados pelo serviço de NFS-e de terceiros",
                                   {R"(CREATE TABLE ESCRITORIOAPITERCEIROS (
          CODIGOESCRIT INTEGER NOT NULL,
          ID INTEGER,
          CONSTRAINT PKESCRITORIOAPITERCEIROS PRIMARY KEY (CODIGOESCRIT)))",
                                    R"(CREATE TABLE CLIENTEAPITERCEIROS (
          CODIGOCLIENTE INTEGER NOT NULL,
          ID INTEGER,
          CONSTRAINT PKCLIENTEAPITERCEIROS PRIMARY KEY (CODIGOCLIENTE)))",
                                    R"(CREATE TABLE LOTERPSAPITERCEIROS (
          CODIGOESCRIT INTEGER NOT NULL,
          NUMEROLOTERPS INTEGER NOT NULL,
          SERIENS VARCHAR(4) NOT NULL,
          NUMERONS INTEGER NOT NULL,
          ID INTEGER,
          IDTOTAL INTEGER NOT NULL,
          CONSTRAINT PKLOTERPSAPITERCEIROS PRIMARY KEY (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS)))"}};

// The key allows a client one segment per start date, so a change of segment is a new row and the
// earlier ones remain as history. There is no end date column: a reader has to compare start dates
// to know which row holds on a given day.
const platform::SchemaStep passo12{
    Biblioteca, 12, "Segmentação de clientes", {R"(CREATE TABLE PESSOAFINCLIENTESEGMENTO (
          CODIGOPESSOAFIN INTEGER NOT NULL,
          DATAINICIOSEGMENTO DATE NOT NULL,
          CODIGOSEGMENTO INTEGER NOT NULL,
          OBSERVACAOSEGMENTO VARCHAR(100),
          CONSTRAINT PKPESSOAFINCLIENTESEGMENTO PRIMARY KEY (CODIGOPESSOAFIN, DATAINICIOSEGMENTO)))"}};

// Both tables are pure links: every column is in the key, so a document can be tied to several
// entries but to the same entry only once. Receivable 100 of office 1 with entries 7 and 8 takes
// two rows. No foreign key is declared, so the database neither checks that the two sides exist
// nor removes a link when one of them is deleted.
const platform::SchemaStep passo13{Biblioteca,
                                   13,
                                   "Vínculos contábeis de contas a receber e notas de serviço",
                                   {R"(CREATE TABLE CONTARECEBERCTB (
          CODIGOESCRIT SMALLINT NOT NULL,
          NUMERODCTOCR VARCHAR(15) NOT NULL,
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CONSTRAINT PKCONTARECEBERCTB PRIMARY KEY (CODIGOESCRIT, NUMERODCTOCR, KUXCHAVELCTOCTB)))",
                                    R"(CREATE TABLE SERVICONOTACTB (
          CODIGOESCRIT SMALLINT NOT NULL,
          SERIENS VARCHAR(4) NOT NULL,
          NUMERONS INTEGER NOT NULL,
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CONSTRAINT PKSERVICONOTACTB PRIMARY KEY (CODIGOESCRIT, NUMERONS, SERIENS, KUXCHAVELCTOCTB)))"}};

// A client's quantities hold for every office: no office column.
const platform::SchemaStep passo990{
    Biblioteca, 990, "Quantidades de serviços a desconsiderar por cliente", {R"(CREATE TABLE CLISERVDESCONS (
          CODIGOCLIENTE INTEGER NOT NULL,
          CODIGOSERVICOESCRIT SMALLINT NOT NULL,
          QUANTIDADEDESCONSIDERAR INTEGER NOT NULL,
          CONSTRAINT PKCLISERVDESCONS PRIMARY KEY (CODIGOCLIENTE, CODIGOSERVICOESCRIT),
          CONSTRAINT CKCLISERVDESCONSQTDE CHECK (QUANTIDADEDESCONSIDERAR >= 0)))"}};

// The gateways name an RPS by a document id of their own, and a client's id
// at a gateway belongs to the office's company there.
const platform::SchemaStep passo1310{
    Biblioteca,
    1310,
    "Identificador do documento no serviço de NFS-e de terceiros; cliente por escritório",
    {"ALTER TABLE LOTERPSAPITERCEIROS ADD IDNOTATERCEIROS VARCHAR(100)",
     "ALTER TABLE CLIENTEAPITERCEIROS ADD CODIGOESCRIT INTEGER DEFAULT 0 NOT NULL"}};

// Needs the CODIGOESCRIT column that step 1310 adds, so it must run after it. The old key is
// dropped first because a table has one primary key and the new one reuses its name. Rows from
// before the column count as office 0 through its default, so they stay unique: client 5 becomes
// (5, 0), and (5, 1) and (5, 2) can then be added beside it.
const platform::SchemaStep passo1311{
    Biblioteca,
    1311,
    "Chave dos clientes no serviço de NFS-e de terceiros por escritório",
    {"ALTER TABLE CLIENTEAPITERCEIROS DROP CONSTRAINT PKCLIENTEAPITERCEIROS",
     "ALTER TABLE CLIENTEAPITERCEIROS ADD CONSTRAINT PKCLIENTEAPITERCEIROS PRIMARY KEY "
     "(CODIGOCLIENTE, CODIGOESCRIT)"}};

}  // namespace
