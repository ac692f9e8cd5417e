#pragma once
// The program's Firebird connection, transaction 1 with nested savepoints,
// and the SQL helpers. Every value that comes from outside reaches SQL as a
// bound parameter (positional "?" in the statement text).
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <platform/decimal.h>
#include <platform/dataset.h>
#include <platform/error.h>

namespace platform {

class TnComandoEmMassa;
class TnDMConexao;

// Where the database is and who connects. Built from the --database text:
// a plain path is an embedded file; "host[/port]:path" is a Firebird server.
struct ConnectionSettings {
  QString host;  // empty: embedded
  int port = -1;
  QString path;
  QString user;
  QString password;
  // A new embedded file writes through to the disk on every commit; a
  // scratch database (a test's) may leave that to the system.
  bool gravacaoForcada = true;
  // A database that is not there is created; the program clears it and asks
  // first, so that a mistyped path makes nothing.
  bool criarSeFaltar = true;

  bool servidor() const { return !host.isEmpty(); }
  // Embedded files connect as SYSDBA without a password; a server takes the
  // user and password from ZULI_DB_USER / ZULI_DB_PASSWORD, else from the
  // settings "BancoUsuario" / "BancoSenha".
  static ConnectionSettings fromText(const QString& text);
  // "host/port:path" or the path; never the password.
  QString descricao() const;
};

// Another program holds the embedded file in a way this one cannot share.
class EBancoEmUso : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// The database named is not there (embedded, or on the server), and the
// settings did not ask for it to be made.
class EBancoAusente : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// Drops a database this program made (a new one whose first upgrade failed);
// refused while another program is attached to it.
void ApagarBanco(const ConnectionSettings& settings);

// The database itself failed (a write to a full disk or past the file-size
// limit, an I/O error, a damaged file, no memory): no row's fault, and no
// transaction that met it may commit.
class EFalhaBanco : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// A row another run holds past the wait (EsperaPorTrava): the message names
// the table, the run that holds it and what to do.
class ETravaOcupada : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// How long, in seconds, a statement waits for a row another run holds before
// it gives up: ZULI_DB_ESPERA_TRAVA, else the settings' BancoEsperaTrava, else 30.
int EsperaPorTrava();

// What this program is doing, as another run that waits for one of its rows
// reads it: the process or file under way, kept on the attachment until the
// next call.
void AnunciarExecucao(TnDMConexao& conexao, const QString& oQue);

// Whether a server text says the connection is gone (shut down, lost).
bool EhConexaoPerdida(const QString& textoServidor);
// Whether a server text tells of a failure of the database itself (EFalhaBanco).
bool EhFalhaDoBanco(const QString& textoServidor);
// The server's text of a row another transaction changed first, or of a
// lock it held past the wait.
bool EhConflitoDeGravacao(const QString& textoServidor);
// A server's key violation (primary or unique) told in Portuguese, naming
// the table, the key's columns and their values; "" for any other text.
// Every statement's error carries it as its message.
QString TraduzirViolacaoDeChave(const QString& textoServidor);
// Called with the server's text at the first statement that finds the
// connection gone, before the error is raised; headless runs end there
// instead of failing every row that follows.
void AoPerderConexao(std::function<void(const QString&)> tratar);

class TnDMConexao {
 public:
  TnDMConexao();
  ~TnDMConexao();
  TnDMConexao(const TnDMConexao&) = delete;
  TnDMConexao& operator=(const TnDMConexao&) = delete;

  // Opens the database; one that does not exist is created (UTF8, page size
  // 8192) when the settings allow it, else EBancoAusente. Raises EBancoDados
  // when it cannot connect, told in Portuguese for a server that does not
  // answer and a user or password it refuses.
  void open(const ConnectionSettings& settings);
  // Whether the last open made the database (not another program meanwhile).
  bool criouOBanco() const { return FCriouOBanco; }
  void close();
  bool isOpen() const;
  const ConnectionSettings& settings() const { return FSettings; }
  // This attachment's number in the process, one no earlier open had (0 while
  // closed): what is kept from rows read through it is kept under it, since
  // another database may hold a row of the same key under the same version.
  quint64 ligacao() const { return FLigacao; }
  // Drops and re-opens the connection; refused while a transaction is open.
  void Reconectar();

  // Transaction 1. The outermost start opens the Firebird transaction, which
  // waits EsperaPorTrava() seconds at most for a row another run holds; inner
  // starts are savepoints. Only the outermost Commit commits; an inner RollBack
  // returns to its savepoint. Commit or RollBack with nothing open does nothing.
  // A transaction in which the database failed (EFalhaBanco), even where a
  // caller took the failure for a refused row, never commits: its outermost
  // Commit rolls back and raises EFalhaBanco.
  // The id and flags are accepted for the callers' sake: there is one
  // transaction 1.
  void StartTransaction(int id = 1, bool = true, bool = false);
  // A read-only use of transaction 1: its outermost Commit rolls back.
  void StartTransactionRO(int id = 1);
  void Commit(int id = 1);
  void RollBack(int id = 1);
  bool InTransaction() const { return FDepth > 0; }
  int depth() const { return FDepth; }
  // Moves on at every start and end of transaction 1 and at every rollback of
  // one of its levels: what was counted from the rows written in it holds
  // only while this stays the same.
  quint64 geracaoDaEscrita() const { return FGeracaoEscrita; }

  // Runs one statement in the open transaction (or in one of its own when
  // none is open) and answers the rows affected.
  int ExecuteDirect(const QString& sql, const QVariantList& binds = {});
  // Runs a selection and answers the active, forward-only query.
  // `declarados`, when given, receives the columns as the statement declares
  // them (scales included), before any exact re-selection. Outside a
  // transaction a plain selection (no lock) runs in the read-committed
  // transaction the connection keeps, as PrimeiraLinha's do: it sees every
  // commit made before it and starts and commits none of its own. A
  // definition ends that transaction, and a selection opened before it
  // cannot be read on after it.
  QSqlQuery ExecuteQuery(const QString& sql, const QVariantList& binds = {}, QSqlRecord* declarados = nullptr);
  // The first row of a selection, or nothing when it has none. In an open
  // transaction its statement stays prepared for the next call with the same
  // text: a check that runs for every row of an import is prepared once.
  // Outside one it runs in a read-committed transaction the connection keeps:
  // it sees every commit made before it, and starts no transaction of its own.
  std::optional<QVariantList> PrimeiraLinha(const QString& sql, const QVariantList& binds = {});
  // Runs a selection and hands its query to `ler`, which reads what it needs
  // before returning; the query is finished afterwards. In an open transaction
  // the statement stays prepared for the next call with the same text, as in
  // PrimeiraLinha: a lookup opened for every row of a file is prepared once.
  // `declarados`, when given, receives the declared columns as ExecuteQuery's do.
  void LerSelecao(const QString& sql, const QVariantList& binds, const std::function<void(QSqlQuery&)>& ler,
                  QSqlRecord* declarados = nullptr);
  // The whole result of a selection as an in-memory dataset the caller owns.
  std::unique_ptr<Dataset> ExecuteQueryView(const QString& sql, const QVariantList& binds = {});
  // Runs a definition as written, with no binds: preparing it would read a
  // procedure body's :variables as named parameters.
  void ExecuteDefinition(const QString& ddl);

  // The logged-in user's code, stamped by writers; the session sets it.
  int codigoUsuario() const { return FCodigoUsuario; }
  void setCodigoUsuario(int codigo) { FCodigoUsuario = codigo; }
  // 0: Firebird, the only kind of server here.
  int PegarTipoCon() const { return 0; }

  // For layers that read results themselves (datasets).
  QSqlDatabase database() const;

 private:
  void checarAberto() const;

  void esquecerPreparados();
  // The first row of a selection outside transaction 1 through the client
  // API; false leaves it to the statement path.
  bool lerDireto(const QString& sql, const QVariantList& binds, std::optional<QVariantList>& linha);
  void soltarLeiturasDiretas();
  // A plain selection outside transaction 1 gets the kept read transaction
  // for the driver's own while it is prepared and run; false leaves it to
  // the driver's transaction of its own.
  bool emprestarLeitura();
  void devolverLeitura();
  // Commits the read transactions set aside while the driver's selections
  // might still read through them: at a definition and at the close.
  void encerrarLeiturasEmprestadas();
  // SAVEPOINT, ROLLBACK TO and RELEASE of a level.
  void executarNivel(const QString& sql);

  ConnectionSettings FSettings;
  QString FNomeConexao;
  // Writes and savepoints prepared once in the open transaction and run again
  // with new values; the driver ties them to that transaction, so they go with it.
  QHash<QString, QSqlQuery> FPreparados;
  // The same for the selections of PrimeiraLinha and LerSelecao (the datasets
  // of a query among them), each in its final (exact) form with the columns
  // the plain statement declares.
  struct Leitura {
    QSqlQuery q;
    QSqlRecord declarados;
  };
  QHash<QString, Leitura> FLeituras;
  // The levels' statements, run for every row of a batch: through the client
  // API, prepared once in the open transaction (null: the statement path).
  std::map<QString, std::unique_ptr<TnComandoEmMassa>> FNiveis;
  // The reads outside transaction 1: a read-only transaction of their own,
  // kept until the connection closes or runs a definition.
  struct LeiturasDiretas;
  std::unique_ptr<LeiturasDiretas> FDiretas;
  struct LeiturasDoDriver;
  std::unique_ptr<LeiturasDoDriver> FDoDriver;
  // Moves on whenever the kept statements are dropped: a selection read across
  // a commit is not kept for the next transaction.
  quint64 FGeracaoLeituras = 0;
  quint64 FGeracaoEscrita = 0;
  quint64 FLigacao = 0;
  bool FCriouOBanco = false;
  int FDepth = 0;
  bool FSomenteLeitura = false;
  int FCodigoUsuario = 0;
  int FEsperaTrava = 30;
  // The count of database failures when the outermost transaction began.
  quint64 FFalhasNoInicio = 0;
};

// The program-wide connection.
TnDMConexao& nDMConexao();
// A second, independent connection (another Firebird database).
std::unique_ptr<TnDMConexao> nSQLConnectionNew(const ConnectionSettings& settings);
// A second connection to the database a setting names (its --database text);
// raises "Banco de dados não configurado (<chave>)." when the setting is empty.
std::unique_ptr<TnDMConexao> nSQLConnectionConfigurada(const QString& chave);

// Starts a level of transaction 1; commit() ends it; leaving the scope
// without commit() (an exception, an early return) rolls the level back.
class TransactionGuard {
 public:
  explicit TransactionGuard(TnDMConexao& conexao = nDMConexao());
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  void commit();
  void rollback();

 private:
  TnDMConexao& FConexao;
  bool FAberta = true;
  int FNivel = 0;  // its level: what an exception left open inside it goes with it
};

// Holds the named lock until the open transaction ends. Another program that
// asks for the same name waits for the holder's transaction to end and then
// begins its own afresh, so that it sees what the holder wrote (two imports
// of one table run one after the other instead of refusing each other's
// keys). Call it first thing in a transaction of depth 1: it may restart it.
void TravarAteOFimDaTransacao(TnDMConexao& conexao, const QString& nome);

// Draws `quantidade` codes of the key `nome` (a table's column in its scope)
// that no other program on the database draws: they follow both the last
// block any program drew under that name and `acimaDe` (the largest code the
// caller sees in use). The draw is a transaction of its own that ends at once:
// another run neither waits for the caller's end nor takes the same codes, and
// a rollback of the caller leaves its codes unused. Answers the first code.
qint64 ReservarCodigos(TnDMConexao& conexao, const QString& nome, qint64 acimaDe, qint64 quantidade = 1);

// The name ReservarCodigos keeps a column's codes under, in the scope of a
// condition and its values.
QString NomeDaChave(const QString& tabela, const QString& coluna, const QString& condicao = {},
                    const QVariantList& binds = {});

// One key's codes taken one after another, a block at a time: the first block
// holds one code, each next one twice as many as the one before, up to
// `maiorBloco` (1: every code a draw of its own). The blocks' codes are the
// caller's alone: after a rollback (or in a new transaction) it goes on right
// after the largest code in use, so a code whose row was undone is taken again.
class CodigosReservados {
 public:
  CodigosReservados() = default;
  explicit CodigosReservados(qint64 maiorBloco) : FMaiorBloco(maiorBloco < 1 ? 1 : maiorBloco) {}
  // The next code of `nome`; `emUso` answers the largest code in use (in the
  // caller's transaction).
  qint64 Proximo(TnDMConexao& conexao, const QString& nome, const std::function<qint64()>& emUso);
  // At the run's end: the codes its last block holds past the last one taken
  // go back to be drawn again, as long as no program drew after it.
  void Devolver(TnDMConexao& conexao, const QString& nome);

 private:
  struct Trecho {
    qint64 de, ate;
  };
  std::vector<Trecho> FTrechos;  // ascending
  qint64 FMaiorBloco = 1;
  qint64 FBloco = 0;
  qint64 FProximo = 0;
  quint64 FGeracao = 0;
};

// The shared statement module: small questions about one table. The table may
// be a join text, the columns expressions, the condition a text with "?"
// for each bound value.
class TnDMSQLDataSet {
 public:
  explicit TnDMSQLDataSet(TnDMConexao& conexao) : FConexao(conexao) {}

  // First row's value; a QVariantList when several columns; a null QVariant
  // when no row matches. NUMERIC values come as exact text.
  QVariant PegarValorCampo(const QString& tabela, const QString& campos, const QString& condicao,
                           const QVariantList& binds = {});
  bool PegarTemRegistro(const QString& tabela, const QString& campo, const QString& condicao,
                        const QVariantList& binds = {});
  // Number of rows that meet the condition.
  qint64 PegarQtdRegistro(const QString& tabela, const QString& campo, const QString& condicao,
                          const QVariantList& binds = {});
  // coalesce(max(expression), primeiro - 1) + 1 under the condition; raises
  // "Limite de numeração atingido (<maximo>)." when maximo > 0 is exceeded.
  qint64 PegarProximoCodigo(const QString& tabela, const QString& expressao, const QString& condicao, qint64 maximo,
                            qint64 primeiro, const QVariantList& binds = {});
  qint64 PegarProximoCodigoSomente(const QString& tabela, const QString& expressao, const QString& condicao,
                                   const QVariantList& binds = {});
  // The first of `quantidade` new codes of a key column that no other program
  // draws (ReservarCodigos above the column's max under the condition).
  qint64 ReservarProximoCodigo(const QString& tabela, const QString& coluna, const QString& condicao,
                               const QVariantList& binds = {}, qint64 quantidade = 1);
  // The lowest positive value not used in the column.
  qint64 PegarCodigoVago(const QString& tabela, const QString& campo, const QString& condicao,
                         const QVariantList& binds = {});
  // update <tabela> set <campo> = <valor, bound> where <condicao>; rows affected.
  int UpDateValorCampo(const QString& tabela, const QString& campo, const QVariant& valor, const QString& condicao,
                       const QVariantList& binds = {});
  int executar(const QString& comando, const QVariantList& binds = {});

 private:
  TnDMConexao& FConexao;
};

// The shared statement module of the program-wide connection.
TnDMSQLDataSet& nDMSQLDataSet();

namespace Nutildb {
int ExecutarSQLDireto(const QString& sql, const QVariantList& valores = {});
int ExecutarSQLDireto(TnDMConexao& conexao, const QString& sql, const QVariantList& valores = {});
// Opens a selection with its values bound by position; `chaves` (";"-list)
// indexes the result for FindKey. The caller frees it (DestruirSQL).
std::unique_ptr<Dataset> ExecutarSQL(const QString& sql, const QVariantList& valores = {}, const QString& chaves = {});
// Runs the dataset's selection again with new values, keeping its index.
void RefreshSQL(Dataset& dataset, const QVariantList& valores);
// Frees the dataset and clears the reference; null is fine.
void DestruirSQL(std::unique_ptr<Dataset>& dataset);
// The portable escapes a statement may carry, in Firebird's words:
// "{SUBSTRING(x, 1, 1)}" becomes "SUBSTRING(x FROM 1 FOR 1)". Text in quotes
// is left alone, and so is a brace it does not know as an escape. Every
// statement the connection runs passes through it.
QString ResolverEscapes(const QString& sql);
}  // namespace Nutildb

// Writes every row of the dataset to the table: an UPDATE by the key columns
// (";"-list) where the row exists, an INSERT otherwise. Values bound.
void GravarCDS(const QString& tabela, Dataset& dataset, const QString& chaves);

// A stored value as the start of a `like` pattern: "%" and "_" in it match
// only themselves. Use with "like ? escape '\\'" and add the wildcard after.
QString EscaparLike(const QString& valor);

// How ValorParaSQL reads its value; Auto goes by the value's own type.
enum class TipoValorSQL { Auto, Texto, Inteiro, Decimal, Data, DataHora };

namespace Nutil {
// The value as a Firebird literal, for the system's own values (codes, dates).
// Null, or an empty text taken as a non-text kind, gives NULL; text is quoted
// with its quotes doubled; a date 'YYYY-MM-DD'; a date-time
// 'YYYY-MM-DD HH:MM:SS.zzz'; a decimal with '.'; integers as numbers.
// Raises platform::Error when the value does not fit the kind asked for.
QString ValorParaSQL(const QVariant& valor, TipoValorSQL tipo = TipoValorSQL::Auto);
// "COLUNA = literal"; a null value gives "COLUNA IS NULL" ("IS NOT NULL" for
// "<>") when tratarNulo is true.
QString ValorParaSQL(const QString& coluna, const QVariant& valor, const QString& operador, bool tratarNulo);
// Literal for a dataset filter: the same literals as ValorParaSQL.
QString ValorParaFiltro(const QVariant& valor);
QString nDateTimeToSQLTimeStamp(const QDateTime& momento);
}  // namespace Nutil

namespace Nutilinclusao {
enum TipoInclusao { tiNumeric, tiString };

// Condition for a multiple selection ("1;3;5-7", ',' also separates, spaces
// allowed) on the columns (joined by "or" when several). Numeric kinds accept
// only integers and integer ranges and write them as numbers; text kinds take
// each item as one value, bound through `binds`, which they require. An empty
// selection gives an empty condition; anything else raises
// "Seleção inválida: <texto>". With andPrefix the condition starts " and ".
QString FilterInterval(const QStringList& colunas, const QString& selecao, TipoInclusao tipo, bool andPrefix,
                       QVariantList* binds = nullptr);
QString FilterInterval(const QString& coluna, const QString& selecao, TipoInclusao tipo, bool andPrefix,
                       QVariantList* binds = nullptr);

// A key list cut into bound "COLUNA in (?, ...)" chunks.
struct TrechoFiltro {
  QString condicao;
  QVariantList binds;
};
std::vector<TrechoFiltro> QuebrarFiltro(const QString& coluna, const QVariantList& chaves, int porTrecho = 500);
}  // namespace Nutilinclusao

// A batch of statements with their bound values, run in order at the end.
class TBlockCommand {
 public:
  struct Comando {
    QString sql;
    QVariantList binds;
  };

  void Add(const QString& sql, const QVariantList& binds = {});
  int count() const { return static_cast<int>(FComandos.size()); }
  const std::vector<Comando>& ToCommandList() const { return FComandos; }
  void LimparCommands() { FComandos.clear(); }
  // Runs the statements in order in the open transaction, blank ones skipped;
  // the first failure stops the run and is raised.
  void executeAll(TnDMConexao& conexao = nDMConexao()) const;

 private:
  std::vector<Comando> FComandos;
};

}  // namespace platform
