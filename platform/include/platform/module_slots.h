#pragma once
// Per-module slots: the selection class and the right actions of a module
// program. A library fills them with a static registrar; the registrar's end
// empties them again, and the loader drops a library's slots with its classes,
// so no slot keeps code of a library that is gone.
#include <platform/registry.h>

#include <QtGlobal>
#include <functional>

namespace platform {

class ActionList;
using RightsGenerator = std::function<void(ActionList&)>;

// The module's selection class (FnDMSelecaoClass); empty when none is registered.
DataModuleFactory selecaoClass(int module);
// Adds the module's right actions (FOnGerarPrincActionMods); empty when none is registered.
RightsGenerator rightsGenerator(int module);

// The last registration of a module is the one served; when it ends, the one
// before it is served again.
class SelecaoClassRegistrar {
 public:
  SelecaoClassRegistrar(int module, DataModuleFactory factory);
  ~SelecaoClassRegistrar();
  SelecaoClassRegistrar(const SelecaoClassRegistrar&) = delete;
  SelecaoClassRegistrar& operator=(const SelecaoClassRegistrar&) = delete;

 private:
  int FModule;
  quint64 FId;
};

class RightsGeneratorRegistrar {
 public:
  RightsGeneratorRegistrar(int module, RightsGenerator generator);
  ~RightsGeneratorRegistrar();
  RightsGeneratorRegistrar(const RightsGeneratorRegistrar&) = delete;
  RightsGeneratorRegistrar& operator=(const RightsGeneratorRegistrar&) = delete;

 private:
  int FModule;
  quint64 FId;
};

}  // namespace platform
