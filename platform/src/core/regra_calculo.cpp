#include <platform/error.h>
#include <platform/regra_calculo.h>

namespace platform {

namespace {

// Recursive descent over the text; with `valores` null it only checks.
class Analisador {
 public:
  Analisador(const QString& texto, const QStringList& variaveis, const QHash<QString, Decimal>* valores)
      : FTexto(texto), FVariaveis(variaveis), FValores(valores) {}

  bool Analisar(Decimal& resultado) {
    if (FTexto.trimmed().isEmpty()) return false;
    if (!Soma(resultado)) return false;
    Espacos();
    return FPos == FTexto.size();
  }

 private:
  void Espacos() {
    while (FPos < FTexto.size() && FTexto[FPos].isSpace()) ++FPos;
  }
  bool Soma(Decimal& r) {
    if (!Produto(r)) return false;
    for (;;) {
      Espacos();
      if (FPos >= FTexto.size()) return true;
      const QChar op = FTexto[FPos];
      if (op != QLatin1Char('+') && op != QLatin1Char('-')) return true;
      ++FPos;
      Decimal d;
      if (!Produto(d)) return false;
      r = op == QLatin1Char('+') ? r + d : r - d;
    }
  }
  bool Produto(Decimal& r) {
    if (!Fator(r)) return false;
    for (;;) {
      Espacos();
      if (FPos >= FTexto.size()) return true;
      const QChar op = FTexto[FPos];
      if (op != QLatin1Char('*') && op != QLatin1Char('/')) return true;
      ++FPos;
      Decimal d;
      if (!Fator(d)) return false;
      if (op == QLatin1Char('*'))
        r = (r * d).round(10, Rounding::HalfAwayFromZero);
      else if (FValores)
        r = r.divide(d, 10, Rounding::HalfAwayFromZero);  // throws on zero
    }
  }
  bool Fator(Decimal& r) {
    Espacos();
    if (FPos >= FTexto.size()) return false;
    const QChar c = FTexto[FPos];
    if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
      ++FPos;
      if (!Fator(r)) return false;
      if (c == QLatin1Char('-')) r = -r;
      return true;
    }
    if (c == QLatin1Char('(')) {
      ++FPos;
      if (++FProfundidade > 64 || !Soma(r)) return false;
      --FProfundidade;
      Espacos();
      if (FPos >= FTexto.size() || FTexto[FPos] != QLatin1Char(')')) return false;
      ++FPos;
      return true;
    }
    if (c.isDigit()) {
      const int inicio = FPos;
      bool separador = false;
      while (FPos < FTexto.size() && (FTexto[FPos].isDigit() || (!separador && (FTexto[FPos] == QLatin1Char(',') ||
                                                                                FTexto[FPos] == QLatin1Char('.'))))) {
        if (!FTexto[FPos].isDigit()) separador = true;
        ++FPos;
      }
      QString numero = FTexto.mid(inicio, FPos - inicio);
      numero.replace(QLatin1Char(','), QLatin1Char('.'));
      if (numero.endsWith(QLatin1Char('.'))) return false;
      const auto v = Decimal::tryParse(numero);
      if (!v) return false;
      r = *v;
      return true;
    }
    if (c.isLetter() || c == QLatin1Char('_')) {
      const int inicio = FPos;
      while (FPos < FTexto.size() && (FTexto[FPos].isLetterOrNumber() || FTexto[FPos] == QLatin1Char('_'))) ++FPos;
      const QString nome = FTexto.mid(inicio, FPos - inicio).toUpper();
      if (!FVariaveis.contains(nome)) return false;
      r = FValores ? FValores->value(nome) : Decimal(1);
      return true;
    }
    return false;
  }

  const QString& FTexto;
  const QStringList& FVariaveis;
  const QHash<QString, Decimal>* FValores;
  int FPos = 0;
  int FProfundidade = 0;
};

}  // namespace

void TnDMRegraBaseCalculo::Registrar(const QString& variavel) {
  const QString v = variavel.trimmed().toUpper();
  if (!v.isEmpty() && !FVariaveis.contains(v)) FVariaveis << v;
}

void TnDMRegraBaseCalculo::RegistrarKUX() {
  for (const char* v : {"VALOR", "VALORNOMINAL", "JURO", "MULTA", "DESCONTO", "TARIFA", "MOV"})
    Registrar(QLatin1String(v));
}

QStringList TnDMRegraBaseCalculo::Variaveis() const { return FVariaveis; }

bool TnDMRegraBaseCalculo::ValidarFormulaKUX(const QString& formula) const {
  Decimal r;
  try {
    return Analisador(formula, FVariaveis, nullptr).Analisar(r);
  } catch (const Error&) {
    return false;  // a number too large for the decimal
  }
}

Decimal TnDMRegraBaseCalculo::Calcular(const QString& formula, const QHash<QString, Decimal>& valores) const {
  QHash<QString, Decimal> maiusculas;
  for (auto it = valores.begin(); it != valores.end(); ++it) maiusculas.insert(it.key().toUpper(), it.value());
  Decimal r;
  if (!Analisador(formula, FVariaveis, &maiusculas).Analisar(r))
    throw Error(QStringLiteral("Fórmula inválida: %1").arg(formula));
  return r.round(2, Rounding::HalfAwayFromZero);
}

}  // namespace platform
