#pragma once
// The process's database with Brazil and Santa Catarina, then the rows of
// office 1 a suite gives, once per database: true when it wrote them, false
// when office 1 was already there.
#include <initializer_list>

#include "test_database.h"

namespace platform::test {

inline bool EscritorioUmaVez(std::initializer_list<const char*> linhas) {
  TnDMConexao& con = AbrirBancoTeste(true);
  if (nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = 1")) return false;
  con.ExecuteDirect("INSERT INTO PAIS (CODIGOPAIS, NOMEPAIS) VALUES (1058, 'Brasil')");
  con.ExecuteDirect(
      "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL, CODIGOIBGE)"
      " VALUES ('SC', 'SANTA CATARINA', 1058, 1, 42)");
  for (const char* sql : linhas) con.ExecuteDirect(QString::fromUtf8(sql));
  return true;
}

}  // namespace platform::test
