// Tables of the office and NFS-e configuration.
#include <platform/schema.h>

namespace {

const QString Biblioteca = QStringLiteral("ZuliPk");

// Secrets are stored enciphered: their columns leave room for the cipher text.
const platform::SchemaStep passo200{Biblioteca, 200, "Configurações de NFS-e e protocolos de lotes RPS",
                                    {R"(CREATE TABLE CFGNFSE (
          CODIGOCFGNFSE SMALLINT NOT NULL,
          DESCRICAO VARCHAR(100) NOT NULL,
          TIPOAMBIENTE VARCHAR(1) DEFAULT '1' NOT NULL,
          SENHA VARCHAR(200),
          CONFIGURACOES VARCHAR(8000),
          CERTCONTEUDO BLOB SUB_TYPE TEXT,
          CERTSENHA VARCHAR(300),
          FOTOGRANDE BLOB SUB_TYPE 0,
          CONSTRAINT PKCFGNFSE PRIMARY KEY (CODIGOCFGNFSE),
          CONSTRAINT CKCFGNFSEAMBIENTE CHECK (TIPOAMBIENTE IN ('1', '2'))))",
                                     R"(CREATE TABLE LOTERPSPROTOCOLO (
          CODIGOESCRIT SMALLINT NOT NULL,
          NUMEROLOTERPS INTEGER NOT NULL,
          PROTOCOLORECEB VARCHAR(20) NOT NULL,
          DATAEMISSAO TIMESTAMP NOT NULL,
          STATUS CHAR(1) NOT NULL,
          SERIERPSORIGINAL VARCHAR(4),
          NUMERONSINICIO INTEGER,
          NUMERONSFIM INTEGER,
          CONSTRAINT PKLOTERPSPROTOCOLO PRIMARY KEY (CODIGOESCRIT, NUMEROLOTERPS)))",
                                     "ALTER TABLE ESCRITORIOAPITERCEIROS ADD IDCERTIFICADO VARCHAR(100)"}};

}  // namespace
