/*
 * Turns dataset fields into the text or JSON values of a provider's document and puts each at its
 * place in the tree. The table templates in the header choose a row's value through a form and
 * hand it to AdicionarEm, while JSON tables run through objeto::Escrever. Rows are written in
 * table order.
 */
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
QString Digitos(const Field* f) { return Nutil::SoDigitos(f->asString()); }
QString Data(const Field* f) { return f->asDateTime().toString(QStringLiteral("yyyy-MM-dd")); }
QString DataHora(const Field* f) { return f->asDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }
}  // namespace formas

void AdicionarEm(XmlNode pai, const QString& caminho, const QString& valor) {
  // "a/b/c" walks through a and b, reusing them, and then adds a new c, so writing the same path
  // twice gives two c siblings.
  const QStringList nomes = caminho.split(u'/');
  for (qsizetype i = 0; i + 1 < nomes.size(); ++i) pai = pai.ChildNodes(nomes[i]);
  pai.AddChild(nomes.last(), valor);
}

namespace objeto {
void Escrever(Json& obj, const Membros& tabela, const TnMapperRps& m, const TnMapperItensNota* item, bool variante,
              Forma texto) {
  for (const Membro& c : tabela) {
    if (c.soComVariante && !variante) continue;
    const Forma forma = c.forma ? c.forma : texto;
    // A mapper field wins over an item field, and the fixed value is the last resort.
    obj[c.nome] = c.campo  ? forma(m.*c.campo, variante)
                  : c.item ? forma(item ? item->*c.item : nullptr, variante)
                           : c.fixo;
  }
}
Json Decimal(const Field* f, bool) {
  return f ? Json::parse(f->asDecimal().normalized().toString().toStdString()) : Json(0);
}
// "0107" gives 107 and "01.07" gives 0. Unlike Decimal, it needs a field that is not null.
Json Codigo(const Field* f, bool) {
  bool ok = false;
  const qint64 n = f->asString().trimmed().toLongLong(&ok);
  return ok ? Json(n) : Json(0);
}
Json Booleano(const Field* f, bool) { return f->asBoolean(); }
}  // namespace objeto

}  // namespace zuli::nfse::kit
