// A library for the program's end-to-end tests: beside the program it sets
// the day the program lives in from ZULI_TESTE_DIA (yyyy-MM-dd), the time of
// day running on, so a test can make and use a database on another date.
// Never built into the product's folder.
#include <platform/clock.h>
#include <platform/library.h>

#include <QThread>

using namespace platform;

namespace {

class RelogioDoDia : public Clock {
 public:
  explicit RelogioDoDia(const QDate& dia) : FDias(QDate::currentDate().daysTo(dia)) {}
  QDateTime now() const override { return QDateTime::currentDateTime().addDays(FDias); }
  void sleepFor(int ms) override {
    if (ms > 0) QThread::msleep(ulong(ms));
  }

 private:
  qint64 FDias;
};

struct Instalar {
  Instalar() {
    const QDate dia = QDate::fromString(qEnvironmentVariable("ZULI_TESTE_DIA"), Qt::ISODate);
    if (!dia.isValid()) return;
    static RelogioDoDia relogio(dia);
    FAnterior = Clock::install(&relogio);
    FInstalado = true;
  }
  // Unloaded (a program it does not serve), it leaves the machine's clock.
  ~Instalar() {
    if (FInstalado) Clock::install(FAnterior);
  }
  Clock* FAnterior = nullptr;
  bool FInstalado = false;
} instalar;

}  // namespace

ZULI_LIBRARY("RelogioTeste", "Zuli;nKux")
