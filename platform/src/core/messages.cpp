#include <platform/messages.h>

#include <QHash>
#include <QLoggingCategory>

namespace platform {

Q_LOGGING_CATEGORY(lcMessages, "platform.messages")

static QString textoDoArgumento(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  return v.toString();
}

QString FormatarMensagem(const QString& formato, const QVariantList& args) {
  QString out;
  int proximo = 0;
  const int n = formato.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = formato[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (i + 1 < n && formato[i + 1] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    // %[index:][-][width][.precision]type
    int j = i + 1;
    auto lerNumero = [&](int& valor) {
      const int inicio = j;
      while (j < n && formato[j].isDigit()) ++j;
      if (j == inicio) return false;
      valor = formato.mid(inicio, j - inicio).toInt();
      return true;
    };
    int indice = -1, largura = 0, precisao = -1, numero = 0;
    const int depoisDoPercentual = j;
    if (lerNumero(numero) && j < n && formato[j] == QLatin1Char(':'))
      indice = numero, ++j;
    else
      j = depoisDoPercentual;
    const bool esquerda = j < n && formato[j] == QLatin1Char('-');
    if (esquerda) ++j;
    lerNumero(largura);
    if (j < n && formato[j] == QLatin1Char('.')) {
      ++j;
      precisao = 0;
      lerNumero(precisao);
    }
    if (j >= n) {
      out += formato.mid(i);
      break;
    }
    const QChar tipo = formato[j].toLower();
    const int arg = indice >= 0 ? indice : proximo;
    if (!QStringLiteral("sdxuf").contains(tipo) || arg >= args.size()) {
      out += formato.mid(i, j - i + 1);
      i = j;
      continue;
    }
    proximo = arg + 1;
    const QVariant& v = args[arg];
    QString texto;
    bool ok = false;
    if (tipo == QLatin1Char('d') || tipo == QLatin1Char('u') || tipo == QLatin1Char('x')) {
      const qlonglong valor = v.toLongLong(&ok);
      if (ok) {
        texto = QString::number(qAbs(valor), tipo == QLatin1Char('x') ? 16 : 10).toUpper();
        if (precisao > texto.size()) texto = texto.rightJustified(precisao, QLatin1Char('0'));
        if (valor < 0) texto.prepend(QLatin1Char('-'));
      }
    }
    if (!ok) {
      texto = textoDoArgumento(v);
      if (tipo == QLatin1Char('s') && precisao >= 0) texto = texto.left(precisao);
    }
    if (largura > texto.size()) texto = esquerda ? texto.leftJustified(largura) : texto.rightJustified(largura);
    out += texto;
    i = j;
  }
  return out;
}

// The framework's own texts; each library's join the catalogue when it is
// loaded (its *Mensagens.cpp).
static QHash<QString, QString>& catalogo() {
  static QHash<QString, QString> c = {
      {"ZuliSPeriodoSelecionado", "A data deve estar dentro do período selecionado: de %s a %s."},
  };
  return c;
}

namespace Vdconsts {

bool existe(const char* id) { return catalogo().contains(QString::fromUtf8(id)); }

RegistroMensagens::RegistroMensagens(std::initializer_list<std::pair<const char*, const char*>> textos) {
  auto& c = catalogo();
  for (const auto& [id, texto] : textos) {
    const QString chave = QString::fromUtf8(id);
    const QString valor = QString::fromUtf8(texto);
    auto it = c.constFind(chave);
    if (it != c.constEnd() && *it != valor) {
      qCWarning(lcMessages) << "Mensagem registrada duas vezes com textos diferentes:" << chave;
      Q_ASSERT_X(false, "RegistroMensagens", id);
    }
    c.insert(chave, valor);
  }
}

QString text(const char* id) {
  const QString chave = QString::fromUtf8(id);
  auto it = catalogo().constFind(chave);
  if (it == catalogo().constEnd()) {
    qCWarning(lcMessages) << "Mensagem desconhecida:" << chave;
    Q_ASSERT_X(false, "Vdconsts::text", id);
    return chave;
  }
  return *it;
}

QString text(const char* id, const QVariantList& args) { return FormatarMensagem(text(id), args); }

}  // namespace Vdconsts

}  // namespace platform
