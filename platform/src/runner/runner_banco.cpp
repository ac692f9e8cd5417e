// The database a command line names, and the schema upgrade with its copy.
#include <platform/db.h>
#include <platform/runner.h>
#include <platform/schema.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextStream>
#include <ibase.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace platform {

ConnectionSettings ConexaoDaLinhaDeComando(const QString& database) {
  const bool padrao = database.isEmpty();
  ConnectionSettings cs = ConnectionSettings::fromText(padrao ? DefaultDatabasePath() : database);
  if (cs.servidor()) return cs;
  // "C:\dados\zuli.fdb" would be a file of that odd name in the current folder.
  static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:"));
  if (cs.path.contains(QLatin1Char('\\')) || unidade.match(cs.path).hasMatch())
    throw EUsoInvalido(QStringLiteral("Caminho de banco de dados do Windows não vale neste sistema: %1.").arg(cs.path));
  if (!QFileInfo::exists(cs.path)) {
    const QString pasta = QFileInfo(cs.path).absolutePath();
    if (padrao)
      QDir().mkpath(pasta);
    else if (!QFileInfo(pasta).isDir())
      throw EUsoInvalido(
          QStringLiteral("A pasta %1 não existe: o banco de dados %2 não foi criado.").arg(pasta, cs.path));
  }
  return cs;
}

bool AbrirBancoDoPrograma(TnDMConexao& conexao, const QString& database, bool criar,
                          const std::function<bool(const QString& banco)>& perguntar) {
  ConnectionSettings cs = ConexaoDaLinhaDeComando(database);
  const bool padrao = database.isEmpty();
  cs.criarSeFaltar = false;
  try {
    conexao.open(cs);
  } catch (const EBancoAusente& e) {
    bool fazer = padrao || criar;
    if (!fazer && perguntar) {
      fazer = perguntar(cs.descricao());
      if (!fazer)
        throw EUsoInvalido(QStringLiteral("O banco de dados %1 não existe e não foi criado.").arg(cs.descricao()));
    }
    if (!fazer && cs.servidor())
      throw EUsoInvalido(QStringLiteral("%1 Confira o caminho em --database; para criá-lo, rode com --criar-banco.")
                             .arg(e.mensagem()));
    cs.criarSeFaltar = true;
    conexao.open(cs);
    if (!perguntar && conexao.criouOBanco()) {
      QTextStream err(stderr);
      err << QStringLiteral("Banco de dados novo criado em %1.").arg(cs.descricao()) << '\n';
    }
  }
  SchemaRegistry::conferirBancoDoPrograma(conexao);
  return conexao.criouOBanco();
}

namespace {

void lancarStatus(const ISC_STATUS* status, const QString& contexto) {
  QString texto;
  char buf[1024];
  const ISC_STATUS* p = status;
  while (fb_interpret(buf, sizeof buf, &p) > 0)
    texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromLocal8Bit(buf);
  throw EBancoDados(QStringLiteral("%1: %2").arg(contexto, texto), texto);
}

void adicionar(QByteArray& spb, char etiqueta, const QByteArray& valor, bool doisBytes) {
  spb.append(etiqueta);
  const auto n = static_cast<quint16>(valor.size());
  spb.append(char(n & 0xff));
  if (doisBytes) spb.append(char(n >> 8));
  spb.append(valor);
}

// One request (a backup or a restore) to the service manager of the engine
// that holds the file (the embedded one, or the server's), read to its end:
// the service answers line by line, and an empty line ends the work.
void rodarServico(const ConnectionSettings& cs, const QByteArray& pedido, const QString& contexto) {
  ISC_STATUS_ARRAY status{};
  QByteArray spb;
  spb.append(char(isc_spb_version));
  spb.append(char(isc_spb_current_version));
  adicionar(spb, isc_spb_user_name, (cs.user.isEmpty() ? QStringLiteral("SYSDBA") : cs.user).toUtf8(), false);
  if (!cs.password.isEmpty()) adicionar(spb, isc_spb_password, cs.password.toUtf8(), false);
  QByteArray servico = "service_mgr";
  if (cs.servidor())
    servico =
        (cs.host + (cs.port > 0 ? QStringLiteral("/%1").arg(cs.port) : QString()) + QStringLiteral(":service_mgr"))
            .toUtf8();
  isc_svc_handle svc = 0;
  if (isc_service_attach(status, static_cast<unsigned short>(servico.size()), servico.data(), &svc,
                         static_cast<unsigned short>(spb.size()), spb.data()))
    lancarStatus(status, contexto);
  const auto fechar = qScopeGuard([&svc] {
    ISC_STATUS_ARRAY s{};
    if (svc) isc_service_detach(s, &svc);
  });
  if (isc_service_start(status, &svc, nullptr, static_cast<unsigned short>(pedido.size()), pedido.data()))
    lancarStatus(status, contexto);
  char item = isc_info_svc_line;
  char resposta[4096];
  for (;;) {
    if (isc_service_query(status, &svc, nullptr, 0, nullptr, 1, &item, sizeof resposta, resposta))
      lancarStatus(status, contexto);
    if (resposta[0] != isc_info_svc_line) break;
    const int n = isc_vax_integer(resposta + 1, 2);
    if (n == 0) break;
  }
}

// gbak through the engine's service, so the copy is consistent while attached.
void copiarBanco(const ConnectionSettings& cs, const QString& destino) {
  const QString contexto = QStringLiteral("Não foi possível copiar o banco de dados antes da atualização");
  QByteArray pedido;
  pedido.append(char(isc_action_svc_backup));
  adicionar(pedido, isc_spb_dbname, cs.path.toUtf8(), true);
  adicionar(pedido, isc_spb_bkp_file, destino.toUtf8(), true);
  pedido.append(char(isc_spb_verbose));
  rodarServico(cs, pedido, contexto);
  if (!cs.servidor() && QFileInfo(destino).size() <= 0)
    throw EBancoDados(QStringLiteral("%1: a cópia %2 não foi gravada.").arg(contexto, destino), QString());
}

// The copy taken before the upgrade written back over the database, which
// no attachment may hold meanwhile (the server refuses one that another holds).
void restaurarBanco(const ConnectionSettings& cs, const QString& copia) {
  QByteArray pedido;
  pedido.append(char(isc_action_svc_restore));
  adicionar(pedido, isc_spb_bkp_file, copia.toUtf8(), true);
  adicionar(pedido, isc_spb_dbname, cs.path.toUtf8(), true);
  pedido.append(char(isc_spb_options));
  const quint32 opcoes = isc_spb_res_replace;
  for (int i = 0; i < 4; ++i) pedido.append(char((opcoes >> (8 * i)) & 0xff));
  pedido.append(char(isc_spb_verbose));
  rodarServico(cs, pedido, QStringLiteral("Não foi possível restaurar a cópia %1").arg(copia));
  // The service ends its lines before it says how the restore went: a
  // database that does not open whole is no restore.
  TnDMConexao prova;
  ConnectionSettings teste = cs;
  teste.criarSeFaltar = false;
  prova.open(teste);
  SchemaRegistry::conferirBancoDoPrograma(prova);
}

// A copy is written under "<name>.parcial-<pid>" and takes its name only
// when whole; what a killed run left is removed by the next one.
const QString kParcial = QStringLiteral(".parcial-");

void removerCopiasParciais(const QFileInfo& banco) {
  QDir pasta = banco.absoluteDir();
  const QString padrao = banco.completeBaseName() + QStringLiteral("-antes-da-atualizacao-*") + kParcial + u'*';
  for (const QString& nome : pasta.entryList({padrao}, QDir::Files)) {
    const qint64 pid = nome.mid(nome.lastIndexOf(kParcial) + kParcial.size()).toLongLong();
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) pasta.remove(nome);
  }
}

}  // namespace

int AtualizarEsquemaComCopia(TnDMConexao& conexao, bool novo) {
  SchemaRegistry& esquema = SchemaRegistry::instance();
  const ConnectionSettings cs = conexao.settings();
  if (!cs.servidor()) removerCopiasParciais(QFileInfo(cs.path));
  SchemaRegistry::conferirBancoDoPrograma(conexao);
  QString destino;
  const bool semPendentes = esquema.pendentes(conexao) == 0;
  if (!semPendentes && !novo) {
    const QFileInfo arquivo(cs.path);
    const QString base =
        (cs.servidor() ? cs.path.left(cs.path.size() - arquivo.fileName().size())
                       : arquivo.absolutePath() + QLatin1Char('/')) +
        arquivo.completeBaseName() +
        QDateTime::currentDateTime().toString(QStringLiteral("'-antes-da-atualizacao-'yyyyMMdd-HHmmss"));
    // A copy of the same second (a run killed after it) is kept beside this one.
    destino = base + QStringLiteral(".fbk");
    for (int n = 2; !cs.servidor() && QFileInfo::exists(destino); ++n)
      destino = base + QStringLiteral("-%1.fbk").arg(n);
    if (cs.servidor()) {
      // The server writes the file where this program cannot rename it.
      copiarBanco(cs, destino);
    } else {
      const QString parcial = destino + kParcial + QString::number(QCoreApplication::applicationPid());
      auto remover = qScopeGuard([&parcial] { QFile::remove(parcial); });
      copiarBanco(cs, parcial);
      if (!QFile::rename(parcial, destino))
        throw EBancoDados(
            QStringLiteral("Não foi possível copiar o banco de dados antes da atualização: a cópia %1 não foi gravada.")
                .arg(destino),
            QString());
      remover.dismiss();
    }
    QTextStream err(stderr);
    err << QStringLiteral("Cópia do banco de dados antes da atualização: %1").arg(destino) << '\n';
  }
  try {
    return esquema.upgrade(conexao, semPendentes);
  } catch (const EBancoAlheio&) {
    throw;
  } catch (const Error& e) {
    conexao.close();
    QString desfeito;
    try {
      if (novo) {
        ApagarBanco(cs);
        desfeito = QStringLiteral("O banco de dados novo %1 foi removido.").arg(cs.descricao());
      } else if (!destino.isEmpty()) {
        restaurarBanco(cs, destino);
        desfeito =
            QStringLiteral("O banco de dados voltou a ser como era antes da atualização (cópia %1).").arg(destino);
      }
    } catch (const Error& falha) {
      desfeito = novo ? QStringLiteral("%1. O banco de dados novo %2 ficou atualizado em parte.")
                            .arg(falha.mensagem(), cs.descricao())
                      : QStringLiteral(
                            "%1. O banco de dados ficou atualizado em parte; a cópia de antes da "
                            "atualização está em %2.")
                            .arg(falha.mensagem(), destino);
    }
    throw Error(desfeito.isEmpty() ? e.mensagem() : e.mensagem() + u' ' + desfeito);
  }
}

}  // namespace platform
