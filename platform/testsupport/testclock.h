#pragma once
// A clock for tests: time stands still until set or advanced, and pauses
// return at once, recorded and added to the time.
#include <platform/clock.h>

#include <QList>

namespace platform {

class TestClock : public Clock {
 public:
  explicit TestClock(const QDateTime& agora = QDateTime(QDate(2024, 1, 15), QTime(10, 30, 0))) : FAgora(agora) {}

  QDateTime now() const override { return FAgora; }
  void sleepFor(int ms) override {
    FPausas << ms;
    FAgora = FAgora.addMSecs(ms);
  }

  void advance(qint64 ms) { FAgora = FAgora.addMSecs(ms); }
  const QList<int>& pausas() const { return FPausas; }

 private:
  QDateTime FAgora;
  QList<int> FPausas;
};

}  // namespace platform
