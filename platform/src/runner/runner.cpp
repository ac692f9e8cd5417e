/*
 * Drives one run of the program, from its arguments to its exit status. ExecutarProjeto parses the
 * arguments, settles the module, opens the database while loading the libraries and upgrading the
 * schema, and then either hands over to the registered desktop or logs in, checks the right to the
 * class and runs one command. Command and desktop handlers are not called by name: they are
 * registered in function-local statics and looked up by the parsed option. Status 2 stands for a
 * run refused before or by its command line, database or login, 1 for a command that failed or
 * lost output, 0 for success.
 */
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/text.h>

#include <platform/db.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// One stream serves the whole run. Its text stays buffered until flush(), so callers flush before
// they return or end the process.
QTextStream& err() {
  static QTextStream s(stderr);
  return s;
}

QTextStream& out() {
  static QTextStream s(stdout);
  return s;
}

}  // namespace

// Printed for --help and after each parsing error. arg() fills the numbered place markers, so the
// text must hold no percent sign followed by a digit other than %1.
QString UsageText(const QString& program) {
  return QStringLiteral(
             "Uso: %1 [--database ARQUIVO|HOST[/PORTA]:ARQUIVO [--criar-banco]] [--user NOME] [--module N]\n"
             "          [--list | --demo | --run CLASSE [ALIAS=VALOR ...] [--office N] [--period "
             "dd/mm/aaaa-dd/mm/aaaa]\n"
             "           [--answer RESPOSTA ...] | --import CLASSE ARQUIVO.csv [--answer Sim|Não]\n"
             "           | --export CLASSE [--where COLUNA=VALOR ...]\n"
             "           | --print CLASSE [RELATÓRIO] [--where COLUNA=VALOR ...] | --help]\n"
             "\n"
             "  --database  o banco: um arquivo embutido ou HOST[/PORTA]:ARQUIVO num servidor Firebird\n"
             "              (sem ela, zuli.fdb na pasta de dados do usuário)\n"
             "  --user      o usuário do programa (admin quando omitido; a senha vem de ZULI_PASSWORD)\n"
             "  --module    o número do módulo (51: o financeiro geral)\n"
             "  --list      as classes do módulo\n"
             "  --demo      o escritório de demonstração\n"
             "  --run       roda um processo com os valores dos seus parâmetros\n"
             "  --import    grava as linhas de um arquivo CSV pelo cadastro\n"
             "  --export    escreve os registros do cadastro em CSV na saída padrão\n"
             "  --print     imprime um relatório do cadastro em PDF\n"
             "  --office, --period, --answer, --where: o escritório, o período, as respostas\n"
             "              às perguntas e as condições do comando\n"
             "  --help      esta ajuda\n"
             "Sem comando, abre o programa na tela.\n")
      .arg(program);
}

// Walks the arguments once, left to right, and throws EUsoInvalido at the first fault. The list
// must come without the program's own name, which would be refused as an unknown option. Rules
// that join two options wait until the loop has ended, so the order in which they were typed does
// not matter.
ProgramOptions ParseProgramOptions(const QStringList& args) {
  ProgramOptions o;
  bool comandoDado = false;
  // Refuses a second command even when it repeats the first. The separate flag tells a command
  // that was given from the value o.comando starts with.
  auto definirComando = [&](ProgramOptions::Comando c, const QString& nome) {
    if (comandoDado) throw EUsoInvalido(QStringLiteral("Apenas um comando por execução (%1).").arg(nome));
    comandoDado = true;
    o.comando = c;
  };
  for (int i = 0; i < args.size(); ++i) {
    const QString a = args.at(i);
    // Consumes the next argument by advancing the loop's own index. Anything starting with two
    // dashes counts as a missing value, so "--user --list" fails naming --user; a single dash
    // passes, so "--module -3" gets as far as the range check.
    auto valor = [&]() -> QString {
      if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
        throw EUsoInvalido(QStringLiteral("A opção %1 precisa de um valor.").arg(a));
      return args.at(++i);
    };
    if (a == QLatin1String("--database")) {
      o.database = valor();
      // A script's unset variable must not fall back on the default database.
      if (o.database.trimmed().isEmpty())
        throw EUsoInvalido(QStringLiteral("A opção --database recebeu um valor vazio."));
    } else if (a == QLatin1String("--criar-banco")) {
      o.criarBanco = true;
    } else if (a == QLatin1String("--user")) {
      o.user = valor();
    } else if (a == QLatin1String("--module")) {
      bool ok = false;
      o.module = valor().toInt(&ok);
      // valor() has moved i, so args.at(i) is now the rejected text and not the option. Zero is
      // accepted here and later means that no module was chosen.
      if (!ok || o.module < 0) throw EUsoInvalido(QStringLiteral("Número de módulo inválido: %1.").arg(args.at(i)));
    } else if (a == QLatin1String("--office")) {
      o.office = valor();
    } else if (a == QLatin1String("--period")) {
      o.period = valor();
    } else if (a == QLatin1String("--answer")) {
      o.answers << valor();
      // The import handler takes a single answer and reads this field; the full list keeps the
      // order given.
      if (o.answers.size() == 1) o.answer = o.answers.first();
    } else if (a == QLatin1String("--where")) {
      o.where << valor();
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      // The options, whatever else the line holds.
      o.comando = ProgramOptions::Comando::Ajuda;
      // Leaves at once: the arguments further right are not looked at and the checks after the
      // loop are skipped.
      return o;
    } else if (a == QLatin1String("--list")) {
      definirComando(ProgramOptions::Comando::List, a);
    } else if (a == QLatin1String("--demo")) {
      definirComando(ProgramOptions::Comando::Demo, a);
    } else if (a == QLatin1String("--run")) {
      definirComando(ProgramOptions::Comando::Run, a);
      o.className = valor();
      // ALIAS=VALUE pairs up to the next option.
      QStringList aliases;
      // With "--run X a=1 B=2 --office 3" this takes "a=1" and "B=2" and stops at --office, which
      // the outer loop then handles. No pair at all is also accepted.
      while (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--"))) {
        const QString par = args.at(++i);
        if (!par.contains(QLatin1Char('=')) || par.startsWith(QLatin1Char('=')))
          throw EUsoInvalido(QStringLiteral("Parâmetro inválido: %1 (use ALIAS=VALOR).").arg(par));
        // Only the first '=' separates, so a value may hold more of them or be empty. The
        // upper-case alias serves the duplicate check alone: "a=1 A=2" is refused, while the pair
        // itself is stored as typed.
        const QString alias = par.left(par.indexOf(QLatin1Char('='))).trimmed().toUpper();
        if (aliases.contains(alias))
          throw EUsoInvalido(QStringLiteral("O parâmetro %1 foi informado mais de uma vez.")
                                 .arg(par.left(par.indexOf(QLatin1Char('=')))));
        aliases << alias;
        o.assignments << par;
      }
    } else if (a == QLatin1String("--import")) {
      definirComando(ProgramOptions::Comando::Import, a);
      o.className = valor();
      o.file = valor();
    } else if (a == QLatin1String("--export")) {
      definirComando(ProgramOptions::Comando::Export, a);
      o.className = valor();
    } else if (a == QLatin1String("--print")) {
      definirComando(ProgramOptions::Comando::Print, a);
      o.className = valor();
      // The report's name is optional: it is taken only when another argument follows that is not
      // an option. Left empty, the print handler uses the register's first report.
      if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--"))) o.report = args.at(++i);
    } else {
      throw EUsoInvalido(QStringLiteral("Opção desconhecida: %1.").arg(a));
    }
  }
  // Only the form is checked, since the class and its columns are not known yet. "COLUNA=" passes,
  // and its empty text later becomes a null value in the filter.
  for (const QString& w : o.where)
    if (!w.contains(QLatin1Char('=')) || w.startsWith(QLatin1Char('=')))
      throw EUsoInvalido(QStringLiteral("Condição inválida: %1 (use COLUNA=VALOR).").arg(w));
  // An option that the command would not use is refused instead of ignored, so an export-style
  // filter on another command does not quietly do nothing.
  if (!o.where.isEmpty() && o.comando != ProgramOptions::Comando::Export && o.comando != ProgramOptions::Comando::Print)
    throw EUsoInvalido(QStringLiteral("--where só vale com --export e --print."));
  if (!o.office.isEmpty() && o.comando != ProgramOptions::Comando::Run && o.comando != ProgramOptions::Comando::Import)
    throw EUsoInvalido(QStringLiteral("--office só vale com --run e --import."));
  if (!o.period.isEmpty() && o.comando != ProgramOptions::Comando::Run)
    throw EUsoInvalido(QStringLiteral("--period só vale com --run."));
  // An import answers every row's question alike.
  if (o.answers.size() > 1 && o.comando != ProgramOptions::Comando::Run)
    throw EUsoInvalido(QStringLiteral("--answer mais de uma vez só vale com --run."));
  // valor() lets an empty argument through, as in --user "", so a blank name is caught here.
  if (o.user.trimmed().isEmpty()) throw EUsoInvalido(QStringLiteral("Informe o nome do usuário."));
  return o;
}

QString DefaultDatabasePath() { return QDir(Settings::current().dataFolder()).filePath(QStringLiteral("zuli.fdb")); }

// An empty result means an unknown module, which ExecutarProjeto turns into status 2. The name
// also selects the libraries to load, so a new module needs its case here before it can start.
QString ProgramNameOfModule(int module) {
  switch (module) {
    case Modulo::Hiro:
      return QStringLiteral("Hiro");
    case Modulo::Huva:
      return QStringLiteral("Huva");
    case Modulo::Zuli:
      return QStringLiteral("Zuli");
    case Modulo::Ivok:
      return QStringLiteral("Ivok");
    case Modulo::Dabu:
      return QStringLiteral("Dabu");
    case Modulo::nKux:
      return QStringLiteral("nKux");
    case Modulo::Buro:
      return QStringLiteral("Buro");
    case Modulo::Wemo:
      return QStringLiteral("Wemo");
    case Modulo::Lavo:
      return QStringLiteral("Lavo");
    case Modulo::Gexo:
      return QStringLiteral("Gexo");
    case Modulo::Yaki:
      return QStringLiteral("Yaki");
    default:
      return {};
  }
}

// Created on first use, because handlers register from static initialisers in other source files,
// whose order among themselves is not fixed. A plain global map could be used before it was
// constructed.
std::map<ProgramOptions::Comando, ProjectRunner::Handler>& ProjectRunner::comandos() {
  static std::map<ProgramOptions::Comando, Handler> m;
  return m;
}

// Empty until registerDesktop is called; an empty handler is how the rest of the class knows there
// is no graphical interface.
ProjectRunner::Handler& ProjectRunner::desktop() {
  static Handler h;
  return h;
}

// Registering the same command again replaces the earlier handler.
void ProjectRunner::registerCommand(ProgramOptions::Comando comando, Handler handler) {
  comandos()[comando] = std::move(handler);
}

void ProjectRunner::registerDesktop(Handler handler) { desktop() = std::move(handler); }

ProjectRunner::AberturaNoDesktop& ProjectRunner::abertura() {
  static AberturaNoDesktop a;
  return a;
}

void ProjectRunner::registerAbertura(AberturaNoDesktop a) { abertura() = std::move(a); }

// Each attempt opens the database, makes sure the libraries are loaded and upgrades the schema. It
// returns 0 when all three succeed, otherwise 2 once there is nobody to ask or no other database
// is chosen.
int ProjectRunner::AbrirBanco(const ProgramOptions& o, const ProgramDescription& program, const QString& nomePrograma) {
  // Asking for another database needs a run without a command, a registered desktop and its
  // failure callback. Lacking one of them, the first failure ends the run.
  const bool naTela = !o.headless() && desktop() && abertura().falhou;
  QString banco = o.database;
  bool carregadas = false;
  // Bounded, as every loop: a thousand tries end the program.
  for (int tentativa = 0; tentativa < 1000; ++tentativa) {
    QString motivo;
    try {
      // Without the callback, a missing embedded file is created unasked, while a missing database
      // on a server needs --criar-banco. A database created here makes the upgrade skip its backup
      // copy, and is deleted again if that upgrade fails.
      const bool novo = AbrirBancoDoPrograma(nDMConexao(), banco, o.criarBanco, naTela ? abertura().criar : nullptr);
      // The libraries add their classes and schema steps when loaded.
      if (!carregadas) {
        FLoader.loadListed(nomePrograma, program.bibliotecas, program.pastaBibliotecas);
        if (program.bibliotecasDeTeste) {
          QStringList proprias;
          for (const BibliotecaDoPrograma& b : program.bibliotecas) proprias << b.nome;
          FLoader.loadFor(nomePrograma, QCoreApplication::applicationDirPath(), proprias);
        }
      }
      // Set only after every load has returned. A load that throws is tried again with the next
      // database, while a failed upgrade does not load the libraries twice.
      carregadas = true;
      AtualizarEsquemaComCopia(nDMConexao(), novo);
      return 0;
    } catch (const EUsoInvalido& e) {
      motivo = e.mensagem();
    } catch (const EBancoEmUso& e) {
      motivo = e.mensagem();
    } catch (const EBancoAlheio& e) {
      motivo = e.mensagem();
    } catch (const Error& e) {
      // The kinds caught above bring a message that stands by itself; the remaining errors get
      // this prefix to say what was being attempted.
      motivo = QStringLiteral("Não foi possível abrir o banco de dados: %1").arg(e.mensagem());
    }
    err() << motivo << '\n';
    err().flush();
    // The failure may have come after the open, from a library or the upgrade, so the connection
    // can still be attached when the next attempt starts.
    nDMConexao().close();
    if (!naTela) return 2;
    FFalhaMostrada = true;
    const std::optional<QString> outro =
        abertura().falhou(motivo, banco.isEmpty() ? ConexaoDaLinhaDeComando({}).descricao() : banco);
    if (!outro) return 2;
    // An empty answer selects the default database again, just as leaving out --database does.
    banco = outro->trimmed();
  }
  return 2;
}

// Passwords come from the environment and not from the arguments. In a database without users, the
// name given by --user becomes the first administrator before the login.
void ProjectRunner::LoginHeadless(const QString& user) {
  Session& s = Session::current();
  QString senha = qEnvironmentVariable("ZULI_PASSWORD");
  if (!s.temUsuarios()) {
    const QString senhaAdmin = qEnvironmentVariable("ZULI_ADMIN_PASSWORD");
    if (senhaAdmin.isEmpty())
      throw Error(QStringLiteral(
          "Banco de dados sem usuários: informe a senha do primeiro administrador em ZULI_ADMIN_PASSWORD."));
    s.criarPrimeiroAdministrador(user, senhaAdmin);
    // The administrator just made logs in with the password that made it.
    if (senha.isEmpty()) senha = senhaAdmin;
  }
  // Reached with an empty password only when users already exist, since the branch above fills it
  // in otherwise.
  if (senha.isEmpty())
    throw Error(QStringLiteral("ZULI_PASSWORD não está definida: informe nela a senha do usuário %1.").arg(user));
  s.login(user, senha);
}

// A headless command checks the right that the class's menu action checks
// on the desktop; an administrator holds them all.
static QString recusaDeDireito(const ProgramOptions& o) {
  // Only these four commands name a class; for the others an empty text means no refusal.
  if (o.comando != ProgramOptions::Comando::Run && o.comando != ProgramOptions::Comando::Import &&
      o.comando != ProgramOptions::Comando::Export && o.comando != ProgramOptions::Comando::Print)
    return {};
  // An unknown class is the command's to report.
  if (!FindClassInfo(o.className)) return {};
  return Session::current().recusaDaClasse(o.className);
}

// Output that could not be written (a full disk, /dev/full, a closed pipe)
// is a failed run, never an empty file with status 0.
static int conferirSaidas() {
  // Cleared so that a leftover value is not reported. ferror can recall a write that failed
  // earlier while this fflush succeeds; errno then stays 0 and the message falls back on EIO.
  errno = 0;
  const bool saidaFalhou = std::fflush(stdout) != 0 || std::ferror(stdout);
  // Saved before stderr is flushed, which could overwrite errno.
  const int erroSaida = errno;
  const bool errosFalhou = std::fflush(stderr) != 0 || std::ferror(stderr);
  if (!saidaFalhou && !errosFalhou) return 0;
  if (saidaFalhou && !errosFalhou) {
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("Não foi possível gravar a saída padrão: %1.")
                     .arg(QString::fromLocal8Bit(std::strerror(erroSaida ? erroSaida : EIO)))
                     .toUtf8()
                     .constData());
    std::fflush(stderr);
  }
  return 1;
}

// One tab-separated line per class, for other programs to read; the additional listings follow
// those of the module.
static int listar(const ModuleSet& modulos) {
  std::vector<ClassListing> linhas = ListarClasses(modulos);
  for (ClassListing& c : ListarAdicionais()) linhas.push_back(std::move(c));
  for (const ClassListing& c : linhas) {
    out() << c.name << '\t' << c.kind << '\t' << c.library << '\t' << c.menuPath << '\n';
  }
  out().flush();
  return 0;
}

int ProjectRunner::ExecutarProjeto(const ProgramDescription& program, const QStringList& args) {
  ProgramOptions o;
  try {
    o = ParseProgramOptions(args);
  } catch (const EUsoInvalido& e) {
    err() << e.mensagem() << '\n' << UsageText(QStringLiteral("Zuli"));
    err().flush();
    return 2;
  }
  if (o.comando == ProgramOptions::Comando::Ajuda) {
    out() << UsageText(QStringLiteral("Zuli"));
    out().flush();
    return conferirSaidas();
  }
  // Zero means not given: "--module 51" selects 51, and without it the program's own module
  // applies.
  const int modulo = o.module ? o.module : program.module;
  const QString nomePrograma = ProgramNameOfModule(modulo);
  if (nomePrograma.isEmpty()) {
    err() << QStringLiteral("Módulo %1 desconhecido.").arg(modulo) << '\n';
    err().flush();
    return 2;
  }
  Session::current().setModulos({modulo});
  Session::instalarGanchos();

  if (const int rc = AbrirBanco(o, program, nomePrograma); rc != 0) return rc;

  if (!o.headless()) {
    // Tested only after the database has been opened and upgraded. The desktop's status is
    // returned directly, so the login, right check and teardown below belong to headless commands.
    if (!desktop()) {
      err() << QStringLiteral("Esta instalação não tem a interface gráfica.") << '\n';
      err().flush();
      return 2;
    }
    return desktop()(o);
  }

  try {
    LoginHeadless(o.user);
  } catch (const Error& e) {
    err() << e.mensagem() << '\n';
    err().flush();
    return 2;
  }
  // Must follow the login, because the session answers for the user logged in.
  if (const QString recusa = recusaDeDireito(o); !recusa.isEmpty()) {
    err() << recusa << '\n';
    err().flush();
    return 2;
  }
  // A job that lost its connection stops at the first statement that finds it
  // gone, instead of failing every row that follows.
  AoPerderConexao([](const QString& texto) {
    err() << QStringLiteral("A conexão com o banco de dados foi perdida: %1").arg(texto) << '\n';
    err().flush();
    out().flush();
    // _Exit runs no destructors and flushes no stdio buffers, hence the explicit flushes just
    // before it.
    std::_Exit(2);
  });

  int rc = 0;
  try {
    if (o.comando == ProgramOptions::Comando::List) {
      rc = listar(Session::current().modulos());
    } else {
      auto it = comandos().find(o.comando);
      if (it == comandos().end()) {
        err() << QStringLiteral("Comando não disponível nesta instalação.") << '\n';
        rc = 2;
      } else {
        rc = it->second(o);
      }
    }
  } catch (const EUsoInvalido& e) {
    err() << Nutil::TextoVisivel(e.mensagem()) << '\n';  // a file's text may carry control characters
    rc = 2;
  } catch (const EAbort&) {
    // An abort ends the command without a message of its own; only the status tells.
    rc = 1;
  } catch (const Error& e) {
    err() << Nutil::TextoVisivel(e.mensagem()) << '\n';
    rc = 1;
  }
  err().flush();
  out().flush();
  // Both streams were flushed into stdio just above, so their write errors show here. The worse
  // status wins: a command that returned 0 on a full disk ends with 1, and a 2 stays 2.
  rc = std::max(rc, conferirSaidas());
  // Data modules go before the libraries: their classes may come from a library, whose code must
  // still be loaded while they are destroyed.
  DestruirTodosDM();
  FLoader.unloadAll();
  return rc;
}

}  // namespace platform
