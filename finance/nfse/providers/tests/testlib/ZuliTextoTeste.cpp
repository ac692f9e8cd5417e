// The demo office ready for the upload text files: every note with its
// complement, a situation and a CNAE, the office with a CMC and its
// municipalities with secondary codes.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

ZULI_LIBRARY("ZuliTextoTeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  int n = Complementos(con);
  n += con.ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET SITUACAOTRIBUTARIAIPM = '0', CODIGOCNAESERVICO = '6920601',"
      " CODIGOTRIBMUNICSERVICO = '170100'"
      " WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect("UPDATE CFGESCRITORIO SET NUMEROCADMOBCONTRIB = '12345' WHERE CODIGOESCRIT = 1");
  n += con.ExecuteDirect(
      "UPDATE MUNICIPIO SET CODIGOSECUND = CAST(CODIGORAIS AS VARCHAR(20)) WHERE CODIGOSECUND IS NULL"
      " AND CODIGORAIS IS NOT NULL");
  return n;
}

const platform::DemoStep passo{984, QStringLiteral("Notas do escritório de teste prontas para os arquivos de texto"),
                               Preparar};

}  // namespace
