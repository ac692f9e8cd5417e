#pragma once
// The batch query a send starts, stood in for by one that records the batch
// it was asked for, and when, and does nothing else; a fixture registers it
// under the real one's name for its tests.
#include <platform/clock.h>
#include <platform/params.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDateTime>
#include <QList>
#include <QPair>

namespace zuli::test {

struct Consultas {
  inline static QList<qint64> lotes;
  inline static QList<QPair<QDateTime, qint64>> chamadas;
};

class ConsultaEspia : public platform::TnDMPowerParam {
 public:
  void ConfigurarParametros(platform::TnpqPowerParam& p) override {
    p.AddParam({.alias = "pCodigoEscrit", .kind = platform::TnTipoParam::ntpInteiro});
    p.AddParam({.alias = "pNumeroLoteRPS", .kind = platform::TnTipoParam::ntpInteiro});
    p.AddParam({.alias = "pPastaDestino"});
  }
  void Executar() override {
    const qint64 lote = Param("pNumeroLoteRPS").GetAsInteger();
    Consultas::lotes << lote;
    Consultas::chamadas.append({platform::Clock::current().now(), lote});
  }
};

}  // namespace zuli::test
