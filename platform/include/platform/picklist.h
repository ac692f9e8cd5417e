#pragma once
// The "caption=value;…" lists of pick lists, combos and check lists.
#include <QList>
#include <QString>

namespace platform {

// One caption=value pair of a list ("Somar=1").
struct PickItem {
  QString caption{};
  QString value{};
  bool child = false;  // "*" in front, where children are marked: below the preceding top item
};

enum class ListaFilhos { Nao, Marcados };

// "Somar=1;Ignorar=0" in order (a bare item is its own value, the first "="
// splits). With ListaFilhos::Marcados a leading "*" marks a child and is not
// part of the caption.
QList<PickItem> ParsePickList(const QString& texto, ListaFilhos filhos = ListaFilhos::Nao);

}  // namespace platform
