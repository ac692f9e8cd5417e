#pragma once
// The banks' title numbers ("Nosso Número") with their check digits, and the
// small codes the remittance files are named with. The remittance source and
// the boletos both number through GerarNossoNumero, so a title carries the
// same number in the file and on paper.
#include <QChar>
#include <QDate>
#include <QString>

namespace zuli::banco {

// The bank's title number for `numero` (its sequence), check digit included.
// `banco` is the bank code with or without leading zeros; `base` what the bank
// builds the number on (agreement, agency and account, or the whole base for
// Sicredi and Mercantil); `comSeparador` puts "-" before the check digit;
// `carteira`, `data` (issue date) and `correspondente` (237 for a title sent
// through Bradesco) only where the bank uses them. Raises platform::Error when
// `numero` holds something other than digits.
QString GerarNossoNumero(const QString& banco, const QString& base, const QString& numero, bool comSeparador,
                         int carteira, const QDate& data, int correspondente);

// CEF's SICOB number (cedent code "000.00000000.0"): "82", the sequence's last
// eight digits and the check digit. GerarNossoNumero gives bank 104 the SIGCB
// form; the SICOB file and boleto carry only ten digits and their digit.
QString NossoNumeroSicobCEF(const QString& numero, bool comSeparador);
// CEF's modulo-11 check digit (weights 2 to 9 from the right; 10 and 11 give 0).
QChar M11NossoNumeroCEF(const QString& digitos);
// A CEF beneficiary code of seven digits (the SIGCB form).
bool EhCodigoBeneficiario7DigitosCEF(const QString& codigo);
// The month in a Sicredi file name: 1 to 9, then O, N and D.
QChar PegarCodigoMesSicredi(const QDate& data);

// Check-digit arithmetic the banks share: the weighted sum of the digits,
// weights from the right cycling from `de` to `ate`.
int SomaPesos(const QString& digitos, int de, int ate);
// Modulo 10 with weights 2 and 1 from the right, products summed by digits.
int Modulo10(const QString& digitos);

}  // namespace zuli::banco
