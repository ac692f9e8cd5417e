/*
 * Keeps the tabs, the active page and the save and cancel switches of a tabbed process, and calls
 * Avisar after each change it accepts.
 */
#include <platform/process_tab.h>

#include <platform/error.h>

namespace platform {

int TnDMPowerParamTab::CriarTab(const QString& caption) {
  FTabs << caption;
  Avisar();
  // The new tab's index: with two tabs present, the third returns 2.
  return static_cast<int>(FTabs.size()) - 1;
}

void TnDMPowerParamTab::SetActivePageIndexExecute(int index) {
  if (index < 0 || index >= FTabs.size()) throw Error(QStringLiteral("Aba %1 não existe.").arg(index));
  if (index == FActivePageIndex) return;
  bool allow = true;
  // The handler can veto the change by clearing allow; the old page then stays and no notice goes
  // out.
  nPageControlOnChanging(allow);
  if (!allow) return;
  FActivePageIndex = index;
  Avisar();
}

void TnDMPowerParamTab::SetTemAlteracao(bool v) {
  FTemAlteracao = v;
  Avisar();
}

void TnDMPowerParamTab::SetActionGravar(bool v) {
  FActionGravar = v;
  Avisar();
}

void TnDMPowerParamTab::SetActionCancelar(bool v) {
  FActionCancelar = v;
  Avisar();
}

bool TnDMPowerParamTab::Gravar(QObject* sender) {
  if (!FActionGravar) return false;
  actGravarExecute(sender);
  return true;
}

bool TnDMPowerParamTab::Cancelar(QObject* sender) {
  if (!FActionCancelar) return false;
  actCancelarExecute(sender);
  return true;
}

}  // namespace platform
