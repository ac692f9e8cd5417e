// The accounting tables with their rules, each account's table per kind of
// use, and the payables' link to their generated entries. Other modules'
// link tables and posting switches stand in here until their modules bring
// them.
#include <platform/schema.h>

namespace {

using platform::TnDMConexao;

const platform::SchemaStep passo400{
    QStringLiteral("KuxPkPb"), 400, "Tabelas contábeis, regras e vínculos com as contas", [](TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, QStringLiteral("TABELACTB"), QStringLiteral(R"(CREATE TABLE TABELACTB (
          CODIGOTABELACTB INTEGER NOT NULL,
          DESCRTABELACTB VARCHAR(50) NOT NULL,
          CODIGOMODULO SMALLINT NOT NULL,
          CONSTRAINT PKTABELACTB PRIMARY KEY (CODIGOTABELACTB)))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("TABELACTBREGRA"),
                                    QStringLiteral(R"(CREATE TABLE TABELACTBREGRA (
          CODIGOTABELACTB INTEGER NOT NULL,
          CODIGOREGRA SMALLINT NOT NULL,
          ORIGEMCONTACTB SMALLINT NOT NULL,
          NATUREZAREGRA SMALLINT NOT NULL,
          CODIGOEMPRESA SMALLINT,
          CONTACTB BIGINT,
          CODIGOHISTORICO SMALLINT NOT NULL,
          COMPLEMENTOHIST VARCHAR(100),
          REGRAVALOR VARCHAR(100) NOT NULL,
          CODIGOUSUARIO SMALLINT,
          DATAHORAALTERACAO TIMESTAMP,
          CONSTRAINT PKTABELACTBREGRA PRIMARY KEY (CODIGOTABELACTB, CODIGOREGRA),
          CONSTRAINT FKTABELACTBREGRA FOREIGN KEY (CODIGOTABELACTB) REFERENCES TABELACTB (CODIGOTABELACTB)
            ON DELETE CASCADE,
          CONSTRAINT CKTABELACTBREGRANATUR CHECK (NATUREZAREGRA IN (1, -1))))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXCONTATABELACTB"),
                                    QStringLiteral(R"(CREATE TABLE KUXCONTATABELACTB (
          CODIGOCONTA INTEGER NOT NULL,
          TIPOCONTACTB SMALLINT NOT NULL,
          CODIGOTABELACTB INTEGER NOT NULL,
          CONSTRAINT PKKUXCONTATABELACTB PRIMARY KEY (CODIGOCONTA, TIPOCONTACTB),
          CONSTRAINT FKKUXCONTATABELACTBTAB FOREIGN KEY (CODIGOTABELACTB) REFERENCES TABELACTB (CODIGOTABELACTB)))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXCONTAPAGARCABCTB"),
                                    QStringLiteral(R"(CREATE TABLE KUXCONTAPAGARCABCTB (
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOPAGARCAB INTEGER NOT NULL,
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CONSTRAINT PKKUXCONTAPAGARCABCTB PRIMARY KEY (CODIGOESCRIT, CODIGOPAGARCAB, KUXCHAVELCTOCTB)))"));
      for (const char* t : {"KUXCFGVENDA", "KUXCFGINCORPORACAO"})
        platform::CriarTabelaSeFaltar(con, QLatin1String(t),
                                      QStringLiteral("CREATE TABLE %1 (CODIGOESCRIT INTEGER NOT NULL, CONTABILIZA "
                                                     "SMALLINT, CONSTRAINT PK%1 PRIMARY KEY (CODIGOESCRIT))")
                                          .arg(QLatin1String(t)));
      const std::pair<const char*, const char*> vinculos[] = {
          {"KUXCONTARECEBERCABCTB", "CODIGORECEBERCAB INTEGER NOT NULL"},
          {"VENDACTB", "CODIGOVENDA INTEGER NOT NULL"},
          {"OBRAORCAMENTOCTB", "CODIGOOBRA INTEGER NOT NULL, DATAORCAMENTO DATE NOT NULL"},
          {"NOTAENTRADACTB", "CODIGONOTAENT INTEGER NOT NULL"}};
      for (const auto& [tabela, colunas] : vinculos)
        platform::CriarTabelaSeFaltar(
            con, QLatin1String(tabela),
            QStringLiteral("CREATE TABLE %1 (CODIGOESCRIT INTEGER NOT NULL, %2, KUXCHAVELCTOCTB INTEGER NOT NULL)")
                .arg(QLatin1String(tabela), QLatin1String(colunas)));
    }};

// The accounting account an account of the chart posts to by itself, for
// the rules whose account is the document's own ("Própria Conta").
const platform::SchemaStep passo480{
    QStringLiteral("KuxPkPb"), 480, "Conta contábil da própria conta do plano", [](TnDMConexao& con) {
      if (platform::TabelaExiste(con, QStringLiteral("KUXCONTA")) &&
          !platform::CampoExiste(con, QStringLiteral("KUXCONTA"), QStringLiteral("CONTACTB")))
        con.ExecuteDefinition(QStringLiteral("ALTER TABLE KUXCONTA ADD CONTACTB BIGINT"));
    }};

}  // namespace
