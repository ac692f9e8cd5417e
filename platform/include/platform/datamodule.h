#pragma once
// Common root of registers, lookups, processes and report modules.
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

struct Action;

class DataModule : public QObject {
  Q_OBJECT
 public:
  explicit DataModule(QObject* parent = nullptr) : QObject(parent) {}
  ~DataModule() override = default;

  // Registered class name ("TZuliDMContaReceber") and instance suffix; set by
  // the registry when it creates the module.
  const QString& className() const { return FClassName; }
  const QString& suffix() const { return FSuffix; }
  // Class name less its leading "T", plus the suffix.
  QString instanceName() const {
    QString n = FClassName.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ? FClassName.mid(1) : FClassName;
    return n + FSuffix;
  }
  // The action that opened it, or null.
  Action* action() const { return FAction; }

  // Called once after creation and once before destruction.
  virtual void DataModuleCreate() {}
  virtual void DataModuleDestroy() {}
  // Re-reads what the module shows (AtualizarDM).
  virtual void Refresh() {}
  // The module selection changed these parameters (ReconfigurarDM).
  virtual void ReconfigurarSelecao(const QStringList& nomes) {}

  void setIdentity(const QString& className, const QString& suffix, Action* action) {
    FClassName = className;
    FSuffix = suffix;
    FAction = action;
  }

 private:
  QString FClassName;
  QString FSuffix;
  Action* FAction = nullptr;
};

}  // namespace platform
