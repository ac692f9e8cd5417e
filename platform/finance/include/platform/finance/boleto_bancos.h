#pragma once
// The boleto's FEBRABAN barcode and digitable line, and the banks' rules for
// the title number and the barcode's free field. One table of rules serves
// every program that prints a boleto (the graphic boleto of the receivables
// and the general model's boleto service), so the same title gets the same
// number and barcode whoever prints it.
#include <platform/decimal.h>
#include <platform/msgtree.h>

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace zuli::boleto {

// What one boleto is composed from: the cash account, the title and the
// process's options.
struct DadosBoleto {
  int banco = 0;              // bank code as stored (1 for 001)
  QString agencia;            // agency number, unfilled
  QString digitoAgencia;      // the agency's check digit
  QString conta;              // account number, unfilled
  QString digitoConta;        // the account's check digit
  QString convenio;           // NUMEROCONVENIO
  QString cedente;            // CODIGOCEDENTE (for 104 already completed with its digit)
  QString posto;              // beneficiary post (Sicredi)
  int carteira = 0;           // wallet number
  int cobranca = 7;           // collection code (Sicoob)
  int tipoCobranca = 1;       // 1 registered; 336 BESC direct; 2 for HSBC and Unibanco
  int correspondente = 0;     // correspondent bank (Bradesco)
  QString prefixo;            // number prefix (Bradesco correspondent)
  qint64 sequencia = 0;       // the title's sequence number
  QDate emissao, vencimento;  // issue and due dates of the title
  platform::Decimal valor;    // the title's value
  QDate hoje;                 // the system date (Sicredi numbers by its year)
  QString documento;          // the title's document, for the messages
};

// What a rule gives back; every field empty before composing.
struct Boleto {
  QString nossoNumero;      // as printed
  QString codigoBarra;      // 44 digits
  QString linhaDigitavel;   // printed form
  QString carteira;         // wallet as printed
  QString digitaoCobranca;  // Real/ABN
  QString convenioBescTRX;  // BESC direct collection
};

// A configuration problem of the account (agreement or wallet): given to the
// caller, which shows each at most once per run; the boleto is still composed.
using AvisoConfiguracao = std::function<void(platform::TnTipoMensagem, const QString&)>;

struct RegraBanco {
  QList<int> bancos;
  QString nome;
  // Fills the boleto; raises platform::Error when it cannot be composed.
  std::function<void(const DadosBoleto&, Boleto&, const AvisoConfiguracao&)> compor;
};

// BESC's ASBACE key of 25 digits: title number, agency and account (with its
// digit), kind "2", bank 027 and the double check digit; the boleto and the
// remittance carry the same key.
QString GerarChaveASBACE(const QString& nossoNumero, const QString& conta, const QString& agencia);

// The rules, one row per bank family.
const QList<RegraBanco>& RegrasBancos();
// The rule of a bank code; null when no rule serves it.
const RegraBanco* RegraDoBanco(int banco);

// Composes the boleto of one title. Raises platform::Error naming the title
// when its bank has no rule, the collection type is not one its bank knows,
// the value does not fit the barcode or the rule's free field is not 25 digits.
Boleto ComporBoleto(const DadosBoleto& dados, const AvisoConfiguracao& aviso);

// Days from 07/10/1997 to the due date; above 9999 the count starts again at
// 1000. Four digits.
QString FatorVencimento(const QDate& vencimento);
// The value in whole cents, ten digits; raises when negative or too large.
QString CampoValor(const platform::Decimal& valor, const QString& documento);
// The general check digit of the 43 other digits: modulo 11, weights 2 to 9
// from the right; 0, 10 and 11 give 1. With `alternativo` the bare remainder
// (Sicredi's free-field rule reads it).
QString M11CodigoBarra(const QString& digitos43, bool alternativo = false);
// Bank, "9", factor, value and free field, the general digit set at position 5.
// `digito` replaces M11CodigoBarra for banks with a routine of their own;
// a free field other than 25 digits is refused naming `documento`.
QString MontarCodigoBarra(const QString& banco3, const QString& fator, const QString& valor, const QString& campoLivre,
                          const QString& documento, const std::function<QString(const QString&)>& digito = nullptr);
// "AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV" of a 44-digit barcode.
QString LinhaDigitavel(const QString& codigoBarra);
// The barcode a digitable line stands for (its separators ignored); empty
// when the line is not 47 digits.
QString CodigoBarraDaLinha(const QString& linha);

}  // namespace zuli::boleto
