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
#include <platform/registrofixo.h>
#include <platform/text.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace zuli::cnab240 {

// A record's rows in position order, {first position, width, kind, value,
// name}: the name says, in a refusal, which field did not fit.
using Campos = QList<platform::registro::Campo>;
using Campo = platform::registro::Campo;
// The kinds of the rows.
inline constexpr auto N = platform::registro::Ajuste::Numero;         // a number that must fit
inline constexpr auto A = platform::registro::Ajuste::Texto;          // a text, cut to the field
inline constexpr auto AI = platform::registro::Ajuste::TextoInteiro;  // a text that must fit
inline constexpr auto AD = platform::registro::Ajuste::TextoDireita;  // right-aligned, its rightmost kept
inline constexpr auto X = platform::registro::Ajuste::Exato;          // exactly the field's width
inline constexpr auto D6 = platform::registro::Ajuste::DataCurta;     // ddmmyy, zeros for none
inline constexpr auto D8 = platform::registro::Ajuste::DataLonga;     // ddmmyyyy, zeros for none
inline constexpr auto V = platform::registro::Ajuste::Centavos;       // cents, half away from zero

// One record: its rows and what it is for (the title's document, or the
// file's header). A value that does not fit its field refuses, naming the
// field and the record.
class Registro {
 public:
  explicit Registro(QString contexto, Campos campos = {})
      : FContexto(std::move(contexto)), FCampos(std::move(campos)) {}
  Registro& operator+=(const Campos& campos) {
    FCampos += campos;
    return *this;
  }
  // The layout's rows in place of those of the same span (a run of rows
  // following each other takes the place of the rows it covers); a row that
  // does not meet the record's rows at both ends raises, a fault of the table.
  Registro& Trocar(const Campos& linhas);

  // The record; raises when its rows do not follow each other up to exactly
  // `tamanho` characters, which would be a fault of the layout's table,
  // never of the user's data.
  QString Texto(int tamanho = 240) const;

 private:
  QString FContexto;
  Campos FCampos;
};

// A rate as the value whose cents are its hundred-thousandths.
platform::Decimal Taxa(const platform::Decimal& v);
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
// Segment Q's rows 18-240: the payer's registration, name, address,
// district, CEP, city and state, then no guarantor and no correspondent bank.
Campos PagadorSegmentoQ(const Execucao& e, const FormaPagador& forma);

// The interest of the run's _AJuro: "1" per day of the monthly rate, "3"
// (exemption) none, otherwise the rate as it stands.
platform::Decimal JuroMora(const Execucao& e);
// The fine of the run's _AMulta: "0" none, "1" the account's rate over 100,
// otherwise the rate as it stands.
platform::Decimal Multa(const Execucao& e);
// The batch trailer's rows 24-46: the simple charge's titles and their total.
Campos CobrancaSimples(const Execucao& e);

// The FEBRABAN standard records (ZuliCnab240Padrao.cpp), every position
// stated, in the values most layouts write: a layout states over them, with
// Registro::Trocar, only its rows that differ. The headers take the layout's
// version (file header 164-166, batch header 14-16); the segments are the
// current title's, numbered in the batch.
Registro CabecalhoArquivoPadrao(const Execucao& e, const char* versao);
Registro CabecalhoLotePadrao(const Execucao& e, const char* versao);
Registro SegmentoPPadrao(Execucao& e);
Registro SegmentoQPadrao(Execucao& e);
Registro SegmentoRPadrao(Execucao& e);
Registro TrailerLotePadrao(const Execucao& e);
Registro TrailerArquivoPadrao(const Execucao& e, const QString& contas);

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
  QString banco;   // the bank the records carry
  QString lote;    // a segment's positions 1-7: the bank and the batch
  QString titulo;  // what the current title's records are for, in a refusal

  // The current row's field, by name.
  const platform::Field& Campo(const char* nome) const;
  QString Texto(const char* nome) const;
  qint64 Inteiro(const char* nome) const;
  platform::Decimal ValorDe(const char* nome) const;
  QDate DataDe(const char* nome) const;
  // A segment's rows 1-17: `lote` (bank and batch, 1-7), "3", the next
  // sequence, the letter and the "01" movement.
  Registro Segmento(const QString& lote, QChar letra, const QString& contexto);
  // The same for the run's batch and the current title.
  Registro Segmento(QChar letra) { return Segmento(lote, letra, titulo); }
};

// The frame of a remittance of fixed-width records built whole in memory:
// the account's file counter read and advanced, the titles in order (those
// numbered "0" passed over where the layout says), CR LF between records.
// A family states its headers, each title's records and its trailers.
class TnDestinoRegistros : public remessa::TnDestinoRem {
 public:
  void Gravar(const remessa::ValoresGravar& v) final;

  // The records of the last Gravar, as written (tests read them).
  const QStringList& Registros() const { return FRegistros; }

 protected:
  // Parameters the layout needs as numbers, checked before anything else.
  virtual void ValidarParametros(const remessa::ValoresGravar&) {}
  // The cash account's values the layout needs (a missing agreement refuses).
  virtual void ValidarConta(const Execucao&) {}
  virtual QStringList Cabecalhos(Execucao& e) = 0;
  // The current title's records.
  virtual QStringList DoTitulo(Execucao& e) = 0;
  virtual QStringList Trailers(Execucao& e) = 0;
  // The bank the records carry: the account's, in three digits.
  virtual QString Banco(const Execucao& e) const;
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

// The base of every CNAB 240 layout: a file header, one batch, the titles'
// segments and the trailers.
class TnDestinoCnab240 : public TnDestinoRegistros {
 protected:
  // Empty when the layout has no file header.
  virtual QString CabecalhoArquivo(Execucao& e) = 0;
  virtual QString CabecalhoLote(Execucao& e) = 0;
  virtual QStringList Segmentos(Execucao& e) = 0;
  // The default: TrailerLotePadrao.
  virtual QString TrailerLote(Execucao& e);
  // Empty when the layout has no file trailer; the default: TrailerArquivoPadrao.
  virtual QString TrailerArquivo(Execucao& e);
  // File trailer 30-35, the accounts for reconciliation: blank in most layouts.
  virtual QString ContasNoTrailer() const { return {}; }
  // A segment's positions 1-7: the bank and batch 1.
  virtual QString Lote(const Execucao& e) const { return Banco(e) + QStringLiteral("0001"); }

 private:
  QStringList Cabecalhos(Execucao& e) final;
  QStringList DoTitulo(Execucao& e) final { return Segmentos(e); }
  QStringList Trailers(Execucao& e) final;
};

// The layouts, as registered by class name.
// The standard's species with its accents, codes 1 to 20 but 18; and the same
// with two-digit codes and the later ones, to 30 and "Outros=99".
QString EspeciesAcentuadas();
QString EspeciesDoisDigitos();
// The species the SICOOB and BANCOOB 240 layouts share, "02" proposed.
remessa::Opcoes EspeciesSicoob();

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
