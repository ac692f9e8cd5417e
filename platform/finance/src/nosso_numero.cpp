#include <platform/finance/nosso_numero.h>

#include <platform/error.h>
#include <platform/text.h>

namespace zuli::banco {

namespace {

using platform::Nutil::SoDigitos;
using platform::Nutil::ZerosEsquerda;

QString Juntar(const QString& numero, const QString& dv, bool comSeparador) {
  return comSeparador ? numero + QLatin1Char('-') + dv : numero + dv;
}

// The title's sequence, trimmed; anything but digits is refused.
QString Sequencia(const QString& numero) {
  const QString n = numero.trimmed();
  if (!n.isEmpty() && !platform::Nutil::SoTemDigitos(n))
    throw platform::Error(QStringLiteral("Nosso Número \"%1\" deve conter apenas dígitos.").arg(numero));
  return n;
}

// Remainder rule most banks print: 11 minus the remainder, 0 for 10 and 11.
int Dv11(const QString& digitos, int ate = 9) {
  const int r = SomaPesos(digitos, 2, ate) % 11;
  return r <= 1 ? 0 : 11 - r;
}

QString Bradesco(const QString& carteira2, const QString& numero11, bool sep) {
  const int r = SomaPesos(carteira2 + numero11, 2, 7) % 11;
  const QString dv = r == 0 ? QStringLiteral("0") : r == 1 ? QStringLiteral("P") : QString::number(11 - r);
  return Juntar(numero11, dv, sep);
}

QString BancoDoBrasil(const QString& convenio, const QString& numero, bool sep) {
  // Agreements of seven digits number with ten more and no check digit.
  if (convenio.size() >= 7) return ZerosEsquerda(convenio, 7) + ZerosEsquerda(numero, 10);
  const QString corpo = convenio.size() == 6 ? convenio + ZerosEsquerda(numero, 5)
                        : convenio.isEmpty() ? ZerosEsquerda(numero, 11)
                                             : ZerosEsquerda(convenio, 4) + ZerosEsquerda(numero, 7);
  // Weights 9 down to 2 from the right; a remainder of 10 prints X.
  int soma = 0, peso = 9;
  for (int i = corpo.size() - 1; i >= 0; --i) {
    soma += corpo.at(i).digitValue() * peso;
    peso = peso == 2 ? 9 : peso - 1;
  }
  const int r = soma % 11;
  return Juntar(corpo, r == 10 ? QStringLiteral("X") : QString::number(r), sep);
}

QString Banrisul(const QString& numero8, bool sep) {
  int d1 = Modulo10(numero8);
  for (;;) {
    const int r = SomaPesos(numero8 + QString::number(d1), 2, 7) % 11;
    if (r == 1) {  // the first digit is raised and the second computed again
      d1 = (d1 + 1) % 10;
      continue;
    }
    const int d2 = r == 0 ? 0 : 11 - r;
    return Juntar(numero8, QString::number(d1) + QString::number(d2), sep);
  }
}

}  // namespace

int SomaPesos(const QString& digitos, int de, int ate) {
  int soma = 0, peso = de;
  for (int i = digitos.size() - 1; i >= 0; --i) {
    soma += digitos.at(i).digitValue() * peso;
    peso = peso == ate ? de : peso + 1;
  }
  return soma;
}

int Modulo10(const QString& digitos) {
  int soma = 0, peso = 2;
  for (int i = digitos.size() - 1; i >= 0; --i) {
    const int p = digitos.at(i).digitValue() * peso;
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  const int r = soma % 10;
  return r == 0 ? 0 : 10 - r;
}

QChar M11NossoNumeroCEF(const QString& digitos) {
  const int r = 11 - SomaPesos(SoDigitos(digitos), 2, 9) % 11;
  return QChar(u'0' + (r > 9 ? 0 : r));
}

bool EhCodigoBeneficiario7DigitosCEF(const QString& codigo) {
  const QString t = codigo.trimmed();
  return t.size() == 7 && platform::Nutil::SoTemDigitos(t);
}

QString NossoNumeroSicobCEF(const QString& numero, bool comSeparador) {
  const QString n = Sequencia(numero);
  const QString corpo = QStringLiteral("82") + ZerosEsquerda(n, 8);
  return Juntar(corpo, QString(M11NossoNumeroCEF(corpo)), comSeparador);
}

QChar PegarCodigoMesSicredi(const QDate& data) {
  const int m = data.month();
  if (m <= 9) return QChar(u'0' + m);
  return QStringLiteral("OND").at(m - 10);
}

QString GerarNossoNumero(const QString& banco, const QString& base, const QString& numero, bool sep, int carteira,
                         const QDate& data, int correspondente) {
  const QString n = Sequencia(numero);
  const QString b = SoDigitos(base);
  switch (SoDigitos(banco).toInt()) {
    case 1:
      return BancoDoBrasil(b, n, sep);
    case 4: {  // BNB: the seven-digit counter, weights 2 to 8
      const QString corpo = ZerosEsquerda(b.isEmpty() ? n : b, 7);
      return Juntar(corpo, QString::number(Dv11(corpo, 8)), sep);
    }
    case 8:
    case 33:
    case 351:
    case 353: {  // Santander: twelve digits; a remainder of 10 prints 1
      const QString corpo = ZerosEsquerda(n, 12);
      const int r = SomaPesos(corpo, 2, 9) % 11;
      return Juntar(corpo, QString::number(r == 10 ? 1 : r <= 1 ? 0 : 11 - r), sep);
    }
    case 41:
      return Banrisul(ZerosEsquerda(n, 8), sep);
    case 409: {  // Unibanco: ten digits and the digit, as its file and boleto carry them
      const QString corpo = ZerosEsquerda(n, 10);
      return Juntar(corpo, QString::number(Dv11(corpo)), sep);
    }
    case 85:  // Ailos: account and digit followed by nine digits, no check digit
      return ZerosEsquerda(b, 8) + ZerosEsquerda(n, 9);
    case 84:
      return Bradesco(ZerosEsquerda(QString::number(carteira), 2), ZerosEsquerda(n, 11), sep);
    case 237: {
      if (correspondente == 237) {
        // Sent through Bradesco: carteira, issue year and prefix lead the number.
        const QString c = ZerosEsquerda(b.left(2), 2);
        return Bradesco(c, ZerosEsquerda(b.mid(2) + ZerosEsquerda(n, 6), 11), sep);
      }
      return Bradesco(ZerosEsquerda(b.isEmpty() ? QString::number(carteira) : b, 2), ZerosEsquerda(n, 11), sep);
    }
    case 91:
    case 136: {  // Unicred: ten digits
      const QString corpo = ZerosEsquerda(n, 10);
      return Juntar(corpo, QString::number(Dv11(corpo)), sep);
    }
    case 104: {  // CEF SIGCB: carteira 1 (registered) or 2, emission 4 by the beneficiary, fifteen digits
      const QString corpo = QString::number(carteira == 2 ? 2 : 1) + QLatin1Char('4') + ZerosEsquerda(n, 15);
      return Juntar(corpo, QString(M11NossoNumeroCEF(corpo)), sep);
    }
    case 341: {  // Itaú: the DAC over agency, account, carteira and number
      const QString corpo = ZerosEsquerda(n, 8);
      static const QList<int> soCarteira{126, 131, 146, 150, 168};
      const QString cart = b.size() >= 12 ? b.mid(9, 3) : ZerosEsquerda(QString::number(carteira), 3);
      const QString soma = soCarteira.contains(cart.toInt()) ? cart + corpo : ZerosEsquerda(b, 12) + corpo;
      return Juntar(corpo, QString::number(Modulo10(soma)), sep);
    }
    case 389: {  // Mercantil: the base is the agency and the ten-digit counter
      const QString corpo = ZerosEsquerda(b, 14);
      return Juntar(corpo.right(10), QString::number(Dv11(corpo)), sep);
    }
    case 748: {  // Sicredi: agency, post, beneficiary, year, byte and sequence
      const QString corpo = b.size() >= 19 ? b.right(19) : ZerosEsquerda(b, 14) + ZerosEsquerda(n, 5);
      const int r = 11 - SomaPesos(corpo, 2, 9) % 11;
      return Juntar(corpo.right(8), QString::number(r > 9 ? 0 : r), sep);
    }
    case 756: {  // Sicoob: agency, client and number with the weights 3, 1, 9, 7 from the left
      const QString corpo = ZerosEsquerda(b, 14) + ZerosEsquerda(n, 7);
      static const int pesos[] = {3, 1, 9, 7};
      int soma = 0;
      for (int i = 0; i < corpo.size(); ++i) soma += corpo.at(i).digitValue() * pesos[i % 4];
      const int r = soma % 11;
      return Juntar(corpo.right(7), QString::number(r <= 1 ? 0 : 11 - r), sep);
    }
    default: {
      Q_UNUSED(data);
      const QString corpo = n.isEmpty() ? QStringLiteral("0") : n;
      return Juntar(corpo, QString::number(Dv11(corpo)), sep);
    }
  }
}

}  // namespace zuli::banco
