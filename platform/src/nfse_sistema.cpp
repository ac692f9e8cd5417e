#include <platform/nfse_sistema.h>

#include <platform/db.h>

namespace platform {

int PegarSistemaNFSeEscritorio(int codigoEscrit) {
  const QVariant sistema = nDMSQLDataSet().PegarValorCampo(
      "ESCRITORIO E"
      " JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB"
      " JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC",
      "M.SISTEMANFSE", "E.CODIGOESCRIT = ?", {codigoEscrit});
  return sistema.isNull() ? 0 : sistema.toInt();
}

}  // namespace platform
