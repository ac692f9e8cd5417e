// Opening: the statement from the declaration, the selection's conditions,
// the read with the field cipher, and reading again.
#include "register_internal.h"

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/session.h>

namespace platform {

using namespace registro;

QStringList TnDMClientDataSet::condicoesBase() const {
  QStringList c;
  if (!Definicao().condicao.isEmpty()) c << QStringLiteral("(%1)").arg(Definicao().condicao);
  for (const QString& extra : CondicoesDoRegistro())
    if (!extra.trimmed().isEmpty()) c << QStringLiteral("(%1)").arg(extra);
  return c;
}

// No office has the code -195: the statement keeps its shape and finds nothing.
QString TnDMClientDataSet::condicaoVazia() const {
  if (nClientDataSet.findField(QStringLiteral("CODIGOESCRIT"))) return QStringLiteral("T_T.CODIGOESCRIT = -195");
  return QStringLiteral("1 = 0");
}

// A statement over a join names its own columns through T_T, so that a
// column both tables have is not ambiguous.
QString TnDMClientDataSet::qualificar(const QString& nome) const {
  for (const ColumnDef& c : FColunas)
    if (c.inTable && c.name.compare(nome, Qt::CaseInsensitive) == 0) return QStringLiteral("T_T.") + coluna(c.name);
  return nome;
}

void TnDMClientDataSet::Abrir() {
  garantirCampos();
  QStringList conds = condicoesBase();
  QVariantList binds;
  if (FPerfCadNaoTrazNadaManual == 1 || FPerfCadNaoTrazNadaManual == 2) {
    conds << condicaoVazia();
  } else {
    const QString sel = TnSelecao::GetInstance().conditionFor(PegarVerificaSelecao(), binds,
                                                              [this](const QString& c) { return qualificar(c); });
    if (!sel.isEmpty()) conds << QStringLiteral("(%1)").arg(sel);
  }
  abrirCom(conds, binds);
  FAbertoPelaSelecao = true;
}

// Re-reading would lose what the user has not saved yet.
static bool temPendente(const Dataset& ds) {
  return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert || ds.changeCount() > 0;
}

// Reopens and goes back to the row the cursor stood on, by its key.
template <class F>
static void reabrirNaChave(TnDMClientDataSet& dm, F reabrir) {
  QVariantList chave;
  const bool temAtual = !dm.nClientDataSet.isEmpty();
  if (temAtual)
    for (const QString& c : dm.CamposChave()) chave << dm.nClientDataSet.field(c).value();
  reabrir();
  if (temAtual) dm.LocalizarChave(chave);
}

void TnDMClientDataSet::ReconfigurarSelecao(const QStringList& nomes) {
  if (!FAbertoPelaSelecao || !nClientDataSet.active() || temPendente(nClientDataSet)) return;
  const QStringList minhas = PegarVerificaSelecao().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const bool depende = std::any_of(nomes.begin(), nomes.end(),
                                   [&](const QString& n) { return minhas.contains(n.trimmed(), Qt::CaseInsensitive); });
  if (!depende) return;
  reabrirNaChave(*this, [this] { Abrir(); });
}

void TnDMClientDataSet::AbrirCondicao(const QString& condicao, const QVariantList& binds) {
  garantirCampos();
  FAbertoPelaSelecao = false;
  QStringList conds = condicoesBase();
  if (!condicao.trimmed().isEmpty()) conds << QStringLiteral("(%1)").arg(condicao);
  abrirCom(conds, binds);
}

void TnDMClientDataSet::AbrirPorValores(const QList<QPair<QString, QVariant>>& valores) {
  garantirCampos();
  QStringList partes;
  QVariantList binds;
  for (const auto& [nome, valor] : valores) {
    const Field* f = nClientDataSet.findField(nome);
    if (!f || !f->def().inTable) throw Error(QStringLiteral("Coluna desconhecida: %1.").arg(nome));
    if (valor.isNull()) {
      partes << QStringLiteral("T_T.%1 is null").arg(coluna(f->name()));
    } else {
      partes << QStringLiteral("T_T.%1 = ?").arg(coluna(f->name()));
      binds << f->converter(valor);
    }
  }
  AbrirCondicao(partes.join(QStringLiteral(" and ")), binds);
}

void TnDMClientDataSet::abrirCom(const QStringList& condicoes, const QVariantList& binds) {
  FSQLDerivado = false;
  FSQLAberto = montarSql(condicoes, true);
  FCondicoesAbertas = condicoes;
  FBindsAbertos = binds;
  nClientDataSet.close();
  nClientDataSet.open();
}

QString TnDMClientDataSet::montarSql(const QStringList& condicoes, bool comOrdem) const {
  const RegisterDef& def = Definicao();
  QString selecao = def.selecao;
  if (selecao.isEmpty()) {
    QStringList cols;
    for (const ColumnDef& c : FColunas)
      if (c.inTable) cols << QStringLiteral("T_T.") + coluna(c.name);
    selecao = cols.join(QStringLiteral(", "));
  }
  const QString origem = def.origem.isEmpty() ? coluna(def.tabela) + QStringLiteral(" T_T") : def.origem;
  QString sql = QStringLiteral("select %1 from %2").arg(selecao, origem);
  if (!condicoes.isEmpty()) sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
  if (comOrdem && !def.ordem.isEmpty()) sql += QStringLiteral(" order by ") + def.ordem;
  return sql;
}

// The statement as a derived table named T_T: outer conditions meet the
// columns of its select list, aliases included.
void TnDMClientDataSet::abrirDerivado(const QStringList& internas, const QVariantList& bindsInternos,
                                      const QStringList& externas, const QVariantList& bindsExternos) {
  garantirCampos();
  FAbertoPelaSelecao = false;
  QString sql = QStringLiteral("select * from (%1) T_T").arg(montarSql(condicoesBase() + internas, false));
  if (!externas.isEmpty()) sql += QStringLiteral(" where ") + externas.join(QStringLiteral(" and "));
  FSQLDerivado = true;
  FSQLAberto = sql;
  FCondicoesAbertas.clear();
  FBindsAbertos = bindsInternos + bindsExternos;
  nClientDataSet.close();
  nClientDataSet.open();
}

void TnDMClientDataSet::carregar(Dataset& ds) {
  if (FSQLAberto.isEmpty()) return;  // opened before any statement: empty
  const QList<FieldDef> defs = ds.fieldDefs();
  const bool cifrado = std::any_of(defs.begin(), defs.end(), [](const FieldDef& d) { return d.encrypted; });
  // Every row is read before the query is handed back: a lookup that each row
  // of a file opens is prepared once in the transaction.
  nDataSetProvider.conexao().LerSelecao(FSQLAberto, FBindsAbertos, [&](QSqlQuery& q) {
    if (!cifrado && !FOnLerValor) {
      ds.load(defs, {});
      ds.appendRows(q);
      return;
    }
    Dataset lido;
    // The cipher text is longer than the clear value the field's size allows.
    QList<FieldDef> brutos = defs;
    for (FieldDef& d : brutos)
      if (d.encrypted) d.size = 0;
    lido.setFieldDefs(brutos);
    lido.createDataSet();
    lido.appendRows(q);
    QList<QVariantList> linhas;
    for (lido.first(); !lido.eof(); lido.next()) {
      QVariantList l;
      for (int i = 0; i < lido.fieldCount(); ++i) {
        QVariant v = lido.field(i).value();
        if (defs[i].encrypted && !v.isNull()) v = FieldCipher::current().decipher(v.toString());
        if (FOnLerValor && !v.isNull()) FOnLerValor(defs[i], v);
        l << v;
      }
      linhas << l;
    }
    ds.load(defs, linhas);
  });
}

bool TnDMClientDataSet::LocalizarChave(const QVariantList& valores) {
  return nClientDataSet.Locate(CamposChave().join(QLatin1Char(';')), valores, 0);
}

void TnDMClientDataSet::Refresh() {
  if (!nClientDataSet.active() || temPendente(nClientDataSet)) return;
  reabrirNaChave(*this, [this] {
    if (FSQLDerivado) {
      nClientDataSet.close();
      nClientDataSet.open();
    } else {
      abrirCom(FCondicoesAbertas, FBindsAbertos);
    }
  });
}

// Empty, as a condition that finds nothing would open it, without the statement.
void TnDMClientDataSet::abrirSemLinhas() {
  garantirCampos();
  FAbertoPelaSelecao = false;
  FSQLDerivado = false;
  FSQLAberto.clear();
  // Refresh reads by the condition that finds nothing, as if it had opened.
  FCondicoesAbertas = condicoesBase();
  FCondicoesAbertas << QStringLiteral("(%1)").arg(condicaoVazia());
  FBindsAbertos.clear();
  nClientDataSet.close();
  nClientDataSet.open();
}

}  // namespace platform
