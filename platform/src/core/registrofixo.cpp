#include <platform/messages.h>
#include <platform/registrofixo.h>
#include <platform/text.h>

namespace platform::registro {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSTextoCampoLongo", "O campo %d tem %d posições e o valor \"%s\" tem %d: o registro não pode ser gravado."},
    {"ZuliSTextoCampoExato", "O campo %d precisa de exatamente %d posições e o valor \"%s\" tem %d."},
    {"ZuliSTextoPosicao", "O campo %d do leiaute começa na posição %d, e não na %d."},
    {"ZuliSRegistroPosicao", "O campo \"%s\" do leiaute começa na posição %d, e não na %d."},
    {"ZuliSRegistroTamanho", "O registro tem %d posições, e não %d."},
    {"ZuliSRegistroNaoCabe", "%s: o valor \"%s\" não cabe no campo %s, de %d posições; nada foi gravado."},
    {"ZuliSRegistroExato",
     "%s: o campo %s precisa de exatamente %d posições e o valor \"%s\" tem %d; nada foi gravado."},
    {"ZuliSRegistroCampoPosicoes", "das posições %d a %d"},
    {"ZuliSRegistroCampoNome", "\"%s\" (posições %d a %d)"},
    {"ZuliSRegistroTroca", "As posições %d a %d do leiaute não coincidem com campos do registro padrão."},
};

// Two digits of a date part.
void DoisDigitos(QString& r, int v) {
  r += QChar(u'0' + v / 10);
  r += QChar(u'0' + v % 10);
}

// The date in that width, zeros for none; false when the width is not the form's.
bool Data(QString& r, int largura, const QDate& d, bool anoLongo) {
  const int forma = anoLongo ? 8 : 6;
  if (!d.isValid()) {
    r += QString(largura, u'0');
    return largura == forma;
  }
  if (largura != forma || d.year() < 1000 || d.year() > 9999) {
    r += Nutil::PreencherEsquerda(d.toString(anoLongo ? QStringLiteral("ddMMyyyy") : QStringLiteral("ddMMyy")), largura,
                                  u'0');
    return largura == forma;
  }
  DoisDigitos(r, d.day());
  DoisDigitos(r, d.month());
  if (anoLongo) DoisDigitos(r, d.year() / 100);
  DoisDigitos(r, d.year() % 100);
  return true;
}

// The text at the field's width appended in place, as Nutil::PreencherDireita
// and PreencherEsquerda cut or fill it: a record of forty fields made eighty
// strings for them.
void AcrescentarDireita(QString& r, const QString& v, int largura, QChar preenchimento) {
  if (largura <= 0) return;
  if (v.size() >= largura) {
    r.append(v.constData(), largura);
    return;
  }
  r.append(v);
  r.resize(r.size() + (largura - v.size()), preenchimento);
}

void AcrescentarEsquerda(QString& r, const QString& v, int largura, QChar preenchimento) {
  if (largura <= 0) return;
  if (v.size() >= largura) {
    r.append(v.constData() + (v.size() - largura), largura);
    return;
  }
  r.resize(r.size() + (largura - v.size()), preenchimento);
  r.append(v);
}

// The value's field at its width appended to the record; false when it does not fit.
bool Preencher(QString& r, int largura, Ajuste ajuste, const Valor& valor) {
  switch (ajuste) {
    case Ajuste::DataCurta:
      return Data(r, largura, valor.Data(), false);
    case Ajuste::DataLonga:
      return Data(r, largura, valor.Data(), true);
    case Ajuste::Centavos: {
      const Decimal centavos = Nutil::RoundValor(valor.Quantia() * Decimal(100), 0);
      if (centavos.sign() < 0) {
        r += QString(largura, u'0');
        return false;
      }
      return Preencher(r, largura, Ajuste::Numero, centavos.toString().section(u'.', 0, 0));
    }
    default:
      break;
  }
  // A line break inside a field would split the record in two.
  QString v = valor.Texto();
  v.replace(u'\r', u' ').replace(u'\n', u' ');
  switch (ajuste) {
    case Ajuste::Numero:
      v = v.trimmed();
      [[fallthrough]];
    case Ajuste::ZerosEsquerda:
      // Zeros on the left beyond the width say nothing: "00623" is 623 in four positions.
      while (v.size() > largura && v.startsWith(u'0')) v.remove(0, 1);
      [[fallthrough]];
    case Ajuste::BrancosEsquerda:
      AcrescentarEsquerda(r, v, largura, ajuste == Ajuste::BrancosEsquerda ? u' ' : u'0');
      return v.size() <= largura;
    case Ajuste::TextoDireita:
      AcrescentarEsquerda(r, v, largura, u' ');
      return true;
    case Ajuste::BrancosDireita:
    case Ajuste::Texto:
      AcrescentarDireita(r, v, largura, u' ');
      return true;
    case Ajuste::TextoInteiro:
      AcrescentarDireita(r, v, largura, u' ');
      return v.size() <= largura;
    case Ajuste::Livre:
      r += v.left(largura);
      return true;
    case Ajuste::Exato:
      AcrescentarDireita(r, v, largura, u' ');
      return v.size() == largura;
    default:
      return true;
  }
}

}  // namespace

QString Valor::Texto() const {
  if (const auto* t = std::get_if<QString>(&FValor)) return *t;
  if (const auto* d = std::get_if<QDate>(&FValor)) return d->toString(QStringLiteral("yyyyMMdd"));
  return std::get<Decimal>(FValor).toString();
}

QDate Valor::Data() const {
  const auto* d = std::get_if<QDate>(&FValor);
  return d ? *d : QDate();
}

Decimal Valor::Quantia() const {
  if (const auto* v = std::get_if<Decimal>(&FValor)) return *v;
  const auto* t = std::get_if<QString>(&FValor);
  return t ? Decimal::tryParse(t->trimmed()).value_or(Decimal()) : Decimal();
}

QString MontarRegistro(const QList<CampoFixo>& campos, const QStringList& valores, QStringList& problemas) {
  QString registro;
  for (qsizetype i = 0; i < campos.size(); ++i) {
    const CampoFixo& c = campos[i];
    if (registro.size() + 1 != c.inicio)
      problemas << Vdconsts::text("ZuliSTextoPosicao", c.numero, c.inicio, static_cast<int>(registro.size()) + 1);
    QString v = valores.value(i);
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!Preencher(registro, c.largura, c.ajuste, v))
      problemas << Vdconsts::text(c.ajuste == Ajuste::Exato ? "ZuliSTextoCampoExato" : "ZuliSTextoCampoLongo", c.numero,
                                  c.largura, v, static_cast<int>(v.size()));
  }
  return registro;
}

namespace {
std::function<void(QList<Campo>&)>& Observador() {
  static std::function<void(QList<Campo>&)> f;
  return f;
}
}  // namespace

void ObservarRegistros(std::function<void(QList<Campo>&)> f) { Observador() = std::move(f); }

QString MontarRegistro(const QList<Campo>& linhas, int tamanho, Problemas& problemas) {
  QList<Campo> vistas;
  if (Observador()) {
    vistas = linhas;
    Observador()(vistas);
  }
  const QList<Campo>& campos = Observador() ? vistas : linhas;
  QString registro;
  registro.reserve(tamanho);
  for (qsizetype i = 0; i < campos.size(); ++i) {
    const Campo& c = campos[i];
    if (registro.size() + 1 != c.inicio && problemas.leiaute.isEmpty())
      problemas.leiaute = Vdconsts::text("ZuliSRegistroPosicao", QString::fromUtf8(c.nome), c.inicio,
                                         static_cast<int>(registro.size()) + 1);
    if (!Preencher(registro, c.largura, c.ajuste, c.valor)) {
      problemas.naoCabem << i;
      problemas.linhasQueNaoCabem << c;
    }
  }
  if (tamanho > 0 && registro.size() != tamanho && problemas.leiaute.isEmpty())
    problemas.leiaute = Vdconsts::text("ZuliSRegistroTamanho", static_cast<int>(registro.size()), tamanho);
  return registro;
}

QString NaoCabe(const Campo& c, const QString& contexto) {
  const int fim = c.inicio + c.largura - 1;
  const QString nome = QString::fromUtf8(c.nome);
  const QString campo = nome.isEmpty() ? Vdconsts::text("ZuliSRegistroCampoPosicoes", c.inicio, fim)
                                       : Vdconsts::text("ZuliSRegistroCampoNome", nome, c.inicio, fim);
  // A value in its own text (a date as the record would write it is never too long).
  const QString valor = c.ajuste == Ajuste::Centavos ? c.valor.Quantia().toString() : c.valor.Texto();
  if (c.ajuste == Ajuste::Exato)
    return Vdconsts::text("ZuliSRegistroExato", contexto, campo, c.largura, valor, static_cast<int>(valor.size()));
  return Vdconsts::text("ZuliSRegistroNaoCabe", contexto, valor, campo, c.largura);
}

QList<Campo> Substituir(const QList<Campo>& base, const QList<Campo>& trocas, QString& problema) {
  QList<Campo> r;
  r.reserve(base.size() + trocas.size());
  qsizetype b = 0;
  for (qsizetype i = 0; i < trocas.size();) {
    // The run: rows that follow each other without a gap.
    qsizetype fim = i + 1;
    while (fim < trocas.size() && trocas[fim].inicio == trocas[fim - 1].inicio + trocas[fim - 1].largura) ++fim;
    const int de = trocas[i].inicio;
    const int ate = trocas[fim - 1].inicio + trocas[fim - 1].largura;  // one past its last position
    while (b < base.size() && base[b].inicio < de) r << base[b++];
    qsizetype depois = b;
    while (depois < base.size() && base[depois].inicio < ate) ++depois;
    const bool alinhada = b < base.size() && base[b].inicio == de && depois > b &&
                          base[depois - 1].inicio + base[depois - 1].largura == ate;
    if (!alinhada) {
      problema = Vdconsts::text("ZuliSRegistroTroca", de, ate - 1);
      return base;
    }
    for (qsizetype j = i; j < fim; ++j) r << trocas[j];
    b = depois;
    i = fim;
  }
  while (b < base.size()) r << base[b++];
  return r;
}

QStringList LerRegistro(const QList<CampoFixo>& campos, const QString& linha) {
  QStringList r;
  for (const CampoFixo& c : campos) r << linha.mid(c.inicio - 1, c.largura);
  return r;
}

int TamanhoRegistro(const QList<CampoFixo>& campos) {
  return campos.isEmpty() ? 0 : campos.last().inicio + campos.last().largura - 1;
}

}  // namespace platform::registro
