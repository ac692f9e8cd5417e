#pragma once
// Keyed configuration texts ("Chave=valor" per line) that hold secrets among
// plain settings: the values of the keys the settings' rule calls secret
// (Settings::ehSecreta, the rule the exchange logs mask by) are kept through
// the field cipher, the rest as typed.
#include <QString>

namespace zuli {

// Enciphers the values of secret keys not yet enciphered; other lines unchanged.
QString CifrarSegredosConfiguracao(const QString& texto);
// The text with every enciphered value in clear, for the code that sends it.
QString DecifrarSegredosConfiguracao(const QString& texto);

}  // namespace zuli
