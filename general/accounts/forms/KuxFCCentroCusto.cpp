#include "KuxFCCentroCusto.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/lookup.h>

using namespace platform;

TnKuxFCCentroCusto::TnKuxFCCentroCusto(TnDMLookup& dm, QWidget* parent) : TnFrmConGridPlanos(dm, parent) {
  setObjectName(QStringLiteral("frmKuxFCCentroCusto"));
  SetCampoClassif(QStringLiteral("CLASSIFCENTROCUSTO"));
  SetCampoTipo(QStringLiteral("TIPOCENTROCUSTO"));
  Montar();
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxDCKUXCENTROCUSTO"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* c = dynamic_cast<TnDMLookup*>(&dm);
                                                   return c ? new TnKuxFCCentroCusto(*c, parent) : nullptr;
                                                 });
