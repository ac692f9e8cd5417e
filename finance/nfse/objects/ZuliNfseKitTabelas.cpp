#include "ZuliNfseKitTabelas.h"

#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::kit {

namespace formas {
QString Texto(const Field* f) { return f->asString(); }
QString Inteiro(const Field* f) { return QString::number(f->asInteger()); }
QString UmOuDois(const Field* f) { return f->asBoolean() ? QStringLiteral("1") : QStringLiteral("2"); }
QString SimNao(const Field* f) { return f->asBoolean() ? QStringLiteral("Sim") : QStringLiteral("Não"); }
QString SemAcento(const Field* f) { return Nutil::LimparAcentuacao(f->asString()); }
QString Digitos(const Field* f) { return kit::Digitos(f->asString()); }
QString Data(const Field* f) { return f->asDateTime().toString(QStringLiteral("yyyy-MM-dd")); }
QString DataHora(const Field* f) { return f->asDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }
}  // namespace formas

void AdicionarEm(XmlNode pai, const QString& caminho, const QString& valor) {
  const QStringList nomes = caminho.split(u'/');
  for (qsizetype i = 0; i + 1 < nomes.size(); ++i) pai = pai.ChildNodes(nomes[i]);
  pai.AddChild(nomes.last(), valor);
}

}  // namespace zuli::nfse::kit
