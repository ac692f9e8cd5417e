/*
 * Answers the program's version as a fixed text, "0.1".
 */
#include <QString>

namespace platform {
QString versao() { return QStringLiteral("0.1"); }
}  // namespace platform
