#include <platform/provider.h>

#include <platform/crypto.h>
#include <platform/db_massa.h>
#include <platform/error.h>

#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>

namespace platform {

// Names reach the statement text; they come from field tables and query
// records, never from users, and are checked all the same.
static const QString& identificador(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  // Every row of an apply names the same columns: each is checked once.
  thread_local QSet<QString> validos;
  if (validos.contains(nome)) return nome;
  if (!re.match(nome).hasMatch()) throw Error(QStringLiteral("Nome de coluna ou tabela inválido: %1.").arg(nome));
  if (validos.size() < 4096) validos.insert(nome);
  return nome;
}

static QVariant valorGravado(const FieldDef& def, const QVariant& v) {
  if (def.encrypted && !v.isNull()) return FieldCipher::current().encipher(v.toString());
  return v;
}

static const FieldDef* acharDef(const QList<FieldDef>& defs, const QString& nome) {
  for (const FieldDef& d : defs)
    if (d.name.compare(nome, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

QStringList TnDataSetProvider::camposChave(const Delta& d) const {
  QStringList chave;
  for (const QString& c : chavePrimaria.split(QLatin1Char(';'), Qt::SkipEmptyParts)) chave << c.trimmed();
  if (chave.isEmpty())
    for (const FieldDef& f : d.fieldDefs())
      if (f.inKey) chave << f.name;
  if (chave.isEmpty()) throw Error(QStringLiteral("Tabela %1 sem chave primária definida.").arg(tabela));
  for (const QString& c : chave)
    if (!acharDef(d.fieldDefs(), c)) throw Error(QStringLiteral("Campo chave %1 ausente do conjunto de dados.").arg(c));
  return chave;
}

ProviderStatement TnDataSetProvider::montarComando(const Delta& d) const {
  identificador(tabela);
  ProviderStatement cmd;
  const QList<FieldDef>& defs = d.fieldDefs();
  if (d.kind() == UpdateKind::Insert) {
    // The rows of a batch mostly name the same columns: the text is made
    // again only when they are others.
    TextoDoInsert& ultimo = FUltimoInsert;
    bool mesmo = !ultimo.sql.isEmpty() && ultimo.tabela == tabela;
    qsizetype n = 0;
    cmd.binds.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
      const FieldDef& f = defs[i];
      if (!f.inTable || !f.inInsert) continue;
      QVariant v = d.newValue(i);
      if (v.isNull()) continue;  // the table's default applies
      identificador(f.name);
      mesmo = mesmo && n < ultimo.colunas.size() && ultimo.colunas.at(n) == f.name;
      ++n;
      cmd.binds << valorGravado(f, std::move(v));
    }
    if (!mesmo || n != ultimo.colunas.size()) {
      QString colunas, marcas;
      QStringList nomes;
      for (int i = 0; i < defs.size(); ++i) {
        const FieldDef& f = defs[i];
        if (!f.inTable || !f.inInsert || d.newValue(i).isNull()) continue;
        if (!colunas.isEmpty()) {
          colunas += QLatin1String(", ");
          marcas += QLatin1String(", ");
        }
        colunas += f.name;
        marcas += QLatin1Char('?');
        nomes << f.name;
      }
      ultimo = TextoDoInsert{
          .tabela = tabela,
          .colunas = std::move(nomes),
          .sql = QLatin1String("insert into ") + tabela + QLatin1String(" (") + colunas + QLatin1String(") values (") +
                 marcas + QLatin1Char(')'),
      };
    }
    cmd.sql = ultimo.sql;
    return cmd;
  }

  QStringList onde;
  QVariantList bindsOnde;
  for (const QString& c : camposChave(d)) {
    const QVariant antigo = d.oldValue(c);
    if (antigo.isNull()) {
      onde << identificador(c) + QStringLiteral(" is null");
    } else {
      onde << identificador(c) + QStringLiteral(" = ?");
      bindsOnde << valorGravado(*acharDef(defs, c), antigo);
    }
  }
  const QString where = onde.join(QStringLiteral(" and "));

  if (d.kind() == UpdateKind::Delete) {
    cmd.sql = QStringLiteral("delete from %1 where %2").arg(tabela, where);
    cmd.binds = bindsOnde;
    return cmd;
  }

  QStringList sets;
  for (const FieldDef& f : defs) {
    if (!f.inTable || !f.inUpdate || !d.changed(f.name)) continue;
    sets << identificador(f.name) + QStringLiteral(" = ?");
    cmd.binds << valorGravado(f, d.newValue(f.name));
  }
  if (sets.isEmpty()) {
    cmd.binds.clear();
    return cmd;
  }
  cmd.sql = QStringLiteral("update %1 set %2 where %3").arg(tabela, sets.join(QStringLiteral(", ")), where);
  cmd.binds += bindsOnde;
  return cmd;
}

// The writes of an apply through the client API: one command prepared for
// each statement text, kept while the apply lasts (or, kept by the caller,
// for its next applies in the same transaction).
struct ComandosDoProvider {
  TnDMConexao* conexao = nullptr;
  std::map<QString, std::unique_ptr<TnComandoEmMassa>> porTexto;  // null: the statement path
};

namespace {

// A row the command cannot take goes the statement path's way: a blob, and a
// text longer than a parameter of the client API holds.
bool peloComando(const QVariantList& binds) {
  return std::none_of(binds.cbegin(), binds.cend(), [](const QVariant& v) {
    const QMetaType t = v.metaType();
    return t == QMetaType::fromType<QByteArray>() ||
           (t == QMetaType::fromType<QString>() && static_cast<const QString*>(v.constData())->size() > 8000);
  });
}

// The rows the statement changed; an insert's are not counted.
int gravar(TnDMConexao& con, ComandosDoProvider* comandos, const ProviderStatement& cmd, UpdateKind tipo) {
  if (!comandos || !con.InTransaction() || !peloComando(cmd.binds)) return con.ExecuteDirect(cmd.sql, cmd.binds);
  auto it = comandos->porTexto.find(cmd.sql);
  if (it == comandos->porTexto.end()) {
    if (comandos->porTexto.size() >= 64) return con.ExecuteDirect(cmd.sql, cmd.binds);
    std::unique_ptr<TnComandoEmMassa> novo;
    try {
      novo = std::make_unique<TnComandoEmMassa>(con, cmd.sql);
      if (!novo->direto()) novo.reset();
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados&) {
      novo.reset();  // the statement path tells why the server refuses the text
    }
    it = comandos->porTexto.emplace(cmd.sql, std::move(novo)).first;
  }
  TnComandoEmMassa* massa = it->second.get();
  if (!massa) return con.ExecuteDirect(cmd.sql, cmd.binds);
  for (int i = 0; i < cmd.binds.size(); ++i) massa->set(i, cmd.binds.at(i));
  try {
    massa->executar();
  } catch (const EFalhaBanco&) {
    throw;
  } catch (const EBancoDados& e) {
    if (EhConexaoPerdida(e.ErroBanco())) throw;
    // A refused row runs once more as a new statement, as the statement path
    // does, so that its error reads as the driver tells it.
    QSqlQuery q = con.ExecuteQuery(cmd.sql, cmd.binds);
    return q.numRowsAffected();
  }
  return tipo == UpdateKind::Insert ? 1 : massa->linhasAfetadas();
}

}  // namespace

int TnDataSetProvider::ApplyUpdates(Dataset& ds, int maxErrors) {
  if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.post();
  const std::vector<Delta> pendentes = ds.delta();
  if (pendentes.empty()) return 0;

  TnDMConexao& con = *FConexao;
  // One row needs no level around its own: its level alone is undone or kept.
  // All or nothing, the apply's level alone is undone.
  const bool porLinha = !abortarNaPrimeiraFalha;
  const bool externa = !porLinha || pendentes.size() > 1;
  const bool nivelDaLinha =
      porLinha && !(pendentes.size() == 1 && nivelDoChamador > 0 && con.depth() == nivelDoChamador);
  if (externa) con.StartTransaction();  // a savepoint when one is already open
  int erros = 0;
  std::vector<const Delta*> gravados;
  // The caller's kept commands, else an apply of many rows prepares its own.
  std::unique_ptr<ComandosDoProvider> daAplicacao;
  ComandosDoProvider* comandos = FComandos.get();
  if (comandos && comandos->conexao != &con) {
    comandos->porTexto.clear();  // prepared on the connection the provider had before
    comandos->conexao = &con;
  }
  if (!comandos && pendentes.size() > 1) {
    daAplicacao = std::make_unique<ComandosDoProvider>(ComandosDoProvider{.conexao = &con});
    comandos = daAplicacao.get();
  }
  try {
    for (const Delta& d : pendentes) {
      QString erro;
      if (nivelDaLinha) con.StartTransaction();  // one row's work, undone alone when it fails
      try {
        bool applied = false;
        if (BeforeUpdateRecord) BeforeUpdateRecord(d, applied);
        if (!applied) {
          const ProviderStatement cmd = montarComando(d);
          if (!cmd.sql.isEmpty() && gravar(con, comandos, cmd, d.kind()) == 0 && d.kind() != UpdateKind::Insert)
            throw Error(QStringLiteral("O registro foi alterado ou excluído por outro usuário."));
        }
        if (AfterUpdateRecord) AfterUpdateRecord(d);
        if (nivelDaLinha) con.Commit();
        gravados.push_back(&d);
        continue;
      } catch (const EAbort&) {
        if (nivelDaLinha) con.RollBack();
        throw;
      } catch (const EFalhaBanco&) {
        if (nivelDaLinha) con.RollBack();
        throw;  // the database failed, not the row
      } catch (const EBancoDados& e) {
        erro = TraduzirErroGravacao(e.ErroBanco(), d);
        if (erro.isEmpty()) erro = e.mensagem();
      } catch (const Error& e) {
        erro = e.mensagem();
      } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
      }
      if (nivelDaLinha) con.RollBack();
      ++erros;
      d.markError(erro);
      ReconcileAction acao = porLinha ? ReconcileAction::Skip : ReconcileAction::Abort;
      if (OnReconcileError) OnReconcileError(d, erro, d.kind(), acao);
      if (acao == ReconcileAction::Abort || !porLinha) {
        if (externa) con.RollBack();
        return erros;
      }
    }
  } catch (...) {
    if (externa) con.RollBack();
    throw;
  }
  if (maxErrors >= 0 && erros > maxErrors) {
    if (externa) con.RollBack();
    return erros;
  }
  if (externa) con.Commit();
  // Only now, when the writes stand, do the rows leave the log.
  for (const Delta* d : gravados) d->markApplied();
  return erros;
}

void TnDataSetProvider::ManterComandos(bool manter) {
  if (!manter)
    FComandos.reset();
  else if (!FComandos)
    FComandos = std::make_shared<ComandosDoProvider>(ComandosDoProvider{.conexao = FConexao});
}

}  // namespace platform
