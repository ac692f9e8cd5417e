#pragma once
// Keyed configuration texts ("Chave=valor" per line) that hold secrets among
// plain settings: the values of secret keys (tokens, passwords, client
// secrets) are kept through the field cipher, the rest as typed.
#include <QString>

namespace zuli {

// Whether a key names a secret ("Token", "SenhaWS", "ClientSecret" ...).
bool ChaveSecreta(const QString& chave);
// Enciphers the values of secret keys not yet enciphered; other lines unchanged.
QString CifrarSegredosConfiguracao(const QString& texto);
// The text with every enciphered value in clear, for the code that sends it.
QString DecifrarSegredosConfiguracao(const QString& texto);

}  // namespace zuli
