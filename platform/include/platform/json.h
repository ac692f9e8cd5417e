#pragma once
// JSON over nlohmann-json's ordered form: members keep the order in which
// they were first set, as the gateways' documents need.
#include <QString>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

namespace TnUtilJson {
// Raises platform::Error on a text that is not JSON.
Json Parse(const QString& texto);
// The value at an "a/b/0/c" path as text (numbers and booleans written out);
// empty when a step is missing or the value is null.
QString GetValorJson(const Json& objeto, const QString& caminho);
// Compact text, UTF-8 kept as it is.
QString Escrever(const Json& objeto);
}  // namespace TnUtilJson

namespace TnJSONUtil {
bool EhJSON(const QString& texto);
QString GetValueJSON(const QString& texto, const QString& caminho);
}  // namespace TnJSONUtil

}  // namespace platform
