#pragma once
// Stand-in for the tax agenda module's permission generator: the finance
// rights generator calls it by name before adding its own.
#include <platform/actions.h>
#include <platform/datamodule.h>

class TRuvoPermissoes : public platform::DataModule {
  Q_OBJECT
 public:
  Q_INVOKABLE void RuvoDoGerarPrincAction(platform::ActionList* lista);
};
