/*
 * Declares the office and base date parameters and turns what was typed in them into FCodigoEscrit
 * and FDataBase. A derived run has to call LerEscritorioEData before it uses either field, as
 * nothing else here fills them.
 */
#include "KuxDPZeramento.h"

#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

using namespace platform;

TnKuxDPZeramento::TnKuxDPZeramento(QObject* parent) : TnDMPowerParam(parent) {}

void TnKuxDPZeramento::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

QString TnKuxDPZeramento::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : QString();
}

void TnKuxDPZeramento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 0).SetVisible(Session::current().PegarProduto() == 0);
  if (gCodigoEscrit() != 0) params.Param("pCodigoEscrit").SetAsString(QString::number(gCodigoEscrit()));
  params.AddParam({.alias = "pDataBase",
                   .caption = "Data Base",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = DicaDataBase()});
}

void TnKuxDPZeramento::LerEscritorioEData() {
  TnpqParamItem& data = Param("pDataBase");
  // A failed conversion becomes an invalid QDate, so it ends in the same refusal as a date that
  // converts but is not valid, with the parameter's alias attached.
  try {
    FDataBase = data.GetAsDate();
  } catch (const Error&) {
    FDataBase = QDate();
  }
  if (!FDataBase.isValid())
    throw EnParam(data.alias(), QStringLiteral("Informe uma data válida em \"%1\".").arg(data.titulo()));
  bool ok = false;
  // Text that is not a whole number, empty text included, gives office 0 without a refusal.
  FCodigoEscrit = Param("pCodigoEscrit").GetAsString().trimmed().toInt(&ok);
  if (!ok) FCodigoEscrit = 0;
}
