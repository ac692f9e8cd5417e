#include <platform/provider.h>

#include <platform/crypto.h>
#include <platform/error.h>

#include <QRegularExpression>
#include <QSet>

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
    QStringList colunas, marcas;
    for (const FieldDef& f : defs) {
      if (!f.inTable || !f.inInsert) continue;
      const QVariant v = d.newValue(f.name);
      if (v.isNull()) continue;  // the table's default applies
      colunas << identificador(f.name);
      marcas << QStringLiteral("?");
      cmd.binds << valorGravado(f, v);
    }
    cmd.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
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

int TnDataSetProvider::ApplyUpdates(Dataset& ds, int maxErrors) {
  if (ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert) ds.post();
  const std::vector<Delta> pendentes = ds.delta();
  if (pendentes.empty()) return 0;

  TnDMConexao& con = *FConexao;
  // One row needs no level around its own: its level alone is undone or kept.
  // All or nothing, the apply's level alone is undone.
  const bool porLinha = !abortarNaPrimeiraFalha;
  const bool externa = !porLinha || pendentes.size() > 1;
  if (externa) con.StartTransaction();  // a savepoint when one is already open
  int erros = 0;
  std::vector<const Delta*> gravados;
  try {
    for (const Delta& d : pendentes) {
      QString erro;
      if (porLinha) con.StartTransaction();  // one row's work, undone alone when it fails
      try {
        bool applied = false;
        if (BeforeUpdateRecord) BeforeUpdateRecord(d, applied);
        if (!applied) {
          const ProviderStatement cmd = montarComando(d);
          if (!cmd.sql.isEmpty() && con.ExecuteDirect(cmd.sql, cmd.binds) == 0 && d.kind() != UpdateKind::Insert)
            throw Error(QStringLiteral("O registro foi alterado ou excluído por outro usuário."));
        }
        if (AfterUpdateRecord) AfterUpdateRecord(d);
        if (porLinha) con.Commit();
        gravados.push_back(&d);
        continue;
      } catch (const EAbort&) {
        if (porLinha) con.RollBack();
        throw;
      } catch (const EFalhaBanco&) {
        if (porLinha) con.RollBack();
        throw;  // the database failed, not the row
      } catch (const EBancoDados& e) {
        erro = TraduzirErroGravacao(e.ErroBanco(), d);
        if (erro.isEmpty()) erro = e.mensagem();
      } catch (const Error& e) {
        erro = e.mensagem();
      } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
      }
      if (porLinha) con.RollBack();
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

}  // namespace platform
