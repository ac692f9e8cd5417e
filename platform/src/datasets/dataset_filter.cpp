// Filter texts: comparisons of a field with a literal, "is [not] null",
// joined by and/or/not and parentheses. Anything else is refused.
#include "dataset_store.h"

namespace platform::detail {

// The kind decides which members count: Cmp uses col, op and literal, IsNull only col, And and Or
// both children, Not only a.
struct FilterExpr {
  enum Kind { Cmp, IsNull, And, Or, Not } kind = Cmp;
  int col = -1;
  QString op;
  QVariant literal;
  std::shared_ptr<FilterExpr> a, b;
};

namespace {

struct Token {
  enum Kind { Ident, Number, Text, Op, LParen, RParen, End } kind = End;
  QString text;
};

// Recursive descent parser: the constructor splits the text into tokens and analisar builds the
// tree from them. expressao calls conjuncao, which calls unario, so "or" binds loosest and "not"
// tightest: x = 1 or y = 2 and z = 3 becomes Or(x, And(y, z)).
class FilterParser {
 public:
  FilterParser(const QString& text, const Dataset& ds) : FTexto(text), FDataset(ds) { tokenizar(); }

  std::shared_ptr<FilterExpr> analisar() {
    auto e = expressao();
    // Without this check "x = 1 y" would be accepted and its tail silently ignored.
    if (atual().kind != Token::End) falhar(QStringLiteral("texto inesperado \"%1\"").arg(atual().text));
    return e;
  }

 private:
  [[noreturn]] void falhar(const QString& motivo) const {
    throw Error(QStringLiteral("Filtro inválido \"%1\": %2.").arg(FTexto, motivo));
  }

  void tokenizar() {
    int i = 0;
    const int n = FTexto.size();
    while (i < n) {
      const QChar c = FTexto[i];
      if (c.isSpace()) {
        ++i;
        continue;
      }
      // Keywords become Ident tokens like field names; palavra tells them apart later, by
      // position.
      if (c.isLetter() || c == QLatin1Char('_')) {
        int j = i;
        while (j < n && (FTexto[j].isLetterOrNumber() || FTexto[j] == QLatin1Char('_'))) ++j;
        FTokens.push_back({Token::Ident, FTexto.mid(i, j - i)});
        i = j;
      } else if (c.isDigit() || ((c == QLatin1Char('-')) && i + 1 < n && FTexto[i + 1].isDigit())) {
        // Starts past the first character, which may be the minus sign. A minus with no digit
        // after it never gets here and is refused as an unknown character. "1.2.3" stays one
        // token, left for converter to judge.
        int j = i + 1;
        while (j < n && (FTexto[j].isDigit() || FTexto[j] == QLatin1Char('.'))) ++j;
        FTokens.push_back({Token::Number, FTexto.mid(i, j - i)});
        i = j;
      } else if (c == QLatin1Char('\'')) {
        QString s;
        int j = i + 1;
        for (;; ++j) {
          if (j >= n) falhar(QStringLiteral("texto sem aspa de fechamento"));
          if (FTexto[j] == QLatin1Char('\'')) {
            // A doubled quote stands for one quote inside the text: 'a''b' yields a'b.
            if (j + 1 < n && FTexto[j + 1] == QLatin1Char('\'')) {
              s += QLatin1Char('\'');
              ++j;
              continue;
            }
            break;
          }
          s += FTexto[j];
        }
        FTokens.push_back({Token::Text, s});
        i = j + 1;
      } else if (c == QLatin1Char('(')) {
        FTokens.push_back({Token::LParen, c});
        ++i;
      } else if (c == QLatin1Char(')')) {
        FTokens.push_back({Token::RParen, c});
        ++i;
      } else {
        // Two-character operators come first; otherwise "<=" would be split into "<" and "=".
        static const char* ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
        bool achou = false;
        for (const char* op : ops) {
          const QString o = QString::fromLatin1(op);
          if (FTexto.mid(i, o.size()) == o) {
            // "!=" is stored as "<>", so avaliarFiltro has one spelling to test.
            FTokens.push_back({Token::Op, o == QLatin1String("!=") ? QStringLiteral("<>") : o});
            i += o.size();
            achou = true;
            break;
          }
        }
        if (!achou) falhar(QStringLiteral("caractere \"%1\" não aceito").arg(c));
      }
    }
    // The End token lets atual read without a bounds check. This holds because FPos advances only
    // after the current token was recognised as something other than End.
    FTokens.push_back({Token::End, QString()});
  }

  const Token& atual() const { return FTokens[FPos]; }
  // Keywords match in any letter case. A quoted 'or' is a Text token and never matches.
  bool palavra(const char* w) const {
    return atual().kind == Token::Ident && atual().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  std::shared_ptr<FilterExpr> juntar(FilterExpr::Kind k, std::shared_ptr<FilterExpr> a, std::shared_ptr<FilterExpr> b) {
    auto e = std::make_shared<FilterExpr>();
    e->kind = k;
    e->a = std::move(a);
    e->b = std::move(b);
    return e;
  }

  std::shared_ptr<FilterExpr> expressao() {
    auto e = conjuncao();
    while (palavra("or")) {
      // Folding into e groups repeated operators from the left.
      ++FPos;
      e = juntar(FilterExpr::Or, e, conjuncao());
    }
    return e;
  }

  std::shared_ptr<FilterExpr> conjuncao() {
    auto e = unario();
    while (palavra("and")) {
      ++FPos;
      e = juntar(FilterExpr::And, e, unario());
    }
    return e;
  }

  std::shared_ptr<FilterExpr> unario() {
    if (palavra("not")) {
      ++FPos;
      // Calls unario again, so "not" covers just the next condition or parenthesis and "not not"
      // works: not x = 1 and y = 2 is And(Not(x), y).
      return juntar(FilterExpr::Not, unario(), nullptr);
    }
    if (atual().kind == Token::LParen) {
      ++FPos;
      auto e = expressao();
      if (atual().kind != Token::RParen) falhar(QStringLiteral("falta \")\""));
      ++FPos;
      // Parentheses leave no node of their own; the shape of the tree already carries the
      // grouping.
      return e;
    }
    return condicao();
  }

  std::shared_ptr<FilterExpr> condicao() {
    if (atual().kind != Token::Ident) falhar(QStringLiteral("esperado o nome de um campo"));
    // The name is resolved to a column number once, so evaluating a row needs no lookup by name.
    const Field* f = FDataset.findField(atual().text);
    if (!f) falhar(QStringLiteral("campo \"%1\" não encontrado").arg(atual().text));
    ++FPos;
    auto e = std::make_shared<FilterExpr>();
    e->col = f->index();
    if (palavra("is")) {
      ++FPos;
      bool negar = false;
      if (palavra("not")) {
        ++FPos;
        negar = true;
      }
      if (!palavra("null")) falhar(QStringLiteral("esperado \"null\""));
      ++FPos;
      e->kind = FilterExpr::IsNull;
      // "is not null" is stored as Not over IsNull, which spares a separate kind.
      return negar ? juntar(FilterExpr::Not, e, nullptr) : e;
    }
    if (atual().kind != Token::Op) falhar(QStringLiteral("esperado um operador de comparação"));
    e->op = atual().text;
    ++FPos;
    // Only a literal may follow the operator, so comparing two fields is refused.
    if (atual().kind != Token::Number && atual().kind != Token::Text) falhar(QStringLiteral("esperado um valor"));
    try {
      // The literal takes the field's type here, once, and a value the field cannot hold is
      // reported while compiling instead of at every row.
      e->literal = f->converter(atual().text);
    } catch (const Error& err) {
      falhar(err.mensagem());
    }
    ++FPos;
    return e;
  }

  QString FTexto;
  const Dataset& FDataset;
  std::vector<Token> FTokens;
  size_t FPos = 0;
};

}  // namespace

// The parser is a temporary; the tree keeps column numbers and converted literals, with no
// reference to the dataset.
std::shared_ptr<FilterExpr> compilarFiltro(const QString& text, const Dataset& ds) {
  return FilterParser(text, ds).analisar();
}

// defs and the row must follow the column order of the dataset the filter was compiled for, since
// the tree holds only indexes. Nulls give plain false, not a third state: with x null, x <> 1 is
// false but not (x = 1) is true.
bool avaliarFiltro(const FilterExpr& e, const DatasetRow& r, const QList<FieldDef>& defs) {
  switch (e.kind) {
    case FilterExpr::And:
      return avaliarFiltro(*e.a, r, defs) && avaliarFiltro(*e.b, r, defs);
    case FilterExpr::Or:
      return avaliarFiltro(*e.a, r, defs) || avaliarFiltro(*e.b, r, defs);
    case FilterExpr::Not:
      return !avaliarFiltro(*e.a, r, defs);
    case FilterExpr::IsNull:
      return !r.atual[e.col].isValid() || r.atual[e.col].isNull();
    case FilterExpr::Cmp:
      break;
  }
  const QVariant& v = r.atual[e.col];
  if (!v.isValid() || v.isNull()) return false;  // a null compares with nothing
  // Text is compared with letter case, whatever the index uses.
  const int c = compararValores(v, e.literal, defs[e.col].type, false);
  if (e.op == QLatin1String("=")) return c == 0;
  if (e.op == QLatin1String("<>")) return c != 0;
  if (e.op == QLatin1String("<")) return c < 0;
  if (e.op == QLatin1String(">")) return c > 0;
  if (e.op == QLatin1String("<=")) return c <= 0;
  // Only ">=" is left, as the tokenizer produces no other operator.
  return c >= 0;
}

}  // namespace platform::detail
