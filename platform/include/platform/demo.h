#pragma once
// Demo rows: each library adds its steps when it loads, and `--demo` runs them
// in order on the program's database. A step writes through the registers, so
// their checks run, and leaves rows that are already there alone: a second
// run writes nothing.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace platform {

class DemoRegistry {
 public:
  // Answers how many rows the step wrote.
  using Passo = std::function<int()>;
  struct Resultado {
    QString nome;
    int gravados = 0;
  };

  // Steps run by ascending order, then by the order they were added.
  static void add(int ordem, const QString& nome, Passo passo);
  static void remove(const QString& nome);
  static QStringList nomes();
  // Each step in a transaction of its own; a failing step is rolled back and
  // raised, the ones before it stay written.
  static QList<Resultado> executar();
};

// Adds a step from a unit's static initialisation and removes it when the
// library unloads.
class DemoStep {
 public:
  DemoStep(int ordem, const QString& nome, DemoRegistry::Passo passo);
  ~DemoStep();
  DemoStep(const DemoStep&) = delete;
  DemoStep& operator=(const DemoStep&) = delete;

 private:
  QString FNome;
};

// The month the README's tour bills and settles on fixed dates (its billing
// emits on 27/12/2026): the demo holds what that month reads whatever day it
// is made.
inline QDate MesDoRoteiroDemo() { return QDate(2026, 12, 1); }

// Writes one row through the register `classe` unless a row with the same
// values in the `busca` columns (empty: the key) is there; answers whether it
// wrote. A refusal raises with the register's message.
bool GravarDemo(const QString& classe, const QList<QPair<QString, QVariant>>& valores, const QStringList& busca = {});

}  // namespace platform
