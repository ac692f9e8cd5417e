#pragma once
// Shared by the registry's own sources; not part of the public headers.
#include <platform/registry.h>

#include <QString>
#include <vector>

namespace platform::registry_internal {

// Library whose static registrations are running; tagged on the classes they register.
void setCurrentLibrary(const QString& name);
// Re-tags the classes registered under one library name with another.
void renameLibrary(const QString& from, const QString& to);
// Ends the held instances of a library's classes and removes its classes.
void dropLibrary(const QString& name);
// Copies of the registered classes, ordered by name.
std::vector<ClassInfo> registeredClasses();

}  // namespace platform::registry_internal
