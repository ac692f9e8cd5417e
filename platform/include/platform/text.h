#pragma once
// Text helpers every library calls: padding, clean-ups, splitting, tax-id
// check digits and masks, and the single-byte encodings of files and peers.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

namespace Nutil {

// Right-aligned in `tamanho`, filled on the left; a longer text keeps its
// rightmost characters ("2024", 2 -> "24").
QString PreencherEsquerda(const QString& texto, int tamanho, QChar preenchimento = u' ');
// Left-aligned in `tamanho`, filled on the right; a longer text is cut to its
// leftmost characters.
QString PreencherDireita(const QString& texto, int tamanho, QChar preenchimento = u' ');
// A number's field: PreencherEsquerda with "0".
QString ZerosEsquerda(const QString& texto, int tamanho);

// Accents dropped by Unicode decomposition ("Ação" -> "Acao"); "º" -> "o",
// "ª" -> "a"; other characters are kept.
QString LimparAcentuacao(const QString& texto);

// The text's digits 0 to 9 in their order, everything else dropped
// ("12.345-67" -> "1234567"). Never on a federal id: see InscrFederalCanonica.
QString SoDigitos(const QString& texto);
// As SoDigitos, "0" when there is no digit: a bank file's numeric field is
// never left empty.
QString SoDigitosOuZero(const QString& texto);
// Whether the text is not empty and holds the digits 0 to 9 alone.
bool SoTemDigitos(const QString& texto);

// The digits of the text read as one number ("12.345-67" -> 1234567);
// `padrao` when there is no digit or they do not fit in 64 bits.
qint64 LimparStrToInteger(const QString& texto, qint64 padrao = 0);

// With `serie` false: the letters and digits of the text and the characters
// of `extra`; every other character becomes `substituto`. With `serie` true,
// on a document number: its series letters only (empty when none).
QString LimparStrToAlphaNumeric(const QString& texto, const QString& extra = QString(), bool serie = false,
                                const QString& substituto = QString());

// Free text cleaned in place and returned: control characters out, blanks
// trimmed and runs of blanks made one. `semAcento` also drops accents,
// `maiusculas` upper-cases, `somenteAlfaNumerico` keeps letters, digits, blanks
// and the punctuation ".,-/".
QString LimparString(QString& texto, bool semAcento = false, bool maiusculas = false, bool somenteAlfaNumerico = false);

QStringList StrToStrArray(const QString& texto, const QString& separador = QStringLiteral(";"));
QString StrArrayToStr(const QStringList& lista, const QString& separador = QStringLiteral(";"));
// Adds `item` to `lista` with the separator between pieces; `ignorarVazio`
// leaves the list as it is for an empty item.
QString& Add(QString& lista, const QString& item, const QString& separador, bool ignorarVazio = false);
// antes + texto + depois when texto is not empty; otherwise "".
QString TemDados(const QString& antes, const QString& texto, const QString& depois = QString());
bool InStrArray(const QString& valor, const QStringList& lista, bool ignorarCaixa = true);
// The piece before the first separator, removed from `texto` with its
// separator; the whole text (then emptied) when there is no separator.
QString PegarProximoToken(QString& texto, const QString& separador);
int ContarQtdeChar(QChar caractere, const QString& texto, bool ignorarCaixa = false);
// The text between the first `inicio` and the next `fim` (markers excluded);
// "" when either marker is missing.
QString PegarTextoEntre(const QString& texto, const QString& inicio, const QString& fim);
// As PegarTextoEntre, and removes the piece and both markers from `texto`.
QString RecortarEntre(QString& texto, const QString& inicio, const QString& fim);
// Lines of at most `largura` characters, broken at blanks where there is one.
QStringList WordWrapString(const QString& texto, int largura);

// Date and time read by a Delphi-style pattern ("dd/mm/yyyy", "yyyymmdd",
// "dd/mm/yyyy hh:nn:ss", "AAAAMMDDHHmmSS"); letter case is ignored and "m"
// after an hour means minutes. Raises platform::Error when the text does not match.
QDateTime nStrToDateFmt(const QString& padrao, const QString& texto);

// A message fit for one line of a terminal or log: each control character
// written out as its escape ("\\r", "\\n", "\\t", else "\\x1B").
QString TextoVisivel(const QString& texto);

// The one rule for a text set from outside (a file's field, a process
// parameter, a reader's or a peer's value): "" when it passes, else why it is
// refused, naming `campo`. Refused: control characters (C0, DEL, C1; tab, line
// feed and carriage return only where `multilinha`), bidirectional format
// characters (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069) and a
// lone UTF-16 surrogate.
QString RecusaDoTextoDeFora(const QString& texto, const QString& campo, bool multilinha = false);
// As RecusaDoTextoDeFora, raising platform::Error with the reason.
void ConferirTextoDeFora(const QString& texto, const QString& campo, bool multilinha = false);

// A file's bytes in one encoding: raises platform::Error naming the first line
// whose bytes are not in the encoding of the lines before it, when part of the
// file is UTF-8 and part is not (Windows-1252), or one line mixes both.
void ConferirCodificacaoUnica(const QByteArray& bytes);

// One e-mail address: a local part, "@", a domain with a dot; no blanks,
// ";" or ",".
bool EhEnderecoEmail(const QString& texto);

// Tax ids: tipo 0 = CNPJ, 1 = CPF. Masks and blanks are ignored.
bool ValidarInscrFederal(int tipo, const QString& texto);
bool ValidarCNPJ(const QString& texto);
bool ValidarCPF(const QString& texto);
// The two check digits of a CNPJ base (12 characters; letters allowed as in
// the alphanumeric CNPJ) or of a CPF base (9 digits); "" when the base is not one.
QString DigitosCNPJ(const QString& base12);
QString DigitosCPF(const QString& base9);

// "12.345.678/0001-95", "123.456.789-09", "12345-678"; a text of another
// length is returned as it is.
QString FormatarCNPJ(const QString& texto);
QString FormatarCPF(const QString& texto);
QString FormatarCEP(const QString& texto);

// State registrations. The rules known here are the check digits of SC (9
// digits), PR (10), RS (10) and SP (12, or "P" and 12 for a rural producer);
// another state's registration passes when its digits fill its mask (any
// count without one). Blank and "ISENTO" pass everywhere.
bool ValidarInscrEstSINTEGRA(const QString& texto, const QString& mascara, const QString& uf);
// A text's digits (and letters) set into a mask's "9", "0", "#", "A" and "L"
// places, the mask's other characters kept; a text that does not fill the
// mask exactly comes back as typed. Whatever follows the first ";" is not the
// mask's.
QString FormatarConteudoMascara(const QString& mascara, const QString& texto);

}  // namespace Nutil

namespace Vdsfuncoes_u {
QString TirarMascaraCEP(const QString& cep);
// The integer of a value; `padrao` when it is null or not a whole number.
int VarToIntDef(const QVariant& valor, int padrao);
}  // namespace Vdsfuncoes_u

namespace Nutil {
using Vdsfuncoes_u::VarToIntDef;
}

// Windows-1252 ("ANSI") bytes. A character outside it is first stripped of its
// accent; what still does not fit becomes "?".
QByteArray toCp1252(const QString& texto);
QString fromCp1252(const QByteArray& bytes);
// ISO-8859-1 bytes; raises platform::Error naming the first character outside it.
QByteArray toLatin1Strict(const QString& texto);
QString fromIso88591(const QByteArray& bytes);

}  // namespace platform
