/*
 * Renumbers a person across the tables that carry the code, and copies the rows of one filter
 * value to another, finding the tables, keys and references in the Firebird catalogue at run time.
 * TnTrocarCodigoPessoaFinanceiro takes its list from ColunasAMover and climbs to referenced
 * columns before touching a column; TnCopiarTabelas works through its tables in rounds, parents
 * first. Both take their inputs first and do the work in Executar. Neither opens a transaction
 * here, so the statements of one run belong together only through the caller.
 */
#include <platform/db.h>
#include <platform/error.h>
#include <platform/renumeracao.h>

#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace platform {

namespace {

const QString kPessoa = QStringLiteral("PESSOAFINANCEIRO");

// Reads the first column of each row. Catalogue names are blank-padded, so they are trimmed before
// they are compared or put into SQL.
QStringList lerLista(const QString& sql, const QVariantList& binds = {}) {
  QStringList r;
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  while (q.next()) r << q.value(0).toString().trimmed();
  return r;
}

// Base tables only: views follow their tables.
QStringList tabelasComColuna(const QString& coluna) {
  return lerLista(QStringLiteral("select rf.rdb$relation_name from rdb$relation_fields rf"
                                 " join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name"
                                 " where rf.rdb$field_name = ? and r.rdb$view_blr is null"
                                 " and coalesce(r.rdb$system_flag, 0) = 0 order by 1"),
                  {coluna});
}

// The columns of the table's primary key; empty when it has none.
QStringList chavePrimaria(const QString& tabela) {
  return lerLista(QStringLiteral("select s.rdb$field_name from rdb$relation_constraints c"
                                 " join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name"
                                 " where c.rdb$relation_name = ? and c.rdb$constraint_type = 'PRIMARY KEY'"),
                  {tabela});
}

// Computed columns are left out because an insert cannot write them.
QStringList colunasGravaveis(const QString& tabela) {
  return lerLista(QStringLiteral("select rf.rdb$field_name from rdb$relation_fields rf"
                                 " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                                 " where rf.rdb$relation_name = ? and f.rdb$computed_blr is null"
                                 " order by rf.rdb$field_position"),
                  {tabela});
}

// One side of a foreign key, seen from the other. cascata is filled by dependentes only;
// referenciados leaves it false.
struct Ligacao {
  QString tabela;
  QString coluna;
  bool cascata = false;
};

// One row for each column pair of a foreign key: child table and column, parent table and column,
// update rule. Matching the segment positions pairs the first child column with the first parent
// column in a composite key. Callers append their own filter, so the text must end inside the
// where clause.
const QString kLigacoes = QStringLiteral(
    "select c.rdb$relation_name, cs.rdb$field_name, p.rdb$relation_name, ps.rdb$field_name, rf.rdb$update_rule"
    " from rdb$relation_constraints c"
    " join rdb$ref_constraints rf on rf.rdb$constraint_name = c.rdb$constraint_name"
    " join rdb$relation_constraints p on p.rdb$constraint_name = rf.rdb$const_name_uq"
    " join rdb$index_segments cs on cs.rdb$index_name = c.rdb$index_name"
    " join rdb$index_segments ps on ps.rdb$index_name = p.rdb$index_name"
    "  and ps.rdb$field_position = cs.rdb$field_position"
    " where c.rdb$constraint_type = 'FOREIGN KEY'");

// Rows of other tables that reference (tabela, coluna).
QList<Ligacao> dependentes(const QString& tabela, const QString& coluna) {
  QList<Ligacao> r;
  QSqlQuery q =
      nDMConexao().ExecuteQuery(kLigacoes + " and p.rdb$relation_name = ? and ps.rdb$field_name = ?", {tabela, coluna});
  while (q.next())
    r.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
              q.value(4).toString().trimmed() == QLatin1String("CASCADE")});
  return r;
}

// What (tabela, coluna) references.
QList<Ligacao> referenciados(const QString& tabela, const QString& coluna) {
  QList<Ligacao> r;
  QSqlQuery q =
      nDMConexao().ExecuteQuery(kLigacoes + " and c.rdb$relation_name = ? and cs.rdb$field_name = ?", {tabela, coluna});
  while (q.next()) r.append({q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
  return r;
}

// The "TABLE.COLUMN" form under which the sets below remember a column.
QString chave(const QString& t, const QString& c) { return t + '.' + c; }

}  // namespace

// A column with one of these names counts as a person code in any base table, even where no
// foreign key says so.
const QStringList& ColunasCodigoPessoa() {
  static const QStringList c{"CODIGOPESSOAFIN", "CODIGOCLIENTE", "CODIGOPESSOATITULAR", "CODIGOPESSOACONTA"};
  return c;
}

// tabelasComColuna compares whole names, so none of these is moved for its likeness to a person
// code. A foreign key to the person's code would still bring one in.
const QStringList& ColunasParecidasNaoPessoa() {
  static const QStringList c{"CODIGOPESSOA",         "CODIGOPESSOACONTATO",       "CODIGOGRUPESSOA",
                             "CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBCLIENTERECEB", "CODIGOCATEGEMPRESACLIENTE"};
  return c;
}

// Gathers the person's own key, then the foreign keys to it, then the columns known by name. A
// column found by both routes is listed once, at its first place.
QList<ColunaPessoa> ColunasAMover() {
  QList<ColunaPessoa> r;
  QSet<QString> vistas;
  const auto add = [&](const QString& t, const QString& c) {
    if (!vistas.contains(chave(t, c))) {
      vistas.insert(chave(t, c));
      r.append({t, c});
    }
  };
  add(kPessoa, QStringLiteral("CODIGOPESSOAFIN"));
  for (const Ligacao& l : dependentes(kPessoa, QStringLiteral("CODIGOPESSOAFIN"))) add(l.tabela, l.coluna);
  for (const QString& c : ColunasCodigoPessoa())
    for (const QString& t : tabelasComColuna(c)) add(t, c);
  return r;
}

// The range checks come before the queries. The destination must be free and the origin must
// exist, otherwise an Error is thrown and nothing has been written.
void VerificarCodigosTroca(qint64 antigo, qint64 novo) {
  if (antigo <= 0) throw Error(QStringLiteral("Informe um código de origem válido (maior que zero)."));
  if (novo <= 0) throw Error(QStringLiteral("Informe um código de destino válido (maior que zero)."));
  if (antigo == novo) throw Error(QStringLiteral("Códigos de origem e destino devem ser diferentes!"));
  if (nDMSQLDataSet().PegarTemRegistro(kPessoa, QStringLiteral("CODIGOPESSOAFIN"), "CODIGOPESSOAFIN = ?", {novo}))
    throw Error(QStringLiteral("Código de destino já existente. Favor escolher outro código!"));
  if (!nDMSQLDataSet().PegarTemRegistro(kPessoa, QStringLiteral("CODIGOPESSOAFIN"), "CODIGOPESSOAFIN = ?", {antigo}))
    throw Error(QStringLiteral("Pessoa de origem %1 não encontrada.").arg(antigo));
}

void TnTrocarCodigoPessoaFinanceiro::Clear(qint64 antigo, qint64 novo, bool escritorio) {
  FAntigo = antigo;
  FNovo = novo;
  FEscritorio = escritorio;
  FResumo.clear();
}

void TnTrocarCodigoPessoaFinanceiro::Executar() {
  FResumo.clear();
  // For an office the destination already exists, which the full check would refuse, so only the
  // numbers themselves are tested.
  if (!FEscritorio)
    VerificarCodigosTroca(FAntigo, FNovo);
  else if (FAntigo == FNovo || FAntigo <= 0 || FNovo <= 0)
    throw Error(QStringLiteral("Códigos de origem e destino devem ser diferentes!"));
  TnDMConexao& con = nDMConexao();
  const QList<ColunaPessoa> mover = ColunasAMover();
  // Lets the recursion climb only to parents that are themselves being moved.
  QSet<QString> aMover;
  for (const ColunaPessoa& c : mover) aMover.insert(chave(c.tabela, c.coluna));
  // For an office the caller built the person and its bank accounts under the new code.
  QSet<QString> jaCopiadas;
  if (FEscritorio) jaCopiadas = {kPessoa, QStringLiteral("PESSOACONTABANC")};

  // A column can be reached from the list, from a child and from a parent; this set makes it move
  // once and ends the re-entry from a child back to its parent.
  QSet<QString> feitas;
  // Moves one column in one of two ways. If its foreign keys all cascade, a plain update is
  // enough. Otherwise the row is doubled: going from 10 to 25, it inserts a copy under 25, moves
  // the children to 25, then deletes 10.
  std::function<void(const QString&, const QString&)> moverColuna = [&](const QString& t, const QString& c) {
    // A referenced row must exist under the new code before its dependants point at it.
    for (const Ligacao& p : referenciados(t, c))
      if (aMover.contains(chave(p.tabela, p.coluna))) moverColuna(p.tabela, p.coluna);
    // Tested after the climb, because a parent that was copied has already moved its children,
    // this column perhaps among them.
    if (feitas.contains(chave(t, c))) return;
    feitas.insert(chave(t, c));
    const QList<Ligacao> deps = dependentes(t, c);
    // In PESSOACONTABANC only CODIGOPESSOAFIN counts as built by the caller; another person column
    // there is handled like that of an ordinary table.
    bool copiar = jaCopiadas.contains(t) && (t != QLatin1String("PESSOACONTABANC") || c == "CODIGOPESSOAFIN");
    // One child that does not cascade is enough to force the copy, since the database would refuse
    // to change a code still referenced.
    for (const Ligacao& d : deps) copiar = copiar || !d.cascata;
    int linhas = 0;
    if (!copiar) {
      linhas = con.ExecuteDirect(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(t, c), {FNovo, FAntigo});
    } else {
      if (!jaCopiadas.contains(t)) {
        const QStringList cols = colunasGravaveis(t);
        QStringList sel;
        // The other columns select themselves. The new code is a parameter in the select list,
        // where it has no type of its own, hence the cast; its mark comes before the one in the
        // where clause, so FNovo is bound first.
        for (const QString& col : cols) sel << (col == c ? QStringLiteral("cast(? as bigint)") : col);
        linhas = con.ExecuteDirect(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = ?")
                                       .arg(t, cols.join(", "), sel.join(", "), c),
                                   {FNovo, FAntigo});
      }
      // Between insert and delete: earlier the children would have no new row to point at, later
      // they would still hold the old one.
      for (const Ligacao& d : deps) moverColuna(d.tabela, d.coluna);
      const int apagadas = con.ExecuteDirect(QStringLiteral("delete from %1 where %2 = ?").arg(t, c), {FAntigo});
      // No insert ran for these tables, so the deleted rows are the count.
      if (jaCopiadas.contains(t)) linhas = apagadas;
    }
    // Children already changed by a cascade find no row under the old code on their own turn, so
    // they get no line here.
    if (linhas > 0) FResumo << QStringLiteral("%1.%2: %3").arg(t, c).arg(linhas);
  };
  for (const ColunaPessoa& c : mover) moverColuna(c.tabela, c.coluna);
}

// Upper case, because the name is compared with the catalogue's names as text.
void TnCopiarTabelas::SetarValorFiltro(const QString& coluna, const QVariant& antigo, const QVariant& novo) {
  FColuna = coluna.toUpper();
  FAntigo = antigo;
  FNovo = novo;
}

// Gives the rows of FAntigo a counterpart under FNovo in the other tables holding FColuna; FTabela
// itself is left alone. Returns the rows copied plus the rows moved.
int TnCopiarTabelas::Executar() {
  if (FTabela.isEmpty() || FColuna.isEmpty()) return 0;
  TnDMConexao& con = nDMConexao();
  QStringList pendentes;
  for (const QString& t : tabelasComColuna(FColuna)) {
    if (t == FTabela) continue;
    // A table that already holds rows under the new value was built by the caller.
    if (nDMSQLDataSet().PegarTemRegistro(t, FColuna, FColuna + " = ?", {FNovo})) continue;
    pendentes << t;
  }
  int total = 0;
  // Parents first: a copied row may reference another copied row.
  while (!pendentes.isEmpty()) {
    // If a whole round removes no table, the rest wait on each other and the loop would never end.
    int antes = pendentes.size();
    // The index advances only past a table that must wait; after removeAt the next table already
    // stands at i. With ITEM waiting on NOTA, the first round skips ITEM and does NOTA, the second
    // does ITEM.
    for (int i = 0; i < pendentes.size();) {
      const QString t = pendentes[i];
      bool pronto = true;
      // A table's reference to itself does not make it wait.
      for (const Ligacao& p : referenciados(t, FColuna))
        if (p.tabela != t && pendentes.contains(p.tabela)) pronto = false;
      if (!pronto) {
        ++i;
        continue;
      }
      // Taken off before the tests below, so that a skipped table no longer holds back its
      // children.
      pendentes.removeAt(i);
      // Rows the database keeps itself (balances written by triggers) may have come with an earlier table.
      if (nDMSQLDataSet().PegarTemRegistro(t, FColuna, FColuna + " = ?", {FNovo})) continue;
      // A row keyed without the column cannot stand twice: it moves to the new value.
      const QStringList pk = chavePrimaria(t);
      // With the filter column CODIGO, a key of ID alone means an update, while a key of CODIGO
      // and ITEM allows a copy. A table without a primary key is copied too.
      if (!pk.isEmpty() && !pk.contains(FColuna)) {
        total +=
            con.ExecuteDirect(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(t, FColuna), {FNovo, FAntigo});
        continue;
      }
      const QStringList cols = colunasGravaveis(t);
      QStringList sel;
      for (const QString& col : cols) sel << (col == FColuna ? QStringLiteral("cast(? as bigint)") : col);
      total += con.ExecuteDirect(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = ?")
                                     .arg(t, cols.join(", "), sel.join(", "), FColuna),
                                 {FNovo, FAntigo});
    }
    if (pendentes.size() == antes)
      throw Error(QStringLiteral("Tabelas em dependência circular: ") + pendentes.join(", "));
  }
  return total;
}

}  // namespace platform
