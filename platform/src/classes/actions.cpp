#include <platform/actions.h>

namespace platform {

QString Action::className() const {
  return Name.startsWith(QLatin1String("act"), Qt::CaseInsensitive) ? Name.mid(3) : Name;
}

Action& ActionList::add(Action action) {
  if (Action* existing = find(action.Name)) return *existing;
  FActions.push_back(std::make_unique<Action>(std::move(action)));
  return *FActions.back();
}

Action* ActionList::find(const QString& name) const {
  for (const auto& a : FActions)
    if (a->Name.compare(name, Qt::CaseInsensitive) == 0) return a.get();
  return nullptr;
}

std::vector<Action*> ActionList::all() const {
  std::vector<Action*> out;
  out.reserve(FActions.size());
  for (const auto& a : FActions) out.push_back(a.get());
  return out;
}

}  // namespace platform
