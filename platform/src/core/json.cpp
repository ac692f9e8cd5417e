#include <platform/json.h>

#include <platform/error.h>

#include <QStringList>

namespace platform {

namespace TnUtilJson {

Json Parse(const QString& texto) {
  try {
    return Json::parse(texto.toStdString());
  } catch (const Json::parse_error& e) {
    throw Error(QStringLiteral("JSON inválido: %1").arg(QString::fromUtf8(e.what())));
  }
}

QString GetValorJson(const Json& objeto, const QString& caminho) {
  const Json* atual = &objeto;
  for (const QString& passo : caminho.split(u'/', Qt::SkipEmptyParts)) {
    if (atual->is_object()) {
      const auto it = atual->find(passo.toStdString());
      if (it == atual->end()) return {};
      atual = &*it;
    } else if (atual->is_array()) {
      bool ok = false;
      const int i = passo.toInt(&ok);
      if (!ok || i < 0 || size_t(i) >= atual->size()) return {};
      atual = &(*atual)[size_t(i)];
    } else {
      return {};
    }
  }
  if (atual->is_null()) return {};
  if (atual->is_string()) return QString::fromStdString(atual->get<std::string>());
  return QString::fromStdString(atual->dump());
}

QString Escrever(const Json& objeto) { return QString::fromStdString(objeto.dump()); }

}  // namespace TnUtilJson

namespace TnJSONUtil {

bool EhJSON(const QString& texto) {
  const QString t = texto.trimmed();
  if (!t.startsWith(u'{') && !t.startsWith(u'[')) return false;
  return Json::accept(t.toStdString());
}

QString GetValueJSON(const QString& texto, const QString& caminho) {
  return TnUtilJson::GetValorJson(TnUtilJson::Parse(texto), caminho);
}

}  // namespace TnJSONUtil

}  // namespace platform
