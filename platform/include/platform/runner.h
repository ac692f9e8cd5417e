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
// Brings the schema up to date; a database that already holds data is first
// copied beside its file through Firebird's backup service, and the copy's
// path is printed on standard error. Answers the steps applied.
int AtualizarEsquemaComCopia(TnDMConexao& conexao);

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

  // Returns the process exit status: 0 ok, 1 the command reported errors,
  // 2 usage, login or connection failure.
  int ExecutarProjeto(const ProgramDescription& program, const QStringList& args);

  // Headless login: the password of `user` from ZULI_PASSWORD; on a database
  // without users the first administrator takes ZULI_ADMIN_PASSWORD.
  static void LoginHeadless(const QString& user);

 private:
  static std::map<ProgramOptions::Comando, Handler>& comandos();
  static Handler& desktop();
  LibraryLoader FLoader;
};

}  // namespace platform
