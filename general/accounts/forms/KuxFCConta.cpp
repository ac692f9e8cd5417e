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

static const bool registrado = [] {
  for (const char* consulta : {"TnKuxDCKUXCONTA", "TnKuxDCKuxContaPlanoPadrao", "TnKuxDCKUXCONTAMovCaixa"})
    TnDesktopUi::registrarForm(QString::fromLatin1(consulta), [](DataModule& dm, QWidget* parent) -> QDialog* {
      auto* c = dynamic_cast<TnDMLookup*>(&dm);
      return c ? new TnKuxFCConta(*c, parent) : nullptr;
    });
  return true;
}();
