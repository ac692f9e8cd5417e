#pragma once
// What every CNAB 240 layout shares: the record builder with its field formats,
// the remittance run over the titles (the counters, the titles numbered "0"
// passed over, the file counter NUMEROARQREM) and the base each bank's layout
// derives from, stating only its records and its departures.
//
// A remittance is built whole in memory before anything reaches the disk: a
// value that does not fit its field, a bad parameter or a missing agreement
// stops the run before any file exists and before the counter moves.
#include "ZuliRemessaDados.h"

#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zuli::cnab240 {

// One record, its fields appended in position order. A number or a value that
// does not fit its width refuses, naming the field and what the record is for
// (the title's document, or the file's header).
class Registro {
 public:
  explicit Registro(QString contexto) : FContexto(std::move(contexto)) {}

  // Constants, as they stand.
  Registro& Fixo(const QString& texto);
  Registro& Brancos(int n) { return Fixo(QString(n, u' ')); }
  Registro& Zeros(int n) { return Fixo(QString(n, u'0')); }
  // Right-aligned, filled with "0"; refuses a longer text.
  Registro& Num(const QString& texto, int n, const char* campo);
  Registro& Num(qint64 v, int n, const char* campo) { return Num(QString::number(v), n, campo); }
  // The digits of a text (a CPF or CNPJ), "0" when it has none.
  Registro& Digitos(const QString& texto, int n, const char* campo);
  // Left-aligned, filled with blanks, cut to n.
  Registro& Txt(const QString& texto, int n);
  // Left-aligned, filled with blanks; refuses a longer text (a title number).
  Registro& TxtInteiro(const QString& texto, int n, const char* campo);
  // Right-aligned in n, filled with blanks, cut to its rightmost n.
  Registro& TxtDireita(const QString& texto, int n);
  // Accents removed, upper case, cut and filled to n.
  Registro& Limpo(const QString& texto, int n);
  // Value × 100 in n digits (cents, half away from zero); refuses a negative
  // value or one that does not fit.
  Registro& Valor(const platform::Decimal& v, int n, const char* campo);
  // A rate × 100000 in n digits.
  Registro& Taxa(const platform::Decimal& v, int n, const char* campo);
  // "ddmmyyyy"; "00000000" for a null date.
  Registro& Data(const QDate& d);

  // The record; raises when it is not exactly `tamanho` characters, which
  // would be a fault of the layout's table, never of the user's data.
  QString Texto(int tamanho = 240) const;

 private:
  [[noreturn]] void NaoCabe(const char* campo, int n) const;
  QString FContexto;
  QString FTexto;
};

// Accents removed and upper case.
QString Limpar(const QString& texto);
// Accents removed, each word reduced to its letters and digits, upper case, cut and filled to n.
QString Palavras(const QString& texto, int n);
// A registration number of type 1 (a CPF) as its nine digits, "0000" and its
// two check digits; of any other type its digits.
QString InscricaoComCpf(const QString& tipo, const QString& numero);
// The payer's address the 240 layouts write: street type, street, number
// ("SN" when none) and complement.
QString EnderecoPagador(const QString& lograd, const QString& endereco, qint64 numero, const QString& complemento);
// A whole number parameter; refuses, naming it, a text that is not one.
int InteiroParametro(const QString& valor, const char* nome);
// A whole number, or `padrao` when the text is not one.
int InteiroOu(const QString& valor, int padrao);
// The interest per day of a monthly rate in percent: value × rate / 100 / 30.
platform::Decimal JuroDiario(const platform::Decimal& valor, const platform::Decimal& taxa);

// How a layout writes the payer in segment Q.
struct FormaPagador {
  bool palavras = false;         // texts word by word (Palavras), not only cleaned
  int larguraEndereco = 40;      // of the 40 positions, the rest blank
  bool cepEmDuasPartes = false;  // five digits and three, each a number
  bool estadoADireita = true;
};
struct Execucao;
// Segment Q from position 18: the payer's registration, name, address,
// district, CEP, city and state, then no guarantor and no correspondent bank.
void PagadorSegmentoQ(Registro& q, const Execucao& e, const FormaPagador& forma);

// The opening of the file header: bank, "00000", blanks, the office's
// registration type and its fourteen digits.
Registro InicioCabecalhoArquivo(const QString& banco, const Execucao& e);
// The opening of the batch header: bank, batch 1 of remittance "R01" in the
// layout's version (three digits) and the office's registration type.
Registro InicioCabecalhoLote(const QString& banco, const char* versao, const Execucao& e);
// The opening of the batch trailer: bank, "00015", blanks and the batch's
// records (its segments, header and trailer).
Registro InicioTrailerLote(const QString& banco, const Execucao& e);
// The opening of the file trailer: bank, "99999", blanks, one batch and the
// file's records.
Registro InicioTrailerArquivo(const QString& banco, const Execucao& e);

// Which header carries which file number.
enum class NumeroNoCabecalho { Lido, Novo, Zeros };

// What a layout's record builders see of the run.
struct Execucao {
  const remessa::ValoresGravar* v = nullptr;
  QDate data;             // _AData
  QDate hoje;             // the clock's date
  QTime agora;            // the clock's time
  qint64 numeroLido = 0;  // NUMEROARQREM, 0 when null
  bool numeroNulo = true;
  qint64 NumeroNovo() const { return numeroLido + 1; }
  QVariant convenio;         // CAIXACONTA.NUMEROCONVENIO
  QVariant convenioRemessa;  // CAIXACONTA.NUMEROCONVENIOREMESSA
  int sequencia = 1;         // the next segment's sequence in the batch
  int segmentos = 0;
  int titulos = 0;
  platform::Decimal soma;  // ValorCR of the titles written
  platform::Dataset* ds = nullptr;

  // The current row's field, by name.
  const platform::Field& Campo(const char* nome) const;
  QString Texto(const char* nome) const;
  qint64 Inteiro(const char* nome) const;
  platform::Decimal ValorDe(const char* nome) const;
  QDate DataDe(const char* nome) const;
  // A segment's first 17 positions after `lote` (bank and batch, 1-7), the
  // "01" movement, taking the next sequence.
  Registro Segmento(const QString& lote, QChar letra, const QString& contexto);
};

// The base of every CNAB 240 layout.
class TnDestinoCnab240 : public remessa::TnDestinoRem {
 public:
  void Gravar(const remessa::ValoresGravar& v) final;

  // The records of the last Gravar, as written (tests read them).
  const QStringList& Registros() const { return FRegistros; }

 protected:
  // Parameters the layout needs as numbers, checked before anything else.
  virtual void ValidarParametros(const remessa::ValoresGravar&) {}
  // The cash account's values the layout needs (a missing agreement refuses).
  virtual void ValidarConta(const Execucao&) {}
  // Empty when the layout has no file header.
  virtual QString CabecalhoArquivo(Execucao& e) = 0;
  virtual QString CabecalhoLote(Execucao& e) = 0;
  virtual QStringList Segmentos(Execucao& e) = 0;
  virtual QString TrailerLote(Execucao& e) = 0;
  // Empty when the layout has no file trailer.
  virtual QString TrailerArquivo(Execucao& e) = 0;
  // What a null NUMEROARQREM counts as.
  virtual qint64 NumeroQuandoNulo() const { return 0; }
  // Layouts that write every row say false.
  virtual bool PularNossoNumeroZero() const { return true; }
  // Santander and Caixa end the file right after the last record.
  virtual bool FimComQuebra() const { return true; }
  // What a title's records say they are for, in a refusal.
  static QString ContextoTitulo(const Execucao& e);

 private:
  QStringList FRegistros;
};

// The layouts, as registered by class name.
std::unique_ptr<remessa::TnDestinoRem> CriarBB240();
std::unique_ptr<remessa::TnDestinoRem> CriarBB250();
std::unique_ptr<remessa::TnDestinoRem> CriarCEF240();
std::unique_ptr<remessa::TnDestinoRem> CriarSantander240();
std::unique_ptr<remessa::TnDestinoRem> CriarSicoob240();
std::unique_ptr<remessa::TnDestinoRem> CriarSicoobBB240();
std::unique_ptr<remessa::TnDestinoRem> CriarHSBC240();
std::unique_ptr<remessa::TnDestinoRem> CriarCECRED240();
std::unique_ptr<remessa::TnDestinoRem> CriarUnicred240();
std::unique_ptr<remessa::TnDestinoRem> CriarBANCOOB240();
std::unique_ptr<remessa::TnDestinoRem> CriarREAL240();

}  // namespace zuli::cnab240
