#pragma once
// Shared by the registry's own sources; not part of the public headers.
#include <platform/module_slots.h>
#include <platform/registry.h>

#include <QString>
#include <utility>
#include <vector>

namespace platform::registry_internal {

// Library whose static registrations are running; tagged on the classes and
// module slots they register.
void setCurrentLibrary(const QString& name);
QString currentLibrary();
// Re-tags the classes and slots registered under one library name with another.
void renameLibrary(const QString& from, const QString& to);
// Ends the held instances of a library's classes and removes its classes and
// slots, whether or not the system then really unmaps the library.
void dropLibrary(const QString& name);
// The module slots' part of the two above (module_slots.cpp).
void renameLibrarySlots(const QString& from, const QString& to);
void dropLibrarySlots(const QString& name);

// What one library registered, taken out of the tables while the system keeps
// the library mapped: its units' static registrations run once per mapping,
// so a later load of the same mapping registers these again.
struct LibraryRegistrations {
  std::vector<ClassInfo> classes;
  std::vector<std::pair<int, DataModuleFactory>> selecao;
  std::vector<std::pair<int, RightsGenerator>> rights;
};
// Ends the held instances of a library's classes, keeping the classes.
void endLibraryInstances(const QString& name);
// Takes a library's classes and slots out of the tables, without ending
// anything: their code is left to run only when they are registered again.
LibraryRegistrations takeLibrary(const QString& name);
// Registers them again, under currentLibrary().
void restoreLibrary(LibraryRegistrations&& r);
void takeLibrarySlots(const QString& name, LibraryRegistrations& out);
void restoreLibrarySlots(LibraryRegistrations& r);
// Copies of the registered classes, ordered by name.
std::vector<ClassInfo> registeredClasses();
// Counts every registration and removal: what was read from the classes
// stands while it stays the same.
quint64 generation();

}  // namespace platform::registry_internal
