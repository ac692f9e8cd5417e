// Loads the deliverables beside the program; their units register their classes
// through static initialisation while the library loads.
#include <platform/library.h>

#include "registry_internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace platform {

Q_LOGGING_CATEGORY(lcLoader, "platform.loader")

struct LibraryLoader::Loaded {
  QString name;
  QString path;
  std::unique_ptr<QLibrary> library;
};

static bool serve(const char* programs, const QString& program) {
  const QStringList list = QString::fromUtf8(programs ? programs : "").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  return std::any_of(list.begin(), list.end(),
                     [&](const QString& p) { return p.trimmed().compare(program, Qt::CaseInsensitive) == 0; });
}

// "libZuliPk.so" -> "ZuliPk": the name classes carry until the library tells its own.
static QString nomeDoArquivo(const QString& fileName) {
  QString base = QFileInfo(fileName).completeBaseName();
  if (base.startsWith(QLatin1String("lib"))) base = base.mid(3);
  return base;
}

LibraryLoader::LibraryLoader() = default;

LibraryLoader::~LibraryLoader() { unloadAll(); }

QStringList LibraryLoader::loadFor(const QString& program, const QString& folder) {
  const QDir dir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
  QStringList kept;
  for (const QString& file : dir.entryList({QStringLiteral("lib*.so")}, QDir::Files, QDir::Name)) {
    if (file == QLatin1String("libplatform.so")) continue;
    const QString path = dir.absoluteFilePath(file);
    if (std::any_of(FLibraries.begin(), FLibraries.end(), [&](const auto& l) { return l->path == path; })) continue;

    const QString provisorio = QStringLiteral("arquivo:") + nomeDoArquivo(file);
    auto library = std::make_unique<QLibrary>(path);
    registry_internal::setCurrentLibrary(provisorio);
    const bool ok = library->load();
    registry_internal::setCurrentLibrary(QString());
    if (!ok) {
      qCWarning(lcLoader) << "Biblioteca não carregada:" << library->errorString();
      registry_internal::dropLibrary(provisorio);
      continue;
    }
    using InfoFn = const LibraryInfo* (*)();
    auto fn = reinterpret_cast<InfoFn>(library->resolve("platform_library_info"));
    const LibraryInfo* info = fn ? fn() : nullptr;
    if (!info || !serve(info->programs, program)) {
      registry_internal::dropLibrary(provisorio);
      library->unload();
      continue;
    }
    const QString name = QString::fromUtf8(info->name);
    registry_internal::renameLibrary(provisorio, name);
    FLibraries.push_back(std::make_unique<Loaded>(Loaded{name, path, std::move(library)}));
    kept << name;
  }
  return kept;
}

void LibraryLoader::unloadAll() {
  while (!FLibraries.empty()) {
    std::unique_ptr<Loaded> l = std::move(FLibraries.back());
    FLibraries.pop_back();
    // Held modules run the library's code: they go before it does.
    registry_internal::dropLibrary(l->name);
    l->library->unload();
  }
}

QStringList LibraryLoader::loaded() const {
  QStringList out;
  for (const auto& l : FLibraries) out << l->name;
  return out;
}

}  // namespace platform
