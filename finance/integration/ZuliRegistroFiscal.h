#pragma once
// Fixed-width records of the fiscal module's import files: each record is a
// table of fields {position, width, kind, value}; the writer checks that the
// fields follow each other and that every value fits its width. A number that
// does not fit (or a negative amount) refuses the record naming the field;
// a text longer than its field is cut.
#include <platform/decimal.h>
#include <platform/error.h>

#include <QString>
#include <optional>
#include <vector>

namespace zuli::fiscal {

enum class Tipo {
  Texto,     // blank-right, cut to the width
  TextoEsq,  // blank-left, cut to the width
  Zeros,     // zero-left digits; a longer value refuses the record
  Valor,     // an amount in the mask of its width and `decimais`; negative or too long refuses
  Fixo,      // a literal exactly as wide as the field
};

struct Campo {
  int posicao;  // 1-based
  int largura;
  Tipo tipo;
  QString nome;  // what a refusal names
  QString valor;
  int decimais = 2;
};

// A value that does not fit its field.
class ECampoFiscal : public platform::Error {
 public:
  ECampoFiscal(const QString& campo, const QString& mensagem) : Error(mensagem), FCampo(campo) {}
  const QString& campo() const { return FCampo; }

 private:
  QString FCampo;
};

// "00000000000.00"-style text of `valor` in `largura` characters with
// `decimais` places ("." as separator); nullopt when it is negative or longer.
std::optional<QString> FormatarValor(const platform::Decimal& valor, int largura, int decimais);

// The record's line (without line end). Raises ECampoFiscal for a value that
// does not fit, and platform::Error for a table whose positions do not follow.
QString MontarRegistro(const std::vector<Campo>& campos);

// The fields 1.. of a comma-separated record: the first `aspas` in quotes.
QString MontarRegistroCsv(const std::vector<Campo>& campos, int aspas);

}  // namespace zuli::fiscal
