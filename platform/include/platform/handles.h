#pragma once
// Opaque text naming a live object, in place of its address.
#include <platform/error.h>

#include <QObject>
#include <QString>

namespace platform {

QString HandleFor(QObject* object);
// The live object of a handle; raises on an unknown, stale or empty handle.
QObject* ObjectFromHandle(const QString& handle);
template <class T>
T* FromHandle(const QString& handle) {
  if (auto* t = dynamic_cast<T*>(ObjectFromHandle(handle))) return t;
  throw Error(QStringLiteral("Referência %1 não é do tipo esperado.").arg(handle));
}

}  // namespace platform
