#include <platform/inscricao.h>
#include <platform/error.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <QHash>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace platform {

// ---- encodings ---------------------------------------------------------------

namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : FHandle(iconv_open(to, from)) {
    if (FHandle == reinterpret_cast<iconv_t>(-1))
      throw Error(QStringLiteral("Conversão de %1 para %2 indisponível.")
                      .arg(QString::fromLatin1(from), QString::fromLatin1(to)));
  }
  ~Iconv() { iconv_close(FHandle); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of `in`; on a character it cannot convert returns false and
  // sets `falhaEm` to its byte offset in `in`.
  bool converter(const QByteArray& in, QByteArray& out, qsizetype& falhaEm) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
      if (iconv(FHandle, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
        if (errno == E2BIG) {
          const qsizetype used = dst - out.data();
          out.resize(out.size() * 2);
          dst = out.data() + used;
          dstLeft = size_t(out.size() - used);
          continue;
        }
        falhaEm = src - in.constData();
        out.resize(dst - out.data());
        return false;
      }
    }
    out.resize(dst - out.data());
    return true;
  }

 private:
  iconv_t FHandle;
};

// Windows-1252 both ways, drawn from iconv once. The five bytes the code page
// leaves undefined map to the code point of the same number, as Windows does.
struct TabelaCp1252 {
  std::array<char32_t, 256> FDecodifica{};
  QHash<char32_t, char> FCodifica;

  TabelaCp1252() {
    Iconv conv("UTF-32LE", "CP1252");
    for (int b = 0; b < 256; ++b) {
      QByteArray out;
      qsizetype falha = 0;
      char32_t cp = char32_t(b);
      if (conv.converter(QByteArray(1, char(b)), out, falha) && out.size() == 4)
        cp = char32_t(uchar(out[0])) | char32_t(uchar(out[1])) << 8 | char32_t(uchar(out[2])) << 16 |
             char32_t(uchar(out[3])) << 24;
      FDecodifica[b] = cp;
      FCodifica.insert(cp, char(b));
    }
  }
};

}  // namespace

static const TabelaCp1252& tabelaCp1252() {
  static const TabelaCp1252 t;
  return t;
}

QByteArray toCp1252(const QString& texto) {
  const auto& t = tabelaCp1252();
  QByteArray out;
  out.reserve(texto.size());
  for (char32_t cp : texto.toUcs4()) {
    if (cp < 0x80) {
      out += char(cp);
      continue;
    }
    if (auto it = t.FCodifica.constFind(cp); it != t.FCodifica.cend()) {
      out += it.value();
      continue;
    }
    const QString limpo = Nutil::LimparAcentuacao(QString::fromUcs4(&cp, 1));
    for (char32_t c : limpo.toUcs4()) {
      auto it = t.FCodifica.constFind(c);
      out += (c < 0x80) ? char(c) : (it != t.FCodifica.cend() ? it.value() : '?');
    }
  }
  return out;
}

QString fromCp1252(const QByteArray& bytes) {
  const auto& t = tabelaCp1252();
  // Every character of the code page is in the BMP: one UTF-16 unit a byte,
  // written in place (a whole file passes here, no second copy of it).
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (char b : bytes) *d++ = QChar(char16_t(t.FDecodifica[uchar(b)]));
  return out;
}

QByteArray toLatin1Strict(const QString& texto) {
  const QByteArray utf8 = texto.toUtf8();
  QByteArray out;
  qsizetype falha = 0;
  if (!Iconv("ISO-8859-1", "UTF-8").converter(utf8, out, falha)) {
    const QString resto = QString::fromUtf8(utf8.mid(falha));
    const QString caractere =
        resto.isEmpty() ? QString() : QString(resto.at(0).isHighSurrogate() ? resto.left(2) : resto.left(1));
    throw Error(QStringLiteral("O caractere \"%1\" não pode ser gravado em ISO-8859-1.").arg(caractere));
  }
  return out;
}

QString fromIso88591(const QByteArray& bytes) {
  QByteArray out;
  qsizetype falha = 0;
  Iconv("UTF-8", "ISO-8859-1").converter(bytes, out, falha);  // every byte is a character
  return QString::fromUtf8(out);
}

// ---- Nutil -------------------------------------------------------------------

namespace Nutil {

QString PreencherEsquerda(const QString& texto, int tamanho, QChar preenchimento) {
  if (tamanho <= 0) return QString();
  if (texto.size() >= tamanho) return texto.right(tamanho);
  return QString(tamanho - texto.size(), preenchimento) + texto;
}

QString PreencherDireita(const QString& texto, int tamanho, QChar preenchimento) {
  if (tamanho <= 0) return QString();
  if (texto.size() >= tamanho) return texto.left(tamanho);
  return texto + QString(tamanho - texto.size(), preenchimento);
}

QString ZerosEsquerda(const QString& texto, int tamanho) { return PreencherEsquerda(texto, tamanho, u'0'); }

QString LimparAcentuacao(const QString& texto) {
  const QString decomposto = texto.normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(decomposto.size());
  for (QChar c : decomposto) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    if (c == u'\u00BA')
      c = u'o';
    else if (c == u'\u00AA')
      c = u'a';
    out += c;
  }
  return out.normalized(QString::NormalizationForm_C);
}

qint64 LimparStrToInteger(const QString& texto, qint64 padrao) {
  qint64 valor = 0;
  bool temDigito = false;
  for (QChar c : texto) {
    if (c < u'0' || c > u'9') continue;
    if (__builtin_mul_overflow(valor, qint64(10), &valor) ||
        __builtin_add_overflow(valor, qint64(c.unicode() - u'0'), &valor))
      return padrao;
    temDigito = true;
  }
  return temDigito ? valor : padrao;
}

static bool ehLetraOuDigitoAscii(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString LimparStrToAlphaNumeric(const QString& texto, const QString& extra, bool serie, const QString& substituto) {
  const QString semAcento = LimparAcentuacao(texto);
  QString out;
  for (QChar c : semAcento) {
    if (serie) {
      if (c.isLetter() && ehLetraOuDigitoAscii(c)) out += c;
    } else if (ehLetraOuDigitoAscii(c) || extra.contains(c)) {
      out += c;
    } else {
      out += substituto;
    }
  }
  return out;
}

QString LimparString(QString& texto, bool semAcento, bool maiusculas, bool somenteAlfaNumerico) {
  QString s;
  for (QChar c : texto) s += (c.category() == QChar::Other_Control) ? u' ' : c;
  if (semAcento) s = LimparAcentuacao(s);
  if (maiusculas) s = s.toUpper();
  if (somenteAlfaNumerico) {
    QString f;
    for (QChar c : s)
      if (c.isLetterOrNumber() || c == u' ' || QStringView(u".,-/").contains(c)) f += c;
    s = f;
  }
  texto = s.simplified();
  return texto;
}

QStringList StrToStrArray(const QString& texto, const QString& separador) {
  if (texto.isEmpty()) return {};
  return texto.split(separador);
}

QString StrArrayToStr(const QStringList& lista, const QString& separador) { return lista.join(separador); }

QString& Add(QString& lista, const QString& item, const QString& separador, bool ignorarVazio) {
  if (ignorarVazio && item.isEmpty()) return lista;
  if (!lista.isEmpty()) lista += separador;
  lista += item;
  return lista;
}

QString TemDados(const QString& antes, const QString& texto, const QString& depois) {
  return texto.isEmpty() ? QString() : antes + texto + depois;
}

bool InStrArray(const QString& valor, const QStringList& lista, bool ignorarCaixa) {
  return lista.contains(valor, ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString PegarProximoToken(QString& texto, const QString& separador) {
  const qsizetype p = separador.isEmpty() ? -1 : texto.indexOf(separador);
  QString token;
  if (p < 0) {
    token = texto;
    texto.clear();
  } else {
    token = texto.left(p);
    texto.remove(0, p + separador.size());
  }
  return token;
}

int ContarQtdeChar(QChar caractere, const QString& texto, bool ignorarCaixa) {
  return int(texto.count(caractere, ignorarCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive));
}

// Start and end of the piece between the markers, or false.
static bool acharEntre(const QString& texto, const QString& inicio, const QString& fim, qsizetype& de, qsizetype& ate) {
  const qsizetype i = texto.indexOf(inicio);
  if (i < 0) return false;
  de = i + inicio.size();
  ate = texto.indexOf(fim, de);
  return ate >= 0;
}

QString PegarTextoEntre(const QString& texto, const QString& inicio, const QString& fim) {
  qsizetype de = 0, ate = 0;
  if (!acharEntre(texto, inicio, fim, de, ate)) return QString();
  return texto.mid(de, ate - de);
}

QString RecortarEntre(QString& texto, const QString& inicio, const QString& fim) {
  qsizetype de = 0, ate = 0;
  if (!acharEntre(texto, inicio, fim, de, ate)) return QString();
  const QString piece = texto.mid(de, ate - de);
  const qsizetype comeco = de - inicio.size();
  texto.remove(comeco, ate + fim.size() - comeco);
  return piece;
}

QStringList WordWrapString(const QString& texto, int largura) {
  QStringList linhas;
  if (largura <= 0) return {texto};
  for (const QString& paragrafo : QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
    QString resto = paragrafo;
    while (resto.size() > largura) {
      qsizetype corte = resto.lastIndexOf(u' ', largura);
      if (corte <= 0) {
        linhas << resto.left(largura);
        resto = resto.mid(largura);
      } else {
        linhas << resto.left(corte).trimmed();
        resto = resto.mid(corte + 1);
      }
    }
    linhas << resto;
  }
  return linhas;
}

// Delphi's letters to Qt's: "m" is the month except right after an hour,
// where it means minutes; "n" is always minutes; "a" (ano) is the year.
static QString padraoQt(const QString& padrao) {
  QString out;
  bool depoisDeHora = false;
  for (qsizetype i = 0; i < padrao.size();) {
    const QChar c = padrao[i].toLower();
    qsizetype n = 1;
    while (i + n < padrao.size() && padrao[i + n].toLower() == c) ++n;
    const QString run(n, c);
    if (c == u'y' || c == u'a') {
      out += QString(n, u'y');
    } else if (c == u'd' || c == u's' || c == u'z') {
      out += run;
    } else if (c == u'h') {
      out += run;
      depoisDeHora = true;
    } else if (c == u'n' || (c == u'm' && depoisDeHora)) {
      out += QString(n, u'm');
      depoisDeHora = false;
    } else if (c == u'm') {
      out += QString(n, u'M');
    } else if (c.isLetter()) {
      out += u'\'' + padrao.mid(i, n) + u'\'';
    } else {
      out += padrao.mid(i, n);
    }
    i += n;
  }
  return out;
}

QDateTime nStrToDateFmt(const QString& padrao, const QString& texto) {
  const QString fmt = padraoQt(padrao);
  QDateTime dt = QDateTime::fromString(texto.trimmed(), fmt);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(texto.trimmed(), fmt);
    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
  }
  if (!dt.isValid()) throw Error(QStringLiteral("\"%1\" não é uma data válida no formato \"%2\".").arg(texto, padrao));
  return dt;
}

QString SoDigitos(const QString& texto) {
  QString out;
  out.reserve(texto.size());
  for (QChar c : texto)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

QString SoDigitosOuZero(const QString& texto) {
  const QString d = SoDigitos(texto);
  return d.isEmpty() ? QStringLiteral("0") : d;
}

bool SoTemDigitos(const QString& texto) {
  return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Modulo-11 check digit over the weights given, as both CPF and CNPJ use it.
static int digitoModulo11(const QString& base, const QList<int>& pesos) {
  int soma = 0;
  for (qsizetype i = 0; i < base.size(); ++i) soma += (base[i].unicode() - u'0') * pesos[i];
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

QString DigitosCPF(const QString& base9) {
  if (base9.size() != 9 || !SoTemDigitos(base9)) return QString();
  const int d1 = digitoModulo11(base9, {10, 9, 8, 7, 6, 5, 4, 3, 2});
  const int d2 = digitoModulo11(base9 + QString::number(d1), {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
  return QString::number(d1) + QString::number(d2);
}

QString DigitosCNPJ(const QString& base12) {
  // Alphanumeric CNPJ: each character counts as its code minus 48, so digits keep their value.
  if (base12.size() != 12) return QString();
  for (QChar c : base12)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return QString();
  const int d1 = digitoModulo11(base12, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  const int d2 = digitoModulo11(base12 + QString::number(d1), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return QString::number(d1) + QString::number(d2);
}

static bool todosIguais(const QString& s) { return !s.isEmpty() && s.count(s[0]) == s.size(); }

static bool ehFormatoDeDirecao(char16_t u) {
  return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

static QString codigo(char16_t u) { return QStringLiteral("U+%1").arg(int(u), 4, 16, QLatin1Char('0')).toUpper(); }

QString RecusaDoTextoDeFora(const QString& texto, const QString& campo, bool multilinha) {
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t u = texto.at(i).unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < texto.size() && QChar::isLowSurrogate(texto.at(i + 1).unicode())) {
      ++i;
      continue;
    }
    if (QChar::isSurrogate(u))
      return QStringLiteral("O campo \"%1\" contém um caractere incompleto (%2 sem o seu par UTF-16).")
          .arg(campo, codigo(u));
    if (u == u'\n' || u == u'\r') {
      if (multilinha) continue;
      return QStringLiteral("O campo \"%1\" contém uma quebra de linha, mas tem uma linha só.").arg(campo);
    }
    if (u == u'\t' && multilinha) continue;
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      return QStringLiteral("O campo \"%1\" contém o caractere de controle %2, que não é aceito.")
          .arg(campo, codigo(u));
    if (ehFormatoDeDirecao(u))
      return QStringLiteral("O campo \"%1\" contém o caractere de direção do texto %2, que não é aceito.")
          .arg(campo, codigo(u));
  }
  return {};
}

void ConferirTextoDeFora(const QString& texto, const QString& campo, bool multilinha) {
  if (const QString recusa = RecusaDoTextoDeFora(texto, campo, multilinha); !recusa.isEmpty()) throw Error(recusa);
}

// The length of the well-formed UTF-8 sequence at `i` (a non-ASCII lead
// byte), 0 when there is none.
static int sequenciaUtf8(const QByteArray& b, qsizetype i) {
  const uchar c = uchar(b[i]);
  int n = 0;
  uchar de = 0x80, ate = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 2;
    if (c == 0xE0) de = 0xA0;
    if (c == 0xED) ate = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 3;
    if (c == 0xF0) de = 0x90;
    if (c == 0xF4) ate = 0x8F;
  } else {
    return 0;
  }
  if (i + n >= b.size()) return 0;
  for (int k = 1; k <= n; ++k) {
    const uchar d = uchar(b[i + k]);
    if (d < (k == 1 ? de : 0x80) || d > (k == 1 ? ate : 0xBF)) return 0;
  }
  return n + 1;
}

void ConferirCodificacaoUnica(const QByteArray& bytes) {
  enum Tipo { Ascii, Utf8, Outra };
  Tipo doArquivo = Ascii;
  int linha = 1;
  bool utf8 = false, outra = false;
  const auto fimDeLinha = [&] {
    const Tipo t = utf8 && outra ? Outra : utf8 ? Utf8 : outra ? Outra : Ascii;
    if ((utf8 && outra) || (t != Ascii && doArquivo != Ascii && t != doArquivo))
      throw Error(QStringLiteral("O arquivo mistura UTF-8 e Windows-1252: a linha %1 %2. Salve o arquivo inteiro"
                                 " numa só codificação.")
                      .arg(linha)
                      .arg(utf8 && outra ? QStringLiteral("tem as duas codificações")
                                         : QStringLiteral("não está na codificação das linhas anteriores")));
    if (doArquivo == Ascii) doArquivo = t;
    utf8 = outra = false;
  };
  for (qsizetype i = 0; i < bytes.size();) {
    const uchar c = uchar(bytes[i]);
    if (c == '\n') {
      fimDeLinha();
      ++linha;
      ++i;
    } else if (c < 0x80) {
      ++i;
    } else if (const int n = sequenciaUtf8(bytes, i)) {
      utf8 = true;
      i += n;
    } else {
      outra = true;
      ++i;
    }
  }
  fimDeLinha();
}

QString TextoVisivel(const QString& texto) {
  QString out;
  out.reserve(texto.size());
  for (const QChar c : texto) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u != 0x7F) {
      out += c;
      continue;
    }
    switch (u) {
      case u'\r':
        out += QStringLiteral("\\r");
        break;
      case u'\n':
        out += QStringLiteral("\\n");
        break;
      case u'\t':
        out += QStringLiteral("\\t");
        break;
      default:
        out += QStringLiteral("\\x") + QString::number(int(u), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
  }
  return out;
}

bool EhEnderecoEmail(const QString& texto) {
  static const QRegularExpression endereco(QStringLiteral("^[^@;,\\s]+@[^@;,\\s.]+(\\.[^@;,\\s.]+)+$"));
  return endereco.match(texto).hasMatch();
}

namespace {

// The weighted sum of `n` digits from the left, weights as given.
int SomaPesos(const QString& d, std::initializer_list<int> pesos) {
  int soma = 0, i = 0;
  for (const int p : pesos) soma += d.at(i++).digitValue() * p;
  return soma;
}

int Dv11(int soma) {
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

QString PosicoesDaMascara(const QString& mascara) { return mascara.section(QLatin1Char(';'), 0, 0); }
bool EhPosicao(QChar c) {
  return c == u'9' || c == u'0' || c == u'#' || c == u'A' || c == u'a' || c == u'L' || c == u'l';
}

}  // namespace

bool ValidarInscrEstSINTEGRA(const QString& texto, const QString& mascara, const QString& uf) {
  const QString t = texto.trimmed().toUpper();
  if (t.isEmpty() || t == QLatin1String("ISENTO")) return true;
  const QString estado = uf.trimmed().toUpper();
  // Only SP's rural producers begin with a letter.
  for (int i = 0; i < t.size(); ++i) {
    const QChar c = t.at(i);
    if (c.isDigit() || c == u'.' || c == u'-' || c == u'/' || c == u' ') continue;
    if (!(c == u'P' && i == 0 && estado == QLatin1String("SP"))) return false;
  }
  const QString d = SoDigitos(t);
  const auto digito = [&d](int i) { return d.at(i).digitValue(); };
  if (estado == QLatin1String("SC")) {
    return d.size() == 9 && Dv11(SomaPesos(d, {9, 8, 7, 6, 5, 4, 3, 2})) == digito(8);
  }
  if (estado == QLatin1String("PR")) {
    return d.size() == 10 && Dv11(SomaPesos(d, {3, 2, 7, 6, 5, 4, 3, 2})) == digito(8) &&
           Dv11(SomaPesos(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == digito(9);
  }
  if (estado == QLatin1String("RS")) {
    if (d.size() != 10) return false;
    const int dv = 11 - SomaPesos(d, {2, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    return (dv >= 10 ? 0 : dv) == digito(9);
  }
  if (estado == QLatin1String("SP")) {
    if (t.startsWith(u'P'))  // rural producer: P, 8 digits, check digit, 3 more
      return d.size() == 12 && SomaPesos(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == digito(8);
    return d.size() == 12 && SomaPesos(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10 == digito(8) &&
           SomaPesos(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == digito(11);
  }
  const QString m = PosicoesDaMascara(mascara);
  if (m.trimmed().isEmpty()) return !d.isEmpty();
  int posicoes = 0;
  for (const QChar c : m)
    if (EhPosicao(c)) ++posicoes;
  return d.size() == posicoes;
}

QString FormatarConteudoMascara(const QString& mascara, const QString& texto) {
  const QString m = PosicoesDaMascara(mascara);
  if (m.trimmed().isEmpty()) return texto;
  QString valor;
  for (const QChar c : texto)
    if (c.isLetterOrNumber()) valor += c;
  QString r;
  int i = 0;
  for (const QChar c : m) {
    if (!EhPosicao(c)) {
      r += c;
      continue;
    }
    if (i >= valor.size()) return texto;
    r += valor.at(i++);
  }
  return i == valor.size() ? r : texto;
}

bool ValidarCPF(const QString& texto) {
  const QString d = SoDigitos(texto);
  if (d.size() != 11 || todosIguais(d)) return false;
  return DigitosCPF(d.left(9)) == d.right(2);
}

bool ValidarCNPJ(const QString& texto) {
  QString c;
  for (QChar ch : texto.toUpper())
    if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z')) c += ch;
  if (c.size() != 14 || todosIguais(c) || SoDigitos(c.right(2)) != c.right(2)) return false;
  return DigitosCNPJ(c.left(12)) == c.right(2);
}

bool ValidarInscrFederal(int tipo, const QString& texto) {
  switch (tipo) {
    case 0:
      return ValidarCNPJ(texto);
    case 1:
      return ValidarCPF(texto);
    default:
      return false;
  }
}

// Puts the characters of `valor` into the '#' places of `mascara`.
static QString aplicarMascara(const QString& valor, const QString& mascara) {
  QString out;
  qsizetype i = 0;
  for (QChar m : mascara) out += (m == u'#') ? valor[i++] : m;
  return out;
}

QString FormatarCNPJ(const QString& texto) {
  QString c;
  for (QChar ch : texto.toUpper())
    if (ehLetraOuDigitoAscii(ch)) c += ch;
  return c.size() == 14 ? aplicarMascara(c, QStringLiteral("##.###.###/####-##")) : texto;
}

QString InscrFederalCanonica(const QString& texto) {
  QString c;
  c.reserve(texto.size());
  for (const QChar ch : texto)
    if (ehLetraOuDigitoAscii(ch)) c += ch.toUpper();
  return c;
}

bool InscrFederalComLetras(const QString& texto) {
  for (const QChar ch : texto)
    if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z')) return true;
  return false;
}

QString MotivoCnpjAlfanumerico() { return QStringLiteral("o leiaute não aceita CNPJ alfanumérico"); }

QString FormatarInscrFederal(const QString& texto) {
  const QString c = InscrFederalCanonica(texto);
  if (c.size() == 14) return FormatarCNPJ(c);
  if (c.size() == 11 && !InscrFederalComLetras(c)) return FormatarCPF(c);
  return texto;
}

QString FormatarCPF(const QString& texto) {
  const QString d = SoDigitos(texto);
  return d.size() == 11 ? aplicarMascara(d, QStringLiteral("###.###.###-##")) : texto;
}

QString FormatarCEP(const QString& texto) {
  const QString d = SoDigitos(texto);
  return d.size() == 8 ? aplicarMascara(d, QStringLiteral("#####-###")) : texto;
}

}  // namespace Nutil

namespace Vdsfuncoes_u {

QString TirarMascaraCEP(const QString& cep) { return Nutil::SoDigitos(cep); }

int VarToIntDef(const QVariant& valor, int padrao) {
  if (!valor.isValid() || valor.isNull()) return padrao;
  bool ok = false;
  const int v = valor.toString().trimmed().toInt(&ok);
  return ok ? v : padrao;
}

}  // namespace Vdsfuncoes_u

}  // namespace platform
