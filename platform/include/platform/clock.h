#pragma once
// The time every part of the system reads, and its pauses. Tests install a
// clock of their own so that waits and time stamps are theirs to decide.
#include <QDate>
#include <QDateTime>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;

  // Local date and time of the machine, or of the installed clock.
  virtual QDateTime now() const = 0;
  QDate today() const { return now().date(); }
  // Blocks for `ms` milliseconds (the waits between a peer's answers).
  virtual void sleepFor(int ms) = 0;

  // The installed clock; the machine's when none is installed.
  static Clock& current();
  // Installs `clock` (nullptr for the machine's) and returns the previous one.
  static Clock* install(Clock* clock);
};

// Installs a clock for the guard's lifetime and restores the previous one.
class ClockGuard {
 public:
  explicit ClockGuard(Clock& clock) : FAnterior(Clock::install(&clock)) {}
  ~ClockGuard() { Clock::install(FAnterior); }
  ClockGuard(const ClockGuard&) = delete;
  ClockGuard& operator=(const ClockGuard&) = delete;

 private:
  Clock* FAnterior;
};

namespace Nutil {
QDateTime Now();
QDate Date();
void Sleep(int ms);
// "yymmddhhnnsszzz" of the current time, as file names carry it.
QString CarimboDeTempo();
}  // namespace Nutil

}  // namespace platform
