// The kind of class each headless command takes.
#include <platform/runner.h>

namespace platform {

static QString nomeDoTipo(const QString& tipo) {
  if (tipo == QLatin1String("DM")) return QStringLiteral("um cadastro (DM)");
  if (tipo == QLatin1String("DC")) return QStringLiteral("uma consulta (DC)");
  if (tipo == QLatin1String("DP")) return QStringLiteral("um processo (DP)");
  if (tipo == QLatin1String("RR")) return QStringLiteral("um relatório (RR)");
  if (tipo == QLatin1String("FP")) return QStringLiteral("um formulário (FP)");
  return QStringLiteral("do tipo %1").arg(tipo);
}

const ClassInfo& ClasseDoComando(const QString& nome, const QStringList& tipos, const QString& comando) {
  const ClassInfo* info = FindClassInfo(nome);
  if (!info) throw EUsoInvalido(QStringLiteral("Classe %1 não registrada.").arg(nome));
  if (tipos.contains(info->kind, Qt::CaseInsensitive)) return *info;
  QStringList aceitos;
  for (const QString& t : tipos) aceitos << nomeDoTipo(t);
  throw EUsoInvalido(QStringLiteral("%1 é %2; %3 precisa de %4.")
                         .arg(info->name, nomeDoTipo(info->kind), comando, aceitos.join(QStringLiteral(" ou "))));
}

}  // namespace platform
