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

// One of a program's own libraries, as the program knows it before the file
// is opened: its name (the file lib<name>.so) and the module programs it serves.
struct BibliotecaDoPrograma {
  QString nome;
  QStringList programas;
};

// Loads the deliverable libraries that serve a program.
class LibraryLoader {
 public:
  LibraryLoader();
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // The program's way: of the libraries of its list, those the list says
  // serve the program, from `folder`; no other file is opened, so a module
  // never runs the code (nor registers the schema steps) of a library it
  // does not keep. One that names itself or its programs otherwise than the
  // list is closed again. Returns the names of those kept.
  QStringList loadListed(const QString& program, const std::vector<BibliotecaDoPrograma>& lista, const QString& folder);
  // Every lib*.so of the folder (default: the executable's) but those named
  // in `excluidas`; keeps those whose programs list names the program. For
  // tests and benchmarks, which load the build's libraries and their own.
  QStringList loadFor(const QString& program, const QString& folder = {}, const QStringList& excluidas = {});
  // Ends the held instances of their classes, unregisters them and unloads.
  void unloadAll();
  QStringList loaded() const;

 private:
  // Opens the file and keeps it when it serves the program (and, given, is the library `nome`).
  bool carregar(const QString& path, const QString& program, const QString& nome = {});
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
