#pragma once
// Deliverable libraries: what each tells the program's loader about itself,
// and the loader.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

struct LibraryInfo {
  const char* name;      // "ZuliPk"
  const char* programs;  // the module programs it serves, ';'-separated: "Zuli;nKux"
};

// Loads the deliverable libraries that serve a program.
class LibraryLoader {
 public:
  LibraryLoader();
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // Every lib*.so of the folder (default: the executable's); keeps those whose
  // programs list names the program. Returns the names of those kept.
  QStringList loadFor(const QString& program, const QString& folder = {});
  // Ends the held instances of their classes, unregisters them and unloads.
  void unloadAll();
  QStringList loaded() const;

 private:
  struct Loaded;
  std::vector<std::unique_ptr<Loaded>> FLibraries;
};

}  // namespace platform

// One per deliverable, in its entry file. Its classes register themselves when
// the library is loaded (each unit's static registration).
#define ZULI_LIBRARY(NAME, PROGRAMS)                                                                       \
  extern "C" __attribute__((visibility("default"))) const platform::LibraryInfo* platform_library_info() { \
    static const platform::LibraryInfo info{NAME, PROGRAMS};                                               \
    return &info;                                                                                          \
  }
