#pragma once
// Alt and a letter: the caption with "&" before its first letter that no
// sibling took yet (kept in `usadas`); a caption's own "&" stays a character.
#include <QString>

namespace platform {

QString ComMnemonico(const QString& caption, QString& usadas);
// The letters that the captions' mnemonics already take ("&Incluir" takes "i").
QString LetrasDosMnemonicos(const QStringList& captions);

}  // namespace platform
