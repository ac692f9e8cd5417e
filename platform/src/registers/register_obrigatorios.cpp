// Every required field still empty, in one refusal.
#include "register_internal.h"

namespace platform {

static bool vazio(const Field& f) {
  const QVariant v = f.value();
  return v.isNull() || (registro::ehTexto(f.type()) && v.toString().isEmpty());
}

// The refusal names the first field (the form goes there) and lists them all,
// so that one save tells the user everything still missing.
void TnDMClientDataSet::exigirObrigatorios() {
  QString primeiro;
  QStringList rotulos;
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    const Field& f = nClientDataSet.field(i);
    const FieldScreen* t = f.extension<FieldScreen>();
    if (!t || !t->required() || !vazio(f)) continue;
    if (primeiro.isEmpty()) primeiro = f.name();
    rotulos << QStringLiteral("\"%1\"").arg(f.def().displayLabel());
  }
  if (rotulos.isEmpty()) return;
  if (rotulos.size() == 1) throw EnField(primeiro, QStringLiteral("O campo %1 é obrigatório.").arg(rotulos.first()));
  const QString ultimo = rotulos.takeLast();
  throw EnField(primeiro,
                QStringLiteral("Os campos %1 e %2 são obrigatórios.").arg(rotulos.join(QStringLiteral(", ")), ultimo));
}

}  // namespace platform
