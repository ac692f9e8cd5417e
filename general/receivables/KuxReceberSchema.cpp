// The receivables' own tables (guarantors, statement lines) and the header
// rows written before the register existed given the plan data their
// instalments show, so that they can be edited, exported and imported again.
#include <platform/schema.h>

namespace {

// Both tables lean on their primary keys to refuse duplicates. A person can stand only once as
// guarantor of the same receivable header in an office, while HASHCODE alone identifies a
// statement line, so the same hash cannot be stored twice even under different offices.
const platform::SchemaStep passo330{
    QStringLiteral("KuxPk"), 330, "Contas a receber: fiadores e linhas de extrato", [](platform::TnDMConexao& con) {
      platform::CriarTabelaSeFaltar(
          con, QStringLiteral("KUXCONTARECEBERFIADOR"),
          QStringLiteral("CREATE TABLE KUXCONTARECEBERFIADOR (CODIGOESCRIT INTEGER NOT NULL, CODIGORECEBERCAB INTEGER"
                         " NOT NULL, CODIGOPESSOAFIN INTEGER NOT NULL, CONSTRAINT PKKUXCONTARECEBERFIADOR PRIMARY KEY"
                         " (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN))"));
      platform::CriarTabelaSeFaltar(
          con, QStringLiteral("KUXEXTRATO"),
          QStringLiteral("CREATE TABLE KUXEXTRATO (CODIGOESCRIT INTEGER, CODIGOACERTO INTEGER,"
                         " HASHCODE VARCHAR(30) NOT NULL, CONSTRAINT PKKUXEXTRATO PRIMARY KEY"
                         " (HASHCODE))"));
    }};

// Each coalesce keeps a value already present, so only null columns are filled and a second run
// leaves filled ones as they are.
const platform::SchemaStep passo331{
    QStringLiteral("KuxPk"), 331, "Contas a receber: datas, parcelas e tipo de vencimento dos cabeçalhos já gravados",
    [](platform::TnDMConexao& con) {
      // A header with three instalments due on 10/01, 10/02 and 10/03 gets 10/01 as its due date
      // and 3 as its instalment count. With no instalments, min yields null and count yields 0, so
      // the dates stay null.
      con.ExecuteDirect(QStringLiteral(
          "update KUXCONTARECEBERCAB C set"
          " C.DATALANCAMENTORECCAB = coalesce(C.DATALANCAMENTORECCAB, (select min(P.DATALANCAMENTOREC) from"
          " KUXCONTARECEBER P where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGORECEBERCAB = C.CODIGORECEBERCAB)),"
          " C.DATAVENCTORECCAB = coalesce(C.DATAVENCTORECCAB, (select min(P.DATAVENCIMENTOREC) from KUXCONTARECEBER"
          " P where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGORECEBERCAB = C.CODIGORECEBERCAB)),"
          " C.PARCELASCAB = coalesce(C.PARCELASCAB, (select count(*) from KUXCONTARECEBER P where P.CODIGOESCRIT ="
          " C.CODIGOESCRIT and P.CODIGORECEBERCAB = C.CODIGORECEBERCAB)),"
          " C.TIPOVENCTOCAB = coalesce(C.TIPOVENCTOCAB, 0), C.ORIGEMREC = coalesce(C.ORIGEMREC, 1)"
          " where C.DATALANCAMENTORECCAB is null or C.DATAVENCTORECCAB is null or C.PARCELASCAB is null or"
          " C.TIPOVENCTOCAB is null or C.ORIGEMREC is null"));
    }};

}  // namespace
