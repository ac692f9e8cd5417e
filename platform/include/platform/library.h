#pragma once
// What a deliverable library tells the program's loader about itself.
#include <QStringList>

namespace platform {

struct LibraryInfo {
  const char* name;      // "ZuliPk"
  const char* programs;  // the module programs it serves, ';'-separated: "Zuli;nKux"
};

}  // namespace platform

// One per deliverable, in its entry file. Its classes register themselves when
// the library is loaded (each unit's static registration).
#define ZULI_LIBRARY(NAME, PROGRAMS)                                                   \
  extern "C" __attribute__((visibility("default"))) const platform::LibraryInfo*       \
  platform_library_info() {                                                            \
    static const platform::LibraryInfo info{NAME, PROGRAMS};                           \
    return &info;                                                                      \
  }
