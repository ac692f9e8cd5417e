// Handle numbers only count up, so a stale handle never names a newer object.
#include <platform/handles.h>

#include <QHash>
#include <QPointer>

namespace platform {

namespace {
struct Handles {
  quint64 next = 1;
  QHash<quint64, QPointer<QObject>> byId;
  QHash<const QObject*, quint64> byObject;
};
}  // namespace

static Handles& handles() {
  static Handles h;
  return h;
}

static QString handleText(quint64 id) { return QStringLiteral("obj:%1").arg(id); }

QString HandleFor(QObject* object) {
  if (!object) return QString();
  Handles& h = handles();
  auto it = h.byObject.constFind(object);
  if (it != h.byObject.constEnd()) return handleText(*it);
  const quint64 id = h.next++;
  h.byId.insert(id, QPointer<QObject>(object));
  h.byObject.insert(object, id);
  QObject::connect(object, &QObject::destroyed, [id](QObject* gone) {
    handles().byId.remove(id);
    handles().byObject.remove(gone);
  });
  return handleText(id);
}

QObject* ObjectFromHandle(const QString& handle) {
  bool ok = false;
  const quint64 id = handle.startsWith(QLatin1String("obj:")) ? handle.mid(4).toULongLong(&ok) : 0;
  if (ok) {
    auto it = handles().byId.constFind(id);
    if (it != handles().byId.constEnd() && !it->isNull()) return it->data();
  }
  throw Error(QStringLiteral("Referência inválida ou expirada: \"%1\".").arg(handle));
}

}  // namespace platform
