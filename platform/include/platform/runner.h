#pragma once
// The program runner: reads the command line, connects, loads the libraries of
// the running module program, brings the schema up to date, logs the user in
// and then either hands over to the desktop or runs one headless command.
#include <platform/db.h>
#include <platform/error.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace platform {

// A wrong command line: the program ends with exit status 2.
class EUsoInvalido : public Error {
 public:
  explicit EUsoInvalido(const QString& message) : Error(message) {}
};

struct ProgramOptions {
  enum class Comando { Desktop, List, Run, Import, Export, Demo, Print, Ajuda };

  QString database;  // file or host[/port]:file; empty = the default file
  QString user = QStringLiteral("admin");
  int module = 0;  // 0 = the program's own
  Comando comando = Comando::Desktop;
  QString className;        // --run, --import, --export, --print
  QString report;           // --print CLASS [REPORT]: empty = the register's first
  QStringList assignments;  // ALIAS=VALUE after --run
  QString file;             // --import FILE
  QStringList where;        // --export/--print --where COLUMN=VALUE
  QString office;           // --office N
  QString period;           // --period dd/mm/yyyy-dd/mm/yyyy
  QString answer;           // --answer Sim|Não: the first one given
  QStringList answers;      // every --answer, in order (--run takes them one per question)
  bool criarBanco = false;  // --criar-banco: a --database that is not there is made

  bool headless() const { return comando != Comando::Desktop; }
};

// Throws EUsoInvalido with a Portuguese message.
ProgramOptions ParseProgramOptions(const QStringList& args);
QString UsageText(const QString& program);

// The embedded default database: zuli.fdb in the user's data folder.
QString DefaultDatabasePath();
// The connection of --database (empty: the default file). Refuses a Windows
// path for an embedded file, and a missing file whose folder does not exist
// (the default folder is made); raises EUsoInvalido.
ConnectionSettings ConexaoDaLinhaDeComando(const QString& database);
// Opens the database of --database (empty: the default file) and answers
// whether this run made it. A database that is not there is made at the
// default path, with --criar-banco, when `perguntar` (the desktop's
// question) says yes, or, headless, for an embedded file, the run's first
// line saying so; else refused with EUsoInvalido. A database of another
// program is refused (EBancoAlheio) before anything is written to it.
bool AbrirBancoDoPrograma(TnDMConexao& conexao, const QString& database, bool criar,
                          const std::function<bool(const QString& banco)>& perguntar);
// Brings the schema up to date; a database this run did not make is first
// copied beside its file through Firebird's backup service, and the copy's
// path is printed on standard error. A step that fails puts the database
// back as it was: the copy restored over it, or the new one dropped; the
// error says which. Answers the steps applied.
int AtualizarEsquemaComCopia(TnDMConexao& conexao, bool novo = false);

// The class that a headless command names, refused with EUsoInvalido when it is
// not registered or not of one of the kinds the command takes ("DM", "DC",
// "DP"), before anything runs.
const ClassInfo& ClasseDoComando(const QString& nome, const QStringList& tipos, const QString& comando);

// The module program that a module number stands for ("Zuli" for 7).
QString ProgramNameOfModule(int module);

struct ProgramDescription {
  QString title;              // "FIN - Tarvelo"
  int module = Modulo::Zuli;  // the program's own module number
  // The program's own libraries, the only files it loads code from, and
  // their folder.
  std::vector<BibliotecaDoPrograma> bibliotecas;
  QString pastaBibliotecas;
  // A test build's program: besides its own, every other lib*.so of its
  // folder (the tests' libraries). The installed program never sets it.
  bool bibliotecasDeTeste = false;
};

class ProjectRunner {
 public:
  using Handler = std::function<int(const ProgramOptions&)>;

  // Headless commands that later layers provide (--run, --import, --export, --demo).
  static void registerCommand(ProgramOptions::Comando comando, Handler handler);
  // The desktop side: given the options after connection and library loading;
  // it logs in itself (login form) and runs the event loop.
  static void registerDesktop(Handler handler);
  // The desktop's part in opening its database.
  struct AberturaNoDesktop {
    // Asked before a database that is not there is made; true makes it.
    std::function<bool(const QString& banco)> criar;
    // Shows why the database could not be opened; answers the database to
    // open next (the same one to try again), none to give up.
    std::function<std::optional<QString>(const QString& motivo, const QString& banco)> falhou;
  };
  static void registerAbertura(AberturaNoDesktop abertura);
  // Whether the desktop has shown the clerk why the database did not open.
  bool falhaMostrada() const { return FFalhaMostrada; }

  // Returns the process exit status: 0 ok, 1 the command reported errors,
  // 2 usage, login or connection failure.
  int ExecutarProjeto(const ProgramDescription& program, const QStringList& args);

  // Headless login: the password of `user` from ZULI_PASSWORD; on a database
  // without users the first administrator takes ZULI_ADMIN_PASSWORD.
  static void LoginHeadless(const QString& user);

 private:
  static std::map<ProgramOptions::Comando, Handler>& comandos();
  static Handler& desktop();
  static AberturaNoDesktop& abertura();
  // Connects, loads the libraries and upgrades, asking the desktop again
  // while it offers another database; the exit status of a failure, else 0.
  int AbrirBanco(const ProgramOptions& o, const ProgramDescription& program, const QString& nomePrograma);
  LibraryLoader FLoader;
  bool FFalhaMostrada = false;
};

}  // namespace platform
