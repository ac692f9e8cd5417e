#include "KuxFCConta.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/lookup.h>

using namespace platform;

TnKuxFCConta::TnKuxFCConta(TnDMLookup& dm, QWidget* parent) : TnFrmConGridPlanos(dm, parent) {
  setObjectName(QStringLiteral("frmKuxFCConta"));
  SetCampoClassif(QStringLiteral("CLASSIFCONTA"));
  SetCampoTipo(QStringLiteral("TIPOCONTA"));
  Montar();
}

static QDialog* formConta(DataModule& dm, QWidget* parent) {
  auto* c = dynamic_cast<TnDMLookup*>(&dm);
  return c ? new TnKuxFCConta(*c, parent) : nullptr;
}

static const TnDesktopUi::FormRegistrar registros[] = {
    {QStringLiteral("TnKuxDCKUXCONTA"), formConta},
    {QStringLiteral("TnKuxDCKuxContaPlanoPadrao"), formConta},
    {QStringLiteral("TnKuxDCKUXCONTAMovCaixa"), formConta},
};
