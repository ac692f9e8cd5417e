// The demo office ready for the upload text files: every note with its
// complement, a situation and a CNAE, the office with a CMC and its
// municipalities with secondary codes.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

ZULI_LIBRARY("ZuliTextoTeste", "Zuli")

namespace {

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  int n = con.ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) SELECT N.CODIGOESCRIT, N.SERIENS, N.NUMERONS"
      " FROM SERVICONOTA N WHERE N.CODIGOESCRIT = 1 AND NOT EXISTS (SELECT 1 FROM SERVICONOTACOMPLEM C WHERE"
      " C.CODIGOESCRIT = N.CODIGOESCRIT AND C.SERIENS = N.SERIENS AND C.NUMERONS = N.NUMERONS)");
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
