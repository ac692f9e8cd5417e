// Tables of the accounting engine: the company's specific chart and its
// configuration, the module's generated entries with their shares and the
// receipts' link, and the integration's columns of LCTOCTB (its rows kept,
// old rows of origin "FN" keyed so that the first integration of their
// period replaces them).
#include <platform/finance/contabil.h>
#include <platform/schema.h>

namespace {

using platform::TnDMConexao;

const QString Biblioteca = QStringLiteral("finmodel");

void CriarGerador(TnDMConexao& con, const QString& nome) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = ?"), {nome});
  if (!q.next()) con.ExecuteDefinition(QStringLiteral("CREATE GENERATOR ") + nome);
}

void AdicionarColuna(TnDMConexao& con, const char* tabela, const char* coluna, const char* tipo) {
  if (!platform::CampoExiste(con, QLatin1String(tabela), QLatin1String(coluna)))
    con.ExecuteDefinition(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                              .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo)));
}

const platform::SchemaStep passo530{
    Biblioteca, 530, "Plano específico, lançamentos contábeis gerados e colunas da integração", [](TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(con, QStringLiteral("PLANOESPEC"), QStringLiteral(R"(CREATE TABLE PLANOESPEC (
          CODIGOEMPRESA INTEGER NOT NULL,
          CONTACTB BIGINT NOT NULL,
          CLASSIFCONTA VARCHAR(40),
          DESCRCONTA VARCHAR(100) NOT NULL,
          TIPOCONTA SMALLINT NOT NULL,
          CODIGOPESSOA INTEGER,
          TIPOPESSOA CHAR(1),
          CONSTRAINT PKPLANOESPEC PRIMARY KEY (CODIGOEMPRESA, CONTACTB),
          CONSTRAINT CKPLANOESPECTIPO CHECK (TIPOCONTA IN (1, 2))))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("CFGPLANOESPEC"), QStringLiteral(R"(CREATE TABLE CFGPLANOESPEC (
          CODIGOEMPRESA INTEGER NOT NULL,
          CODIGOGRUPESSOA BIGINT,
          CONSTRAINT PKCFGPLANOESPEC PRIMARY KEY (CODIGOEMPRESA)))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXLCTOCTB"), QStringLiteral(R"(CREATE TABLE KUXLCTOCTB (
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOEMPRESA INTEGER NOT NULL,
          CODIGOESTAB INTEGER NOT NULL,
          CODIGOORIGLCTOCTB CHAR(2) NOT NULL,
          CHAVEORIGEM VARCHAR(20) NOT NULL,
          TIPOGERACAO SMALLINT NOT NULL,
          DOCUMENTOLCTOCTB VARCHAR(30) NOT NULL,
          DATALCTOCTB DATE NOT NULL,
          CONTADEBITO BIGINT NOT NULL,
          CONTACREDITO BIGINT NOT NULL,
          VALORLCTOCTB NUMERIC(18,2) NOT NULL,
          CODIGOHISTCTB SMALLINT,
          HISTORICOLCTOCTB VARCHAR(300),
          INSCFEDERAL VARCHAR(20),
          CONSTRAINT PKKUXLCTOCTB PRIMARY KEY (KUXCHAVELCTOCTB)))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXLCTOGER"), QStringLiteral(R"(CREATE TABLE KUXLCTOGER (
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          SEQLCTOGER SMALLINT NOT NULL,
          LADOLCTOGER CHAR(1) NOT NULL,
          CODIGOCENTROCUSTO BIGINT NOT NULL,
          PERCENTUALCC NUMERIC(18,2) NOT NULL,
          VALORLCTOGER NUMERIC(18,2) NOT NULL,
          CONSTRAINT PKKUXLCTOGER PRIMARY KEY (KUXCHAVELCTOCTB, SEQLCTOGER),
          CONSTRAINT FKKUXLCTOGERLCTO FOREIGN KEY (KUXCHAVELCTOCTB) REFERENCES KUXLCTOCTB (KUXCHAVELCTOCTB),
          CONSTRAINT CKKUXLCTOGERLADO CHECK (LADOLCTOGER IN ('D', 'C'))))"));
      platform::CriarTabelaSeFaltar(con, QStringLiteral("KUXACERTOCTB"), QStringLiteral(R"(CREATE TABLE KUXACERTOCTB (
          CODIGOESCRIT INTEGER NOT NULL,
          CODIGOACERTO INTEGER NOT NULL,
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CONSTRAINT PKKUXACERTOCTB PRIMARY KEY (CODIGOESCRIT, CODIGOACERTO, KUXCHAVELCTOCTB)))"));
      CriarGerador(con, QStringLiteral("GEN_KUXLCTOCTB"));
      // The accounting module's entries: the minimal writer's table, when it
      // is there, gains the integration's columns.
      const bool criada =
          platform::CriarTabelaSeFaltar(con, QStringLiteral("LCTOCTB"), QStringLiteral(R"(CREATE TABLE LCTOCTB (
          KUXCHAVELCTOCTB INTEGER NOT NULL,
          CODIGOESCRIT SMALLINT NOT NULL,
          ORIGEMLCTOCTB CHAR(2) NOT NULL,
          DOCUMENTOLCTOCTB VARCHAR(30) NOT NULL,
          CODIGOCLIENTE INTEGER,
          DATALCTOCTB DATE NOT NULL,
          VALORLCTOCTB NUMERIC(18,2) NOT NULL,
          CODIGOCONTADEB BIGINT,
          CODIGOCONTACRED BIGINT,
          CONSTRAINT PKLCTOCTB PRIMARY KEY (KUXCHAVELCTOCTB)))"));
      CriarGerador(con, QStringLiteral("GEN_LCTOCTB"));
      if (!criada)
        for (const char* c : {"CODIGOCONTADEB", "CODIGOCONTACRED"})
          con.ExecuteDefinition(
              QStringLiteral("ALTER TABLE LCTOCTB ALTER COLUMN %1 TYPE BIGINT").arg(QLatin1String(c)));
      AdicionarColuna(con, "LCTOCTB", "CODIGOORIGLCTOCTB", "CHAR(2)");
      AdicionarColuna(con, "LCTOCTB", "CHAVEORIGEM", "VARCHAR(20)");
      AdicionarColuna(con, "LCTOCTB", "CODIGOEMPRESA", "INTEGER");
      AdicionarColuna(con, "LCTOCTB", "CODIGOESTAB", "INTEGER");
      AdicionarColuna(con, "LCTOCTB", "CODIGOHISTCTB", "SMALLINT");
      AdicionarColuna(con, "LCTOCTB", "HISTORICOLCTOCTB", "VARCHAR(300)");
      AdicionarColuna(con, "LCTOCTB", "INSCFEDERAL", "VARCHAR(20)");
      con.ExecuteDefinition(
          QStringLiteral("CREATE INDEX IXLCTOCTBCHAVEORIGEM ON LCTOCTB (CODIGOEMPRESA, CHAVEORIGEM, CODIGOESTAB)"));
      con.ExecuteDefinition(QStringLiteral("CREATE INDEX IXKUXLCTOCTBCHAVE ON KUXLCTOCTB (CODIGOESCRIT, CHAVEORIGEM)"));
    }};

// Rows the minimal writer left: their company, establishment and key.
const platform::SchemaStep passo531{
    Biblioteca, 531, "Chaves de origem dos lançamentos contábeis já gravados", [](TnDMConexao& con) {
      if (!platform::TabelaExiste(con, QStringLiteral("ESCRITORIO"))) return;
      auto linhas = con.ExecuteQueryView(
          QStringLiteral("select L.KUXCHAVELCTOCTB, L.DATALCTOCTB, L.DOCUMENTOLCTOCTB, E.CODIGOEMPRESA, E.CODIGOESTAB"
                         " from LCTOCTB L join ESCRITORIO E on E.CODIGOESCRIT = L.CODIGOESCRIT"
                         " where L.ORIGEMLCTOCTB = 'FN' and L.CHAVEORIGEM is null"));
      for (linhas->first(); !linhas->eof(); linhas->next()) {
        const QString doc = linhas->field(2).asString();
        const auto tipo = doc.startsWith(QLatin1String("CR ")) ? kux::TnGerarContabilizacao::gcContaReceber
                                                               : kux::TnGerarContabilizacao::gcFaturamento;
        con.ExecuteDirect(QStringLiteral("update LCTOCTB set CODIGOORIGLCTOCTB = 'FN', CHAVEORIGEM = ?,"
                                         " CODIGOEMPRESA = ?, CODIGOESTAB = ? where KUXCHAVELCTOCTB = ?"),
                          {kux::ChaveOrigemContab(linhas->field(1).value().toDate(), tipo), linhas->field(3).value(),
                           linhas->field(4).value(), linhas->field(0).value()});
      }
    }};

// What a chart import reads of the specific chart: each account's balance
// nature and each top-level group's classification mask.
const platform::SchemaStep passo635{
    Biblioteca, 635, "Natureza das contas e máscaras dos grupos do plano específico", [](TnDMConexao& con) {
      AdicionarColuna(con, "PLANOESPEC", "NATURSALDO", "SMALLINT DEFAULT 1 NOT NULL");
      for (int g = 1; g <= 9; ++g)
        AdicionarColuna(con, "CFGPLANOESPEC", QStringLiteral("MASCGRUPO%1").arg(g).toLatin1().constData(),
                        "VARCHAR(30)");
    }};

// A person's own account is looked up by the person: without the index a
// billing run of twenty thousand clients read the whole chart for each new one.
const platform::SchemaStep passo7600{
    Biblioteca, 7600, "Índice das contas das pessoas no plano específico", [](TnDMConexao& con) {
      platform::CriarIndiceSeFaltar(con, QStringLiteral("PLANOESPEC"), QStringLiteral("IDXPLANOESPECPESSOA"),
                                    QStringLiteral("CODIGOEMPRESA, CODIGOPESSOA, TIPOPESSOA"));
    }};

}  // namespace
