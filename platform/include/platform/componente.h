#pragma once
// A dataset that a module publishes under a name, as a form resource's
// component: other libraries find it by that name (FindComponent) without
// knowing the module's class.
#include <platform/dataset.h>

#include <QObject>
#include <QString>

namespace platform {

class TnComponenteDataset : public QObject {
 public:
  TnComponenteDataset(QObject* dono, const QString& nome, Dataset& dataset) : QObject(dono), FDataset(dataset) {
    setObjectName(nome);
  }
  Dataset& dataset() const { return FDataset; }

 private:
  Dataset& FDataset;
};

// The dataset published under `nome` by `dono` or one of its children; null when none.
inline Dataset* FindComponentDataset(const QObject& dono, const QString& nome) {
  for (QObject* o : dono.findChildren<QObject*>(nome))
    if (auto* c = dynamic_cast<TnComponenteDataset*>(o)) return &c->dataset();
  return nullptr;
}

}  // namespace platform
