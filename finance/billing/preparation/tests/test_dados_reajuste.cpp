// The fixed services due for adjustment in a window: the due date from the
// last adjustment and the interval, and what the filters leave out.
#include <platform/componente.h>

#include "../../../registers/tests/reajuste_fixture.h"

using namespace platform;

namespace {

using zuli::test::Reajustes;

class DadosReajuste : public Reajustes {
 protected:
  // "client/service=due date" in the dataset's order.
  QStringList listar(const QList<std::pair<QString, QString>>& params) {
    DMPtr<TnDMPowerParam> dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPGerarDadosReajuste");
    dp->Param("ConsiderarTempoReajuste").SetAsString("1");
    for (const auto& [alias, valor] : params) dp->Param(alias).SetAsString(valor);
    dp->Executar();
    Dataset* ds = FindComponentDataset(*dp, "cdsDados");
    EXPECT_NE(ds, nullptr);
    QStringList l;
    if (!ds || !ds->active()) return l;
    for (ds->first(); !ds->eof(); ds->next())
      l << QStringLiteral("%1/%2=%3")
               .arg((*ds)["CodigoCliente"].asInteger() - FCliente)
               .arg((*ds)["CodigoServicoEscrit"].asInteger())
               .arg((*ds)["DataReajuste"].asDate().toString("dd/MM/yyyy"));
    return l;
  }
};

TEST_F(DadosReajuste, TheDueDateComesFromTheLastAdjustmentAndTheIntervalClampedToTheMonth) {
  contrato(1, FCliente);
  fixo(1, FCliente, 1, {2022, 1, 1}, "100.00", 12, QDate(2023, 3, 1));
  fixo(1, FCliente, 2, {2023, 11, 1}, "100.00", 3);  // never adjusted: from its start
  fixo(1, FCliente, 3, {2023, 1, 1}, "100.00", 6, QDate(2023, 8, 31));
  const struct {
    const char *inicio, *fim, *tempo;
    QStringList esperado;
  } casos[] = {
      {"01/02/2024", "31/03/2024", "1", {"0/3=29/02/2024", "0/2=01/02/2024", "0/1=01/03/2024"}},
      {"01/03/2024", "31/03/2024", "1", {"0/1=01/03/2024"}},
      {"15/02/2024", "31/03/2024", "0", {"0/3=15/02/2024", "0/2=15/02/2024", "0/1=15/02/2024"}},
      {"31/03/2024", "01/02/2024", "1", {}},  // reversed window
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicio);
    EXPECT_EQ(listar({{"DataIniReajuste", c.inicio}, {"DataFimReajuste", c.fim}, {"ConsiderarTempoReajuste", c.tempo}}),
              c.esperado);
  }
}

TEST_F(DadosReajuste, CurrencyWrittenOffOutOfValidityAndFiltersLeaveServicesOut) {
  escritorioSC88();
  contrato(1, FCliente);
  contrato(1, FCliente + 1, QDate(2023, 6, 30));  // left the office
  contrato(2, FCliente + 2);
  fixo(1, FCliente, 1, {2023, 1, 1}, "100.00");
  fixo(1, FCliente, 2, {2023, 1, 1}, "100.00", 12, {}, 2);                            // in dollars
  fixo(1, FCliente, 3, {2024, 1, 2}, "100.00", 0);                                    // starts after the window opens
  fixo(2, FCliente + 2, 3, {2022, 1, 1}, "100.00", 24, {}, {}, QDate(2023, 12, 31));  // ended before it
  fixo(1, FCliente + 1, 1, {2023, 1, 1}, "100.00");
  fixo(2, FCliente + 2, 1, {2023, 1, 1}, "100.00");
  const QList<std::pair<QString, QString>> janela{{"DataIniReajuste", "01/01/2024"}, {"DataFimReajuste", "31/01/2024"}};
  EXPECT_EQ(listar(janela), (QStringList{"2/1=01/01/2024", "0/1=01/01/2024"}));
  EXPECT_EQ(listar(janela + QList<std::pair<QString, QString>>{{"ReajustarServicosIndexadosMoeda", "1"},
                                                               {"ConsiderCliebaixa", "1"}}),
            (QStringList{"2/1=01/01/2024", "1/1=01/01/2024", "0/2=01/01/2024", "0/1=01/01/2024"}));
  const QString clientes = QStringLiteral("%1-%2").arg(FCliente + 1).arg(FCliente + 2);
  EXPECT_EQ(listar(janela + QList<std::pair<QString, QString>>{{"CodigoEscrit", "2"}}), QStringList{"2/1=01/01/2024"});
  EXPECT_EQ(
      listar(janela + QList<std::pair<QString, QString>>{{"CodigoCliente", clientes}, {"ConsiderCliebaixa", "1"}}),
      (QStringList{"2/1=01/01/2024", "1/1=01/01/2024"}));
  EXPECT_EQ(listar(janela + QList<std::pair<QString, QString>>{{"CodigoServicoEscrit", "2;3"}}), QStringList{});
  // A selection is codes and ranges, never SQL.
  EXPECT_THROW(listar(janela + QList<std::pair<QString, QString>>{{"CodigoEscrit", "1) or (1=1"}}), Error);
}

}  // namespace
