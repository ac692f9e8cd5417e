#pragma once
// Schema work of a one-time data conversion, on transaction 1 of the
// connection: each change asks the system tables first, so that a run that
// stopped halfway (or was killed) never blocks the next one. Names are
// compared as Firebird stores them (upper case).
#include <platform/db.h>

#include <QString>
#include <QStringList>

namespace platform {

class TnDMConvBase {
 public:
  explicit TnDMConvBase(TnDMConexao& conexao = nDMConexao()) : FConexao(conexao) {}

  // With an empty column: whether the table exists; else whether it has the column.
  bool TabelaCampoExiste(const QString& tabela, const QString& campo = QString()) const;
  bool IndiceExiste(const QString& indice) const;
  bool ConstraintExiste(const QString& tabela, const QString& constraint) const;

  // Creates the index when no index has the name; answers whether it did.
  bool CriarIndice(const QString& tabela, const QString& indice, const QString& colunas);
  // Drops the index when it is there; answers whether it did.
  bool DeletarIndice(const QString& indice);
  // Drops the constraint when the table has it.
  bool DeletarCONSTRAINTS(const QString& tabela, const QString& constraint);
  // Drops the table's primary key, whatever its name.
  bool DeletarPRIMARYKEY(const QString& tabela);
  // Creates the foreign key when the table has none of the name.
  bool CriarCONSTRAINTS(const QString& tabela, const QString& nome, const QString& colunas, const QString& tabelaRef,
                        const QString& colunasRef);
  // Copies the table, its columns with their types and every row, into
  // <tabela>BACKUP (which must not exist yet); answers whether the copy holds
  // as many rows as the table.
  bool CriarBackupTabela(const QString& tabela);
  void DeletarTabela(const QString& tabela);
  static QString NomeBackup(const QString& tabela) { return tabela.toUpper() + QStringLiteral("BACKUP"); }

  // Between metadata changes and the statements that use them (Firebird runs
  // no DML on metadata changed in the same transaction).
  void Reconectar() { FConexao.Reconectar(); }

 private:
  // The DDL type of each column, in its position order.
  QStringList DefinicaoColunas(const QString& tabela) const;
  TnDMConexao& FConexao;
};

}  // namespace platform
