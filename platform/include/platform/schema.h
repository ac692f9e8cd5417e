#pragma once
// Numbered schema steps contributed by each library, applied at start in
// order and recorded in ZULI_SCHEMA, and the after-conversion hooks.
#include <platform/db.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

// A database of another program: tables, but not this program's ZULI_SCHEMA.
class EBancoAlheio : public Error {
 public:
  using Error::Error;
};

class SchemaRegistry {
 public:
  using Passo = std::function<void(TnDMConexao&)>;
  using Gancho = std::function<void()>;

  static SchemaRegistry& instance();

  // A library's step `versao` (1, 2, ...). Raises when the pair is already there.
  void addStep(const QString& biblioteca, int versao, const QString& nota, Passo passo);
  // A step made of DDL texts, run one after the other.
  void addStep(const QString& biblioteca, int versao, const QString& nota, const QStringList& ddl);
  // Runs after every upgrade that applied a step, in registration order, with
  // no transaction of the upgrade open (FDepoisConverter).
  void onDepoisConverter(Gancho gancho);

  // Applies the missing steps, libraries in the order they registered their
  // first step, versions ascending, each in a transaction of its own; a
  // failing step is rolled back and raised, the ones before stay applied
  // (the runner puts the database back as it was). Answers how many steps
  // were applied. `semPendentes`: pendentes() has just answered 0 on this
  // connection; what is pending only shrinks, so it is not listed again.
  int upgrade(TnDMConexao& conexao = nDMConexao(), bool semPendentes = false);

  // How many registered steps the database lacks.
  int pendentes(TnDMConexao& conexao) const;
  // Whether the database has any step recorded (it is not a new file).
  static bool temPassosAplicados(TnDMConexao& conexao);
  // Raises EBancoAlheio, naming the database, when it holds tables but not
  // ZULI_SCHEMA; reads only. The runner asks it before anything is written.
  static void conferirBancoDoPrograma(TnDMConexao& conexao);

  // Steps and hooks go; tests use it to start clean.
  void clear();
  // Counts every step or hook registered and every clear: two equal counts
  // in one process mean the same registrations.
  int alteracoes() const { return FAlteracoes; }

 private:
  struct Registro {
    QString biblioteca;
    int versao;
    QString nota;
    Passo passo;
  };

  std::vector<const Registro*> listarPendentes(TnDMConexao& conexao) const;

  std::vector<Registro> FPassos;
  QStringList FBibliotecas;
  std::vector<Gancho> FGanchos;
  int FAlteracoes = 0;
};

// Registers a step from a unit's static initialisation:
//   static const platform::SchemaStep passo1{"ZuliPk", 1, "Tabela CONTRATO", {"create table CONTRATO (...)"}};
struct SchemaStep {
  SchemaStep(const QString& biblioteca, int versao, const QString& nota, const QStringList& ddl) {
    SchemaRegistry::instance().addStep(biblioteca, versao, nota, ddl);
  }
  SchemaStep(const QString& biblioteca, int versao, const QString& nota, SchemaRegistry::Passo passo) {
    SchemaRegistry::instance().addStep(biblioteca, versao, nota, std::move(passo));
  }
};

// Firebird 3 has no IF NOT EXISTS for tables: these ask the system tables.
bool TabelaExiste(TnDMConexao& conexao, const QString& tabela);
bool CampoExiste(TnDMConexao& conexao, const QString& tabela, const QString& campo);
// Runs the CREATE TABLE text when the table is missing; answers whether it did.
bool CriarTabelaSeFaltar(TnDMConexao& conexao, const QString& tabela, const QString& ddl);
// Creates the index (`colunas` "A, B"; descending when asked) when the table
// has all its columns and no index has the name; answers whether it did.
bool CriarIndiceSeFaltar(TnDMConexao& conexao, const QString& tabela, const QString& indice, const QString& colunas,
                         bool descendente = false);

}  // namespace platform
