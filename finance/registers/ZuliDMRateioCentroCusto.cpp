#include "ZuliDMRateioCentroCusto.h"

#include <platform/db.h>
#include <platform/finance/texts.h>

using namespace platform;
using kux::TKuxMensagens;
using kux::TKuxPercentual;

namespace {
const Decimal Cem = Decimal::fromString(QStringLiteral("100"));
constexpr int CentroCustoAnalitico = 2;
}  // namespace

Decimal TZuliDMRateioCentroCusto::SomarPercentuais() const {
  QStringList partes;
  QVariantList binds;
  for (const QString& c : CamposGrupo()) {
    partes << c + QStringLiteral(" = ?");
    binds << nClientDataSet[c].value();
  }
  const QVariant soma = nDMSQLDataSet().PegarValorCampo(
      Definicao().tabela, QStringLiteral("sum(coalesce(PercentualCC,0))"), partes.join(QStringLiteral(" and ")), binds);
  return soma.isNull() ? Decimal() : Decimal::fromVariant(soma);
}

void TZuliDMRateioCentroCusto::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (campo && campo->name().compare(QLatin1String("CODIGOSERVICOESCRIT"), Qt::CaseInsensitive) == 0 &&
      nClientDataSet.state() != DataSetState::Browse)
    ChecarConfigurarAutoValor(*campo);
}

void TZuliDMRateioCentroCusto::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  const auto estado = nClientDataSet.state();
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) return;
  Field& percentual = nClientDataSet["PERCENTUALCC"];
  if (!nClientDataSet["CODIGOSERVICOESCRIT"].isNull() && percentual.isNull())
    percentual.setValue((Cem - SomarPercentuais()).toVariant());
}

void TZuliDMRateioCentroCusto::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  ValidarCentroCustoAnalitico();
  ValidarTotalPercentual();
}

void TZuliDMRateioCentroCusto::ValidarCentroCustoAnalitico() {
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCENTROCUSTO"), QStringLiteral("TIPOCENTROCUSTO"), QStringLiteral("CODIGOCENTROCUSTO = ?"),
      {nClientDataSet["CODIGOCENTROCUSTO"].value()});
  if (tipo.isNull() || tipo.toInt() != CentroCustoAnalitico) throw Error(TKuxMensagens::CentroCustoAnalitica());
}

void TZuliDMRateioCentroCusto::ValidarTotalPercentual() {
  const Field& percentual = nClientDataSet["PERCENTUALCC"];
  Decimal total = SomarPercentuais() + percentual.asDecimal();
  if (nClientDataSet.state() == DataSetState::Edit) {
    UpdateKind kind;
    // A row inserted and not yet applied is not in the stored sum.
    const bool novo = nClientDataSet.updateStatus(kind) && kind == UpdateKind::Insert;
    if (!novo) total = total - Decimal::fromVariant(percentual.oldValue());
  }
  if (Cem < total) throw EnField(percentual.name(), TKuxPercentual::MaximoPercentual());
}
