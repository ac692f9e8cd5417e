/*
 * Builds in-memory datasets from a map of sample values, which sets the field types and also fills
 * the columns a row leaves out.
 */
#pragma once
// One-row sources built in memory, with the caches filled from their names.
#include <platform/dataset.h>
#include <platform/decimal.h>

#include <QDate>
#include <map>

#include "ZuliGerarArqRPSContexto.h"

namespace zuli::test {

using Colunas = std::map<QString, QVariant>;

inline std::unique_ptr<platform::Dataset> Linhas(const Colunas& tipos, const QList<Colunas>& linhas) {
  QList<platform::FieldDef> defs;
  for (const auto& [nome, exemplo] : tipos) {
    // A sample of another type, such as a string, keeps the default type of FieldDef.
    platform::FieldDef d{.name = nome};
    if (exemplo.typeId() == QMetaType::Int || exemplo.typeId() == QMetaType::LongLong)
      d.type = platform::FieldType::Integer;
    else if (exemplo.canConvert<platform::Decimal>() && exemplo.userType() == qMetaTypeId<platform::Decimal>())
      d = {.name = nome, .type = platform::FieldType::Decimal, .precision = 18, .scale = 2};
    else if (exemplo.typeId() == QMetaType::QDate)
      d.type = platform::FieldType::Date;
    defs << d;
  }
  QList<QVariantList> valores;
  for (const Colunas& l : linhas) {
    QVariantList v;
    // Walking tipos again keeps values in the same name order as defs; a column missing from tipos
    // is dropped.
    for (const auto& [nome, exemplo] : tipos) v << (l.count(nome) ? l.at(nome) : exemplo);
    valores << v;
  }
  auto ds = std::make_unique<platform::Dataset>();
  ds->load(defs, valores);
  ds->first();
  return ds;
}

inline QVariant D(const char* v) { return platform::Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

}  // namespace zuli::test
