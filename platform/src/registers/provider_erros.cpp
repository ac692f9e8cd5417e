// The server's refusals of a row's write, told in Portuguese by the field or
// key they concern.
#include <platform/decimal.h>
#include <platform/provider.h>

#include <QRegularExpression>

namespace platform {

namespace {

const FieldDef* campoDe(const QList<FieldDef>& defs, const QString& nome) {
  for (const FieldDef& d : defs)
    if (d.name.compare(nome, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

// The labels of the columns of "Problematic key value is ("A" = 1, "B" = 'x')".
QString rotulosDaChave(const QString& texto, const QList<FieldDef>& defs) {
  static const QRegularExpression par(QStringLiteral("\"([A-Za-z0-9_$]+)\"\\s*=\\s*('(?:[^']|'')*'|[^,)]*)"));
  const int inicio = texto.indexOf(QLatin1String("key value is"), 0, Qt::CaseInsensitive);
  if (inicio < 0) return {};
  QStringList partes;
  for (auto it = par.globalMatch(texto, inicio); it.hasNext();) {
    const auto m = it.next();
    const FieldDef* d = campoDe(defs, m.captured(1));
    QString valor = m.captured(2).trimmed();
    if (valor.startsWith(QLatin1Char('\'')))
      valor = valor.mid(1, valor.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    partes << QStringLiteral("\"%1\" = %2").arg(d ? d->displayLabel() : m.captured(1), valor);
  }
  return partes.join(QStringLiteral(", "));
}

// The field whose value the column cannot hold, by the declared sizes.
const FieldDef* campoQueEstoura(const Delta& delta) {
  for (const FieldDef& d : delta.fieldDefs()) {
    if (!d.inTable) continue;
    const QVariant v = delta.newValue(d.name);
    if (v.isNull()) continue;
    switch (d.type) {
      case FieldType::String:
      case FieldType::FixedString:
        if (d.size > 0 && v.toString().size() > d.size) return &d;
        break;
      case FieldType::SmallInt:
        if (qAbs(v.toLongLong()) > 32767) return &d;
        break;
      case FieldType::Integer:
        if (v.toLongLong() > 2147483647LL || v.toLongLong() < -2147483648LL) return &d;
        break;
      case FieldType::Decimal:
        if (d.precision > 0) {
          const Decimal x = Decimal::fromVariant(v).abs();
          QString inteiros = x.toString().section(QLatin1Char('.'), 0, 0);
          if (inteiros == QLatin1String("0")) inteiros.clear();
          if (inteiros.size() > d.precision - d.scale) return &d;
        }
        break;
      default:
        break;
    }
  }
  return nullptr;
}

}  // namespace

QString TraduzirErroGravacao(const QString& textoServidor, const Delta& delta) {
  const QString& t = textoServidor;
  const QList<FieldDef>& defs = delta.fieldDefs();
  auto contem = [&](const char* s) { return t.contains(QLatin1String(s), Qt::CaseInsensitive); };
  if (contem("numeric overflow") || contem("string truncation") || contem("numeric value is out of range") ||
      contem("string right truncation")) {
    if (const FieldDef* d = campoQueEstoura(delta))
      return QStringLiteral("O valor do campo \"%1\" é grande demais para a coluna.").arg(d->displayLabel());
    return QStringLiteral("Um dos valores é grande demais para a sua coluna.");
  }
  if (contem("violation of PRIMARY or UNIQUE KEY")) {
    const QString chave = rotulosDaChave(t, defs);
    return chave.isEmpty() ? QStringLiteral("Já existe um registro com esta chave.")
                           : QStringLiteral("Já existe um registro com %1.").arg(chave);
  }
  if (contem("violation of FOREIGN KEY")) {
    const QString chave = rotulosDaChave(t, defs);
    if (contem("references are present"))
      return QStringLiteral("O registro não pode ser excluído nem ter a chave alterada: outros registros o usam.");
    return chave.isEmpty() ? QStringLiteral("O registro ligado não existe.")
                           : QStringLiteral("Registro ligado não encontrado: %1.").arg(chave);
  }
  static const QRegularExpression nulo(
      QStringLiteral("validation error for column \"?[A-Za-z0-9_$]+\"?\\.\"?([A-Za-z0-9_$]+)\"?, value \"\\*\\*\\* "
                     "null \\*\\*\\*\""),
      QRegularExpression::CaseInsensitiveOption);
  if (const auto m = nulo.match(t); m.hasMatch()) {
    const FieldDef* d = campoDe(defs, m.captured(1));
    return QStringLiteral("O campo \"%1\" é obrigatório.").arg(d ? d->displayLabel() : m.captured(1));
  }
  return {};
}

}  // namespace platform
