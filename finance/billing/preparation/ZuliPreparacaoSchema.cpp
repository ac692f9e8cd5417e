// Receipts and the tax-control ledger that the invoice and receipt prints
// read. Created only when missing: their registers may bring them first.
#include <platform/schema.h>

#include "ZuliDdlContaRecebida.h"

namespace {

// Must stay above the steps: objects of one source file are initialised from top to bottom, and
// each step's constructor takes this string.
const QString Biblioteca = QStringLiteral("ZuliPk");

const platform::SchemaStep passo700{
    Biblioteca, 700, "Recebimentos das contas a receber", [](platform::TnDMConexao& con) {
      // The table's columns come from the included header, not from this step. The invoice print
      // joins this table to CONTARECEBER by office and document number to find what was received.
      platform::CriarTabelaSeFaltar(con, QStringLiteral("CONTARECEBIDA"), QString::fromLatin1(DdlContaRecebida));
    }};

const platform::SchemaStep passo701{
    Biblioteca, 701, "Controle de impostos e suas baixas", [](platform::TnDMConexao& con) {
      // Comes before IMPOSTOBAIXA, whose foreign key refers to it. A row starts in status 1 unless
      // told otherwise, and the check refuses values outside 1 to 3. The establishment may be
      // null, the company may not. As a table already there is kept, editing this text does not
      // alter an existing database.
      platform::CriarTabelaSeFaltar(con, QStringLiteral("IMPOSTOCONTROLE"),
                                    QStringLiteral(R"(CREATE TABLE IMPOSTOCONTROLE (
          CHAVECONTROLEIMPOSTO INTEGER NOT NULL,
          CODIGOEMPRESA SMALLINT NOT NULL,
          CODIGOESTAB SMALLINT,
          CODIGOIMPOSTO INTEGER NOT NULL,
          VARIACAOIMPOSTO SMALLINT NOT NULL,
          DATAINICIALAPURACAO DATE NOT NULL,
          DATAFINALAPURACAO DATE NOT NULL,
          DATAVCTOIMPOSTO DATE NOT NULL,
          VALORIMPOSTO NUMERIC(18,2) NOT NULL,
          STATUSIMPOSTO SMALLINT DEFAULT 1 NOT NULL,
          OBSERVIMPOSTOCONTROLE VARCHAR(50),
          CODIGOUSUARIO SMALLINT NOT NULL,
          DATAHORALCTO TIMESTAMP NOT NULL,
          ORIGEMDADO SMALLINT NOT NULL,
          CONSTRAINT PKIMPOSTOCONTROLE PRIMARY KEY (CHAVECONTROLEIMPOSTO),
          CONSTRAINT CKIMPOSTOCONTROLESTATUS CHECK (STATUSIMPOSTO IN (1, 2, 3))))"));
      // One tax may have several settlements, numbered by SEQIMPOSTOBAIXA within its key: tax 7
      // can hold (7, 1) and (7, 2). Deleting the tax deletes its settlements through the cascade.
      platform::CriarTabelaSeFaltar(con, QStringLiteral("IMPOSTOBAIXA"), QStringLiteral(R"(CREATE TABLE IMPOSTOBAIXA (
          CHAVECONTROLEIMPOSTO INTEGER NOT NULL,
          SEQIMPOSTOBAIXA SMALLINT NOT NULL,
          DATAPGTOIMPOSTO DATE NOT NULL,
          VALORPGTOIMPOSTO NUMERIC(18,2) NOT NULL,
          OBSERVIMPOSTOBAIXA VARCHAR(50),
          CODIGOUSUARIO SMALLINT NOT NULL,
          DATAHORALCTO TIMESTAMP NOT NULL,
          ORIGEMDADO SMALLINT NOT NULL,
          CONSTRAINT PKIMPOSTOBAIXA PRIMARY KEY (CHAVECONTROLEIMPOSTO, SEQIMPOSTOBAIXA),
          CONSTRAINT FKIMPOSTOBAIXACONTROLE FOREIGN KEY (CHAVECONTROLEIMPOSTO)
              REFERENCES IMPOSTOCONTROLE (CHAVECONTROLEIMPOSTO) ON DELETE CASCADE))"));
    }};

// The organisational-control module's counts, which the usage-count run reads
// through its calculation class; the suite's stand-in of that class reads
// this table. Created only when missing: the sibling module may bring it.
const platform::SchemaStep passo1060{Biblioteca, 1060, "Apontamentos do controle organizacional",
                                     [](platform::TnDMConexao& con) {
                                       // The sequence number alone is the key, so one company,
                                       // service and day may have several counts, as the demo's
                                       // two rows for company 1 show. The three quantities default
                                       // to 0 and are never null, so they can be added directly;
                                       // the service may be null.
                                       platform::CriarTabelaSeFaltar(con, QStringLiteral("APONTAMENTOMODULO"),
                                                                     QStringLiteral(R"(CREATE TABLE APONTAMENTOMODULO (
          SEQAPONTAMENTO INTEGER NOT NULL,
          CODIGOCFGAPONT SMALLINT NOT NULL,
          DATAAPONTAMENTO DATE NOT NULL,
          CODIGOEMPRESA INTEGER NOT NULL,
          CODIGOESTAB INTEGER NOT NULL,
          CODIGOSERVICOESCRIT SMALLINT,
          QTDADEDIGIT INTEGER DEFAULT 0 NOT NULL,
          QTDADEIMPORT INTEGER DEFAULT 0 NOT NULL,
          QTDADEAUTOM INTEGER DEFAULT 0 NOT NULL,
          CODIGOUSUARIO SMALLINT,
          NOMEUSUARIO VARCHAR(50),
          CODIGOMODULO SMALLINT,
          NOMEMODULO VARCHAR(50),
          CONSTRAINT PKAPONTAMENTOMODULO PRIMARY KEY (SEQAPONTAMENTO)))"));
                                     }};

}  // namespace
