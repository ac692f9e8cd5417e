/*
 * Moves the rows a run wrote between Firebird databases through the C client API and times the
 * writing. CopiaClienteApi works on one attachment: ler brings the rows newer than a transaction
 * into memory, apagar deletes them and orders the tables, and inserir or inserirComoGravadas puts
 * them back, in that order of calls. DiferencaBanco compares a database before and after a run,
 * and aplicar replays the difference on another file. Both keep column values as the raw bytes
 * fetched, to bind them again unconverted, and switch the tables' triggers off while writing. Most
 * failing calls end in falhar, which throws.
 */
#include "bench_cliente_api.h"

#include <QFile>

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace platform::bench {

namespace {

// Joins the place and each message of the status vector with colons. fb_interpret moves the
// pointer on and returns 0 at the end. Call it right after the failure, before another call
// overwrites the vector.
[[noreturn]] void falhar(const ISC_STATUS* st, const char* onde) {
  char texto[512];
  std::string msg = onde;
  const ISC_STATUS* p = st;
  while (fb_interpret(texto, sizeof texto, &p)) msg += std::string(": ") + texto;
  throw std::runtime_error(msg);
}

// CHAR values come padded with blanks to their full length, as the names in the system tables do.
std::string semEspacos(const char* dados, int n) {
  std::string s(dados, static_cast<size_t>(n));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// An XSQLDA with a buffer of its own for every variable.
struct Area {
  // Raw bytes, because an XSQLDA ends in an array whose length is known only at run time;
  // XSQLDA_LENGTH gives the size for n variables.
  std::vector<char> memoria;
  std::vector<std::vector<char>> dados;
  std::vector<short> nulos;
  XSQLDA* d() { return reinterpret_cast<XSQLDA*>(memoria.data()); }
  // Keeps room for at least one variable even when n is 0. sqln is the capacity, sqld the number
  // in use, which a prepare or describe fills in.
  explicit Area(int n) : memoria(XSQLDA_LENGTH(std::max(n, 1))) {
    d()->version = SQLDA_VERSION1;
    d()->sqln = static_cast<short>(std::max(n, 1));
    d()->sqld = 0;
  }
  // Call it after the prepare, which sets sqld and each sqllen. The descriptors then point into
  // these vectors, so they must not be resized while the statement is in use.
  void alocar() {
    dados.assign(static_cast<size_t>(d()->sqld), {});
    nulos.assign(static_cast<size_t>(d()->sqld), 0);
    for (int i = 0; i < d()->sqld; ++i) {
      XSQLVAR& v = d()->sqlvar[i];
      // Two bytes more than sqllen, for the length that precedes a VARCHAR's text: a column of 20
      // bytes needs 22.
      dados[i].resize(static_cast<size_t>(v.sqllen) + 2);
      v.sqldata = dados[i].data();
      v.sqlind = &nulos[i];
    }
  }
};

// One attachment and what the copies read through it.
struct Conexao {
  isc_db_handle banco = 0;
  // Shared by the calls on this attachment, so it tells of the latest one only.
  ISC_STATUS_ARRAY st{};
  // Exclusive lower bound: rows written by a transaction after this one belong to the run.
  qint64 desde = 0;

  struct Coluna {
    std::string nome;
    // Filled from the descriptor of the prepared select, so an insert can declare its parameters
    // exactly as the values were fetched.
    short tipo = 0, tamanho = 0, escala = 0, subtipo = 0;
  };
  struct Tabela {
    std::string nome;
    std::vector<Coluna> colunas;
    std::vector<std::vector<QByteArray>> linhas;  // a null is a null QByteArray
    std::vector<qint64> versoes;                  // the transaction that wrote each row
  };
  std::vector<Tabela> tabelas;

  isc_tr_handle iniciar() {
    isc_tr_handle t = 0;
    // No parameter block, so Firebird's defaults hold: a read-write snapshot that waits on
    // conflicts.
    if (isc_start_transaction(st, &t, 1, &banco, 0, nullptr)) falhar(st, "start transaction");
    return t;
  }
  void confirmar(isc_tr_handle& t) {
    if (isc_commit_transaction(st, &t)) falhar(st, "commit");
  }
  void imediato(isc_tr_handle& t, const std::string& sql) {
    if (isc_dsql_execute_immediate(st, &banco, &t, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) falhar(st, sql.c_str());
  }
  // The first column of every row of a query with one text parameter, as text.
  std::vector<std::string> textos(const std::string& sql, const std::string& parametro) {
    // Runs in a transaction of its own, so it can be called while a caller holds another one open.
    isc_tr_handle t = iniciar();
    isc_stmt_handle s = 0;
    if (isc_dsql_allocate_statement(st, &banco, &s)) falhar(st, "allocate");
    Area saida(1);
    if (isc_dsql_prepare(st, &t, &s, 0, sql.c_str(), SQL_DIALECT_V6, saida.d())) falhar(st, sql.c_str());
    saida.alocar();
    Area entrada(1);
    std::string p = parametro;
    // An empty parameter means that the query has no placeholder; the execute below then gets no
    // input descriptor.
    if (!p.empty()) {
      XSQLVAR& v = entrada.d()->sqlvar[0];
      entrada.d()->sqld = 1;
      v.sqltype = SQL_TEXT;
      v.sqllen = static_cast<short>(p.size());
      v.sqldata = p.data();
      v.sqlind = nullptr;
      v.sqlscale = 0;
      v.sqlsubtype = 0;
    }
    if (isc_dsql_execute(st, &t, &s, SQL_DIALECT_V6, p.empty() ? nullptr : entrada.d())) falhar(st, sql.c_str());
    std::vector<std::string> r;
    // A fetch returns 0 for a row and 100 after the last one.
    while (isc_dsql_fetch(st, &s, SQL_DIALECT_V6, saida.d()) == 0) {
      const XSQLVAR& v = saida.d()->sqlvar[0];
      // The low bit of sqltype says that the column may be null, so it is masked off before
      // comparing. A VARCHAR's text starts after its two-byte length.
      if ((v.sqltype & ~1) == SQL_VARYING)
        r.push_back(semEspacos(v.sqldata + 2, *reinterpret_cast<const short*>(v.sqldata)));
      else
        r.push_back(semEspacos(v.sqldata, v.sqllen));
    }
    isc_dsql_free_statement(st, &s, DSQL_drop);
    confirmar(t);
    return r;
  }
  // Answers a null array for a blob without content; the callers turn that into an empty one to
  // tell it from SQL NULL.
  QByteArray lerBlob(isc_tr_handle& t, ISC_QUAD id) {
    isc_blob_handle b = 0;
    if (isc_open_blob2(st, &banco, &t, &b, &id, 0, nullptr)) falhar(st, "open blob");
    QByteArray conteudo;
    char pedaco[16384];
    for (;;) {
      unsigned short lidos = 0;
      const ISC_STATUS r = isc_get_segment(st, &b, &lidos, sizeof pedaco, pedaco);
      // isc_segment is no failure: the segment was longer than the buffer and its rest follows. A
      // segment of 40000 bytes arrives as 16384, 16384 and 7232. Any other status ends the
      // reading.
      if (r != 0 && st[1] != isc_segment) break;
      conteudo.append(pedaco, lidos);
    }
    isc_close_blob(st, &b);
    return conteudo;
  }
  // Quoting keeps names that are in mixed case or are reserved words: columns ID and NOME give
  // "ID", "NOME".
  std::string colunasSql(const Tabela& tb) const {
    std::string s;
    for (const Coluna& c : tb.colunas) s += (s.empty() ? "\"" : ", \"") + c.nome + "\"";
    return s;
  }
  void anexar(const QString& arquivoBanco) {
    const QByteArray caminho = QFile::encodeName(arquivoBanco);
    std::string dpb{static_cast<char>(isc_dpb_version1)};
    // An item is a code byte, a length byte and the value, so a value may have at most 255 bytes.
    // SYSDBA becomes the code, 6 and its six letters.
    auto item = [&](char codigo, const std::string& valor) {
      dpb += codigo;
      dpb += static_cast<char>(valor.size());
      dpb += valor;
    };
    item(isc_dpb_user_name, "SYSDBA");
    item(isc_dpb_lc_ctype, "UTF8");
    // A path length of 0 tells the client to take the path up to its null terminator.
    if (isc_attach_database(st, 0, caminho.constData(), &banco, static_cast<short>(dpb.size()), dpb.data()))
      falhar(st, "attach");
  }
  ~Conexao() {
    // The handle is still zero when the attach failed, and then there is nothing to detach.
    if (banco) isc_detach_database(st, &banco);
  }
};

}  // namespace

struct CopiaClienteApi::Estado : Conexao {};

CopiaClienteApi::CopiaClienteApi(const QString& arquivoBanco) : F(std::make_unique<Estado>()) {
  F->anexar(arquivoBanco);
}

CopiaClienteApi::~CopiaClienteApi() = default;

// The id is that of the short transaction which runs the query. Ids grow, so if it is 500, a later
// run writes with 501 or more and ler(500) finds those rows. The cast is there because textos
// reads text columns.
qint64 CopiaClienteApi::transacaoAtual() {
  const auto r = F->textos("select cast(current_transaction as varchar(20)) from rdb$database", {});
  return r.empty() ? 0 : std::stoll(r.front());
}

// Replaces whatever an earlier call had read and remembers the bound, which apagar uses again.
void CopiaClienteApi::ler(qint64 desde) {
  F->desde = desde;
  F->tabelas.clear();
  // Leaves out system tables, views and relations that are not ordinary persistent tables, such as
  // global temporary or external ones.
  const auto nomes = F->textos(
      "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"
      " and rdb$relation_type = 0",
      {});
  // One snapshot for the rows of all the tables, so that they fit together.
  isc_tr_handle t = F->iniciar();
  for (const std::string& nome : nomes) {
    Estado::Tabela tb{.nome = nome};
    // Computed columns are left out, because the insert that uses this same list could not assign
    // them.
    for (const std::string& c : F->textos("select rf.rdb$field_name from rdb$relation_fields rf"
                                          " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                                          " where rf.rdb$relation_name = ? and f.rdb$computed_blr is null"
                                          " order by rf.rdb$field_position",
                                          nome))
      tb.colunas.push_back({.nome = c});
    // The record version goes last, after the table's own columns. That is why the descriptor has
    // one slot more and the version is read at index colunas.size().
    const std::string sql = "select " + F->colunasSql(tb) + ", rdb$record_version from \"" + nome +
                            "\" where rdb$record_version > " + std::to_string(desde);
    isc_stmt_handle s = 0;
    if (isc_dsql_allocate_statement(F->st, &F->banco, &s)) falhar(F->st, "allocate");
    Area saida(static_cast<int>(tb.colunas.size()) + 1);
    if (isc_dsql_prepare(F->st, &t, &s, 0, sql.c_str(), SQL_DIALECT_V6, saida.d())) falhar(F->st, sql.c_str());
    saida.alocar();
    for (size_t i = 0; i < tb.colunas.size(); ++i) {
      const XSQLVAR& v = saida.d()->sqlvar[i];
      // Stored without the nullable bit, so that it compares directly with SQL_BLOB and
      // SQL_VARYING.
      tb.colunas[i].tipo = static_cast<short>(v.sqltype & ~1);
      tb.colunas[i].tamanho = v.sqllen;
      tb.colunas[i].escala = v.sqlscale;
      tb.colunas[i].subtipo = v.sqlsubtype;
    }
    if (isc_dsql_execute(F->st, &t, &s, SQL_DIALECT_V6, nullptr)) falhar(F->st, sql.c_str());
    while (isc_dsql_fetch(F->st, &s, SQL_DIALECT_V6, saida.d()) == 0) {
      std::vector<QByteArray> linha;
      for (size_t i = 0; i < tb.colunas.size(); ++i) {
        const XSQLVAR& v = saida.d()->sqlvar[i];
        // The indicator has a meaning only for a column flagged as nullable; a negative one is
        // null, kept as a null QByteArray.
        if ((v.sqltype & 1) && *v.sqlind < 0) {
          linha.emplace_back();
        } else if (tb.colunas[i].tipo == SQL_BLOB) {
          QByteArray b = F->lerBlob(t, *reinterpret_cast<const ISC_QUAD*>(v.sqldata));
          // Keeps an empty blob apart from NULL: a null array would be inserted as NULL later.
          if (b.isNull()) b = QByteArray("");
          linha.push_back(b);
        } else if (tb.colunas[i].tipo == SQL_VARYING) {
          // The two length bytes stay in front, as a VARCHAR parameter needs them: abc is kept as
          // five bytes.
          linha.emplace_back(v.sqldata, 2 + *reinterpret_cast<const short*>(v.sqldata));
        } else {
          // Other types have a fixed size, so sqllen bytes are the whole value; a CHAR keeps its
          // padding.
          linha.emplace_back(v.sqldata, v.sqllen);
        }
      }
      tb.linhas.push_back(std::move(linha));
      const XSQLVAR& versao = saida.d()->sqlvar[tb.colunas.size()];
      // The pseudo-column may be described as a 64-bit or a 32-bit integer; reading it at the
      // wrong width would give a wrong transaction.
      tb.versoes.push_back((versao.sqltype & ~1) == SQL_INT64 ? *reinterpret_cast<const ISC_INT64*>(versao.sqldata)
                                                              : *reinterpret_cast<const ISC_LONG*>(versao.sqldata));
    }
    isc_dsql_free_statement(F->st, &s, DSQL_drop);
    // A table without new rows is dropped here, so later steps have no work for it.
    if (!tb.linhas.empty()) F->tabelas.push_back(std::move(tb));
  }
  F->confirmar(t);
}

// Needs a ler before it. Afterwards the tables held are those whose rows were deleted, referenced
// ones first, which is the order both inserting methods follow.
void CopiaClienteApi::apagar() {
  // A table still referenced by another's rows goes after it: pass again while one goes.
  std::vector<Estado::Tabela> pendentes = std::move(F->tabelas), apagadas;
  F->tabelas.clear();
  bool algum = true;
  // A pass that deletes from no table ends the loop, as another one would meet the same refusals.
  while (!pendentes.empty() && algum) {
    algum = false;
    for (auto it = pendentes.begin(); it != pendentes.end();) {
      // One transaction for each table, so a refused delete rolls back nothing but itself.
      isc_tr_handle t = F->iniciar();
      const std::string sql = "delete from \"" + it->nome + "\" where rdb$record_version > " + std::to_string(F->desde);
      // Called directly instead of through imediato, which would throw: a refusal is expected
      // here, and the table waits for the next pass.
      if (isc_dsql_execute_immediate(F->st, &F->banco, &t, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) {
        isc_rollback_transaction(F->st, &t);
        ++it;
        continue;
      }
      F->confirmar(t);
      apagadas.push_back(std::move(*it));
      it = pendentes.erase(it);
      algum = true;
    }
  }
  // These tables do not go back into F->tabelas. Their rows are still in the database, and
  // inserting them would repeat them.
  for (const auto& tb : pendentes)
    std::fprintf(stderr, "reference leaves out %zu rows of %s: they cannot be taken out\n", tb.linhas.size(),
                 tb.nome.c_str());
  // Put back referenced tables first. The reverse of the deletion order says
  // so for most, but a table emptied by a cascade from its parent went
  // without refusing: the foreign keys themselves give the order.
  std::multimap<std::string, std::string> pais;  // table -> a table it references
  // textos answers one column, so child and parent come joined: an item table that references an
  // order table reads ITEM|PEDIDO.
  for (const std::string& par : F->textos(
           "select trim(rc.rdb$relation_name) || '|' || trim(rp.rdb$relation_name) from rdb$relation_constraints rc"
           " join rdb$ref_constraints r on r.rdb$constraint_name = rc.rdb$constraint_name"
           " join rdb$relation_constraints rp on rp.rdb$constraint_name = r.rdb$const_name_uq"
           " where rc.rdb$constraint_type = 'FOREIGN KEY'",
           {})) {
    const size_t barra = par.find('|');
    // A table that references itself is left out, since it would wait for itself.
    if (barra != std::string::npos && par.substr(0, barra) != par.substr(barra + 1))
      pais.emplace(par.substr(0, barra), par.substr(barra + 1));
  }
  std::vector<Estado::Tabela> restantes(std::make_move_iterator(apagadas.rbegin()),
                                        std::make_move_iterator(apagadas.rend()));
  // Each round takes the first table with no parent still waiting. From ITEM, PEDIDO, with ITEM
  // referencing PEDIDO, PEDIDO goes first and ITEM in the next round.
  while (!restantes.empty()) {
    auto pronta = restantes.begin();
    for (; pronta != restantes.end(); ++pronta) {
      const auto [de, ate] = pais.equal_range(pronta->nome);
      const bool esperaPai = std::any_of(de, ate, [&](const auto& p) {
        return std::any_of(restantes.begin(), restantes.end(),
                           [&](const Estado::Tabela& t) { return t.nome == p.second; });
      });
      if (!esperaPai) break;
    }
    if (pronta == restantes.end()) pronta = restantes.begin();  // a cycle: as deleted
    F->tabelas.push_back(std::move(*pronta));
    restantes.erase(pronta);
  }
}

// Puts back the rows held in memory and returns the seconds taken. With transacoes at 1 or less it
// is a single transaction; above that, the rows are split evenly over about so many.
double CopiaClienteApi::inserir(int transacoes) {
  // The tables' own triggers stay out: the rows they wrote during the run are among those read.
  std::vector<std::string> gatilhos;
  for (const auto& tb : F->tabelas)
    for (const std::string& g :
         F->textos("select rdb$trigger_name from rdb$triggers where rdb$relation_name = ?"
                   " and coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$trigger_inactive, 0) = 0",
                   tb.nome))
      gatilhos.push_back(g);
  auto alternar = [&](const char* estado) {
    // Nothing to change means no transaction either. The list above holds just the triggers that
    // were active, so one that was already off is not switched on afterwards.
    if (gatilhos.empty()) return;
    isc_tr_handle t = F->iniciar();
    for (const std::string& g : gatilhos) F->imediato(t, "alter trigger \"" + g + "\" " + estado);
    F->confirmar(t);
  };
  alternar("inactive");
  // Started after the triggers are off and read before they are back on, so the time covers
  // preparing, inserting and committing.
  const auto inicio = std::chrono::steady_clock::now();
  // Rounds up: 1000 rows in 3 transactions make 334 for each commit, so the last one gets 332. The
  // inner maximum avoids a division by zero, the outer one a size of 0 without rows.
  const int porCommit = std::max(1, (linhas() + std::max(transacoes, 1) - 1) / std::max(transacoes, 1));
  int desdeCommit = 0;
  isc_tr_handle t = F->iniciar();
  for (const auto& tb : F->tabelas) {
    std::string marcas;
    for (size_t i = 0; i < tb.colunas.size(); ++i) marcas += i ? ", ?" : "?";
    const std::string sql = "insert into \"" + tb.nome + "\" (" + F->colunasSql(tb) + ") values (" + marcas + ")";
    isc_stmt_handle s = 0;
    if (isc_dsql_allocate_statement(F->st, &F->banco, &s)) falhar(F->st, "allocate");
    if (isc_dsql_prepare(F->st, &t, &s, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) falhar(F->st, sql.c_str());
    Area entrada(static_cast<int>(tb.colunas.size()));
    // Fills in how many parameters there are; the loop below then replaces the described types
    // with those of the fetch, so the bytes fit as they are.
    if (isc_dsql_describe_bind(F->st, &s, SQL_DIALECT_V6, entrada.d())) falhar(F->st, "describe bind");
    // Sized once, before the descriptors take addresses in them; growing them later would leave
    // those pointers dangling.
    std::vector<short> nulos(tb.colunas.size());
    std::vector<ISC_QUAD> blobs(tb.colunas.size());
    for (size_t i = 0; i < tb.colunas.size(); ++i) {
      XSQLVAR& v = entrada.d()->sqlvar[i];
      const Estado::Coluna& c = tb.colunas[i];
      // The low bit makes the parameter accept null whatever the column allows, so that the
      // indicator is honoured.
      v.sqltype = static_cast<short>(c.tipo | 1);
      v.sqllen = c.tamanho;
      v.sqlscale = c.escala;
      v.sqlsubtype = c.subtipo;
      v.sqlind = &nulos[i];
    }
    for (const auto& linha : tb.linhas) {
      for (size_t i = 0; i < tb.colunas.size(); ++i) {
        XSQLVAR& v = entrada.d()->sqlvar[i];
        const QByteArray& valor = linha[i];
        // The indicator has to be set for each row, also when the value is not null, or the last
        // row's null would stay.
        nulos[i] = valor.isNull() ? -1 : 0;
        if (valor.isNull()) {
          v.sqldata = nullptr;
        } else if (tb.colunas[i].tipo == SQL_BLOB) {
          isc_blob_handle b = 0;
          // The blob is made in the transaction that inserts the row, and its id lands in
          // blobs[i], which is what the parameter then points at.
          if (isc_create_blob2(F->st, &F->banco, &t, &b, &blobs[i], 0, nullptr)) falhar(F->st, "create blob");
          // A segment's length is an unsigned 16-bit number, so larger values are cut: 70000 bytes
          // go as 32768, 32768 and 4464. An empty value writes no segment and leaves an empty
          // blob.
          for (qsizetype p = 0; p < valor.size(); p += 32768) {
            const auto n = static_cast<unsigned short>(std::min<qsizetype>(32768, valor.size() - p));
            if (isc_put_segment(F->st, &b, n, valor.constData() + p)) falhar(F->st, "put segment");
          }
          if (isc_close_blob(F->st, &b)) falhar(F->st, "close blob");
          v.sqldata = reinterpret_cast<char*>(&blobs[i]);
        } else {
          // No copy: the descriptor points into the row held in memory, which the loop leaves
          // unchanged. The cast is due to the API's non-const pointer.
          v.sqldata = const_cast<char*>(valor.constData());
        }
      }
      if (isc_dsql_execute(F->st, &t, &s, SQL_DIALECT_V6, entrada.d())) falhar(F->st, sql.c_str());
      // The prepared statement outlives the commit, so the next row uses it in the new
      // transaction.
      if (transacoes > 1 && ++desdeCommit == porCommit) {
        F->confirmar(t);
        t = F->iniciar();
        desdeCommit = 0;
      }
    }
    isc_dsql_free_statement(F->st, &s, DSQL_drop);
  }
  F->confirmar(t);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  alternar("active");
  return segundos;
}

// Replays the run's own commits: rows are grouped by the transaction that last wrote them, with
// one commit for each group, where inserir cuts by number.
double CopiaClienteApi::inserirComoGravadas() {
  std::vector<std::string> gatilhos;
  for (const auto& tb : F->tabelas)
    for (const std::string& g :
         F->textos("select rdb$trigger_name from rdb$triggers where rdb$relation_name = ?"
                   " and coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$trigger_inactive, 0) = 0",
                   tb.nome))
      gatilhos.push_back(g);
  auto alternar = [&](const char* estado) {
    if (gatilhos.empty()) return;
    isc_tr_handle t = F->iniciar();
    for (const std::string& g : gatilhos) F->imediato(t, "alter trigger \"" + g + "\" " + estado);
    F->confirmar(t);
  };
  alternar("inactive");
  // Every row as (writing transaction, table, row); within a transaction the
  // tables keep the order in which a referenced row goes first.
  std::vector<std::tuple<qint64, size_t, size_t>> ordem;
  for (size_t i = 0; i < F->tabelas.size(); ++i)
    for (size_t r = 0; r < F->tabelas[i].linhas.size(); ++r) ordem.emplace_back(F->tabelas[i].versoes[r], i, r);
  std::stable_sort(ordem.begin(), ordem.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  const auto inicio = std::chrono::steady_clock::now();
  isc_tr_handle t = F->iniciar();
  // Rows of different tables alternate here, so each table needs its statement and buffers open at
  // the same time.
  struct Insercao {
    isc_stmt_handle s = 0;
    std::unique_ptr<Area> entrada;
    std::vector<short> nulos;
    std::vector<ISC_QUAD> blobs;
  };
  // Full size from the start, so the references and addresses taken below stay valid.
  std::vector<Insercao> insercoes(F->tabelas.size());
  // The clock is already running, so preparing one statement for each table counts in the result.
  for (size_t i = 0; i < F->tabelas.size(); ++i) {
    const auto& tb = F->tabelas[i];
    Insercao& ins = insercoes[i];
    std::string marcas;
    for (size_t c = 0; c < tb.colunas.size(); ++c) marcas += c ? ", ?" : "?";
    const std::string sql = "insert into \"" + tb.nome + "\" (" + F->colunasSql(tb) + ") values (" + marcas + ")";
    if (isc_dsql_allocate_statement(F->st, &F->banco, &ins.s)) falhar(F->st, "allocate");
    if (isc_dsql_prepare(F->st, &t, &ins.s, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) falhar(F->st, sql.c_str());
    ins.entrada = std::make_unique<Area>(static_cast<int>(tb.colunas.size()));
    if (isc_dsql_describe_bind(F->st, &ins.s, SQL_DIALECT_V6, ins.entrada->d())) falhar(F->st, "describe bind");
    ins.nulos.resize(tb.colunas.size());
    ins.blobs.resize(tb.colunas.size());
    for (size_t c = 0; c < tb.colunas.size(); ++c) {
      XSQLVAR& v = ins.entrada->d()->sqlvar[c];
      v.sqltype = static_cast<short>(tb.colunas[c].tipo | 1);
      v.sqllen = tb.colunas[c].tamanho;
      v.sqlscale = tb.colunas[c].escala;
      v.sqlsubtype = tb.colunas[c].subtipo;
      v.sqlind = &ins.nulos[c];
    }
  }
  for (size_t n = 0; n < ordem.size(); ++n) {
    const auto [versao, i, r] = ordem[n];
    const auto& tb = F->tabelas[i];
    Insercao& ins = insercoes[i];
    for (size_t c = 0; c < tb.colunas.size(); ++c) {
      XSQLVAR& v = ins.entrada->d()->sqlvar[c];
      const QByteArray& valor = tb.linhas[r][c];
      ins.nulos[c] = valor.isNull() ? -1 : 0;
      if (valor.isNull()) {
        v.sqldata = nullptr;
      } else if (tb.colunas[c].tipo == SQL_BLOB) {
        isc_blob_handle b = 0;
        if (isc_create_blob2(F->st, &F->banco, &t, &b, &ins.blobs[c], 0, nullptr)) falhar(F->st, "create blob");
        for (qsizetype p = 0; p < valor.size(); p += 32768) {
          const auto k = static_cast<unsigned short>(std::min<qsizetype>(32768, valor.size() - p));
          if (isc_put_segment(F->st, &b, k, valor.constData() + p)) falhar(F->st, "put segment");
        }
        if (isc_close_blob(F->st, &b)) falhar(F->st, "close blob");
        v.sqldata = reinterpret_cast<char*>(&ins.blobs[c]);
      } else {
        v.sqldata = const_cast<char*>(valor.constData());
      }
    }
    if (isc_dsql_execute(F->st, &t, &ins.s, SQL_DIALECT_V6, ins.entrada->d())) falhar(F->st, tb.nome.c_str());
    // Commits when the next row has another writer. Versions 12, 12, 15 give one commit after the
    // second row; the last group is left to the commit after the loop.
    if (n + 1 < ordem.size() && std::get<0>(ordem[n + 1]) != versao) {
      F->confirmar(t);
      t = F->iniciar();
    }
  }
  for (Insercao& ins : insercoes) isc_dsql_free_statement(F->st, &ins.s, DSQL_drop);
  F->confirmar(t);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  alternar("active");
  return segundos;
}

// One statement in a transaction of its own, committed before returning.
void CopiaClienteApi::executar(const QString& sql) {
  isc_tr_handle t = F->iniciar();
  F->imediato(t, sql.toStdString());
  F->confirmar(t);
}

// Counts the rows held in memory, not those in the database.
int CopiaClienteApi::linhas() const {
  int n = 0;
  for (const auto& t : F->tabelas) n += static_cast<int>(t.linhas.size());
  return n;
}

QStringList CopiaClienteApi::tabelas() const {
  QStringList r;
  for (const auto& t : F->tabelas) r << QString::fromStdString(t.nome);
  return r;
}

namespace {

struct TabelaDif {
  std::string nome;
  std::vector<Conexao::Coluna> colunas;
  std::vector<size_t> chave;  // the primary key's columns; none: the whole row
  // Full rows: inseridas are found only after the run, apagadas only before it.
  std::vector<std::vector<QByteArray>> inseridas, apagadas;
  // Runs parallel to inseridas: entry n is the transaction that wrote row n, so both must grow
  // together.
  std::vector<qint64> versoesInseridas;
  struct Atualizacao {
    // The whole row as the run left it, so that both the new values and the key can be bound from
    // it.
    std::vector<QByteArray> linha;
    std::vector<size_t> colunas;  // the columns the run changed
    qint64 versao = 0;
  };
  std::vector<Atualizacao> atualizadas;
  bool vazia() const { return inseridas.empty() && apagadas.empty() && atualizadas.empty(); }
};

// Turns a row's key columns into one string for lookup. Lengths go in front so that neighbours
// cannot blur: a, bc gives 1:a2:bc and ab, c gives 2:ab1:c. A null has its own mark and differs
// from an empty value, 0:.
std::string Chave(const TabelaDif& tb, const std::vector<QByteArray>& linha) {
  std::string k;
  const auto juntar = [&](const QByteArray& v) {
    if (v.isNull())
      k += "\x01N";
    else
      k += std::to_string(v.size()) + ':' + v.toStdString();
  };
  // Without a primary key the whole row is the key, so two rows match only when they are equal in
  // every column.
  if (tb.chave.empty())
    for (const QByteArray& v : linha) juntar(v);
  else
    for (size_t i : tb.chave) juntar(linha[i]);
  return k;
}

// Every row of a table (its columns' types set on the first read), and the
// transaction that wrote each.
void LerLinhas(Conexao& c, isc_tr_handle& t, TabelaDif& tb, std::vector<std::vector<QByteArray>>& linhas,
               std::vector<qint64>& versoes) {
  std::string lista;
  for (const auto& col : tb.colunas) lista += (lista.empty() ? "\"" : ", \"") + col.nome + "\"";
  const std::string sql = "select " + lista + ", rdb$record_version from \"" + tb.nome + "\"";
  isc_stmt_handle s = 0;
  if (isc_dsql_allocate_statement(c.st, &c.banco, &s)) falhar(c.st, "allocate");
  Area saida(static_cast<int>(tb.colunas.size()) + 1);
  if (isc_dsql_prepare(c.st, &t, &s, 0, sql.c_str(), SQL_DIALECT_V6, saida.d())) falhar(c.st, sql.c_str());
  saida.alocar();
  for (size_t i = 0; i < tb.colunas.size(); ++i) {
    const XSQLVAR& v = saida.d()->sqlvar[i];
    // Written at each read: the descriptor of the database read last is the one later inserts
    // follow.
    tb.colunas[i].tipo = static_cast<short>(v.sqltype & ~1);
    tb.colunas[i].tamanho = v.sqllen;
    tb.colunas[i].escala = v.sqlscale;
    tb.colunas[i].subtipo = v.sqlsubtype;
  }
  if (isc_dsql_execute(c.st, &t, &s, SQL_DIALECT_V6, nullptr)) falhar(c.st, sql.c_str());
  while (isc_dsql_fetch(c.st, &s, SQL_DIALECT_V6, saida.d()) == 0) {
    std::vector<QByteArray> linha;
    for (size_t i = 0; i < tb.colunas.size(); ++i) {
      const XSQLVAR& v = saida.d()->sqlvar[i];
      if ((v.sqltype & 1) && *v.sqlind < 0) {
        linha.emplace_back();
      } else if (tb.colunas[i].tipo == SQL_BLOB) {
        QByteArray b = c.lerBlob(t, *reinterpret_cast<const ISC_QUAD*>(v.sqldata));
        // An empty blob must differ from NULL here too, as the comparison of the rows tells them
        // apart.
        if (b.isNull()) b = QByteArray("");
        linha.push_back(b);
      } else if (tb.colunas[i].tipo == SQL_VARYING) {
        // Kept with its two length bytes, ready to be bound again as it is.
        linha.emplace_back(v.sqldata, 2 + *reinterpret_cast<const short*>(v.sqldata));
      } else {
        linha.emplace_back(v.sqldata, v.sqllen);
      }
    }
    linhas.push_back(std::move(linha));
    const XSQLVAR& versao = saida.d()->sqlvar[tb.colunas.size()];
    versoes.push_back((versao.sqltype & ~1) == SQL_INT64 ? *reinterpret_cast<const ISC_INT64*>(versao.sqldata)
                                                         : *reinterpret_cast<const ISC_LONG*>(versao.sqldata));
  }
  isc_dsql_free_statement(c.st, &s, DSQL_drop);
}

// Takes a table name, quoted by the caller, with or without a where clause after it.
long long Contar(Conexao& c, const std::string& sql) {
  const auto r = c.textos("select cast(count(*) as varchar(20)) from " + sql, {});
  return r.empty() ? 0 : std::stoll(r.front());
}

// A statement prepared once, its parameters some columns of a table.
struct Comando {
  isc_stmt_handle s = 0;
  std::unique_ptr<Area> entrada;
  // Maps parameters to columns of the table: an update that sets column 3 by the key column 0
  // holds 3, 0, so its first value comes from linha[3].
  std::vector<size_t> colunas;
  std::vector<short> nulos;
  std::vector<ISC_QUAD> blobs;

  void preparar(Conexao& c, isc_tr_handle& t, const std::string& sql, const std::vector<Conexao::Coluna>& cols,
                std::vector<size_t> quais) {
    // Call it once, before executar: the descriptor keeps addresses in nulos, whose size is
    // settled here.
    colunas = std::move(quais);
    if (isc_dsql_allocate_statement(c.st, &c.banco, &s)) falhar(c.st, "allocate");
    if (isc_dsql_prepare(c.st, &t, &s, 0, sql.c_str(), SQL_DIALECT_V6, nullptr)) falhar(c.st, sql.c_str());
    entrada = std::make_unique<Area>(static_cast<int>(colunas.size()));
    if (isc_dsql_describe_bind(c.st, &s, SQL_DIALECT_V6, entrada->d())) falhar(c.st, "describe bind");
    nulos.resize(colunas.size());
    blobs.resize(colunas.size());
    for (size_t i = 0; i < colunas.size(); ++i) {
      XSQLVAR& v = entrada->d()->sqlvar[i];
      const Conexao::Coluna& col = cols[colunas[i]];
      v.sqltype = static_cast<short>(col.tipo | 1);
      v.sqllen = col.tamanho;
      v.sqlscale = col.escala;
      v.sqlsubtype = col.subtipo;
      v.sqlind = &nulos[i];
    }
  }
  void executar(Conexao& c, isc_tr_handle& t, const std::vector<Conexao::Coluna>& cols,
                const std::vector<QByteArray>& linha, const char* onde) {
    // Takes the full row and picks its values through colunas, so the same row serves an insert,
    // an update or a delete.
    for (size_t i = 0; i < colunas.size(); ++i) {
      XSQLVAR& v = entrada->d()->sqlvar[i];
      const QByteArray& valor = linha[colunas[i]];
      nulos[i] = valor.isNull() ? -1 : 0;
      if (valor.isNull()) {
        v.sqldata = nullptr;
      } else if (cols[colunas[i]].tipo == SQL_BLOB) {
        isc_blob_handle b = 0;
        // Must be the transaction that executes the statement, hence the caller passes the current
        // one each time.
        if (isc_create_blob2(c.st, &c.banco, &t, &b, &blobs[i], 0, nullptr)) falhar(c.st, "create blob");
        for (qsizetype p = 0; p < valor.size(); p += 32768) {
          const auto k = static_cast<unsigned short>(std::min<qsizetype>(32768, valor.size() - p));
          if (isc_put_segment(c.st, &b, k, valor.constData() + p)) falhar(c.st, "put segment");
        }
        if (isc_close_blob(c.st, &b)) falhar(c.st, "close blob");
        v.sqldata = reinterpret_cast<char*>(&blobs[i]);
      } else {
        v.sqldata = const_cast<char*>(valor.constData());
      }
    }
    if (isc_dsql_execute(c.st, &t, &s, SQL_DIALECT_V6, entrada->d())) falhar(c.st, onde);
  }
  ~Comando() {
    // A status vector of its own, since no connection is passed in here. The object has to go
    // before the connection is detached.
    ISC_STATUS_ARRAY st{};
    if (s) isc_dsql_free_statement(st, &s, DSQL_drop);
  }
};

// Joins quoted names with a suffix and a separator: columns A and B with " = ?" and " and " give
// "A" = ? and "B" = ?.
std::string Nomes(const TabelaDif& tb, const std::vector<size_t>& quais, const char* depois, const char* entre) {
  std::string r;
  for (size_t i = 0; i < quais.size(); ++i) r += (i ? entre : "") + ("\"" + tb.colunas[quais[i]].nome + "\"") + depois;
  return r;
}

}  // namespace

struct DiferencaBanco::Estado {
  std::vector<TabelaDif> tabelas;  // referenced tables first
};

// Finds what the run inserted, updated and deleted by pairing the rows of both databases. The
// result is held in memory, so neither file is needed once this returns.
DiferencaBanco::DiferencaBanco(const QString& antes, const QString& depois, qint64 desde)
    : F(std::make_unique<Estado>()) {
  Conexao a, d;
  a.anexar(antes);
  d.anexar(depois);
  const auto nomes = d.textos(
      "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"
      " and rdb$relation_type = 0",
      {});
  std::vector<TabelaDif> tocadas;
  for (const std::string& nome : nomes) {
    const std::string tabela = "\"" + nome + "\"";
    // A spared table has no row newer than desde and as many rows as before. An insert or update
    // shows in the first count, a delete on its own in the second.
    if (Contar(d, tabela + " where rdb$record_version > " + std::to_string(desde)) == 0 &&
        Contar(d, tabela) == Contar(a, tabela))
      continue;
    TabelaDif tb{.nome = nome};
    for (const std::string& c : d.textos("select rf.rdb$field_name from rdb$relation_fields rf"
                                         " join rdb$fields f on f.rdb$field_name = rf.rdb$field_source"
                                         " where rf.rdb$relation_name = ? and f.rdb$computed_blr is null"
                                         " order by rf.rdb$field_position",
                                         nome))
      tb.colunas.push_back({.nome = c});
    // The key's columns in key order, stored as positions in tb.colunas.
    for (const std::string& k : d.textos("select s.rdb$field_name from rdb$relation_constraints rc"
                                         " join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name"
                                         " where rc.rdb$relation_name = ? and rc.rdb$constraint_type = 'PRIMARY KEY'"
                                         " order by s.rdb$field_position",
                                         nome))
      for (size_t i = 0; i < tb.colunas.size(); ++i)
        if (tb.colunas[i].nome == k) tb.chave.push_back(i);
    std::vector<std::vector<QByteArray>> linhasAntes, linhasDepois;
    std::vector<qint64> versoesAntes, versoesDepois;
    {
      isc_tr_handle t = a.iniciar();
      LerLinhas(a, t, tb, linhasAntes, versoesAntes);
      a.confirmar(t);
      t = d.iniciar();
      LerLinhas(d, t, tb, linhasDepois, versoesDepois);
      d.confirmar(t);
    }
    // A list for each key, because a table without a primary key may hold equal rows.
    std::unordered_map<std::string, std::vector<size_t>> porChave;
    for (size_t i = 0; i < linhasAntes.size(); ++i) porChave[Chave(tb, linhasAntes[i])].push_back(i);
    std::vector<bool> ficou(linhasAntes.size());
    for (size_t i = 0; i < linhasDepois.size(); ++i) {
      auto& linha = linhasDepois[i];
      const auto achou = porChave.find(Chave(tb, linha));
      // No earlier row left to pair with, so the run inserted this one. Without a key, a row found
      // once before and twice after gives one pair and one insert.
      if (achou == porChave.end() || achou->second.empty()) {
        tb.inseridas.push_back(std::move(linha));
        tb.versoesInseridas.push_back(versoesDepois[i]);
        continue;
      }
      const size_t j = achou->second.back();
      // Taken off the list, so that each earlier row is paired once at most.
      achou->second.pop_back();
      ficou[j] = true;
      // The same key and no newer writer: the run left the row alone.
      if (versoesDepois[i] <= desde) continue;
      TabelaDif::Atualizacao at{.versao = versoesDepois[i]};
      // Key columns are equal by the pairing and are skipped. Null is compared separately, because
      // QByteArray holds a null and an empty array to be equal.
      for (size_t c = 0; c < tb.colunas.size(); ++c)
        if (std::find(tb.chave.begin(), tb.chave.end(), c) == tb.chave.end() &&
            (linha[c] != linhasAntes[j][c] || linha[c].isNull() != linhasAntes[j][c].isNull()))
          at.colunas.push_back(c);
      // A row written again as it was: the run still wrote it.
      if (at.colunas.empty())
        for (size_t c = 0; c < tb.colunas.size() && at.colunas.empty(); ++c)
          if (std::find(tb.chave.begin(), tb.chave.end(), c) == tb.chave.end()) at.colunas.push_back(c);
      // Nothing but key columns: there is no column an update could set.
      if (at.colunas.empty()) continue;
      // Moved last, since the comparison above still reads the row.
      at.linha = std::move(linha);
      tb.atualizadas.push_back(std::move(at));
    }
    // Earlier rows that found no partner are the ones the run deleted.
    for (size_t j = 0; j < linhasAntes.size(); ++j)
      if (!ficou[j]) tb.apagadas.push_back(std::move(linhasAntes[j]));
    if (!tb.vazia()) tocadas.push_back(std::move(tb));
  }
  // Referenced tables first, by the foreign keys.
  std::multimap<std::string, std::string> pais;
  for (const std::string& par : d.textos(
           "select trim(rc.rdb$relation_name) || '|' || trim(rp.rdb$relation_name) from rdb$relation_constraints rc"
           " join rdb$ref_constraints r on r.rdb$constraint_name = rc.rdb$constraint_name"
           " join rdb$relation_constraints rp on rp.rdb$constraint_name = r.rdb$const_name_uq"
           " where rc.rdb$constraint_type = 'FOREIGN KEY'",
           {})) {
    const size_t barra = par.find('|');
    if (barra != std::string::npos && par.substr(0, barra) != par.substr(barra + 1))
      pais.emplace(par.substr(0, barra), par.substr(barra + 1));
  }
  // Takes out, round after round, a table whose parents have all gone before it; aplicar inserts
  // in this order and deletes in the reverse one.
  while (!tocadas.empty()) {
    auto pronta = tocadas.begin();
    for (; pronta != tocadas.end(); ++pronta) {
      const auto [de, ate] = pais.equal_range(pronta->nome);
      const bool esperaPai = std::any_of(de, ate, [&](const auto& p) {
        return std::any_of(tocadas.begin(), tocadas.end(), [&](const TabelaDif& t) { return t.nome == p.second; });
      });
      if (!esperaPai) break;
    }
    if (pronta == tocadas.end()) pronta = tocadas.begin();  // a cycle
    F->tabelas.push_back(std::move(*pronta));
    tocadas.erase(pronta);
  }
}

DiferencaBanco::~DiferencaBanco() = default;

// Replays the difference on a database and returns the seconds taken. transacoes 0 follows the
// run's own transactions, 1 commits once at the end, and more splits the statements evenly. The
// stored difference is only read, so it can be applied again to another file.
double DiferencaBanco::aplicar(const QString& arquivo, int transacoes) {
  Conexao c;
  c.anexar(arquivo);
  std::vector<std::string> gatilhos;
  for (const auto& tb : F->tabelas)
    for (const std::string& g :
         c.textos("select rdb$trigger_name from rdb$triggers where rdb$relation_name = ?"
                  " and coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$trigger_inactive, 0) = 0",
                  tb.nome))
      gatilhos.push_back(g);
  const auto alternar = [&](const char* estado) {
    if (gatilhos.empty()) return;
    isc_tr_handle t = c.iniciar();
    for (const std::string& g : gatilhos) c.imediato(t, "alter trigger \"" + g + "\" " + estado);
    c.confirmar(t);
  };
  alternar("inactive");
  // Every statement as (kind, table, row, the run's transaction).
  enum Tipo { Apagar, Inserir, Atualizar };
  struct Passo {
    Tipo tipo;
    size_t tabela, linha;
    qint64 versao;
  };
  std::vector<Passo> passos;
  // Deletes go first, from the last table to the first, so that rows leave before those they
  // reference. They carry version 0, as no record is left to tell who deleted them.
  for (size_t i = F->tabelas.size(); i-- > 0;)
    for (size_t r = 0; r < F->tabelas[i].apagadas.size(); ++r) passos.push_back({Apagar, i, r, 0});
  // Marks where the deletes end; the sort below starts here and so leaves them in front.
  const size_t primeiraEscrita = passos.size();
  for (size_t i = 0; i < F->tabelas.size(); ++i)
    for (size_t r = 0; r < F->tabelas[i].inseridas.size(); ++r)
      passos.push_back({Inserir, i, r, F->tabelas[i].versoesInseridas[r]});
  for (size_t i = 0; i < F->tabelas.size(); ++i)
    for (size_t r = 0; r < F->tabelas[i].atualizadas.size(); ++r)
      passos.push_back({Atualizar, i, r, F->tabelas[i].atualizadas[r].versao});
  // Stable, so within one transaction the inserts stay ahead of the updates and referenced tables
  // ahead of the others.
  if (transacoes == 0)
    std::stable_sort(passos.begin() + static_cast<std::ptrdiff_t>(primeiraEscrita), passos.end(),
                     [](const Passo& a, const Passo& b) { return a.versao < b.versao; });
  // Rounds up: 10 statements in 4 transactions make 3 for each commit, with the tenth alone in the
  // last. Zero means no commit by number.
  const size_t porCommit =
      transacoes > 1
          ? std::max<size_t>(1, (passos.size() + static_cast<size_t>(transacoes) - 1) / static_cast<size_t>(transacoes))
          : 0;
  // Starts after the triggers are off, so changing them is not measured.
  const Cronometro relogio;
  isc_tr_handle t = c.iniciar();
  std::vector<std::unique_ptr<Comando>> apagar(F->tabelas.size()), inserir(F->tabelas.size());
  // One statement for each table and set of changed columns, so that an update sets what the run
  // changed and rows with the same set share it.
  std::map<std::pair<size_t, std::vector<size_t>>, std::unique_ptr<Comando>> atualizar;
  for (size_t n = 0; n < passos.size(); ++n) {
    const Passo& p = passos[n];
    const TabelaDif& tb = F->tabelas[p.tabela];
    if (p.tipo == Apagar) {
      auto& cmd = apagar[p.tabela];
      if (!cmd) {
        cmd = std::make_unique<Comando>();
        std::vector<size_t> quais = tb.chave;
        std::string sql;
        if (quais.empty()) {
          // Blobs are left out of the comparison; the remaining columns identify the row.
          for (size_t k = 0; k < tb.colunas.size(); ++k)
            if (tb.colunas[k].tipo != SQL_BLOB) quais.push_back(k);
          // "is not distinct from" also matches null with null, which "=" does not. "rows 1" takes
          // a single row, so of several equal ones just as many go as the run deleted.
          sql = "delete from \"" + tb.nome + "\" where " + Nomes(tb, quais, " is not distinct from ?", " and ") +
                " rows 1";
        } else {
          sql = "delete from \"" + tb.nome + "\" where " + Nomes(tb, quais, " = ?", " and ");
        }
        cmd->preparar(c, t, sql, tb.colunas, quais);
      }
      cmd->executar(c, t, tb.colunas, tb.apagadas[p.linha], tb.nome.c_str());
    } else if (p.tipo == Inserir) {
      auto& cmd = inserir[p.tabela];
      if (!cmd) {
        cmd = std::make_unique<Comando>();
        // The positions 0, 1, 2 and so on: an insert binds the columns in table order.
        std::vector<size_t> todas(tb.colunas.size());
        for (size_t k = 0; k < todas.size(); ++k) todas[k] = k;
        std::string marcas;
        for (size_t k = 0; k < todas.size(); ++k) marcas += k ? ", ?" : "?";
        cmd->preparar(c, t,
                      "insert into \"" + tb.nome + "\" (" + Nomes(tb, todas, "", ", ") + ") values (" + marcas + ")",
                      tb.colunas, todas);
      }
      cmd->executar(c, t, tb.colunas, tb.inseridas[p.linha], tb.nome.c_str());
    } else {
      const TabelaDif::Atualizacao& at = tb.atualizadas[p.linha];
      auto& cmd = atualizar[{p.tabela, at.colunas}];
      if (!cmd) {
        cmd = std::make_unique<Comando>();
        std::vector<size_t> quais = at.colunas;
        // The key follows the changed columns, because the where clause's placeholders come after
        // those of the set clause.
        quais.insert(quais.end(), tb.chave.begin(), tb.chave.end());
        cmd->preparar(c, t,
                      "update \"" + tb.nome + "\" set " + Nomes(tb, at.colunas, " = ?", ", ") + " where " +
                          Nomes(tb, tb.chave, " = ?", " and "),
                      tb.colunas, quais);
      }
      cmd->executar(c, t, tb.colunas, at.linha, tb.nome.c_str());
    }
    // With the run's own transactions, the deletes join the first writes. Two deletes, then
    // versions 7, 7, 9: one commit after the second 7, and the final commit below takes the 9.
    const bool outra = transacoes == 0
                           ? n + 1 < passos.size() && n + 1 > primeiraEscrita && passos[n + 1].versao != p.versao
                           : porCommit > 0 && (n + 1) % porCommit == 0 && n + 1 < passos.size();
    if (outra) {
      c.confirmar(t);
      t = c.iniciar();
    }
  }
  // The statements are dropped while the connection is still open, and within the time measured.
  apagar.clear();
  inserir.clear();
  atualizar.clear();
  c.confirmar(t);
  const double segundos = relogio.segundos();
  alternar("active");
  return segundos;
}

// Changes the stored difference for the named tables, whatever the case of the names: each update
// becomes a delete and an insert, so later calls of aplicar and the counts see it that way.
void DiferencaBanco::substituir(const QStringList& tabelas) {
  for (TabelaDif& tb : F->tabelas) {
    if (!tabelas.contains(QString::fromStdString(tb.nome), Qt::CaseInsensitive)) continue;
    for (TabelaDif::Atualizacao& at : tb.atualizadas) {
      // A copy, since the next line moves the row away. The new row serves for the delete as well,
      // because with a primary key the delete binds only the key.
      tb.apagadas.push_back(at.linha);  // the same key: the row before goes
      tb.inseridas.push_back(std::move(at.linha));
      // Keeps the versions in step with inseridas, so the new insert stays in the update's
      // transaction.
      tb.versoesInseridas.push_back(at.versao);
    }
    tb.atualizadas.clear();
  }
}

int DiferencaBanco::inseridas() const {
  int n = 0;
  for (const auto& t : F->tabelas) n += static_cast<int>(t.inseridas.size());
  return n;
}
int DiferencaBanco::atualizadas() const {
  int n = 0;
  for (const auto& t : F->tabelas) n += static_cast<int>(t.atualizadas.size());
  return n;
}
int DiferencaBanco::apagadas() const {
  int n = 0;
  for (const auto& t : F->tabelas) n += static_cast<int>(t.apagadas.size());
  return n;
}

// Begins with a comma so that it can be appended to a line already started.
QString DiferencaBanco::resumo() const {
  QStringList nomes;
  for (const auto& t : F->tabelas) nomes << QString::fromStdString(t.nome);
  return QStringLiteral(", %1 rows inserted, %2 updated, %3 deleted (%4)")
      .arg(inseridas())
      .arg(atualizadas())
      .arg(apagadas())
      .arg(nomes.join(QStringLiteral(", ")));
}

}  // namespace platform::bench
