#include <platform/json.h>

#include <platform/decimal.h>
#include <platform/error.h>

#include <QStringList>

namespace platform {

namespace TnUtilJson {

namespace {

// nlohmann keeps a number with a point (or too big for 64 bits) as a double:
// one whose text the double does not give back exactly is refused, naming
// its member, so that an amount is never read rounded.
struct NumerosExatos : nlohmann::json_sax<Json> {
  std::string membro;
  std::string recusado;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t valor, const string_t& s) override {
    const QString t = QString::fromStdString(s);
    if (t.contains(u'e', Qt::CaseInsensitive)) return true;  // not the form of an amount
    const auto texto = Decimal::tryParse(t);
    const auto guardado = Decimal::tryParse(QString::fromStdString(Json(valor).dump()));
    if (texto && guardado && *guardado == *texto) return true;
    recusado = s;
    return false;
  }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t& k) override {
    membro = k;
    return true;
  }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

Json Parse(const QString& texto) {
  const std::string bytes = texto.toStdString();
  NumerosExatos exatos;
  if (!Json::sax_parse(bytes, &exatos) && !exatos.recusado.empty())
    throw Error(QStringLiteral("JSON recusado: o número %1 de \"%2\" tem mais dígitos do que se lê exatamente.")
                    .arg(QString::fromStdString(exatos.recusado), QString::fromStdString(exatos.membro)));
  try {
    return Json::parse(bytes);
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
