#pragma once
// The chart of accounts the finance tests post to: one configuration of nine
// groups masked 9.99.999, group 1 of assets, the others of results unless given.
#include <platform/db.h>

#include <QStringList>

namespace platform::test {

inline void GravarCfgConta(TnDMConexao& con, int tipoGrupo2 = 3) {
  QStringList cols{"CODIGOCFGCONTA"}, vals{"'1'"};
  for (int n = 1; n <= 9; ++n) {
    cols << QString("MASCGRUPO%1").arg(n) << QString("NATURGRUPO%1").arg(n) << QString("TIPOGRUPO%1").arg(n);
    vals << "'9.99.999'"
         << "1"
         << QString::number(n == 1   ? 1
                            : n == 2 ? tipoGrupo2
                                     : 3);
  }
  con.ExecuteDirect(QString("insert into KUXCFGCONTA (%1) values (%2)").arg(cols.join(","), vals.join(",")));
}

}  // namespace platform::test
