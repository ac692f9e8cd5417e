#pragma once
// Menu actions: what a class offers to the menu and what the menu runs.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Action;
using ActionHandler = std::function<void(Action&)>;

// TnAction. The right of an action is its name.
struct Action {
  QString Name{};      // "act" + class name
  QString Category{};  // "02 Movimentos\03 Financeiro": a leading number orders each level
  QString Caption{};
  QString VerificaSelecao{};  // selection parameters needed before it runs; empty: none
  int Index = 0;
  int ImageIndex = -1;
  int MenuIndex = -1;
  int Tag = 0;  // 3 marks a user-right action
  // Key sequences in their portable text ("Shift+Ctrl+E", "F6"); the desktop
  // turns them into keys, so the cores stay free of QtGui.
  QString ShortCut{};
  QStringList SecondaryShortCuts{};
  bool Separador = false;  // separator before the item
  bool CriarMenu = true;   // false: no menu item, still found by name
  bool ControlaDireito = true;
  bool ControlaDemanda = false;
  ActionHandler OnExecute{};

  void SetControlaDireito(bool v) { ControlaDireito = v; }
  // Class name the action opens: its name less "act".
  QString className() const;
};

inline constexpr int TagDireito = 3;

class ActionList {
 public:
  // A second action of a name already listed is not added: the first one is returned.
  Action& add(Action action);
  Action* find(const QString& name) const;  // without regard to case
  std::vector<Action*> all() const;
  int count() const { return static_cast<int>(FActions.size()); }
  void clear() { FActions.clear(); }

 private:
  std::vector<std::unique_ptr<Action>> FActions;
};

}  // namespace platform
