/*
 * Holds numbered upgrade steps for each library and runs those that ZULI_SCHEMA does not yet
 * record, each in its own transaction together with the row that records it. Steps and hooks are
 * registered first; upgrade then clears the remains of a killed run, makes sure of the version
 * table, runs the pending steps in order and calls the hooks. conferirBancoDoPrograma has to come
 * before upgrade, which creates the very table whose absence it tests. The helpers at the end ask
 * the catalogue first, so a step built on them can meet objects that already exist.
 */
#include <platform/error.h>
#include <platform/schema.h>

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <set>

namespace platform {

Q_LOGGING_CATEGORY(lcSchema, "zuli.schema")

SchemaRegistry& SchemaRegistry::instance() {
  // Built on first use, so code that registers steps during static initialisation finds it ready.
  static SchemaRegistry registro;
  return registro;
}

// A step is known by library and version, ignoring case: "Vendas" 3 and "VENDAS" 3 are the same
// step, and the second is refused. Versions start at 1.
void SchemaRegistry::addStep(const QString& biblioteca, int versao, const QString& nota, Passo passo) {
  const bool repetido = std::any_of(FPassos.cbegin(), FPassos.cend(), [&](const Registro& r) {
    return r.versao == versao && r.biblioteca.compare(biblioteca, Qt::CaseInsensitive) == 0;
  });
  if (repetido || versao <= 0)
    throw Error(
        QStringLiteral("Passo de esquema %1 da biblioteca %2 inválido ou repetido.").arg(versao).arg(biblioteca));
  // The order in which libraries first appear here is the order in which their steps run.
  if (!FBibliotecas.contains(biblioteca, Qt::CaseInsensitive)) FBibliotecas << biblioteca;
  FPassos.push_back({biblioteca, versao, nota, std::move(passo)});
  ++FAlteracoes;
}

void SchemaRegistry::addStep(const QString& biblioteca, int versao, const QString& nota, const QStringList& ddl) {
  // The list is captured by copy because the step runs long after the caller's list may be gone.
  // The commands run in the given order, inside the step's transaction.
  addStep(biblioteca, versao, nota, [ddl](TnDMConexao& conexao) {
    for (const QString& comando : ddl) conexao.ExecuteDefinition(comando);
  });
}

void SchemaRegistry::onDepoisConverter(Gancho gancho) {
  FGanchos.push_back(std::move(gancho));
  ++FAlteracoes;
}

void SchemaRegistry::clear() {
  FPassos.clear();
  FBibliotecas.clear();
  FGanchos.clear();
  // Raised and not reset, so the count differs from the one before the clear.
  ++FAlteracoes;
}

static void garantirTabelaSchema(TnDMConexao& conexao) {
  // Read first: a write transaction at every start costs two forced page writes.
  if (TabelaExiste(conexao, QStringLiteral("ZULI_SCHEMA"))) return;
  TransactionGuard guarda(conexao);
  const bool criada =
      CriarTabelaSeFaltar(conexao, QStringLiteral("ZULI_SCHEMA"),
                          QStringLiteral("create table ZULI_SCHEMA ("
                                         " BIBLIOTECA varchar(40) not null,"
                                         " VERSAO integer not null,"
                                         " NOTA varchar(200),"
                                         " APLICADO timestamp,"
                                         " constraint PK_ZULI_SCHEMA primary key (BIBLIOTECA, VERSAO))"));
  guarda.commit();
  // Logged only once the commit has gone through.
  if (criada) qCInfo(lcSchema) << "tabela ZULI_SCHEMA criada";
}

// The result points into FPassos, so the registry must stay unchanged while it is in use. Without
// a version table every registered step is pending.
std::vector<const SchemaRegistry::Registro*> SchemaRegistry::listarPendentes(TnDMConexao& conexao) const {
  std::set<std::pair<QString, int>> aplicados;
  if (TabelaExiste(conexao, QStringLiteral("ZULI_SCHEMA"))) {
    QSqlQuery q = conexao.ExecuteQuery(QStringLiteral("select BIBLIOTECA, VERSAO from ZULI_SCHEMA"));
    while (q.next()) aplicados.emplace(q.value(0).toString().toUpper(), q.value(1).toInt());
  }

  std::vector<const Registro*> pendentes;
  // Both sides are put in upper case, matching the comparison in addStep.
  for (const Registro& r : FPassos)
    if (!aplicados.count({r.biblioteca.toUpper(), r.versao})) pendentes.push_back(&r);
  auto ordemBiblioteca = [this](const QString& b) { return FBibliotecas.indexOf(b); };
  // Library order first, version second: steps registered as B 2, A 1, B 1 run as B 1, B 2, A 1.
  std::stable_sort(pendentes.begin(), pendentes.end(), [&](const Registro* a, const Registro* b) {
    const auto ia = ordemBiblioteca(a->biblioteca), ib = ordemBiblioteca(b->biblioteca);
    return ia != ib ? ia < ib : a->versao < b->versao;
  });
  return pendentes;
}

int SchemaRegistry::pendentes(TnDMConexao& conexao) const { return int(listarPendentes(conexao).size()); }

bool SchemaRegistry::temPassosAplicados(TnDMConexao& conexao) {
  // The table is tested first, as it cannot be queried before it exists.
  return TabelaExiste(conexao, QStringLiteral("ZULI_SCHEMA")) &&
         TnDMSQLDataSet(conexao).PegarTemRegistro(QStringLiteral("ZULI_SCHEMA"), QStringLiteral("VERSAO"), QString());
}

// Refuses a database that has relations of its own but no version table. An empty one passes,
// because upgrade will build it from nothing.
void SchemaRegistry::conferirBancoDoPrograma(TnDMConexao& conexao) {
  if (TabelaExiste(conexao, QStringLiteral("ZULI_SCHEMA"))) return;
  // The one table a killed run of ours may leave in a new file is no one else's.
  QSqlQuery q =
      conexao.ExecuteQuery(QStringLiteral("select count(*) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                          "and RDB$RELATION_NAME <> 'ZULI_LIBERAR_RELACAO'"));
  const int tabelas = q.next() ? q.value(0).toInt() : 0;
  if (tabelas == 0) return;
  throw EBancoAlheio(QStringLiteral("O banco de dados %1 não é um banco do Zuli: tem %2 tabela(s), mas não a tabela "
                                    "de versões ZULI_SCHEMA. Nada foi gravado nele; confira o caminho do banco.")
                         .arg(conexao.settings().descricao())
                         .arg(tabelas));
}

// Relation numbers whose pages a killed commit left behind: the pages were
// written outside the transaction, the catalogue rows were rolled back.
static std::set<int> relacoesOrfas(TnDMConexao& conexao) {
  // An ordered set, so its last element is the highest orphaned number.
  std::set<int> ids;
  QSqlQuery q = conexao.ExecuteQuery(QStringLiteral(
      "select distinct p.RDB$RELATION_ID from RDB$PAGES p where p.RDB$RELATION_ID is not null and not exists "
      "(select 1 from RDB$RELATIONS r where r.RDB$RELATION_ID = p.RDB$RELATION_ID)"));
  while (q.next()) ids.insert(q.value(0).toInt());
  return ids;
}

// The catalogue's counter for relation numbers; 0 when no row comes back.
static int proximaRelacao(TnDMConexao& conexao) {
  QSqlQuery q = conexao.ExecuteQuery(QStringLiteral("select RDB$RELATION_ID from RDB$DATABASE"));
  return q.next() ? q.value(0).toInt() : 0;
}

// A program killed while committing a step's new tables leaves their pages
// under relation numbers the engine hands out again, and every later start
// fails with "cannot create index". A table made and dropped under each such
// number takes those pages with it; the step then runs again from the start.
static void liberarRestosDeInterrupcao(TnDMConexao& conexao) {
  const QString provisoria = QStringLiteral("ZULI_LIBERAR_RELACAO");
  if (TabelaExiste(conexao, provisoria)) {  // a run killed between the two
    TransactionGuard guarda(conexao);
    conexao.ExecuteDefinition(QStringLiteral("drop table ") + provisoria);
    guarda.commit();
  }
  // Nothing to do once the counter is past the highest orphan, as no new table can land on one.
  // With orphans 130 and 131, a counter of 132 returns here, while 130 leads to two rounds.
  std::set<int> orfas = relacoesOrfas(conexao);
  if (orfas.empty() || proximaRelacao(conexao) > *orfas.rbegin()) return;
  qCWarning(lcSchema) << "liberando restos de uma atualização interrompida, relações" << orfas.size();
  // Each round takes the next number; numbers run up, so the rounds end past the last one.
  for (int voltas = 0; !orfas.empty() && voltas < 1000; ++voltas) {
    // The counter decides the end as well as the orphans; the limit of 1000 rounds stops the loop
    // if neither does.
    if (proximaRelacao(conexao) > *orfas.rbegin()) break;
    {
      // Creation is committed on its own before the drop, so that the table really takes its
      // number and the pages under it.
      TransactionGuard guarda(conexao);
      conexao.ExecuteDefinition(QStringLiteral("create table ZULI_LIBERAR_RELACAO (I integer)"));
      guarda.commit();
    }
    {
      TransactionGuard guarda(conexao);
      conexao.ExecuteDefinition(QStringLiteral("drop table ZULI_LIBERAR_RELACAO"));
      guarda.commit();
    }
    // Read again because the drop may have taken some of the orphaned pages with it.
    orfas = relacoesOrfas(conexao);
  }
}

// Returns the number of steps applied. With semPendentes the caller vouches that nothing is
// pending: the cleanup and the version table are still seen to, but the steps are not listed.
int SchemaRegistry::upgrade(TnDMConexao& conexao, bool semPendentes) {
  // Each step must commit on its own, which an outer transaction would prevent.
  if (conexao.InTransaction())
    throw Error(QStringLiteral("A atualização do banco de dados não pode rodar dentro de uma transação."));
  // Must come before the version table is created, since that table could itself be given an
  // orphaned number.
  liberarRestosDeInterrupcao(conexao);
  garantirTabelaSchema(conexao);
  if (semPendentes) return 0;
  const std::vector<const Registro*> pendentes = listarPendentes(conexao);

  int feitos = 0;
  for (const Registro* r : pendentes) {
    qCInfo(lcSchema).noquote() << "aplicando" << r->biblioteca << r->versao << r->nota;
    try {
      // The record is written only after the step returns, and both share one commit. A step that
      // throws is therefore still pending at the next start, while the steps before it stay
      // applied.
      TransactionGuard guarda(conexao);
      r->passo(conexao);
      // The note is cut to the 200 characters its column holds.
      conexao.ExecuteDirect(
          QStringLiteral("insert into ZULI_SCHEMA (BIBLIOTECA, VERSAO, NOTA, APLICADO) values (?, ?, ?, ?)"),
          {r->biblioteca, r->versao, r->nota.left(200), QDateTime::currentDateTime()});
      guarda.commit();
    } catch (const Error& e) {
      // Adds library, version and note to the message. Exceptions of other types pass through as
      // they are.
      throw Error(QStringLiteral("Falha ao atualizar o banco de dados (%1, passo %2: %3): %4")
                      .arg(r->biblioteca)
                      .arg(r->versao)
                      .arg(r->nota, e.mensagem()));
    }
    ++feitos;
  }
  // The hooks run once, after the last step, and not at all when nothing was applied.
  if (feitos > 0)
    for (const Gancho& g : FGanchos) g();
  return feitos;
}

// One row through the client API: every start asks these several times.
bool TabelaExiste(TnDMConexao& conexao, const QString& tabela) {
  // Names written without quotes are stored in upper case, so the argument is brought to that
  // form.
  return conexao
      .PrimeiraLinha(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = ?"),
                     {tabela.trimmed().toUpper()})
      .has_value();
}

bool CampoExiste(TnDMConexao& conexao, const QString& tabela, const QString& campo) {
  return conexao
      .PrimeiraLinha(
          QStringLiteral("select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
          {tabela.trimmed().toUpper(), campo.trimmed().toUpper()})
      .has_value();
}

// Only the name in tabela is checked, so the ddl must create that same table. True means it was
// created by this call.
bool CriarTabelaSeFaltar(TnDMConexao& conexao, const QString& tabela, const QString& ddl) {
  if (TabelaExiste(conexao, tabela)) return false;
  conexao.ExecuteDirect(ddl);
  return true;
}

// True only when the index was created here; a missing table, a missing column or an existing
// index gives false without an error.
bool CriarIndiceSeFaltar(TnDMConexao& conexao, const QString& tabela, const QString& indice, const QString& colunas,
                         bool descendente) {
  if (!TabelaExiste(conexao, tabela)) return false;
  // The list may have blanks after the commas: "A, B" is checked as A and B.
  for (const QString& c : colunas.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!CampoExiste(conexao, tabela, c.trimmed())) return false;
  // The index name is compared as given, so pass it in the catalogue's upper case.
  if (conexao.ExecuteQuery(QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = ?"), {indice}).next())
    return false;
  conexao.ExecuteDefinition(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                .arg(descendente ? QStringLiteral("DESCENDING ") : QString(), indice, tabela, colunas));
  return true;
}

}  // namespace platform
