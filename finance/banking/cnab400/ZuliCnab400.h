#pragma once
// What every CNAB 400 file shares: records of exactly 400 characters, their
// field conventions, the writer that numbers them at 395-400 and ends each
// with CR LF in Windows-1252 bytes, and the template layout that writes a
// remittance and reads a return once for every bank of the family.
#include "../ZuliRemessaDados.h"
#include "../ZuliRetorno.h"

#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/registrofixo.h>
#include <platform/text.h>

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QStringEncoder>

#include <optional>

namespace zuli::cnab400 {

inline constexpr int Tamanho = 400;

// A record's rows in position order, {first position, width, kind, value},
// from 1 to 394: the writer puts the record's sequence at 395-400.
using Campos = QList<platform::registro::Campo>;
using ValorCampo = platform::registro::Valor;

// One record written field by field at stated positions, 1-based and
// inclusive, the rest blank: for a field or two outside a layout's table.
class Registro {
 public:
  Registro() : FTexto(Tamanho, u' ') {}
  // Left-aligned, blank-filled on the right, cut to the field.
  Registro& Texto(int de, int ate, const QString& t) { return Por(de, ate, platform::registro::Ajuste::Texto, t); }
  // The text without accents, in upper case.
  Registro& TextoLimpo(int de, int ate, const QString& t);
  // Right-aligned, zero-filled; a longer number keeps its rightmost digits.
  Registro& Numero(int de, int ate, const QString& digitos) {
    return Por(de, ate, platform::registro::Ajuste::Numero, digitos);
  }
  Registro& Numero(int de, int ate, qint64 v) { return Por(de, ate, platform::registro::Ajuste::Numero, v); }
  // Cents, rounded, zero-filled.
  Registro& Valor(int de, int ate, const platform::Decimal& v) {
    return Por(de, ate, platform::registro::Ajuste::Centavos, v);
  }
  // "ddmmyy", "000000" when there is none.
  Registro& Data(int de, int ate, const QDate& d) { return Por(de, ate, platform::registro::Ajuste::DataCurta, d); }
  const QString& Conteudo() const { return FTexto; }

 private:
  Registro& Por(int de, int ate, platform::registro::Ajuste ajuste, const ValorCampo& valor);
  QString FTexto;
};

// Writes records in order, each numbered at 395-400 from 1, handing them to
// the file some sixty kilobytes at a time: Despejar after the last one.
class Escritor {
 public:
  explicit Escritor(QIODevice& saida) : FSaida(saida) {}
  // `quebra` false: the file ends right after this record (Caixa's trailer).
  // A table whose rows do not follow each other up to 394 is the layout's
  // fault and stops the file; so does a value longer than a field that must
  // hold it whole, named with the record's context (only a free text, kind
  // A, is cut to its field).
  void Escrever(Campos r, bool quebra = true);
  // What the next records are for, in a refusal: the header, a title, the trailer.
  void Contexto(const QString& c) {
    FContexto = c;
    FTitulo.reset();
  }
  // A title's, by its document: its text is made only for a refusal.
  void ContextoTitulo(const QString& documento) { FTitulo = documento; }
  // What is held goes to the file; raises when the file refuses it.
  void Despejar();
  int Sequencial() const { return FSequencial; }

 private:
  QIODevice& FSaida;
  int FSequencial = 1;
  QStringEncoder FCp1252{"Windows-1252"};
  QByteArray FBytes;  // the records not yet handed to the file
  QString FContexto;
  std::optional<QString> FTitulo;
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

  // The return: whether a line is a title, and the title it gives; the
  // default reads the standard positions of PosicoesRetorno.
  virtual bool EhLinhaDetalhe(const QString& linha) const { return linha.startsWith(u'1'); }
  virtual zuli::retorno::TituloRetorno TratarLinhaRetorno(const QString& linha, int numeroLinha);
  // The file's cash accounts; the default takes the bank, agency and account
  // that PegarAgenciaRetorno and PegarContaRetorno read, or every account of
  // the bank when the return names none (ContaRetorno().linha 0).
  virtual QList<int> PegarCaixasConta(const QStringList& linhas);
  virtual int PegarAgenciaRetorno(const QStringList& linhas);
  virtual qint64 PegarContaRetorno(const QStringList& linhas);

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
  // The kinds of a record's rows.
  static constexpr auto N = platform::registro::Ajuste::Numero;
  static constexpr auto A = platform::registro::Ajuste::Texto;          // a free text, cut to the field
  static constexpr auto AI = platform::registro::Ajuste::TextoInteiro;  // a text that must fit (a code, a number)
  static constexpr auto D = platform::registro::Ajuste::DataCurta;      // ddmmyy
  static constexpr auto D8 = platform::registro::Ajuste::DataLonga;     // ddmmyyyy
  static constexpr auto V = platform::registro::Ajuste::Centavos;

  // Where a return's detail carries its fields, 1-based and inclusive; {0, 0}: not read.
  struct Faixa {
    int de = 0, ate = 0;
  };
  struct PosicoesRetorno {
    Faixa nossoNumero{63, 70};
    Faixa valorTitulo{153, 165};  // checked, not kept
    Faixa valorPago{254, 266};
    Faixa tarifa{176, 188};
    Faixa desconto{241, 253};
    Faixa juros{267, 279};
    Faixa data{111, 116};
  };
  virtual PosicoesRetorno Posicoes() const { return {}; }
  // The title at those positions, its occurrence at 109-110.
  static zuli::retorno::TituloRetorno LerTitulo(const QString& linha, int n, const PosicoesRetorno& p);
  // Where the return names its agency and account: the line (1: the header,
  // 2: the first detail; 0: it names none) and the fields.
  struct PosicoesConta {
    int linha = 0;
    Faixa agencia, conta;
    int banco = 0;  // whose accounts are looked in; 0: the layout's
  };
  virtual PosicoesConta ContaRetorno() const { return {}; }

  // CNAB 400's common records (ZuliCnab400Padrao.cpp), rows 1-394 with every
  // position stated, in the values most banks write: a bank takes them and
  // states, with Trocar, only its rows that differ. The header names the bank
  // (its code, and `nome`) and is dated by the clock; the detail is the current row's.
  Campos HeaderPadrao(const platform::Dataset& ds, const QString& nome) const;
  Campos DetalhePadrao(const platform::Dataset& ds, const zuli::remessa::ValoresGravar& v) const;
  // `base` with the bank's rows in place of those of the same span (a run of
  // rows following each other takes the place of the rows it covers); a row
  // that does not meet the base's rows at both ends raises, a fault of the table.
  static Campos Trocar(const Campos& base, const Campos& linhas);

  // The current row's fields, by name.
  static QString Texto(const platform::Dataset& ds, const char* nome);
  static QDate DataDe(const platform::Dataset& ds, const char* nome);
  static platform::Decimal ValorDe(const platform::Dataset& ds, const char* nome);  // 0 when null
  static qint64 Inteiro(const platform::Dataset& ds, const char* nome);             // 0 when null
  // The text without accents, in upper case.
  static QString Limpo(const QString& t);
  // The payer's CEP, eight digits, zero-filled on the right.
  static QString Cep(const platform::Dataset& ds);
  // Street type, street and the house number ("SN" when none), each followed by a blank.
  static QString EnderecoComNumero(const platform::Dataset& ds);
  // The payer's rows 219-314 as most banks write them: registration type and
  // number, name and this address, accents removed and in upper case.
  static Campos Pagador(const platform::Dataset& ds, const QString& endereco);
  // The interest per day of the title for the run's _AJuro.
  static platform::Decimal JuroDia(const zuli::remessa::ValoresGravar& v, const platform::Dataset& ds);
  // Whether the run chose no fine ("0" or nothing).
  static bool SemMulta(const zuli::remessa::ValoresGravar& v);

  // An empty remittance still leaves its (empty) file; the record-based banks leave none.
  virtual bool ArquivoSemTitulos() const { return true; }
  QString FCampoContador = QStringLiteral("NUMEROARQREM");
};

// The banks of the family, as their registrars create them.
// Bradesco's species, which its correspondents' layouts offer too; "12" proposed.
zuli::remessa::Opcoes EspeciesBradesco();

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
