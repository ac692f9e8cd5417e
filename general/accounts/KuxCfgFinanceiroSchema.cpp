// The general module's per-office settings. The stand-in below carried the
// column the finance office configuration keeps in step; the settings
// register completes it, keeping its rows, and adds the zeroing
// configuration.
#include <platform/finance/schema.h>
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo200{
    QStringLiteral("KuxPkPb"), 200, "Configuração financeira por escritório (colunas mínimas)",
    [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, "KUXCFGFINANCEIRO",
                                    "CREATE TABLE KUXCFGFINANCEIRO (CODIGOESCRIT INTEGER NOT NULL, CONTABILIZA CHAR(1),"
                                    " CONSTRAINT PKKUXCFGFINANCEIRO PRIMARY KEY (CODIGOESCRIT))");
    }};

// Columns stay nullable: the finance office configuration and the data
// conversion insert rows with a few of them; the register requires the rest.
const kux::esquema::Tabela& tabelaCfgFinanceiro() {
  static const kux::esquema::Tabela t{"KUXCFGFINANCEIRO",
                                      {{"CODIGOESCRIT", "INTEGER", true},
                                       {"DATAINICIOUTILKUX", "DATE"},
                                       {"CONTABILIZA", "CHAR(1)"},
                                       {"UTILCENTROCUSTO", "CHAR(1)", false, "'0'"},
                                       {"INICIOUTILCENTROCUSTO", "DATE"},
                                       {"UTILCENTROCUSTOCTB", "CHAR(1)"},
                                       {"INICIOUTILCENTROCUSTOCTB", "DATE"},
                                       {"CONTAMULTACRED", "INTEGER"},
                                       {"CODIGOHISTMULTACRED", "SMALLINT"},
                                       {"CONTAJUROSCRED", "INTEGER"},
                                       {"CODIGOHISTJUROCRED", "SMALLINT"},
                                       {"CONTADESCONTOCRED", "INTEGER"},
                                       {"CODIGOHISTDESCONTOCRED", "SMALLINT"},
                                       {"CONTATARIFACRED", "INTEGER"},
                                       {"CODIGOHISTTARIFACRED", "SMALLINT"},
                                       {"CODIGOHISTCRED", "SMALLINT"},
                                       {"COMPLHISTCRED", "VARCHAR(100)"},
                                       {"CODIGOHISTCONTCRED", "SMALLINT"},
                                       {"COMPLHISTCONTCRED", "VARCHAR(100)"},
                                       {"CONTAMULTADEB", "INTEGER"},
                                       {"CODIGOHISTMULTADEB", "SMALLINT"},
                                       {"CONTAJUROSDEB", "INTEGER"},
                                       {"CODIGOHISTJURODEB", "SMALLINT"},
                                       {"CONTADESCONTODEB", "INTEGER"},
                                       {"CODIGOHISTDESCONTODEB", "SMALLINT"},
                                       {"CONTATARIFADEB", "INTEGER"},
                                       {"CODIGOHISTTARIFADEB", "SMALLINT"},
                                       {"CODIGOHISTDEB", "SMALLINT"},
                                       {"COMPLHISTDEB", "VARCHAR(100)"},
                                       {"CODIGOHISTCONTDEB", "SMALLINT"},
                                       {"COMPLHISTCONTDEB", "VARCHAR(100)"},
                                       {"CODIGOHISTMOVIMENTACAO", "SMALLINT"},
                                       {"CODIGOHISTMVTOCONTRP", "SMALLINT"}},
                                      "CODIGOESCRIT"};
  return t;
}

const platform::SchemaStep passo300{QStringLiteral("KuxPkPb"), 300,
                                    "Configuração financeira por escritório: colunas do cadastro",
                                    [](platform::TnDMConexao& con) { CompletarColunas(con, tabelaCfgFinanceiro()); }};

const platform::SchemaStep passo301{
    QStringLiteral("KuxPkPb"), 301, "Configuração dos zeramentos contábeis", [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(
          con, "KUXCFGZERAMENTO",
          "CREATE TABLE KUXCFGZERAMENTO (CODIGOZERAMENTO SMALLINT NOT NULL, CODIGOCONTACONPART INTEGER NOT NULL,"
          " CODIGOHISTCONPART SMALLINT NOT NULL, COMPLHISTCONPART VARCHAR(300), CODIGOHISTCONREST SMALLINT NOT NULL,"
          " COMPLHISTCONREST VARCHAR(300), ZERAGRUPO1 CHAR(1) DEFAULT '0' NOT NULL, ZERAGRUPO2 CHAR(1) DEFAULT '0'"
          " NOT NULL, ZERAGRUPO3 CHAR(1) DEFAULT '0' NOT NULL, ZERAGRUPO4 CHAR(1) DEFAULT '0' NOT NULL,"
          " ZERAGRUPO5 CHAR(1) DEFAULT '0' NOT NULL, ZERAGRUPO6 CHAR(1) DEFAULT '0' NOT NULL, ZERAGRUPO7 CHAR(1)"
          " DEFAULT '0' NOT NULL, ZERAGRUPO8 CHAR(1) DEFAULT '0' NOT NULL, ZERAGRUPO9 CHAR(1) DEFAULT '0' NOT NULL,"
          " GERALCTOAUTO CHAR(1) DEFAULT '0' NOT NULL, CODIGOCONTALUCRO INTEGER, CODIGOHISTCONLUCRO SMALLINT,"
          " CODIGOCONTAPREJU INTEGER, CODIGOHISTCONPREJU SMALLINT,"
          " CONSTRAINT PKKUXCFGZERAMENTO PRIMARY KEY (CODIGOZERAMENTO))");
    }};

}  // namespace
