/*
 * Implements the register module: a dataset described by RegisterDef that builds its own select,
 * checks rows before they post, applies them and keeps paired lookups in step. Opening methods
 * turn their conditions into FSQLAberto and FBindsAbertos, and carregar runs that statement when
 * the dataset opens. Posting fills automatic values and then validates; ApplyUpdates writes the
 * rows and hands the applied ones to sincronizarCadCons. File import drives the same path, with
 * caches of keys while FLote is on. Field definitions are built on demand, so public entry points
 * call garantirCampos before they touch fields.
 */
#include <platform/register.h>

#include <platform/clock.h>
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/dictionary.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/actions.h>
#include <platform/ui_service.h>

#include "dataset_store.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QRegularExpression>

#include <map>

namespace platform {

// Names cannot be bound as parameters, so they go through this check before they are joined into
// SQL text. NOME_1 passes; "T_T.NOME" is refused for its dot, which is why callers add the prefix
// afterwards. The result is the argument's own reference, so it must not outlive it.
static const QString& coluna(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  if (!re.match(nome).hasMatch()) throw Error(QStringLiteral("Coluna desconhecida: %1.").arg(nome));
  return nome;
}

static bool ehTexto(FieldType t) {
  return t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo || t == FieldType::RichText;
}

static QString mensagemInvalido(const Field& f) {
  return QStringLiteral("Valor inválido para o campo \"%1\".").arg(f.def().displayLabel());
}

Q_LOGGING_CATEGORY(lcRegister, "zuli.platform.register")

// Every register alive, so that an apply finds the open instances of its
// paired lookup, however they were created.
static QList<TnDMClientDataSet*>& registrosVivos() {
  // A local static is built on first use, so a register constructed during static initialisation
  // still finds the list ready.
  static QList<TnDMClientDataSet*> vivos;
  return vivos;
}

// The lookups that links name, one instance per class, kept for the checks.
struct TnDMClientDataSet::Ligacoes {
  std::map<QString, DMPtr<TnDMClientDataSet>> consultas;
  struct Cache {
    bool carregado = false;
    QSet<QString> chaves;
  };
  std::map<QString, Cache> cache;  // by the link's field, while a file imports
};

void ActionState::setEnabled(TnActBtnForm acao, bool v) {
  const int n = static_cast<int>(acao);
  // The set holds only the disabled actions, so an action nobody has touched counts as enabled.
  // When the wanted state is already in force nothing is changed and changed() is not called.
  if (v == !FDesligadas.contains(n)) return;
  if (v)
    FDesligadas.remove(n);
  else
    FDesligadas.insert(n);
  changed();
}

TnDMClientDataSet::TnDMClientDataSet(QObject* parent)
    : DataModule(parent), FLigacoes(std::make_unique<Ligacoes>()) {
  // Paired with the removal in the destructor; sincronizarCadCons walks this list and must not
  // meet a dead register.
  registrosVivos().append(this);
  auto& ev = nClientDataSet.events;
  ev.AfterOpen.connect([this](Dataset&) { nClientDataSetAfterOpen(); });
  ev.OnNewRecord.connect([this](Dataset&) { nClientDataSetNewRecord(); });
  ev.AfterInsert.connect([this](Dataset&) { nClientDataSetAfterInsert(); });
  ev.BeforeEdit.connect([this](Dataset&) { nClientDataSetBeforeEdit(); });
  ev.BeforePost.connect([this](Dataset&) { nClientDataSetBeforePost(); });
  ev.AfterPost.connect([this](Dataset&) { nClientDataSetAfterPost(); });
  ev.BeforeCancel.connect([this](Dataset&) { nClientDataSetBeforeCancel(); });
  ev.AfterCancel.connect([this](Dataset&) { nClientDataSetAfterCancel(); });
  ev.BeforeDelete.connect([this](Dataset&) { nClientDataSetBeforeDelete(); });
  ev.AfterDelete.connect([this](Dataset&) { nClientDataSetAfterDelete(); });
  ev.AfterScroll.connect([this](Dataset&) { nClientDataSetAfterScroll(); });
  nDataSetProvider.BeforeUpdateRecord = [this](const Delta& d, bool& applied) {
    nDataSetProviderBeforeUpdateRecord(d, applied);
  };
  nDataSetProvider.AfterUpdateRecord = [this](const Delta& d) {
    nDataSetProviderAfterUpdateRecord(d);
    LinhaSincro linha{.kind = d.kind()};
    for (const FieldDef& f : d.fieldDefs()) linha.valores.insert(f.name.toUpper(), d.PegarValorDelta(f.name));
    // The applied row is copied by upper case column name, because sincronizarCadCons needs its
    // values after the apply, when a deleted row can no longer be read from the dataset.
    FAplicadas.push_back(std::move(linha));
  };
  nDataSetProvider.OnReconcileError = [this](const Delta& d, const QString& e, UpdateKind k, ReconcileAction& a) {
    nDataSetProviderReconcileError(d, e, k, a);
    // Read after the handler, which may change the action. ApplyUpdates treats an aborted apply as
    // not written, whatever the error count says.
    if (a == ReconcileAction::Abort) FAbortou = true;
  };
  // With carregar as the loader, closing and opening the dataset is enough to run the current
  // statement again.
  nClientDataSet.setLoader([this](Dataset& ds) { carregar(ds); });
}

TnDMClientDataSet::~TnDMClientDataSet() { registrosVivos().removeAll(this); }

QString TnDMClientDataSet::PegarVerificaSelecao() const { return Definicao().verificaSelecao; }

QString TnDMClientDataSet::ChavePrimaria() const { return Definicao().chave; }

QStringList TnDMClientDataSet::CamposChave() const {
  QStringList out;
  // A key of "codigo; filial" gives CODIGO and FILIAL. The definition's order is kept, and
  // LocalizarChave, the link conditions and the import keys all rely on it when they pair columns
  // with values.
  for (const QString& c : ChavePrimaria().split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << c.trimmed().toUpper();
  return out;
}

const QList<ColumnDef>& TnDMClientDataSet::Colunas() {
  garantirCampos();
  return FColunas;
}

void TnDMClientDataSet::garantirCampos() {
  // The definitions are built once per module; later calls return here, so methods can call this
  // freely.
  if (FConfigurado) return;
  const RegisterDef& def = Definicao();
  const QStringList chave = CamposChave();
  QList<FieldDef> defs;
  for (const ColumnDef& c : def.campos) {
    FColunas << DataDictionary::current().resolver(c);
    FieldDef f = FColunas.back().fieldDef();
    // The key names are already in upper case, so the field name has to be as well for the
    // comparison to match.
    f.inKey = chave.contains(f.name.toUpper());
    defs << f;
  }
  nClientDataSet.setFieldDefs(defs);
  for (int i = 0; i < FColunas.size(); ++i) {
    // Index i means the same column in both lists, because the loop above adds to FColunas and
    // defs together.
    Field& f = nClientDataSet.field(i);
    f.setExtension(std::make_shared<FieldScreen>(FColunas[i]));
    f.onChange.connect([this](Field& campo) { ConfigurarCampo(&campo); });
  }
  nDataSetProvider.tabela = def.tabela;
  nDataSetProvider.chavePrimaria = ChavePrimaria();
  // A pairing chosen before this point wins over the one in the definition.
  if (CadCons.isEmpty()) CadCons = def.cadCons;
  // Set before ConfigurarTabela, whose overrides may call methods that come back here; otherwise
  // they would add every column again.
  FConfigurado = true;
  ConfigurarTabela(nullptr);
}

QStringList TnDMClientDataSet::PegarRelatorios() const { return Definicao().relatorios; }

QString TnDMClientDataSet::Imprimir(const QString& relatorio, bool preview) {
  // value(0) gives an empty name when the register has no reports, and the next line then returns
  // an empty result instead of printing.
  const QString nome = relatorio.isEmpty() ? PegarRelatorios().value(0) : relatorio;
  if (nome.isEmpty() || !nClientDataSet.active()) return {};
  const QString titulo = action() && !action()->Caption.isEmpty() ? action()->Caption : CaptionDaClasse(className());
  ReportRequest pedido;
  pedido.name = nome;
  pedido.tables = {TabelaDoDataset(nClientDataSet, titulo, {}, {}, PegarCamposRelatorio(nome))};
  pedido.preview = preview;
  return ReportService::current().print(pedido);
}

// ---- opening ----

QStringList TnDMClientDataSet::condicoesBase() const {
  QStringList c;
  if (!Definicao().condicao.isEmpty()) c << QStringLiteral("(%1)").arg(Definicao().condicao);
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
  // condicaoVazia and qualificar both look at the fields, so they must exist before any condition
  // is built.
  garantirCampos();
  QStringList conds = condicoesBase();
  QVariantList binds;
  // These two settings open the register with its columns but no rows, and the current selection
  // is not consulted.
  if (PerfCadNaoTrazNadaManual == 1 || PerfCadNaoTrazNadaManual == 2) {
    conds << condicaoVazia();
  } else {
    const QString sel = TnSelecao::GetInstance().conditionFor(PegarVerificaSelecao(), binds,
                                                              [this](const QString& c) { return qualificar(c); });
    if (!sel.isEmpty()) conds << QStringLiteral("(%1)").arg(sel);
  }
  abrirCom(conds, binds);
  // Lets ReconfigurarSelecao reopen this dataset later. AbrirCondicao, abrirDerivado and
  // abrirSemLinhas clear the mark, since their rows do not come from the selection.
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
  // The key has to be read before reabrir runs, because reopening replaces the rows. With an empty
  // dataset there is no row to return to, and one that has left the result is just not found.
  const bool temAtual = !dm.nClientDataSet.isEmpty();
  if (temAtual)
    for (const QString& c : dm.CamposChave()) chave << dm.nClientDataSet.field(c).value();
  reabrir();
  if (temAtual) dm.LocalizarChave(chave);
}

void TnDMClientDataSet::ReconfigurarSelecao(const QStringList& nomes) {
  if (!FAbertoPelaSelecao || !nClientDataSet.active() || temPendente(nClientDataSet)) return;
  const QStringList minhas = PegarVerificaSelecao().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // One shared name is enough: a register that depends on EMPRESA;PERIODO reopens when nomes holds
  // "periodo", since case does not matter, and stays as it is for a change to other names.
  const bool depende = std::any_of(nomes.begin(), nomes.end(), [&](const QString& n) {
    return minhas.contains(n.trimmed(), Qt::CaseInsensitive);
  });
  if (!depende) return;
  reabrirNaChave(*this, [this] { Abrir(); });
}

void TnDMClientDataSet::AbrirCondicao(const QString& condicao, const QVariantList& binds) {
  garantirCampos();
  FAbertoPelaSelecao = false;
  QStringList conds = condicoesBase();
  // The parentheses keep an "or" inside the caller's text from escaping: "A = 1 or B = 2" joined
  // by "and" without them would let rows past the base condition.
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
    // A comparison with null by "=" matches no row in SQL, so null becomes "is null" and adds no
    // bind. EMPRESA 5 and FILIAL null give "T_T.EMPRESA = ? and T_T.FILIAL is null" with the
    // single bind 5.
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
  // Kept apart from the finished text so that Refresh can build the statement again from the same
  // conditions and binds.
  FCondicoesAbertas = condicoes;
  FBindsAbertos = binds;
  nClientDataSet.close();
  nClientDataSet.open();
}

QString TnDMClientDataSet::montarSql(const QStringList& condicoes, bool comOrdem) const {
  const RegisterDef& def = Definicao();
  QString selecao = def.selecao;
  // Without a select list of its own the register reads its table columns only; a column with
  // inTable off needs a definition that supplies selecao. CODIGO and NOME of CLIENTE give "select
  // T_T.CODIGO, T_T.NOME from CLIENTE T_T".
  if (selecao.isEmpty()) {
    QStringList cols;
    for (const ColumnDef& c : FColunas)
      if (c.inTable) cols << QStringLiteral("T_T.") + coluna(c.name);
    selecao = cols.join(QStringLiteral(", "));
  }
  const QString origem = def.origem.isEmpty() ? coluna(def.tabela) + QStringLiteral(" T_T") : def.origem;
  QString sql = QStringLiteral("select %1 from %2").arg(selecao, origem);
  if (!condicoes.isEmpty()) sql += QStringLiteral(" where ") + condicoes.join(QStringLiteral(" and "));
  // Callers that wrap the statement in a derived table pass comOrdem as false, as the order of the
  // inner rows would have no use there.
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
  // Refresh repeats a derived statement from its text, so there are no conditions to keep.
  FCondicoesAbertas.clear();
  // Placeholders are filled by position, and the inner statement comes first in the text, so its
  // binds must come first too.
  FBindsAbertos = bindsInternos + bindsExternos;
  nClientDataSet.close();
  nClientDataSet.open();
}

void TnDMClientDataSet::carregar(Dataset& ds) {
  if (FSQLAberto.isEmpty()) return;  // opened before any statement: empty
  QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(FSQLAberto, FBindsAbertos);
  const QList<FieldDef> defs = ds.fieldDefs();
  const bool cifrado = std::any_of(defs.begin(), defs.end(), [](const FieldDef& d) { return d.encrypted; });
  // With nothing to decipher and no handler for values, the query's rows go straight into the
  // dataset; the slower path below reads them into a second dataset first.
  if (!cifrado && !OnLerValor) {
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
      // Null stays null: neither the cipher nor OnLerValor is called for it. The handler comes
      // second, so it gets the clear value.
      if (defs[i].encrypted && !v.isNull()) v = FieldCipher::current().decipher(v.toString());
      if (OnLerValor && !v.isNull()) OnLerValor(defs[i], v);
      l << v;
    }
    linhas << l;
  }
  ds.load(defs, linhas);
}

bool TnDMClientDataSet::LocalizarChave(const QVariantList& valores) {
  return nClientDataSet.Locate(CamposChave().join(QLatin1Char(';')), valores, 0);
}

void TnDMClientDataSet::Refresh() {
  if (!nClientDataSet.active() || temPendente(nClientDataSet)) return;
  reabrirNaChave(*this, [this] {
    // A derived statement is run again as it stands, since abrirCom would build a plain one and
    // lose the outer conditions.
    if (FSQLDerivado) {
      nClientDataSet.close();
      nClientDataSet.open();
    } else {
      abrirCom(FCondicoesAbertas, FBindsAbertos);
    }
  });
}

// ---- post pipeline ----

void TnDMClientDataSet::nClientDataSetNewRecord() {
  // The master's keys are filled first; the default values below come after them.
  PreencherChavesMestre();
  if (Field* f = nClientDataSet.findField(QStringLiteral("ORIGEMDADO")); f && f->isNull())
    f->setValue(FImportacao ? 3 : 2);
  if (FImportacao) return;
  if (Field* f = nClientDataSet.findField(QStringLiteral("CODIGOESCRIT"))) {
    // An office code of 0 fills nothing. In import mode this step is not reached, and the office
    // has to come from the values being imported.
    const int escrit = gCodigoEscrit();
    if (escrit != 0) f->setValue(escrit);
  }
}

void TnDMClientDataSet::ConfigurarAutoValor(Field* campo) {
  // Automatic values are set only by the call with no field, which BeforePost makes; a call for
  // one particular field does nothing here.
  if (campo) return;
  // The user and time stamps are renewed only for a new or altered row, so posting an unchanged
  // one keeps its old stamps.
  if (GetFormInsercao() || HouveAlteracoes()) {
    if (Field* f = nClientDataSet.findField(QStringLiteral("CODIGOUSUARIO")); f && Definicao().carimbaUsuario)
      f->setValue(nDataSetProvider.conexao().codigoUsuario());
    if (Field* f = nClientDataSet.findField(QStringLiteral("DATAHORALCTO"))) f->setValue(Clock::current().now());
  }
  if (Field* f = nClientDataSet.findField(QStringLiteral("ORIGEMDADO"))) {
    // An import overwrites whatever origin the row had; ordinary editing only fills an empty one,
    // so a row that was imported keeps its 3 when a user edits it.
    if (FImportacao)
      f->setValue(3);
    else if (f->isNull())
      f->setValue(2);
  }
}

static void checarCaracteresValidos(const Dataset& ds);

void TnDMClientDataSet::nClientDataSetBeforePost() {
  // Stamps and numbers come before the checks, so a required field that is filled automatically is
  // no longer empty when checarCampos looks at it. ValidarDado then works on values that have
  // passed the field checks.
  ConfigurarAutoValor(nullptr);
  numerarAutoIncremento();
  checarCampos();
  // Processes that drive a register in import mode skip it; rows from a file do not.
  if (!FImportacao || FImportandoArquivo) ValidarDado();
  checarCaracteresValidos(nClientDataSet);
}

// The next number under the row's other key columns, past the rows still
// pending in this dataset.
void TnDMClientDataSet::numerarAutoIncremento() {
  if (nClientDataSet.state() != DataSetState::Insert) return;
  const QStringList chave = CamposChave();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    Field& f = nClientDataSet.field(i);
    // A number typed by the user or brought by a file is kept.
    if (!f.def().autoIncrement || !f.isNull()) continue;
    // When DMAutoIncrementarCheck returns true this code leaves the field alone, and a key that is
    // not an integer cannot be counted up.
    if (DMAutoIncrementarCheck(f) || !EhInteiro(f.type())) continue;
    QStringList partes;
    QVariantList binds;
    QList<Field*> outros;
    // The number restarts within each combination of the other key columns: for the key
    // EMPRESA;CODIGO, the next CODIGO is searched only among rows of the same EMPRESA.
    for (const QString& c : chave) {
      if (c.compare(f.name(), Qt::CaseInsensitive) == 0) continue;
      Field& k = nClientDataSet.field(c);
      outros << &k;
      if (k.isNull()) {
        partes << coluna(k.name()) + QStringLiteral(" is null");
      } else {
        partes << coluna(k.name()) + QStringLiteral(" = ?");
        binds << k.value();
      }
    }
    qint64 proximo = nDMSQLDataSet().PegarProximoCodigo(Definicao().tabela, coluna(f.name()),
                                                        partes.join(QStringLiteral(" and ")), 0, 1, binds);
    // A second cursor walks the rows, so the row being inserted stays current and in its state.
    auto clone = nClientDataSet.cloneCursor();
    for (clone->first(); !clone->eof(); clone->next()) {
      bool mesmo = true;
      for (Field* k : outros)
        mesmo = mesmo && detail::valoresIguais(clone->field(k->index()).value(), k->value(), k->type());
      const Field& n = clone->field(f.index());
      // Rows not applied yet are unknown to the table. If the table offers 8 and pending rows of
      // the same group hold 8 and 9, proximo moves to 9 and then 10.
      if (mesmo && !n.isNull() && n.asInteger() >= proximo) proximo = n.asInteger() + 1;
    }
    f.setValue(proximo);
  }
}

static int compararLimite(const Field& f, const QVariant& v, const QVariant& limite) {
  // Numbers are compared as Decimal, which avoids binary rounding at the limits. The result is -1,
  // 0 or 1 for below, equal or above.
  if (EhNumerico(f.type()))
    return Decimal::fromVariant(v) < Decimal::fromVariant(limite) ? -1
           : (Decimal::fromVariant(limite) < Decimal::fromVariant(v) ? 1 : 0);
  return detail::compararValores(v, f.converter(limite), f.type(), false);
}

// What the editor keeps out of a text, checked again for every row however it
// came: control characters (a tab and line breaks aside) and, when the field
// names them, characters outside its valid ones.
static void checarControle(const Field& f, const QString& texto) {
  for (const QChar ch : texto) {
    const char16_t u = ch.unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
      throw EnField(f.name(), QStringLiteral("O campo \"%1\" contém um caractere de controle (código %2).")
                                  .arg(f.def().displayLabel())
                                  .arg(int(u)));
  }
}

// After the register's own rules, which may say it in their own words.
static void checarCaracteresValidos(const Dataset& ds) {
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const Field& f = ds.field(i);
    const FieldScreen* t = f.extension<FieldScreen>();
    // Only a non-null text field that names its valid characters is checked; an empty list means
    // there is no restriction, not that nothing is allowed.
    if (!t || t->validChars().isEmpty() || !ehTexto(f.type()) || f.isNull()) continue;
    const QString texto = f.asString();
    for (const QChar ch : texto)
      if (!t->validChars().contains(ch))
        throw EnField(f.name(), QStringLiteral("O campo \"%1\" aceita apenas os caracteres \"%2\": %3.")
                                    .arg(f.def().displayLabel(), t->validChars(), texto));
  }
}

void TnDMClientDataSet::checarCampos() {
  // Every failure here throws, so the first one found stops the post.
  exigirObrigatorios();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    Field& f = nClientDataSet.field(i);
    const FieldScreen* t = f.extension<FieldScreen>();
    if (!t) continue;
    const QString rotulo = f.def().displayLabel();
    const QVariant v = f.value();
    const bool vazio = v.isNull() || (ehTexto(f.type()) && v.toString().isEmpty());
    // An empty value is either refused as required or skipped: range, length, list and link say
    // nothing about it.
    if (vazio) {
      if (t->required()) throw EnField(f.name(), QStringLiteral("O campo \"%1\" é obrigatório.").arg(rotulo));
      continue;
    }
    // Both limits are inclusive: with 1 and 12, the value 12 passes and 13 is refused. A limit
    // that is not set is not checked.
    const ColumnDef& c = t->coluna();
    if ((c.rangeMin.isValid() && compararLimite(f, v, c.rangeMin) < 0) ||
        (c.rangeMax.isValid() && compararLimite(f, v, c.rangeMax) > 0))
      throw EnField(f.name(), c.rangeMessage.isEmpty() ? mensagemInvalido(f) : c.rangeMessage);
    if (ehTexto(f.type()) && t->maxLength() > 0 && v.toString().size() > t->maxLength())
      throw EnField(f.name(),
                    QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(rotulo).arg(t->maxLength()));
    if (ehTexto(f.type())) checarControle(f, v.toString());
    if (!t->valorNaLista(v)) throw EnField(f.name(), mensagemInvalido(f));
    // Checking a link may query the database, so on an edit it is done only when one of the link's
    // fields has changed.
    if (c.link && !c.link->lookupClass.isEmpty() && ligacaoMudou(f, *c.link)) ValidarLigacao(f);
  }
  UpdateKind kind;
  // A row inserted here and edited again before the apply is in Edit state but its key may still
  // change, as no stored row depends on it.
  const bool novo = nClientDataSet.updateStatus(kind) && kind == UpdateKind::Insert;  // not in the table yet
  if (nClientDataSet.state() != DataSetState::Edit || novo || podeAlterarChave()) return;
  for (const QString& c : CamposChave()) {
    const Field& k = nClientDataSet.field(c);
    if (!detail::valoresIguais(k.value(), k.oldValue(), k.type()))
      throw EnField(k.name(), QStringLiteral("A chave do registro não pode ser alterada."));
  }
}

// ---- apply ----

int TnDMClientDataSet::ApplyUpdates(int maxErrors) {
  garantirCampos();
  // A row still being edited is posted first, so it goes through the BeforePost checks and is part
  // of this apply.
  if (nClientDataSet.state() == DataSetState::Edit || nClientDataSet.state() == DataSetState::Insert)
    nClientDataSet.post();
  // Counted before the apply, so that gravou depends on what was pending at the start and not on
  // what the apply left behind.
  const bool havia = nClientDataSet.changeCount() > 0;
  FAplicadas.clear();
  FAbortou = false;
  // The copied rows are dropped on every way out, including an exception from the provider or from
  // a synchronisation hook.
  const auto limpar = qScopeGuard([this] { FAplicadas.clear(); });
  const int erros = nDataSetProvider.ApplyUpdates(nClientDataSet, maxErrors);
  // With maxErrors 0, one error means not written; a negative limit accepts any number of errors,
  // but an abort still counts as not written.
  const bool gravou = havia && !FAbortou && (maxErrors < 0 || erros <= maxErrors);
  if (gravou) {
    sincronizarCadCons();
    nClientDataSetAfterApplyUpdates();
  }
  return erros;
}

// The default only asks for a re-read. A lookup that overrides this and updates its own rows
// without calling it leaves the flag down and avoids the query.
void TnDMClientDataSet::SincroCopiarDados(TnDMClientDataSet&) { FSincroPadrao = true; }
void TnDMClientDataSet::SincroDeletar(TnDMClientDataSet&) { FSincroPadrao = true; }

// The write already stands: a lookup whose synchronisation fails is re-read.
void TnDMClientDataSet::sincronizarCadCons() {
  if (FAplicadas.empty() || CadCons.isEmpty() || CadCons.compare(className(), Qt::CaseInsensitive) == 0) return;
  // The list is a snapshot of guarded pointers: the hooks below run foreign code that may create
  // or destroy registers, which changes registrosVivos and would break a loop over it.
  QList<QPointer<TnDMClientDataSet>> pares;
  for (TnDMClientDataSet* r : registrosVivos())
    if (r != this && r->className().compare(CadCons, Qt::CaseInsensitive) == 0) pares << QPointer(r);
  if (pares.isEmpty()) return;
  // LocalizarChave moves the cursor for each row synchronised, so the user's place is noted here
  // and restored by the guard, if the bookmark is still valid.
  const Bookmark marca = nClientDataSet.bookmark();
  const QStringList chave = CamposChave();
  const auto restaurar = qScopeGuard([this, marca] {
    FSincroLinha = nullptr;
    if (marca && nClientDataSet.bookmarkValid(marca)) nClientDataSet.gotoBookmark(marca);
  });
  for (const QPointer<TnDMClientDataSet>& par : pares) {
    if (par.isNull() || !par->nClientDataSet.active()) continue;
    par->FSincroPadrao = false;
    try {
      for (const LinhaSincro& linha : FAplicadas) {
        // Makes the applied row reachable while the hook runs; for a delete it is the only source
        // of its values, as the dataset has no such row to locate.
        FSincroLinha = &linha;
        if (linha.kind == UpdateKind::Delete) {
          par->SincroDeletar(*this);
          continue;
        }
        QVariantList valores;
        for (const QString& c : chave) valores << linha.valor(c);
        LocalizarChave(valores);
        par->SincroCopiarDados(*this);
      }
      FSincroLinha = nullptr;
      par->DepoisSincronizar();
    } catch (const Error& e) {
      qCWarning(lcRegister) << "Sincronização de" << par->className() << "falhou:" << e.mensagem();
      // A hook that failed may have left the lookup half updated, so it is read again in full and
      // the loop goes on with the next pair.
      par->FSincroPadrao = true;
    }
    // Tested again, because a hook may have destroyed the lookup since the check at the top of the
    // loop.
    if (!par.isNull() && par->FSincroPadrao) par->Refresh();
  }
}

// ---- links ----

TnDMClientDataSet& TnDMClientDataSet::consultaDaLigacao(const Field& campo, const LinkDef& link) {
  // Instances are kept by class name in upper case, so two fields linked to the same lookup share
  // one instance, and each use replaces the rows of the previous one.
  const QString nome = link.lookupClass.toUpper();
  auto it = FLigacoes->consultas.find(nome);
  if (it != FLigacoes->consultas.end()) return *it->second;
  const QString rotulo = campo.def().displayLabel();
  if (!FindClassInfo(link.lookupClass))
    throw Error(QStringLiteral("A consulta %1 do campo \"%2\" não está registrada.").arg(link.lookupClass, rotulo));
  DMPtr<> dm = CriarDMNovo(link.lookupClass);
  auto* consulta = dynamic_cast<TnDMClientDataSet*>(dm.get());
  if (!consulta)
    throw Error(QStringLiteral("A classe %1 do campo \"%2\" não é uma consulta.").arg(link.lookupClass, rotulo));
  // Ownership passes to the pointer stored in the map. The type is checked while dm still owns the
  // object, so a class of the wrong kind is freed when the error is thrown.
  dm.release();
  return *FLigacoes->consultas.emplace(nome, DMPtr<TnDMClientDataSet>(consulta)).first->second;
}

static QStringList camposDaLigacao(const Field& campo, const LinkDef& link) {
  QStringList campos;
  for (const QString& c : link.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) campos << c.trimmed();
  // A link that names no key fields is made of the field itself.
  if (campos.isEmpty()) campos << campo.name();
  return campos;
}

bool TnDMClientDataSet::ligacaoMudou(const Field& campo, const LinkDef& link) const {
  // A new row has no earlier state that could vouch for its links, so each filled one is checked.
  if (nClientDataSet.state() == DataSetState::Insert) return true;
  for (const QString& c : camposDaLigacao(campo, link)) {
    const Field* f = nClientDataSet.findField(c);
    if (f && !detail::valoresIguais(f->value(), f->oldValue(), f->type())) return true;
  }
  return false;
}

// The conditions that find the linked row. The link's key fields meet the
// lookup's key from the end, the last one on the result column; a leading key
// column of the lookup left over is matched by the field of the same name,
// when there is one (the office). Empty when the field is empty.
struct TnDMClientDataSet::CondicaoLigacao {
  TnDMClientDataSet* consulta = nullptr;
  QStringList colunas;  // of the lookup's select list
  QVariantList valores;  // the record's, one per column
  QStringList internas;  // the link's filter, inside the lookup's statement
  QVariantList bindsInternos;
  bool filtrada = false;
};

bool TnDMClientDataSet::condicaoLigacao(Field& campo, CondicaoLigacao& c) {
  garantirCampos();
  const std::optional<LinkDef>& link = Tela(campo).coluna().link;
  if (!link || link->lookupClass.isEmpty())
    throw Error(QStringLiteral("O campo \"%1\" não tem ligação.").arg(campo.def().displayLabel()));
  // False means there is nothing to check, not that the linked row is missing.
  if (campo.isNull() || (ehTexto(campo.type()) && campo.asString().isEmpty())) return false;
  // A link to a class whose library is not loaded is not checked here.
  if (!FindClassInfo(link->lookupClass)) return false;
  c.consulta = &consultaDaLigacao(campo, *link);
  c.consulta->garantirCampos();
  const QStringList campos = camposDaLigacao(campo, *link);
  QStringList colunas = c.consulta->CamposChave();
  if (!link->resultField.isEmpty()) {
    if (colunas.isEmpty()) colunas << QString();
    // The result column takes the place of the last key column, which is the one matched with the
    // last field of the link.
    colunas.back() = link->resultField.toUpper();
  }
  if (campos.size() > colunas.size())
    throw Error(QStringLiteral("A ligação do campo \"%1\" tem mais campos que a chave de %2.")
                    .arg(campo.def().displayLabel(), link->lookupClass));
  // For a lookup keyed by EMPRESA;CODIGO and a link on CODCLIENTE alone, sobra is 1: EMPRESA is
  // matched with the record's own EMPRESA, and CODIGO with CODCLIENTE. If the record has no
  // EMPRESA, that column is left out of the condition.
  const int sobra = colunas.size() - campos.size();
  for (int i = 0; i < colunas.size(); ++i) {
    const Field* f = i < sobra ? nClientDataSet.findField(colunas[i]) : &nClientDataSet.field(campos[i - sobra]);
    if (!f) continue;
    c.colunas << coluna(colunas[i]);
    c.valores << f->value();
  }
  if (link->filter) {
    const QString extra = link->filter(nClientDataSet, c.bindsInternos);
    // Raised even when the filter returns no text, since it may answer differently for another
    // row; ValidarLigacao does not use the key cache for such links.
    c.filtrada = true;
    if (!extra.trimmed().isEmpty()) c.internas << QStringLiteral("(%1)").arg(extra);
  }
  return true;
}

// Opens the lookup on the linked row, over its statement as a derived table so
// that a key column the select list names by an alias is found too. False when
// the field is empty.
bool TnDMClientDataSet::abrirLigacao(Field& campo, TnDMClientDataSet*& consulta) {
  CondicaoLigacao c;
  if (!condicaoLigacao(campo, c)) return false;
  consulta = c.consulta;
  QStringList externas;
  QVariantList binds;
  for (int i = 0; i < c.colunas.size(); ++i) {
    if (c.valores[i].isNull()) {
      externas << QStringLiteral("T_T.%1 is null").arg(c.colunas[i]);
    } else {
      externas << QStringLiteral("T_T.%1 = ?").arg(c.colunas[i]);
      binds << c.valores[i];
    }
  }
  try {
    consulta->abrirDerivado(c.internas, c.bindsInternos, externas, binds);
  } catch (const EBancoDados& e) {
    // A select list that no derived table takes (a repeated name): the statement itself.
    qCInfo(lcRegister) << "Ligação de" << campo.name() << "sem tabela derivada:" << e.ErroBanco();
    // The outer conditions come first in this text, so their binds do too, the reverse of the
    // order abrirDerivado uses.
    consulta->AbrirCondicao((externas + c.internas).join(QStringLiteral(" and ")), binds + c.bindsInternos);
  }
  // Once the condition was built, false means that the lookup holds no such row; ValidarLigacao
  // depends on this to report it.
  return !consulta->nClientDataSet.isEmpty();
}

// A key as the link cache holds it: the lookup column's type decides the text.
static QString textoChaveLigacao(const Field* f, const QVariant& v) {
  // Null gets a mark of its own, so it does not share a cache entry with an empty text.
  if (v.isNull()) return QStringLiteral("\x01");
  if (f && EhNumerico(f->type()))
    return Decimal::fromVariant(v).normalized().toString();
  if (f && f->type() == FieldType::Date) return v.toDate().toString(Qt::ISODate);
  QString t = v.toString();
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

bool TnDMClientDataSet::ligacaoNoCache(const CondicaoLigacao& c, const QString& campo) {
  Ligacoes::Cache& cache = FLigacoes->cache[campo.toUpper()];
  QStringList partes;
  for (int i = 0; i < c.colunas.size(); ++i)
    partes << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), c.valores[i]);
  // The separator keeps the parts distinct: without it the pairs 1, 23 and 12, 3 would both read
  // 123.
  const QString chave = partes.join(QChar(0x1F));
  if (cache.chaves.contains(chave)) return true;
  if (!cache.carregado && !c.filtrada) {
    // Every key the lookup holds, once: the rows of a file mostly name keys that exist.
    cache.carregado = true;
    QStringList cols;
    for (const QString& col : c.colunas) cols << QStringLiteral("T_T.") + col;
    try {
      QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
          QStringLiteral("select %1 from (%2) T_T")
              .arg(cols.join(QStringLiteral(", ")), c.consulta->montarSql(c.consulta->condicoesBase(), false)));
      while (q.next()) {
        QStringList l;
        for (int i = 0; i < c.colunas.size(); ++i)
          l << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), q.value(i));
        cache.chaves.insert(l.join(QChar(0x1F)));
      }
    } catch (const EBancoDados& e) {
      qCInfo(lcRegister) << "Chaves de" << c.consulta->className() << "sem cache:" << e.ErroBanco();
    }
    if (cache.chaves.contains(chave)) return true;
  }
  // False only says that the key is not known here. The caller still asks the database, which
  // finds rows added since the load.
  return false;
}

void TnDMClientDataSet::ValidarLigacao(Field& campo) {
  // Outside a batch each check starts with an empty cache, so that keys remembered earlier do not
  // hide a change in the lookup.
  if (!FLote) FLigacoes->cache.clear();
  CondicaoLigacao c;
  if (!condicaoLigacao(campo, c)) return;
  // While a file imports, the keys seen stand for the run: a row written by
  // the same run is looked up in the table and then kept.
  if (FLote && !c.filtrada && ligacaoNoCache(c, campo.name())) return;
  TnDMClientDataSet* consulta = nullptr;
  if (abrirLigacao(campo, consulta)) {
    if (FLote && !c.filtrada) {
      QStringList partes;
      for (int i = 0; i < c.colunas.size(); ++i)
        partes << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), c.valores[i]);
      // Kept under the same field and key text that ligacaoNoCache uses, so the next row with this
      // key needs no query.
      FLigacoes->cache[campo.name().toUpper()].chaves.insert(partes.join(QChar(0x1F)));
    }
    return;
  }
  QString valor = campo.asString();
  // The message shows the value as a user writes it: 12.5 becomes 12,5, and dates go as day, month
  // and year.
  if (campo.type() == FieldType::Decimal) valor.replace(QLatin1Char('.'), QLatin1Char(','));
  if (campo.type() == FieldType::Date) valor = campo.asDate().toString(QStringLiteral("dd/MM/yyyy"));
  throw EnField(campo.name(),
                QStringLiteral("Registro %1 não encontrado (%2).").arg(valor.trimmed(), campo.def().displayLabel()));
}

QVariant TnDMClientDataSet::EdFindValueDataSetLookup(Field& campo, const QString& col) {
  TnDMClientDataSet* consulta = nullptr;
  // An empty link and a linked row that was not found both give an invalid QVariant; only a column
  // the lookup does not have is an error.
  if (!abrirLigacao(campo, consulta)) return {};
  const Field* f = consulta->nClientDataSet.findField(col);
  if (!f) throw Error(QStringLiteral("Coluna desconhecida: %1.").arg(col));
  return f->value();
}

// ---- form actions ----

void TnDMClientDataSet::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  for (TnActBtnForm a : acoes) FAcoesForm.setEnabled(a, habilitado);
}

// ---- import ----

// A file's value refused names the field and the value as the file has it.
static QString mensagemValorDoArquivo(const Field& f, const QString& texto) {
  return QStringLiteral("Valor inválido para o campo \"%1\": %2.").arg(f.def().displayLabel(), texto.trimmed());
}

static QVariant textoParaValor(const Field& f, const QString& texto) {
  // An empty text is read as null for every type; whether the field may be null is decided later,
  // when the row posts.
  if (texto.isEmpty()) return QVariant();
  // Hides the function of the same name for the rest of this method, so the errors below quote the
  // text of the file as well as the field.
  auto mensagemInvalido = [&](const Field&) { return mensagemValorDoArquivo(f, texto); };
  switch (f.type()) {
    case FieldType::Date: {
      // Both 31/12/2024 and 2024-12-31 are read; the day-first form is tried first.
      QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
      if (!d.isValid()) d = QDate::fromString(texto, Qt::ISODate);
      if (!d.isValid()) throw EnField(f.name(), mensagemInvalido(f));
      return d;
    }
    case FieldType::DateTime: {
      // A text must fit a format completely, so each form is tried in turn; a date alone gives
      // midnight.
      for (const char* formato : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
        const QDateTime m = QDateTime::fromString(texto, QString::fromLatin1(formato));
        if (m.isValid()) return m;
      }
      const QDateTime m = QDateTime::fromString(texto, Qt::ISODate);
      if (!m.isValid()) throw EnField(f.name(), mensagemInvalido(f));
      return m;
    }
    case FieldType::Decimal: {
      QString ambiguo;
      const auto d = Decimal::tryParseBr(texto.trimmed(), &ambiguo);
      // tryParseBr reports a text that could be read in more than one way, and its own explanation
      // is shown in place of the general message.
      if (!d && !ambiguo.isEmpty())
        throw EnField(f.name(), QStringLiteral("Valor inválido para o campo \"%1\": %2").arg(f.def().displayLabel(), ambiguo));
      if (!d) throw EnField(f.name(), mensagemInvalido(f));
      // The table would round what it cannot hold; a file's value is taken whole or refused.
      if (f.def().scale >= 0 && f.def().precision > 0 && d->normalized().scale() > f.def().scale)
        throw EnField(f.name(), QStringLiteral("O campo \"%1\" aceita no máximo %2 casa(s) decimal(is): %3.")
                                    .arg(f.def().displayLabel())
                                    .arg(f.def().scale)
                                    .arg(texto.trimmed()));
      return d->toVariant();
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      bool ok = false;
      // The whole text has to be an integer: " 42 " gives 42, while "42,0" is refused and not cut
      // to 42.
      const qlonglong n = texto.trimmed().toLongLong(&ok);
      if (!ok) throw EnField(f.name(), mensagemInvalido(f));
      return n;
    }
    default:
      return texto;
  }
}

QString TnDMClientDataSet::ImportarRegistro(const QList<QPair<QString, QString>>& valores) {
  garantirCampos();
  // The earlier value is remembered because a caller may already have import mode on; the guard
  // puts it back on every return below.
  const bool antes = FImportacao;
  FImportacao = true;
  FImportandoArquivo = true;
  const auto restaurar = qScopeGuard([this, antes] {
    FImportacao = antes;
    FImportandoArquivo = false;
  });
  try {
    QList<QPair<Field*, QVariant>> lidos;
    for (const auto& [nome, texto] : valores) {
      Field* f = nClientDataSet.findField(nome.trimmed());
      if (!f) return QStringLiteral("Coluna desconhecida: %1.").arg(nome);
      if (Tela(*f).coluna().notImported) continue;
      // All texts are converted before the dataset is opened, so a value that cannot be read ends
      // the import of this row with no query made for it.
      lidos.push_back({f, textoParaValor(*f, texto)});
    }
    QList<QPair<QString, QVariant>> chave;
    bool chaveCompleta = true;
    for (const QString& c : CamposChave()) {
      auto it = std::find_if(lidos.begin(), lidos.end(),
                             [&](const auto& p) { return p.first->name().compare(c, Qt::CaseInsensitive) == 0; });
      // Without a full key there is no existing row to look for, and the values go into a new one,
      // whose missing number may come from numerarAutoIncremento.
      if (it == lidos.end() || it->second.isNull()) {
        chaveCompleta = false;
        break;
      }
      chave << qMakePair(c, it->second);
    }
    QVariantList valoresChave;
    for (const auto& p : chave) valoresChave << p.second;
    if (FLote && !FChavesLoteLidas) {
      // Marked before the query, so that a failure is not repeated for each row. FChavesLote then
      // stays unset and each complete key is opened in the table instead.
      FChavesLoteLidas = true;
      QStringList cols;
      for (const QString& c : CamposChave()) cols << QStringLiteral("T_T.") + coluna(c);
      try {
        QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
            QStringLiteral("select %1 from (%2) T_T").arg(cols.join(QStringLiteral(", ")), montarSql(condicoesBase(), false)));
        QSet<QString> chaves;
        while (q.next()) {
          QVariantList l;
          for (int i = 0; i < cols.size(); ++i) l << q.value(i);
          chaves.insert(textoDaChave(l));
        }
        FChavesLote = std::move(chaves);
      } catch (const EBancoDados& e) {
        qCInfo(lcRegister) << "Chaves de" << className() << "lidas linha a linha:" << e.ErroBanco();
      }
    }
    // The table is asked unless the batch's key set proves that the key is absent. With keys 1 and
    // 2 loaded, a line for key 7 goes straight to an empty dataset, while one for key 2 opens the
    // stored row and edits it.
    if (chaveCompleta && !(FLote && FChavesLote && !FChavesLote->contains(textoDaChave(valoresChave))))
      AbrirPorValores(chave);
    else if (FLote)
      abrirSemLinhas();
    else
      AbrirCondicao(condicaoVazia());
    // A register that opens an empty table with its row being inserted (a
    // one-row configuration) takes the file's values into that row.
    if (nClientDataSet.state() == DataSetState::Insert)
      ;
    else if (nClientDataSet.isEmpty())
      nClientDataSet.append();
    else
      nClientDataSet.edit();
    for (const auto& [f, v] : lidos) f->setValue(v);
    // Runs the BeforePost steps, including ValidarDado, which import mode alone would skip.
    nClientDataSet.post();
  } catch (const EAbort&) {
    nClientDataSet.cancel();
    nClientDataSet.cancelUpdates();
    return QStringLiteral("Registro recusado.");
  } catch (const Error& e) {
    // The rejected row is discarded, so the next line of the file does not inherit its pending
    // change; the dataset may be closed if the failure came before it opened.
    if (nClientDataSet.active()) nClientDataSet.cancelUpdates();
    return e.mensagem();
  }
  // Read from the posted row and not from the file, so that it includes a number assigned during
  // the post.
  QVariantList gravada;
  if (FLote && FChavesLote && !nClientDataSet.isEmpty())
    for (const QString& c : CamposChave()) gravada << nClientDataSet.field(c).value();
  // No error is tolerated. The text of the first rejected row is taken before cancelUpdates, which
  // discards the pending rows it comes from.
  if (ApplyUpdates(0) > 0) {
    const std::vector<Delta> d = nClientDataSet.delta();
    const QString erro = d.empty() ? QStringLiteral("Registro recusado.") : d.front().error();
    nClientDataSet.cancelUpdates();
    return erro;
  }
  // Added only after the write succeeded, so a later line with the same key opens this row and
  // changes it instead of trying a second insert.
  if (!gravada.isEmpty()) FChavesLote->insert(textoDaChave(gravada));
  return {};
}

void TnDMClientDataSet::SetImportacaoEmLote(bool v) {
  FLote = v;
  // Turning the batch on or off drops the known keys, so a new batch reads the table again and
  // sees what was written in between.
  FChavesLote.reset();
  FChavesLoteLidas = false;
  if (!v) FLigacoes->cache.clear();
}

QString TnDMClientDataSet::textoDaChave(const QVariantList& valores) const {
  const QStringList chave = CamposChave();
  QStringList partes;
  // The column's type decides the text, so keys from a file and keys from the query compare equal:
  // "007" in an integer column is read as 7 and matches the stored 7.
  for (int i = 0; i < valores.size(); ++i)
    partes << textoChaveLigacao(i < chave.size() ? nClientDataSet.findField(chave[i]) : nullptr, valores[i]);
  return partes.join(QChar(0x1F));
}

// Empty, as a condition that finds nothing would open it, without the statement.
void TnDMClientDataSet::abrirSemLinhas() {
  garantirCampos();
  FAbertoPelaSelecao = false;
  FSQLDerivado = false;
  // With no statement carregar returns at once, so the open below costs no query.
  FSQLAberto.clear();
  // Refresh reads by the condition that finds nothing, as if it had opened.
  FCondicoesAbertas = condicoesBase();
  FCondicoesAbertas << QStringLiteral("(%1)").arg(condicaoVazia());
  FBindsAbertos.clear();
  nClientDataSet.close();
  nClientDataSet.open();
}

RegisterDef ConsultaDoCadastro(const RegisterDef& cadastro, const QString& classeCadastro,
                               const QStringList& semColunas) {
  RegisterDef d = cadastro;
  d.cadCons = classeCadastro;
  // Only the column list is reduced; key, table, conditions and order are those of the source
  // definition, so a column removed here must not be one that the key needs.
  std::erase_if(d.campos, [&](const ColumnDef& c) { return semColunas.contains(c.name, Qt::CaseInsensitive); });
  return d;
}

// ---- screen state ----

bool TnDMClientDataSet::EdEnabledField(const Field& campo) const { return Tela(campo).enabled(); }
void TnDMClientDataSet::EdEnabledField(Field& campo, bool v) { Tela(campo).setEnabled(v); }
void TnDMClientDataSet::EdRequiredField(Field& campo, bool v) { Tela(campo).setRequired(v); }
void TnDMClientDataSet::EdVisibleField(Field& campo, bool v) { Tela(campo).setVisible(v); }
void TnDMClientDataSet::EdReadOnlyFieldControl(Field& campo, bool v) { Tela(campo).setReadOnly(v); }

FieldScreen* TnDMClientDataSet::EdFindFieldControl(const QString& campo) {
  // The screen part is attached when the fields are built, so asking earlier would find none. An
  // unknown name gives null.
  garantirCampos();
  const Field* f = nClientDataSet.findField(campo);
  return f ? f->extension<FieldScreen>() : nullptr;
}

// The name of the row's user: the session's own, else the users table.
static QString nomeDoUsuario(const QVariant& codigo) {
  if (codigo.isNull()) return {};
  const Session& s = Session::current();
  if (s.logado() && s.codigoUsuario() == codigo.toInt()) return s.nomeUsuario();
  try {
    // Falls back to the code itself when the users table does not exist, when it has no name for
    // the code, or when the query fails, so a status line is shown in any case.
    if (!TabelaExiste(nDMConexao(), QStringLiteral("USUARIO"))) return codigo.toString();
    const QVariant nome = nDMSQLDataSet().PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"),
                                                          QStringLiteral("CODIGOUSUARIO = ?"), {codigo});
    if (!nome.isNull()) return nome.toString().trimmed();
  } catch (const Error&) {
  }
  return codigo.toString();
}

QString TnDMClientDataSet::FormatarNomeDataCadastro(const Field& usuario, const Field& momento, QObject* form) {
  // Cleared first, so a row with neither user nor time does not keep showing the text of the row
  // before it.
  FTextoStatus.clear();
  if (!usuario.isNull() || !momento.isNull())
    FTextoStatus = QStringLiteral("Lançado por %1 em %2")
                       .arg(nomeDoUsuario(usuario.value()),
                            momento.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
  return FTextoStatus;
}

// ---- details ----

void TnDMClientDataSet::AddInfoDetalhe(const QString& classe, const QString& chaves, const QString& caption) {
  FDetalhes.push_back({classe, chaves, caption});
}

DataModule* TnDMClientDataSet::CriarDetalhe(int indice, QObject* form) {
  // The index follows the order of the AddInfoDetalhe calls, starting at 0, and must be one that
  // exists.
  const InfoDetalhe& d = FDetalhes.at(indice);
  // The namespace is needed: inside the class the plain name finds this method and hides the free
  // function.
  DataModule* dm = platform::CriarDetalhe(d.classe, d.chaves, form, instanceName());
  // Only a detail that is itself a register is linked to this master; other modules are returned
  // as they were created.
  if (auto* reg = dynamic_cast<TnDMClientDataSet*>(dm)) reg->LigarAoMestre(*this, d.chaves);
  return dm;
}

}  // namespace platform
