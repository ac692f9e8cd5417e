#pragma once
// Date editors take the digits alone ("01012024"), as a masked edit would.
#include <QString>

namespace platform {

// Eight digits get their slashes (dd/mm/aaaa); any other text stays as typed.
QString CompletarData(const QString& texto);

}  // namespace platform
