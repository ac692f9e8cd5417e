#pragma once
// What Caixa's two CNAB 240 forms share: SICOB (layout 3, the cedent code
// "000.00000000.0") and SIGCB (layout 27, a beneficiary code of six or seven
// digits). One layout, TZuliRemDestCEF240, writes the form its run names
// (`Sigcb`) and reads the returns of both; each form states its headers and
// the rows where its records differ, over the rows they write alike.
#include "ZuliCnab240.h"

namespace zuli::cnab240 {

// The records of one form.
class FormaCaixa240 {
 public:
  virtual ~FormaCaixa240() = default;
  virtual QString CabecalhoArquivo(Execucao& e) const = 0;
  virtual QString CabecalhoLote(Execucao& e) const = 0;
  virtual QStringList Segmentos(Execucao& e) const = 0;
  virtual QString TrailerLote(Execucao& e) const = 0;
};
const FormaCaixa240& FormaSicob();
const FormaCaixa240& FormaSigcb();

namespace caixa {

QString Cedente(const Execucao& e);
// The agency's last four digits.
QString Agencia4(const Execucao& e);
// The account code after the three-digit operation of a SICOB cedent code.
QString Codigo(const Execucao& e, int n);
// Check digits of the code, of the agency and code, of the agency and the long code.
QString Dv1(const Execucao& e);
QString Dv2(const Execucao& e);
QString Dv3(const Execucao& e);
// The agency's four digits and the cedent code's last twelve.
QString Convenio(const Execucao& e);
// Whether the beneficiary code has seven digits.
bool Sete(const Execucao& e);
bool Registrada(const remessa::ValoresGravar& v);
// The beneficiary code as stored, filled with "0" on the right to n.
Campos CedenteCom(int de, const QString& cedente, int n);

// The records both forms write alike, over the standard: the file header
// with the agency's digit ("0" when none), the form's version and reserved
// field; the batch header with "00" at 12-13 and the run's message in two
// parts; segment P with the wallet, registration and "2" at 58-60, the
// document in 11 positions, the interest from the day after the due date and
// the write-off; segment Q with `tipo` at 154; segment R with the fine from
// `data`. Each form states its rows over them.
Registro CabecalhoArquivo(const Execucao& e, const char* versao, const QString& reservado);
Registro CabecalhoLote(const Execucao& e, const char* versao);
Registro SegmentoP(Execucao& e);
Registro SegmentoQ(Execucao& e, const char* tipo);
Registro SegmentoR(Execucao& e, const QDate& data);

}  // namespace caixa

}  // namespace zuli::cnab240
