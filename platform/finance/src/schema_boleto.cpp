// The general model's boleto configurations (per office) and its boletos,
// one per receivable instalment. A database the finance program upgraded
// before both programs shared them already holds them, with these same
// definitions: only what is missing is created, and nothing is dropped.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo8050{
    QStringLiteral("finmodel"), 8050, "Configurações de boleto dos escritórios e boletos das parcelas a receber",
    [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, QStringLiteral("EMPRESACFGBOLETO"),
                                    QStringLiteral(R"(CREATE TABLE EMPRESACFGBOLETO (
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOEMPRESACFGBOLETO INTEGER NOT NULL,
          DESCRCFGBOLETO VARCHAR(50),
          CODIGOCAIXACONTA SMALLINT NOT NULL,
          CARTEIRA SMALLINT DEFAULT 0 NOT NULL,
          TIPOCOBRANCA SMALLINT DEFAULT 1 NOT NULL,
          COBRANCA SMALLINT DEFAULT 7 NOT NULL,
          PROXIMONOSSONUMERO BIGINT DEFAULT 1 NOT NULL,
          INSTRUCOES VARCHAR(300),
          CONSTRAINT PKEMPRESACFGBOLETO PRIMARY KEY (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO),
          CONSTRAINT CKEMPRESACFGBOLETONUMERO CHECK (PROXIMONOSSONUMERO > 0)))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("BOLETO"), QStringLiteral(R"(CREATE TABLE BOLETO (
          CODIGOBOLETO INTEGER NOT NULL,
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOEMPRESACFGBOLETO INTEGER NOT NULL,
          CODIGOCAIXACONTA SMALLINT NOT NULL,
          CODIGORECEBERCAB INTEGER,
          CODIGORECEBER INTEGER,
          CODIGOPESSOAFIN INTEGER,
          DOCUMENTO VARCHAR(20),
          PARCELA SMALLINT,
          DATAEMISSAO DATE,
          DATAVENCIMENTO DATE NOT NULL,
          VALOR NUMERIC(18,2) NOT NULL,
          NOSSONUMERO BIGINT NOT NULL,
          NOSSONUMEROIMPRESSO VARCHAR(25),
          CARTEIRAIMPRESSA VARCHAR(25),
          CODIGOBARRA VARCHAR(44),
          LINHADIGITAVEL VARCHAR(55),
          CONSTRAINT PKBOLETO PRIMARY KEY (CODIGOBOLETO),
          CONSTRAINT UKBOLETONOSSONUMERO UNIQUE (CODIGOCAIXACONTA, NOSSONUMERO)))"));
    }};

}  // namespace
