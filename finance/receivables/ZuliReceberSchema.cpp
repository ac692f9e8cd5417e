// Tables of receivables and cash accounts.
#include <platform/schema.h>

#include "ZuliDdlContaRecebida.h"

namespace {

const QString Biblioteca = QStringLiteral("ZuliPk");

const platform::SchemaStep passo220{
    Biblioteca,
    220,
    "Contas a receber",
    {R"(CREATE TABLE CONTARECEBER (
          CODIGOESCRIT SMALLINT NOT NULL,
          NUMERODCTOCR VARCHAR(15) NOT NULL,
          CODIGOCLIENTE INTEGER NOT NULL,
          SERIENS CHAR(4),
          NUMERONS INTEGER,
          DATAEMISSAOCR DATE NOT NULL,
          DATAVCTOCR DATE NOT NULL,
          VALORCR NUMERIC(18,2) DEFAULT 0 NOT NULL,
          CODIGOCAIXAPLANO INTEGER,
          STATUSCR SMALLINT DEFAULT 1 NOT NULL,
          OBSERVCR VARCHAR(645),
          CODIGOCAIXACONTA SMALLINT,
          NOSSONUMERO BIGINT,
          CODIGOBARRA VARCHAR(44),
          CODIGOUSUARIO SMALLINT NOT NULL,
          DATAHORALCTO TIMESTAMP NOT NULL,
          ORIGEMDADO SMALLINT NOT NULL,
          BASECSLL NUMERIC(18,2), BASEPIS NUMERIC(18,2), BASECOFINS NUMERIC(18,2),
          ALIQCSLL NUMERIC(18,2), ALIQPIS NUMERIC(18,2), ALIQCOFINS NUMERIC(18,2),
          VALORCSLL NUMERIC(18,2), VALORPIS NUMERIC(18,2), VALORCOFINS NUMERIC(18,2),
          CODIGOPROTOCOLO BIGINT,
          SEQITEMPRO SMALLINT,
          CONSTRAINT PKCONTARECEBER PRIMARY KEY (CODIGOESCRIT, NUMERODCTOCR),
          CONSTRAINT CKCONTARECEBERSTATUS CHECK (STATUSCR IN (1, 2, 3))))",
     "CREATE INDEX IXCONTARECEBERNOTA ON CONTARECEBER (CODIGOESCRIT, SERIENS, NUMERONS)"}};

const platform::SchemaStep passo221{Biblioteca, 221, "Contas caixa", {R"(CREATE TABLE CAIXACONTA (
          CODIGOCAIXACONTA SMALLINT NOT NULL,
          DESCRCAIXACONTA VARCHAR(50) NOT NULL,
          CODIGOCAIXAPLANO INTEGER,
          CODIGOBANCO SMALLINT,
          NUMEROAGENCIA INTEGER,
          POSTOBENEFICIARIO VARCHAR(2),
          NUMEROCONTA BIGINT,
          DIGITOCONTA CHAR(2),
          TAXAMULTACONTA NUMERIC(18,2) DEFAULT 0 NOT NULL,
          TAXAJUROCONTA NUMERIC(18,2) DEFAULT 0 NOT NULL,
          TARIFABANCARIA NUMERIC(18,2) DEFAULT 0 NOT NULL,
          NUMEROCONVENIO VARCHAR(20),
          NUMEROCONVENIOREMESSA VARCHAR(20),
          CODIGOCEDENTE VARCHAR(20),
          NUMEROARQREM INTEGER,
          CONSTRAINT PKCAIXACONTA PRIMARY KEY (CODIGOCAIXACONTA)))"}};

// The receipts register brings its table when the receipt prints have not.
const platform::SchemaStep passo800{
    Biblioteca, 800, "Recebimentos das contas a receber", [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, QStringLiteral("CONTARECEBIDA"), QString::fromLatin1(DdlContaRecebida));
    }};

}  // namespace

namespace {

// A database of the older model already holds the cash items.
const platform::SchemaStep passo1050{QStringLiteral("ZuliPk"), 1050, "Itens do caixa", [](platform::TnDMConexao& con) {
                                       platform::CriarTabelaSeFaltar(con, QStringLiteral("CAIXAITEM"),
                                                                     QStringLiteral(R"(CREATE TABLE CAIXAITEM (
          SITANTECIPACAO SMALLINT,
          CODIGOESCRIT SMALLINT NOT NULL,
          SEQLCTO INTEGER NOT NULL,
          CODIGOSERVICOESCRIT SMALLINT NOT NULL,
          VALORCAIXAITEM NUMERIC(18,2) DEFAULT 0 NOT NULL,
          CONSTRAINT PKCAIXAITEM PRIMARY KEY (CODIGOESCRIT, SEQLCTO, CODIGOSERVICOESCRIT)))"));
                                     }};

}  // namespace
