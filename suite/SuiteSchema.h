#pragma once

#include <QStringList>
#include <vector>

namespace suite {

// One numbered change of the sibling modules' shared tables.
struct PassoSchema {
  int versao;
  const char* nota;
  QStringList ddl;
};

inline constexpr const char* BibliotecaSuite = "SuitePk";

// The steps in order; each runs in one transaction.
const std::vector<PassoSchema>& PassosSchemaSuite();

}  // namespace suite
