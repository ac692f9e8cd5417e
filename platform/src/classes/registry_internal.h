#pragma once
// Shared by the registry's own sources; not part of the public headers.
#include <platform/registry.h>

#include <QString>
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
// Copies of the registered classes, ordered by name.
std::vector<ClassInfo> registeredClasses();
// Counts every registration and removal: what was read from the classes
// stands while it stays the same.
quint64 generation();

}  // namespace platform::registry_internal
