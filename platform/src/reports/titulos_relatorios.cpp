#include <platform/registry.h>
#include <platform/titulos_relatorios.h>

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace platform {

namespace {

QMutex& trava() {
  static QMutex m;
  return m;
}

QHash<QString, QString>& titulos() {
  static QHash<QString, QString> t;
  return t;
}

}  // namespace

void RegistrarTituloRelatorio(const QString& nome, const QString& titulo) {
  QMutexLocker l(&trava());
  titulos().insert(nome.toUpper(), titulo);
}

void RemoverTituloRelatorio(const QString& nome) {
  QMutexLocker l(&trava());
  titulos().remove(nome.toUpper());
}

QString TituloRelatorio(const QString& nome) {
  {
    QMutexLocker l(&trava());
    if (auto i = titulos().constFind(nome.toUpper()); i != titulos().cend()) return *i;
  }
  if (const QString caption = CaptionDaClasse(nome); !caption.isEmpty() && caption != nome) return caption;
  // The library's prefix and the kind go ("ZuliRR", "TnKuxRR"); the words stay.
  static const QRegularExpression prefixo(QStringLiteral("^T?[A-Za-z]*?(RR|DM|DC|DP)(?=[A-Z])"));
  QString resto = QString(nome).remove(prefixo);
  static const QRegularExpression palavra(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
  resto.replace(palavra, QStringLiteral(" "));
  return resto.trimmed().isEmpty() ? QStringLiteral("Relatório") : resto.trimmed();
}

}  // namespace platform
