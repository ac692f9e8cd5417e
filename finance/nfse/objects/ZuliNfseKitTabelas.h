#pragma once
// Documents whose shape is a table: one row per element (or JSON pair), its
// path and where its value comes from (a mapper field in a form, a fixed
// text, or one of the caller's own values), written in the rows' order. With
// the forms the providers' documents share.
#include <platform/json.h>
#include <platform/xml.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "ZuliNfseKit.h"

namespace zuli::nfse::kit {

// How a field's value is written.
namespace formas {
QString Texto(const platform::Field* f);
QString Inteiro(const platform::Field* f);    // leading zeros dropped
QString UmOuDois(const platform::Field* f);   // true "1", false "2"
QString SimNao(const platform::Field* f);     // "Sim" / "Não"
QString SemAcento(const platform::Field* f);  // accents removed
QString Digitos(const platform::Field* f);    // the digits only
QString Data(const platform::Field* f);       // "yyyy-MM-dd"
QString DataHora(const platform::Field* f);   // "yyyy-MM-ddTHH:mm:ss"
// A point and that many places, whatever the locale.
template <int casas>
QString Casas(const platform::Field* f) {
  return TnNfseUtils::IntFormatFloat(f->asDecimal(), casas);
}
}  // namespace formas

// One of the caller's own values, by its position in the list it passes.
struct Extra {
  int indice;
};

template <class M>
struct Coluna {
  using Forma = QString (*)(const platform::Field*);
  using Condicao = bool (*)(const M&);
  Coluna(const char* c, platform::Field* M::*f, Forma fo = formas::Texto, Condicao s = nullptr)
      : caminho(QString::fromUtf8(c)), campo(f), forma(fo), se(s) {}
  Coluna(const char* c, const char* fixo) : caminho(QString::fromUtf8(c)), constante(QString::fromUtf8(fixo)) {}
  Coluna(const char* c, Extra e) : caminho(QString::fromUtf8(c)), extra(e.indice) {}

  QString caminho;  // "a/b/c" below the node written to; a pair's name
  platform::Field* M::*campo = nullptr;
  Forma forma = formas::Texto;
  QString constante{};
  int extra = -1;
  Condicao se = nullptr;  // the row is written only when it holds

  QString Valor(const M& m, const QStringList& extras) const {
    if (campo) return forma(m.*campo);
    return extra >= 0 ? extras.value(extra) : constante;
  }
};
template <class M>
using Tabela = QList<Coluna<M>>;

// Calls `escrever(caminho, valor)` for each row that applies, in order.
template <class M, class F>
void PorColuna(const Tabela<M>& tabela, const M& m, const QStringList& extras, F&& escrever) {
  for (const Coluna<M>& c : tabela)
    if (!c.se || c.se(m)) escrever(c.caminho, c.Valor(m, extras));
}

// A new last child at the path; the elements on the way are the ones already there, else new.
void AdicionarEm(platform::XmlNode pai, const QString& caminho, const QString& valor);

template <class M>
void EscreverXml(platform::XmlNode pai, const Tabela<M>& tabela, const M& m, const QStringList& extras = {}) {
  PorColuna(tabela, m, extras, [&](const QString& c, const QString& v) { AdicionarEm(pai, c, v); });
}

// JSON objects the same way: one member per row, in order.
namespace objeto {
// `variante`: the provider's variant flag (a second system code, say), which the forms see too.
using Forma = platform::Json (*)(const platform::Field*, bool variante);
struct Membro {
  // No form: the text form the caller gives Escrever.
  Membro(const char* n, platform::Field* TnMapperRps::*c, Forma f = nullptr, bool soVariante = false)
      : nome(n), campo(c), forma(f), soComVariante(soVariante) {}
  // A field of the RPS's item; a missing item reaches the form as null.
  Membro(const char* n, platform::Field* TnMapperItensNota::*c, Forma f = nullptr) : nome(n), item(c), forma(f) {}
  Membro(const char* n, platform::Json v, bool soVariante = false)
      : nome(n), fixo(std::move(v)), soComVariante(soVariante) {}
  const char* nome;
  platform::Field* TnMapperRps::*campo = nullptr;
  platform::Field* TnMapperItensNota::*item = nullptr;
  Forma forma = nullptr;
  platform::Json fixo{};
  bool soComVariante = false;  // written only when the flag is on
};
using Membros = std::vector<Membro>;
void Escrever(platform::Json& obj, const Membros& tabela, const TnMapperRps& m, const TnMapperItensNota* item,
              bool variante, Forma texto);
// The exact decimal as a JSON number ("1234,5" is 1234.5); a missing field 0.
platform::Json Decimal(const platform::Field* f, bool variante);
// A code as a JSON integer; 0 when empty or not a number.
platform::Json Codigo(const platform::Field* f, bool variante);
platform::Json Booleano(const platform::Field* f, bool variante);
}  // namespace objeto

}  // namespace zuli::nfse::kit
