#include <platform/clock.h>

#include <QThread>

namespace platform {

namespace {

class RelogioDoSistema : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  void sleepFor(int ms) override {
    if (ms > 0) QThread::msleep(ulong(ms));
  }
};

}  // namespace

static RelogioDoSistema GRelogioDoSistema;
static Clock* GRelogio = nullptr;

Clock& Clock::current() { return GRelogio ? *GRelogio : GRelogioDoSistema; }

Clock* Clock::install(Clock* clock) {
  Clock* anterior = GRelogio;
  GRelogio = clock;
  return anterior;
}

namespace Nutil {

QDateTime Now() { return Clock::current().now(); }
QDate Date() { return Clock::current().today(); }
void Sleep(int ms) { Clock::current().sleepFor(ms); }

QString CarimboDeTempo() { return Now().toString(QStringLiteral("yyMMddHHmmsszzz")); }

}  // namespace Nutil

}  // namespace platform
