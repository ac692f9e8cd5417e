#pragma once
// The program's own libraries and the module programs each serves: the
// loader opens these files and no other, and a module opens only those that
// serve it. In load order (a library's schema steps run in the order the
// libraries first registered one).
#include <platform/library.h>

#include <QString>
#include <vector>

namespace zuli {

inline std::vector<platform::BibliotecaDoPrograma> BibliotecasDoPrograma() {
  return {
      {QStringLiteral("KuxPk"), {QStringLiteral("Zuli"), QStringLiteral("nKux")}},
      {QStringLiteral("KuxPkPb"),
       {QStringLiteral("Zuli"), QStringLiteral("nKux"), QStringLiteral("Hiro"), QStringLiteral("Gexo")}},
      {QStringLiteral("SuitePk"), {QStringLiteral("Zuli"), QStringLiteral("nKux")}},
      {QStringLiteral("ZuliPk"), {QStringLiteral("Zuli")}},
      {QStringLiteral("ZuliPkDevExpress"), {QStringLiteral("Huva"), QStringLiteral("Zuli")}},
      {QStringLiteral("ZuliPkPb"), {QStringLiteral("Zuli"), QStringLiteral("Gexo")}},
  };
}

// Their folder: lib/zuli beside the installed program's bin/, else the
// program's own (the build's bin/).
QString PastaDasBibliotecas();

}  // namespace zuli
