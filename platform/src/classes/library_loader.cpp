// Loads the program's deliverables; their units register their classes
// through static initialisation while the library loads.
#include <platform/library.h>

#include "registry_internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QLoggingCategory>
#include <dlfcn.h>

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

// Whether the system holds the library mapped now: a library with unique
// symbols (or one another library needs) stays when it is closed, and its
// units do not run their registrations again when it is opened once more.
static bool mapeada(const QString& path) {
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

// What the libraries that stayed mapped had registered, by path: for the
// whole process, as the mapping is.
static QHash<QString, registry_internal::LibraryRegistrations>& guardadas() {
  static QHash<QString, registry_internal::LibraryRegistrations> g;
  return g;
}

// Held modules run the library's code: they end before it goes. A library the
// system unmaps takes its classes with it (its registrars' ends); one that
// stays keeps them aside for its next load.
static void descarregar(QLibrary& library, const QString& name, const QString& path) {
  registry_internal::endLibraryInstances(name);
  library.unload();
  if (mapeada(path))
    guardadas().insert(path, registry_internal::takeLibrary(name));
  else
    registry_internal::dropLibrary(name);
}

LibraryLoader::LibraryLoader() = default;

LibraryLoader::~LibraryLoader() { unloadAll(); }

bool LibraryLoader::carregar(const QString& path, const QString& program, const QString& nome) {
  if (std::any_of(FLibraries.begin(), FLibraries.end(), [&](const auto& l) { return l->path == path; })) return false;

  const QString provisorio = QStringLiteral("arquivo:") + nomeDoArquivo(path);
  auto library = std::make_unique<QLibrary>(path);
  const bool jaMapeada = mapeada(path);
  registry_internal::setCurrentLibrary(provisorio);
  const bool ok = library->load();
  auto guardada = guardadas().find(path);
  if (guardada != guardadas().end()) {
    if (ok && jaMapeada)
      registry_internal::restoreLibrary(std::move(*guardada));
    else if (!jaMapeada)
      // Unmapped since by whoever else held it: what was kept points into
      // code that is gone, and ending it would run that code.
      static_cast<void>(new registry_internal::LibraryRegistrations(std::move(*guardada)));
    guardadas().erase(guardada);
  }
  registry_internal::setCurrentLibrary(QString());
  if (!ok) {
    qCWarning(lcLoader) << "Biblioteca não carregada:" << library->errorString();
    registry_internal::dropLibrary(provisorio);
    return false;
  }
  using InfoFn = const LibraryInfo* (*)();
  auto fn = reinterpret_cast<InfoFn>(library->resolve("platform_library_info"));
  const LibraryInfo* info = fn ? fn() : nullptr;
  const bool outra = info && !nome.isEmpty() && QString::fromUtf8(info->name) != nome;
  if (outra) qCWarning(lcLoader) << "Biblioteca" << path << "não é" << nome << "; fechada.";
  if (!info || outra || !serve(info->programs, program)) {
    descarregar(*library, provisorio, path);
    return false;
  }
  const QString name = QString::fromUtf8(info->name);
  registry_internal::renameLibrary(provisorio, name);
  FLibraries.push_back(std::make_unique<Loaded>(Loaded{name, path, std::move(library)}));
  return true;
}

QStringList LibraryLoader::loadListed(const QString& program, const std::vector<BibliotecaDoPrograma>& lista,
                                      const QString& folder) {
  const QDir dir(folder);
  QStringList kept;
  for (const BibliotecaDoPrograma& b : lista) {
    if (!std::any_of(b.programas.begin(), b.programas.end(),
                     [&](const QString& p) { return p.compare(program, Qt::CaseInsensitive) == 0; }))
      continue;
    const QString path = dir.absoluteFilePath(QStringLiteral("lib%1.so").arg(b.nome));
    // Absent from a copy of the program set beside a test library alone.
    if (!QFileInfo::exists(path)) continue;
    if (carregar(path, program, b.nome)) kept << b.nome;
  }
  return kept;
}

QStringList LibraryLoader::loadFor(const QString& program, const QString& folder, const QStringList& excluidas) {
  const QDir dir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
  QStringList kept;
  for (const QString& file : dir.entryList({QStringLiteral("lib*.so")}, QDir::Files, QDir::Name)) {
    if (file == QLatin1String("libplatform.so") || excluidas.contains(nomeDoArquivo(file))) continue;
    if (carregar(dir.absoluteFilePath(file), program)) kept << FLibraries.back()->name;
  }
  return kept;
}

void LibraryLoader::unloadAll() {
  while (!FLibraries.empty()) {
    std::unique_ptr<Loaded> l = std::move(FLibraries.back());
    FLibraries.pop_back();
    descarregar(*l->library, l->name, l->path);
  }
}

QStringList LibraryLoader::loaded() const {
  QStringList out;
  for (const auto& l : FLibraries) out << l->name;
  return out;
}

}  // namespace platform
