#include "ZuliRegistroFixo.h"

#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::nfse::texto {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSTextoCampoLongo", "O campo %d tem %d posições e o valor \"%s\" tem %d: o registro não pode ser gravado."},
    {"ZuliSTextoCampoExato", "O campo %d precisa de exatamente %d posições e o valor \"%s\" tem %d."},
    {"ZuliSTextoPosicao", "O campo %d do leiaute começa na posição %d, e não na %d."},
};

}  // namespace

QString MontarRegistro(const QList<CampoFixo>& campos, const QStringList& valores, QStringList& problemas) {
  QString registro;
  for (qsizetype i = 0; i < campos.size(); ++i) {
    const CampoFixo& c = campos[i];
    if (registro.size() + 1 != c.inicio)
      problemas << Vdconsts::text("ZuliSTextoPosicao", c.numero, c.inicio, static_cast<int>(registro.size()) + 1);
    // A line break inside a field would split the record in two.
    QString v = valores.value(i);
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    const auto longo = [&] {
      problemas << Vdconsts::text("ZuliSTextoCampoLongo", c.numero, c.largura, v, static_cast<int>(v.size()));
    };
    switch (c.ajuste) {
      case Ajuste::ZerosEsquerda:
      case Ajuste::BrancosEsquerda:
        if (v.size() > c.largura) longo();
        registro += Nutil::PreencherEsquerda(v, c.largura, c.ajuste == Ajuste::ZerosEsquerda ? u'0' : u' ');
        break;
      case Ajuste::BrancosDireita:
        registro += Nutil::PreencherDireita(v, c.largura, u' ');
        break;
      case Ajuste::Livre:
        registro += v.left(c.largura);
        break;
      case Ajuste::Exato:
        if (v.size() != c.largura)
          problemas << Vdconsts::text("ZuliSTextoCampoExato", c.numero, c.largura, v, static_cast<int>(v.size()));
        registro += Nutil::PreencherDireita(v, c.largura, u' ');
        break;
    }
  }
  return registro;
}

QString ValorImplicito(const Decimal& valor, int casas) {
  QString r;
  for (const QChar c : zuli::rps::IntFormatFloat(Nutil::RoundValor(valor, casas), casas))
    if (c.isDigit()) r += c;
  return r;
}

QString Digitos(const QString& texto) {
  QString r;
  for (const QChar c : texto)
    if (c.isDigit()) r += c;
  return r;
}

QString DataAmd(const QDate& data) { return data.toString(QStringLiteral("yyyyMMdd")); }

QString TextoCortado(const QString& texto, int largura) {
  QString t = texto;
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  return t.left(largura).trimmed();
}

QStringList LerRegistro(const QList<CampoFixo>& campos, const QString& linha) {
  QStringList r;
  for (const CampoFixo& c : campos) r << linha.mid(c.inicio - 1, c.largura);
  return r;
}

int TamanhoRegistro(const QList<CampoFixo>& campos) {
  return campos.isEmpty() ? 0 : campos.last().inicio + campos.last().largura - 1;
}

}  // namespace zuli::nfse::texto
