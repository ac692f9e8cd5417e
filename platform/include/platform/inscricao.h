#pragma once
// The federal ids (CNPJ, CPF) as stored and written. A federal id is never
// reduced to its digits alone: since July 2026 a CNPJ's first twelve places may
// be letters, and dropping them names another taxpayer.
#include <QString>

namespace platform::Nutil {

// Its ASCII letters in upper case and its digits, punctuation and blanks out
// ("12.abc.345/01de-35" -> "12ABC34501DE35").
QString InscrFederalCanonica(const QString& texto);
// True when the id carries a letter (an alphanumeric CNPJ), which a layout
// whose field is numeric cannot hold.
bool InscrFederalComLetras(const QString& texto);
// The refusal's reason where a layout's CNPJ field takes digits only.
QString MotivoCnpjAlfanumerico();
// "12.ABC.345/01DE-35" or "123.456.789-09" by the canonical length; another
// text is returned as it is.
QString FormatarInscrFederal(const QString& texto);

}  // namespace platform::Nutil
