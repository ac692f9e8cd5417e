#pragma once
// A dataset of those columns holding rows given by column name, as the
// object-model providers read them; a name that is not a column fails the test.
#include <platform/dataset.h>

#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace zuli::objetos_teste {

using Linha = QMap<QString, QVariant>;

inline std::unique_ptr<platform::Dataset> Conjunto(const QList<platform::FieldDef>& defs, const QList<Linha>& linhas) {
  QList<QVariantList> valores;
  for (const Linha& l : linhas) {
    QVariantList v(defs.size());
    for (auto it = l.begin(); it != l.end(); ++it) {
      const auto i =
          std::find_if(defs.begin(), defs.end(), [&](const platform::FieldDef& d) { return d.name == it.key(); });
      EXPECT_NE(i, defs.end()) << it.key().toStdString();
      if (i != defs.end()) v[i - defs.begin()] = it.value();
    }
    valores << v;
  }
  auto ds = std::make_unique<platform::Dataset>();
  ds->load(defs, valores);
  return ds;
}

}  // namespace zuli::objetos_teste
