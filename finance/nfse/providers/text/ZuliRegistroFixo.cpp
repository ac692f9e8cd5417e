#include "ZuliRegistroFixo.h"

#include <platform/text.h>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::nfse::texto {

QString ValorImplicito(const Decimal& valor, int casas) {
  QString r;
  for (const QChar c : zuli::rps::IntFormatFloat(Nutil::RoundValor(valor, casas), casas))
    if (c.isDigit()) r += c;
  return r;
}

QString DataAmd(const QDate& data) { return data.toString(QStringLiteral("yyyyMMdd")); }

QString TextoCortado(const QString& texto, int largura) {
  QString t = texto;
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  return t.left(largura).trimmed();
}

}  // namespace zuli::nfse::texto
