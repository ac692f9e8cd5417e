#pragma once
// A list of handlers called in the order they were connected, so that a base
// module and its subclass can both hook the same event.
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  // Returns an id for disconnect().
  int connect(Slot slot) {
    FSlots.emplace_back(++FUltimoId, std::move(slot));
    return FUltimoId;
  }
  void disconnect(int id) {
    std::erase_if(FSlots, [id](const auto& s) { return s.first == id; });
  }
  void clear() { FSlots.clear(); }
  bool empty() const { return FSlots.empty(); }

  // A handler may throw: the rest are not called and the exception goes to
  // the caller, which is how a Before... handler refuses an operation.
  void operator()(Args... args) const {
    const auto copia = FSlots;  // handlers may connect or disconnect while running
    for (const auto& s : copia) s.second(args...);
  }

 private:
  std::vector<std::pair<int, Slot>> FSlots;
  int FUltimoId = 0;
};

}  // namespace platform
