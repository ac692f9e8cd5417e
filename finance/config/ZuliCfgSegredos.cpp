#include "ZuliCfgSegredos.h"

#include <platform/crypto.h>
#include <platform/settings.h>

#include <QStringList>

namespace zuli {

using platform::FieldCipher;
using platform::Settings;

namespace {

template <typename F>
QString porLinha(const QString& texto, F&& valorNovo) {
  // Lines keep their own ends (CR LF or LF) so the text reads back as typed.
  QStringList linhas = texto.split(QLatin1Char('\n'));
  for (QString& linha : linhas) {
    const bool cr = linha.endsWith(QLatin1Char('\r'));
    QString corpo = cr ? linha.chopped(1) : linha;
    const int igual = corpo.indexOf(QLatin1Char('='));
    if (igual <= 0) continue;
    const QString chave = corpo.left(igual).trimmed();
    if (!Settings::ehSecreta(chave)) continue;
    corpo = corpo.left(igual + 1) + valorNovo(corpo.mid(igual + 1));
    linha = cr ? corpo + QLatin1Char('\r') : corpo;
  }
  return linhas.join(QLatin1Char('\n'));
}

}  // namespace

QString CifrarSegredosConfiguracao(const QString& texto) {
  return porLinha(texto, [](const QString& v) {
    if (v.trimmed().isEmpty() || FieldCipher::isEnciphered(v.trimmed())) return v;
    return FieldCipher::current().encipher(v);
  });
}

QString DecifrarSegredosConfiguracao(const QString& texto) {
  return porLinha(texto, [](const QString& v) {
    return FieldCipher::isEnciphered(v.trimmed()) ? FieldCipher::current().decipher(v.trimmed()) : v;
  });
}

}  // namespace zuli
