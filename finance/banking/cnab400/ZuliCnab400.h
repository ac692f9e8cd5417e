#pragma once
// What every CNAB 400 file shares: records of exactly 400 characters, their
// field conventions, the writer that numbers them at 395-400 and ends each
// with CR LF in Windows-1252 bytes, and the template layout that writes a
// remittance and reads a return once for every bank of the family.
#include "../ZuliRemessaDados.h"
#include "../ZuliRetorno.h"

#include <platform/dataset.h>
#include <platform/decimal.h>

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringEncoder>

namespace zuli::cnab400 {

inline constexpr int Tamanho = 400;

// One record, blank until its fields are put; positions are 1-based, inclusive.
class Registro {
 public:
  Registro() : FTexto(Tamanho, u' ') {}
  // Left-aligned, blank-filled on the right, cut to the field.
  Registro& Texto(int de, int ate, const QString& t);
  // The text without accents, in upper case.
  Registro& TextoLimpo(int de, int ate, const QString& t);
  // Right-aligned, zero-filled; a longer number keeps its rightmost digits.
  Registro& Numero(int de, int ate, QStringView digitos);
  Registro& Numero(int de, int ate, const QString& digitos) { return Numero(de, ate, QStringView(digitos)); }
  Registro& Numero(int de, int ate, qint64 v);
  // Cents, rounded, zero-filled.
  Registro& Valor(int de, int ate, const platform::Decimal& v);
  // "ddmmyy", "000000" when there is none.
  Registro& Data(int de, int ate, const QDate& d);
  Registro& Data8(int de, int ate, const QDate& d);  // "ddmmyyyy"
  const QString& Conteudo() const { return FTexto; }

 private:
  QString FTexto;
};

// Only the digits of a text ("0" when there are none).
QString Digitos(const QString& t);

// Writes records in order, each numbered at 395-400 from 1.
class Escritor {
 public:
  explicit Escritor(QIODevice& saida) : FSaida(saida) {}
  // `quebra` false: the file ends right after this record (Caixa's trailer).
  void Escrever(Registro& r, bool quebra = true);
  int Sequencial() const { return FSequencial; }

 private:
  QIODevice& FSaida;
  int FSequencial = 1;
  QStringEncoder FCp1252{"Windows-1252"};
  QByteArray FBytes;  // one record's bytes, reused from record to record
};

// The CNAB 400 template: Gravar and the reading of a return written once,
// the bank's records and fields by its virtuals.
class TZuliRemDestCNAB400 : public zuli::retorno::ComRetorno<zuli::remessa::TnDestinoRem> {
 public:
  void Gravar(const zuli::remessa::ValoresGravar& v) override;
  Leitura LerArquivo(const QString& caminho, const QString& tipoCobranca) override;

  // The remittance: the records of the bank, from the current row.
  virtual int PegarCodigoBanco() const = 0;
  virtual void MontarHeader(Escritor& w, const platform::Dataset& ds, const zuli::remessa::ValoresGravar& v,
                            qint64 numeroArquivo) = 0;
  virtual void MontarDetalhe(Escritor& w, const platform::Dataset& ds, const zuli::remessa::ValoresGravar& v) = 0;
  virtual void MontarTrailer(Escritor& w, const platform::Dataset& ds, const zuli::remessa::ValoresGravar& v);

  // The return: whether a line is a title, and the title it gives.
  virtual bool EhLinhaDetalhe(const QString& linha) const { return linha.startsWith(u'1'); }
  virtual zuli::retorno::TituloRetorno TratarLinhaRetorno(const QString& linha, int numeroLinha) = 0;
  // The file's cash accounts; the default takes the bank, agency and account
  // that PegarAgenciaRetorno and PegarContaRetorno read.
  virtual QList<int> PegarCaixasConta(const QStringList& linhas);
  virtual int PegarAgenciaRetorno(const QStringList& linhas) = 0;
  virtual qint64 PegarContaRetorno(const QStringList& linhas) = 0;

  // The interest per day for _AJuro "1" (monthly rate over the value / 30)
  // and "2" (the rate itself); 0 otherwise.
  // For the banks whose line shows the title's value whatever happened to it:
  // only a settlement occurrence ("06", "07", "08", "15", "17") settles, any
  // other (an entry confirmed, a refusal, a write-off) is listed.
  static void SoLiquidacao(zuli::retorno::TituloRetorno& t);

  // Every cash account of the bank, for the banks whose return names no account.
  static QList<int> CaixasDoBanco(int banco);

  static platform::Decimal PegarValorJuroDia(const QString& juro, const platform::Decimal& valor,
                                             const platform::Decimal& taxa);

 protected:
  // An empty remittance still leaves its (empty) file; the record-based banks leave none.
  virtual bool ArquivoSemTitulos() const { return true; }
  QString FCampoContador = QStringLiteral("NUMEROARQREM");
};

// The banks of the family, as their registrars create them.
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarItau400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarBradesco400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarSicredi400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarMercantil400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarNordeste400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarUnibanco400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarBanrisul400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarBanrisulSacado();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarBesc400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarSicoobBradesco400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarUnicredBra400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarUnicred400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarBancoob400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarCef400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarCefSigcb400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarSafra400();
std::unique_ptr<zuli::remessa::TnDestinoRem> CriarUniprime400();

}  // namespace zuli::cnab400
