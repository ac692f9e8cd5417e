#pragma once
// Giving a finance person a new code: every row that holds the code moves to
// the new one on the open transaction 1. The rows are found by the schema
// itself (foreign keys to PESSOAFINANCEIRO, and the columns named in
// ColunasCodigoPessoa), so a table added later moves with the rest. A row
// that other rows reference without ON UPDATE CASCADE is copied, its
// dependants moved, and the old row deleted. Used by the finance libraries'
// renumbering processes.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace platform {

// Column names that hold a finance person's code in any table, with or
// without a foreign key.
const QStringList& ColunasCodigoPessoa();
// Columns whose name looks like a person's code but hold something else
// (the suite's own person, a contact's sequence, a history code).
const QStringList& ColunasParecidasNaoPessoa();

// One table column found to hold the person's code.
struct ColunaPessoa {
  QString tabela;
  QString coluna;
};
// Every base-table column the renumbering moves, in the order it moves them.
QList<ColunaPessoa> ColunasAMover();

class TnTrocarCodigoPessoaFinanceiro {
 public:
  TnTrocarCodigoPessoaFinanceiro(qint64 antigo, qint64 novo, bool escritorio) { Clear(antigo, novo, escritorio); }
  void Clear(qint64 antigo, qint64 novo, bool escritorio);
  // Checks both codes (raises Error with the user's text) and moves every row.
  // For an office the caller has written the new person already.
  void Executar();
  // The tables and rows moved by the last Executar, one line each.
  const QStringList& Resumo() const { return FResumo; }

 private:
  qint64 FAntigo = 0;
  qint64 FNovo = 0;
  bool FEscritorio = false;
  QStringList FResumo;
};

// Copies the rows that depend on an entity's table from one key value to
// another: every base table (but the entity's own) with the filter column.
class TnCopiarTabelas {
 public:
  void AddEntityByTable(const QString& tabela) { FTabela = tabela.toUpper(); }
  void Clear() {
    FTabela.clear();
    FColuna.clear();
  }
  void SetarValorFiltro(const QString& coluna, const QVariant& antigo, const QVariant& novo);
  // Rows copied, over all tables.
  int Executar();

 private:
  QString FTabela;
  QString FColuna;
  QVariant FAntigo;
  QVariant FNovo;
};

// Checks a renumbering's two codes before anything is written; raises Error
// with the user's text. `destinoPodeExistir` for an office whose new person
// was built by the caller.
void VerificarCodigosTroca(qint64 antigo, qint64 novo);

}  // namespace platform
