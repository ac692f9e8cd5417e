#pragma once
// Message texts (ours, Portuguese), looked up by identifier and formatted
// Delphi-style. The framework holds its own; each library adds its texts with a
// static RegistroMensagens when it is loaded.
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace platform {

// Delphi-style formatting: %s, %d, %x, %% with optional index ("%1:s"), '-'
// (left aligned), width and precision ("%.4d" pads with zeros, "%.3s" cuts).
// A missing argument leaves its directive as written.
QString FormatarMensagem(const QString& formato, const QVariantList& args);

namespace Vdconsts {

// The text of an identifier ("ZuliSPeriodoSelecionado"). An unknown one is a
// programming error: asserts in debug builds and gives the identifier itself.
QString text(const char* id);
QString text(const char* id, const QVariantList& args);
template <class A>
QVariant argumento(const A& a) {
  if constexpr (std::is_constructible_v<QVariant, const A&>)
    return QVariant(a);
  else
    return QVariant::fromValue(a);
}
template <class A, class... R>
QString text(const char* id, const A& first, const R&... rest) {
  return text(id, QVariantList{argumento(first), argumento(rest)...});
}
bool existe(const char* id);

// A library's texts, added to the catalogue when the library is loaded:
//   static const platform::Vdconsts::RegistroMensagens mensagens{{"ZuliSX", "Texto."}, ...};
// An identifier given twice with different texts is a programming error.
struct RegistroMensagens {
  RegistroMensagens(std::initializer_list<std::pair<const char*, const char*>> textos);
};

}  // namespace Vdconsts

}  // namespace platform
