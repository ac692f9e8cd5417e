/*
 * Turns lists of field descriptions into the text lines of a fiscal record, either fixed-width or
 * comma-separated. Both builders pass each field through the same formatter, which picks padding
 * by the field's type and reports bad data by throwing. No state is kept between calls, and a
 * failing field abandons the whole line.
 */
#include "ZuliRegistroFiscal.h"

#include <platform/messages.h>
#include <platform/text.h>

using platform::Decimal;
using platform::Rounding;

namespace zuli::fiscal {

// Yields nothing for a negative value or one whose integer part does not fit. With width 8 and 2
// decimals, 12.5 becomes mantissa 1250 and then "00012.50".
std::optional<QString> FormatarValor(const Decimal& valor, int largura, int decimais) {
  if (valor.sign() < 0) return std::nullopt;
  const Decimal r = valor.round(decimais, Rounding::HalfAwayFromZero);
  // Mantissa at exactly `decimais` places.
  Decimal::Mantissa m = r.mantissa();
  for (int s = r.scale(); s < decimais; ++s) m *= 10;
  QString digitos;
  // Runs at least once, so zero still gives one digit.
  do {
    digitos.prepend(QChar(u'0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m > 0);
  const int inteiros = largura - (decimais > 0 ? decimais + 1 : 0);
  // Guarantees a digit before the point: 0.05 at 2 decimals goes from "5" to "005", split into "0"
  // and "05".
  digitos = digitos.rightJustified(decimais + 1, u'0');
  QString parteInteira = digitos.left(digitos.size() - decimais);
  // Tested after rounding, which can add a digit: 999.995 in width 6 with 2 decimals becomes
  // 1000.00 and is refused.
  if (parteInteira.size() > inteiros) return std::nullopt;
  parteInteira = parteInteira.rightJustified(inteiros, u'0');
  return decimais > 0 ? parteInteira + u'.' + digitos.right(decimais) : parteInteira;
}

namespace {

QString Formatar(const Campo& c) {
  switch (c.tipo) {
    case Tipo::Texto:
      return platform::Nutil::PreencherDireita(c.valor, c.largura);
    case Tipo::TextoEsq:
      return platform::Nutil::PreencherEsquerda(c.valor.left(c.largura), c.largura);
    case Tipo::Zeros: {
      const QString v = c.valor.trimmed();
      // Too long a value is an error, never cut; an empty one becomes all zeros.
      if (v.size() > c.largura)
        throw ECampoFiscal(c.nome, platform::Vdconsts::text("ZuliSFiscalCampoLongo", c.nome, v, c.largura));
      return v.rightJustified(c.largura, u'0');
    }
    case Tipo::Valor: {
      const auto d = Decimal::tryParse(c.valor.isEmpty() ? QStringLiteral("0") : c.valor);
      if (!d) throw ECampoFiscal(c.nome, platform::Vdconsts::text("ZuliSFiscalCampoLongo", c.nome, c.valor, c.largura));
      const auto t = FormatarValor(*d, c.largura, c.decimais);
      if (!t)
        throw ECampoFiscal(c.nome, d->sign() < 0
                                       ? platform::Vdconsts::text("ZuliSFiscalValorNegativo", c.nome, c.valor)
                                       : platform::Vdconsts::text("ZuliSFiscalCampoLongo", c.nome, c.valor, c.largura));
      return *t;
    }
    case Tipo::Fixo:
      if (c.valor.size() != c.largura)
        throw platform::Error(QStringLiteral("Campo fixo %1 com largura %2 diferente de %3")
                                  .arg(c.nome)
                                  .arg(c.valor.size())
                                  .arg(c.largura));
      return c.valor;
  }
  return {};
}

}  // namespace

QString MontarRegistro(const std::vector<Campo>& campos) {
  QString linha;
  for (const Campo& c : campos) {
    // Positions count from 1 and must be contiguous: after 10 characters the next field must
    // declare 11.
    if (c.posicao != linha.size() + 1)
      throw platform::Error(
          QStringLiteral("Campo %1 na posição %2, esperada %3").arg(c.nome).arg(c.posicao).arg(linha.size() + 1));
    const QString t = Formatar(c);
    if (t.size() != c.largura) throw platform::Error(QStringLiteral("Campo %1 fora da largura").arg(c.nome));
    linha += t;
  }
  return linha;
}

QString MontarRegistroCsv(const std::vector<Campo>& campos, int aspas) {
  QStringList partes;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    Campo c = campos[i];
    // Each field is built as a record of its own, so its position in the full layout would fail
    // the check there. Quotes are added afterwards, outside the field's width.
    c.posicao = 1;
    const QString t = MontarRegistro({c});
    partes << (static_cast<int>(i) < aspas ? u'"' + t + u'"' : t);
  }
  return partes.join(u',');
}

}  // namespace zuli::fiscal
