#pragma once
// The finance program's cash account that the general module's own boleto
// service reads: a BB account (agency 1234, account 56789-0), agreement
// 1234567, wallet 17; configuration 3 on it numbered from 41, configuration 7
// on a cash account the database does not hold.
#include <platform/db.h>

#include <QSqlQuery>

namespace boletos {

// The finance program's table, where the database does not hold it yet.
inline void CriarTabelaCaixaConta(platform::TnDMConexao& con) {
  if (con.ExecuteQuery("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'CAIXACONTA'").next()) return;
  con.ExecuteDefinition(
      "CREATE TABLE CAIXACONTA (CODIGOCAIXACONTA SMALLINT NOT NULL, DESCRCAIXACONTA VARCHAR(50),"
      " CODIGOCAIXAPLANO INTEGER, CODIGOBANCO SMALLINT, NUMEROAGENCIA INTEGER, POSTOBENEFICIARIO VARCHAR(2),"
      " NUMEROCONTA BIGINT, DIGITOCONTA CHAR(2), TAXAMULTACONTA NUMERIC(18,2), TAXAJUROCONTA NUMERIC(18,2),"
      " NUMEROCONVENIO VARCHAR(20), CODIGOCEDENTE VARCHAR(20), CONSTRAINT PKCAIXACONTA PRIMARY KEY"
      " (CODIGOCAIXACONTA))");
}

inline void GravarContaBB(platform::TnDMConexao& con) {
  con.ExecuteDirect(
      "update or insert into BANCO (CODIGOBANCO, NOMEBANCO) values (1, 'BANCO DO BRASIL') matching (CODIGOBANCO)");
  con.ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA,"
      " DIGITOCONTA, NUMEROCONVENIO, CODIGOCEDENTE) values (1, 'BB', 1, 1234, 56789, '0', '1234567', '00123456')");
  con.ExecuteDirect(
      "insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, CARTEIRA,"
      " PROXIMONOSSONUMERO) values (1, 3, 1, 17, 41)");
  con.ExecuteDirect(
      "insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA, CARTEIRA)"
      " values (1, 7, 9, 17)");
}

}  // namespace boletos
