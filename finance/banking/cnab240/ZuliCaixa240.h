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

QString SoDigitos(const QString& t);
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

// The rows both forms write alike: segment P's 58-61 (wallet, registration, "2" and who issues the boleto) and 63-229
// (the document, the dates, the value, the interest and the instructions),
// segment Q whole but for `tipo` at 154, and segment R's 66-240 with the
// fine's date.
// The agency and its digit from `de` (the file header's 53, segment P's 18);
// the file header's rows 73-240 (names, day, file number, the form's version
// and the reserved field); the batch header's 74-240 (name, message, file
// number and day).
Campos Agencia(int de, const Execucao& e);
// The batch header's rows 1-33: bank, batch, "R0100", the form's version
// and the office's registration.
Registro InicioCabecalhoLote(const Execucao& e, const char* versao);
Campos FimCabecalhoArquivo(const Execucao& e, const char* versao, const QString& reservado);
Campos FimCabecalhoLote(const Execucao& e);
Campos CarteiraP(const Execucao& e);
Campos TituloP(const Execucao& e);
Registro SegmentoQ(Execucao& e, const char* tipo);
Campos MultaR(const Execucao& e, const QDate& data);

}  // namespace caixa

}  // namespace zuli::cnab240
