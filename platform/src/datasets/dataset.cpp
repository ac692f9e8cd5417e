// The dataset's cursor: states, navigation, editing and the change log.
#include "dataset_store.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

using detail::DatasetRow;
using detail::DatasetStore;
using detail::RowStatus;

static Error campoNaoEncontrado(const QString& nome) {
  return Error(QStringLiteral("Campo \"%1\" não encontrado.").arg(nome));
}

static bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

namespace {

struct Snapshot {
  const DatasetStore* store;
  std::vector<DatasetRow> linhas;
  quint32 proximoSeq;
  Bookmark atual;
};
}  // namespace

DatasetNucleo::DatasetNucleo() : FStore(std::make_shared<DatasetStore>()) {}
DatasetNucleo::DatasetNucleo(std::shared_ptr<DatasetStore> store) : FStore(std::move(store)) {}

Dataset::Dataset() { FStore->cursores.push_back(this); }

Dataset::Dataset(std::shared_ptr<DatasetStore> store) : DatasetSql(std::move(store)) {
  FStore->cursores.push_back(this);
  criarCampos();
}

Dataset::~Dataset() { std::erase(FStore->cursores, this); }

// Keeps the Field objects of names that stay, so handlers connected before a
// reload survive it.
void DatasetNucleo::criarCampos() {
  std::vector<std::unique_ptr<Field>> novos;
  for (int i = 0; i < FStore->defs.size(); ++i) {
    const FieldDef& d = FStore->defs[i];
    auto it = std::find_if(FFields.begin(), FFields.end(),
                           [&](const auto& f) { return f && f->name().compare(d.name, Qt::CaseInsensitive) == 0; });
    if (it != FFields.end()) {
      (*it)->FDef = d;
      (*it)->FIndex = i;
      novos.push_back(std::move(*it));
    } else {
      novos.push_back(std::make_unique<Field>(eu(), i, d));
    }
  }
  FFields = std::move(novos);
  ++FGeracaoCampos;
  FPorNome.clear();
  FPorNomeDobrado.clear();
  FPorNomeAscii.clear();
  for (const auto& f : FFields) {
    const QString& n = f->name();
    if (std::all_of(n.begin(), n.end(), [](QChar c) { return c.unicode() < 0x80; })) {
      const QByteArray ascii = n.toLatin1();
      if (!FPorNomeAscii.contains(ascii)) FPorNomeAscii.insert(ascii, f.get());
    }
    if (!FPorNome.contains(f->name())) FPorNome.insert(f->name(), f.get());
    const QString dobrado = f->name().toCaseFolded();
    if (!FPorNomeDobrado.contains(dobrado)) FPorNomeDobrado.insert(dobrado, f.get());
  }
  FMapas.clear();
  FIndexCols.clear();
  for (const QString& n : std::as_const(FIndexFields)) {
    const Field* f = eu().findField(n);
    if (!f) {
      FIndexFields.clear();
      FIndexCols.clear();
      FIndexDesc.clear();
      break;
    }
    FIndexCols.push_back(f->index());
  }
  FFilterExpr.reset();
  if (!FFilterText.isEmpty()) FFilterExpr = detail::compilarFiltro(FFilterText, eu());
}

void DatasetCampos::setFieldDefs(const QList<FieldDef>& defs) {
  if (active()) throw Error(QStringLiteral("Não é possível alterar os campos com o conjunto de dados aberto."));
  FStore->defs = defs;
  FStore->linhas.clear();
  ++FStore->versao;
  criarCampos();
}

const QList<FieldDef>& DatasetCampos::fieldDefs() const { return FStore->defs; }

void DatasetCampos::createDataSet() {
  if (FStore->defs.isEmpty()) throw Error(QStringLiteral("O conjunto de dados não tem campos definidos."));
  eu().close();
  FStore->linhas.clear();
  ++FStore->versao;
  abrir(false);
}

// After the rows were (re)loaded: the cursor on the first row of the view.
void DatasetNucleo::irParaPrimeiraCarregada() {
  FSujo = true;
  FPos = -1;
  FAtualId = 0;
  garantirVisao();
  if (!FVisao.empty()) {
    FPos = 0;
    FAtualId = FVisao[0]->id;
  }
  FBof = true;
  FEof = FVisao.empty();
  notificarReset();
}

void DatasetSql::load(const QList<FieldDef>& defs, const QList<QVariantList>& rows) {
  if (active()) close();
  FStore->defs = defs;
  FStore->linhas.clear();
  ++FStore->versao;
  criarCampos();
  FState = DataSetState::Browse;
  for (const auto& r : rows) appendLoaded(r);
  irParaPrimeiraCarregada();
}

void DatasetSql::appendLoaded(const QVariantList& values) {
  exigirAtivo();
  if (values.size() != FStore->defs.size())
    throw Error(QStringLiteral("Linha com %1 valores para %2 campos.").arg(values.size()).arg(FStore->defs.size()));
  QVariantList convertidos;
  convertidos.reserve(values.size());
  for (int i = 0; i < values.size(); ++i) convertidos.push_back(FFields[static_cast<size_t>(i)]->converter(values[i]));
  auto r = FStore->novaLinha(convertidos);
  FStore->linhas.push_back(std::move(r));
  ++FStore->versao;
  if (FAtualId == 0) {
    garantirVisao();
    FBof = true;
    FEof = FVisao.empty();
  }
}

void DatasetNucleo::abrir(bool usarLoader) {
  if (FState != DataSetState::Inactive) return;
  events.BeforeOpen(eu());
  if (usarLoader && FLoader) FLoader(eu());
  if (FStore->defs.isEmpty()) throw Error(QStringLiteral("O conjunto de dados não tem campos definidos."));
  FState = DataSetState::Browse;
  irParaPrimeiraCarregada();
  events.AfterOpen(eu());
  depoisRolar();
}

void DatasetSql::open() { abrir(true); }

void DatasetSql::close() {
  if (!active()) return;
  events.BeforeClose(eu());
  FState = DataSetState::Browse;
  FBuffer.clear();
  FState = DataSetState::Inactive;
  // a clone closing leaves the rows to the other cursors
  if (FStore->cursores.size() == 1) {
    FStore->linhas.clear();
    ++FStore->versao;
  }
  FVisao.clear();
  FPos = -1;
  FAtualId = 0;
  FEof = FBof = true;
  notificarReset();
  events.AfterClose(eu());
}

void DatasetNucleo::exigirAtivo() const {
  if (FState == DataSetState::Inactive) throw Error(QStringLiteral("O conjunto de dados está fechado."));
}

void DatasetNucleo::exigirNavegacao() {
  exigirAtivo();
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) eu().post();
}

Field* DatasetCampos::findField(const QString& name) const {
  // Code names its fields as declared: the exact spelling first.
  if (Field* f = FPorNome.value(name)) return f;
  return FPorNomeDobrado.value(name.toCaseFolded());
}

// Plain ASCII spells the same in Latin-1 and UTF-8: such a name is looked up
// by its bytes; any other goes by the QString it makes.
static bool ascii(const char* p, qsizetype n) {
  return std::all_of(p, p + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

Field& DatasetCampos::field(QLatin1StringView name) const {
  if (ascii(name.data(), name.size()))
    if (Field* f = FPorNomeAscii.value(QByteArray::fromRawData(name.data(), name.size()))) return *f;
  return field(QString(name));
}

Field& DatasetCampos::field(const char* name) const {
  const qsizetype n = qsizetype(std::strlen(name));
  if (ascii(name, n))
    if (Field* f = FPorNomeAscii.value(QByteArray::fromRawData(name, n))) return *f;
  return field(QString::fromUtf8(name, n));
}

Field& DatasetCampos::field(const QString& name) const {
  if (Field* f = findField(name)) return *f;
  throw campoNaoEncontrado(name);
}

// ---- visible rows ----

bool DatasetNucleo::visivel(const DatasetRow& r) const {
  if (r.status == RowStatus::Deleted) return false;
  if (FRange) {
    if (compararChave(r, FRangeInicio, static_cast<int>(FRangeInicio.size())) < 0) return false;
    if (compararChave(r, FRangeFim, static_cast<int>(FRangeFim.size())) > 0) return false;
  }
  if (FFiltered) {
    if (FFilterExpr && !detail::avaliarFiltro(*FFilterExpr, r, FStore->defs)) return false;
    if (FFilterPred) {
      const DatasetRow* antes = std::exchange(FEspiar, &r);
      const auto restaurar = qScopeGuard([&] { FEspiar = antes; });
      if (!FFilterPred(eu())) return false;
    }
  }
  return true;
}

int DatasetNucleo::compararChave(const DatasetRow& r, const QVariantList& chave, int n) const {
  for (int i = 0; i < n && i < static_cast<int>(FIndexCols.size()); ++i) {
    const int col = FIndexCols[static_cast<size_t>(i)];
    int c = detail::compararValores(r.atual[col], chave[i], FStore->defs[col].type, FIndexCaseInsensitive);
    if (FIndexDesc[static_cast<size_t>(i)]) c = -c;
    if (c != 0) return c;
  }
  return 0;
}

int DatasetNucleo::compararLinhas(const DatasetRow& a, const DatasetRow& b) const {
  for (size_t i = 0; i < FIndexCols.size(); ++i) {
    const int col = FIndexCols[i];
    int c = detail::compararValores(a.atual[col], b.atual[col], FStore->defs[col].type, FIndexCaseInsensitive);
    if (FIndexDesc[i]) c = -c;
    if (c != 0) return c;
  }
  return 0;
}

void DatasetNucleo::reconstruirVisao(Bookmark manter, int posicaoPadrao) const {
  FVisao.clear();
  if (FState != DataSetState::Inactive) {
    FVisao.reserve(FStore->linhas.size());
    for (const auto& r : FStore->linhas)
      if (visivel(*r)) FVisao.push_back(r.get());
    if (!FIndexCols.empty())
      std::sort(FVisao.begin(), FVisao.end(), [this](const DatasetRow* a, const DatasetRow* b) { return antes(a, b); });
  }
  FVersaoVisao = FStore->versao;
  FSujo = false;
  const int n = static_cast<int>(FVisao.size());
  int pos = manter ? posicaoNaVisao(manter) : -1;
  if (pos < 0) pos = n == 0 ? -1 : std::clamp(posicaoPadrao, 0, n - 1);
  FPos = pos;
  FAtualId = pos >= 0 ? FVisao[static_cast<size_t>(pos)]->id : 0;
}

void DatasetNucleo::garantirVisao() const {
  if (FSujo || FVersaoVisao != FStore->versao) reconstruirVisao(FAtualId, FPos);
}

int DatasetNucleo::posicaoNaVisao(Bookmark id) const {
  // A walk by bookmarks asks for the row at or next to the cursor.
  const int n = static_cast<int>(FVisao.size());
  for (int perto : {FPos, FPos + 1, FPos - 1})
    if (perto >= 0 && perto < n && FVisao[static_cast<size_t>(perto)]->id == id) return perto;
  for (size_t i = 0; i < FVisao.size(); ++i)
    if (FVisao[i]->id == id) return static_cast<int>(i);
  return -1;
}

DatasetRow* DatasetNucleo::linhaAtual() const {
  garantirVisao();
  return FPos >= 0 && FPos < static_cast<int>(FVisao.size()) ? FVisao[static_cast<size_t>(FPos)] : nullptr;
}

// Index order; equal keys in the order the rows were created.
bool DatasetNucleo::antes(const DatasetRow* a, const DatasetRow* b) const {
  const int c = compararLinhas(*a, *b);
  return c != 0 ? c < 0 : a->id < b->id;
}

// The store changed through this cursor: the others rebuild when next used.
// When only one row changed and the view was current, it is moved in place.
void DatasetNucleo::mudouDados(Bookmark atual, int posicaoPadrao, DatasetRow* alterada, bool removida, bool inserida) {
  const bool emDia = !FSujo && FVersaoVisao == FStore->versao;
  ++FStore->versao;
  for (Dataset* c : FStore->cursores)
    if (c != this) {
      c->FSujo = true;
      c->notificarReset();
    }
  if (alterada && emDia && ajustarVisao(alterada, removida, inserida, posicaoPadrao)) {
    FVersaoVisao = FStore->versao;
    return;
  }
  reconstruirVisao(atual, posicaoPadrao);
}

bool DatasetNucleo::ajustarVisao(DatasetRow* r, bool removida, bool inserida, int posicaoPadrao) {
  int antiga =
      FPos >= 0 && FPos < static_cast<int>(FVisao.size()) && FVisao[static_cast<size_t>(FPos)] == r ? FPos : -1;
  // A row just inserted is in no view yet: appending many rows stays linear.
  if (antiga < 0 && !inserida) {
    auto it = std::find(FVisao.begin(), FVisao.end(), r);
    antiga = it == FVisao.end() ? -1 : static_cast<int>(it - FVisao.begin());
  }
  // A row that stays where it is (no index, or its key still between its
  // neighbours) is not moved: erasing and inserting it again moves the whole
  // tail of a long view twice for every edit.
  if (antiga >= 0 && !removida && visivel(*r)) {
    const size_t i = static_cast<size_t>(antiga);
    const bool fica = FIndexCols.empty() ||
                      ((i == 0 || antes(FVisao[i - 1], r)) && (i + 1 == FVisao.size() || antes(r, FVisao[i + 1])));
    if (fica) {
      FPos = antiga;
      FAtualId = r->id;
      return true;
    }
  }
  if (antiga >= 0) FVisao.erase(FVisao.begin() + antiga);
  auto posicionar = [this](int pos) {
    const int n = static_cast<int>(FVisao.size());
    FPos = n == 0 ? -1 : std::clamp(pos, 0, n - 1);
    FAtualId = FPos >= 0 ? FVisao[static_cast<size_t>(FPos)]->id : 0;
  };
  if (removida || !visivel(*r)) {
    posicionar(antiga >= 0 ? antiga : posicaoPadrao);
    return true;
  }
  int nova;
  if (!FIndexCols.empty()) {
    nova = static_cast<int>(std::upper_bound(FVisao.begin(), FVisao.end(), r,
                                             [this](const DatasetRow* a, const DatasetRow* b) { return antes(a, b); }) -
                            FVisao.begin());
  } else if (antiga >= 0) {
    nova = antiga;
  } else if (!FInserirAntes) {
    nova = static_cast<int>(FVisao.size());  // appended at the end of the natural order
  } else {
    nova = posicaoNaVisao(FInserirAntes);
    if (nova < 0) return false;
  }
  FVisao.insert(FVisao.begin() + nova, r);
  FPos = nova;
  FAtualId = r->id;
  return true;
}

// ---- listeners ----

template <class F>
void DatasetNucleo::notificar(F f) const {
  if (FControlsDisabled > 0) return;
  const auto copia = FListeners;
  for (DatasetListener* l : copia) f(*l);
}

void DatasetNucleo::notificarReset() const {
  notificar([](DatasetListener& l) { l.reset(); });
}

void Dataset::addListener(DatasetListener* l) {
  if (std::find(FListeners.begin(), FListeners.end(), l) == FListeners.end()) FListeners.push_back(l);
}

void Dataset::removeListener(DatasetListener* l) { std::erase(FListeners, l); }

void Dataset::disableControls() { ++FControlsDisabled; }

void Dataset::enableControls() {
  if (FControlsDisabled == 0) return;
  if (--FControlsDisabled == 0) notificarReset();
}

// ---- navigation ----

int DatasetNavegacao::recordCount() const {
  if (!active()) return 0;
  garantirVisao();
  return static_cast<int>(FVisao.size());
}

int DatasetNavegacao::recNo() const {
  if (!active() || FState == DataSetState::Insert) return 0;
  garantirVisao();
  return FPos + 1;
}

void DatasetNucleo::depoisRolar() {
  events.AfterScroll(eu());
  notificar([](DatasetListener& l) { l.currentChanged(); });
}

void DatasetNucleo::rolarPara(int pos) {
  garantirVisao();
  if (pos == FPos) return;
  events.BeforeScroll(eu());
  FPos = pos;
  FAtualId = FVisao[static_cast<size_t>(pos)]->id;
  depoisRolar();
}

void DatasetNucleo::irPara(int pos) {
  rolarPara(pos);
  FBof = FEof = false;
}

void DatasetNavegacao::first() {
  exigirNavegacao();
  garantirVisao();
  if (!FVisao.empty()) irPara(0);
  FBof = true;
  FEof = FVisao.empty();
}

void DatasetNavegacao::last() {
  exigirNavegacao();
  garantirVisao();
  if (!FVisao.empty()) irPara(static_cast<int>(FVisao.size()) - 1);
  FEof = true;
  FBof = FVisao.empty();
}

void DatasetNavegacao::next() {
  exigirNavegacao();
  garantirVisao();
  if (FPos + 1 >= static_cast<int>(FVisao.size())) {
    FEof = true;
    if (FVisao.empty()) FBof = true;
    return;
  }
  irPara(FPos + 1);
}

void DatasetNavegacao::prior() {
  exigirNavegacao();
  garantirVisao();
  if (FPos <= 0) {
    FBof = true;
    if (FVisao.empty()) FEof = true;
    return;
  }
  irPara(FPos - 1);
}

void DatasetNavegacao::setRecNo(int n) {
  exigirNavegacao();
  garantirVisao();
  if (n < 1 || n > static_cast<int>(FVisao.size())) return;
  irPara(n - 1);
}

Bookmark DatasetNavegacao::bookmark() const {
  if (!active()) return 0;
  const DatasetRow* r = linhaAtual();
  return r ? r->id : 0;
}

bool DatasetNavegacao::bookmarkValid(Bookmark b) const {
  if (!active() || b == 0) return false;
  garantirVisao();
  return posicaoNaVisao(b) >= 0;
}

bool DatasetNavegacao::gotoBookmark(Bookmark b) {
  exigirNavegacao();
  garantirVisao();
  const int pos = b ? posicaoNaVisao(b) : -1;
  if (pos < 0) return false;
  irPara(pos);
  return true;
}

void DatasetNavegacao::SetSavePoint() { FSavePointLinha = bookmark(); }

void DatasetNavegacao::RestoreSavePoint() {
  if (FSavePointLinha) gotoBookmark(FSavePointLinha);
}

// ---- values ----

QVariant DatasetNucleo::valorCampo(int col) const {
  if (FEspiar) return FEspiar->atual[col];
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) return FBuffer[col];
  const DatasetRow* r = FState != DataSetState::Inactive ? linhaAtual() : nullptr;
  return r ? r->atual[col] : QVariant();
}

QVariant DatasetNucleo::valorAntigo(int col) const {
  if (FState == DataSetState::Insert) return {};
  if (FState == DataSetState::Edit) return FAntesEdicao[col];
  const DatasetRow* r = FState != DataSetState::Inactive ? linhaAtual() : nullptr;
  return r ? r->atual[col] : QVariant();
}

QVariant DatasetNucleo::valorCarregado(int col) const {
  if (FState == DataSetState::Insert || FState == DataSetState::Inactive) return {};
  const DatasetRow* r = linhaAtual();
  return r && !r->carregados().isEmpty() ? r->carregados()[col] : QVariant();
}

QVariant DatasetCampos::valueAt(int row, int column) const {
  garantirVisao();
  if (row == FPos && (FState == DataSetState::Edit)) return FBuffer[column];
  // Read, never detached: a row shares its values with what it was loaded with.
  return FVisao.at(static_cast<size_t>(row))->atual.at(column);
}

void DatasetNucleo::gravarCampo(int col, const QVariant& v) {
  if (FState != DataSetState::Edit && FState != DataSetState::Insert)
    throw Error(QStringLiteral("O conjunto de dados não está em edição ou inserção."));
  Field& f = *FFields[static_cast<size_t>(col)];
  const QVariant novo = f.converter(v);
  QVariant anterior = FBuffer[col];
  FBuffer[col] = novo;
  try {
    f.onValidate(f);
  } catch (...) {
    FBuffer[col] = anterior;
    throw;
  }
  f.onChange(f);
  if (FState == DataSetState::Edit) {
    const int pos = FPos;
    notificar([pos](DatasetListener& l) { l.rowChanged(pos); });
  }
}

// ---- editing ----

void DatasetNucleo::novaLinha(bool noFim) {
  exigirNavegacao();
  events.BeforeInsert(eu());
  const DatasetRow* atual = linhaAtual();
  FInserirAntes = !noFim && atual ? atual->id : 0;
  FBuffer.clear();
  for (const auto& f : FFields) FBuffer.push_back(f->converter(f->def().defaultValue));
  FAntesEdicao = QVariantList(FBuffer.size());
  FState = DataSetState::Insert;
  try {
    events.OnNewRecord(eu());
  } catch (...) {
    FState = DataSetState::Browse;
    FBuffer.clear();
    throw;
  }
  notificar([](DatasetListener& l) { l.stateChanged(); });
  events.AfterInsert(eu());
  depoisRolar();
}

void DatasetCampos::append() { novaLinha(true); }
void DatasetCampos::insert() { novaLinha(false); }

void DatasetCampos::editarOuIncluir() {
  if (FState != DataSetState::Edit && FState != DataSetState::Insert && eu().isEmpty())
    append();
  else
    edit();
}

void DatasetCampos::edit() {
  exigirAtivo();
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) return;
  const DatasetRow* r = linhaAtual();
  if (!r) {
    append();
    return;
  }
  events.BeforeEdit(eu());
  FBuffer = r->atual;
  FAntesEdicao = r->atual;
  FEditando = r->id;
  FState = DataSetState::Edit;
  notificar([](DatasetListener& l) { l.stateChanged(); });
  events.AfterEdit(eu());
}

void DatasetCampos::post() {
  exigirAtivo();
  if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
  events.BeforePost(eu());  // throwing leaves the row in edit with its values
  const int posAntes = FPos;
  Bookmark id = 0;
  DatasetRow* alterada = nullptr;
  if (FState == DataSetState::Insert) {
    auto r = FStore->novaLinha(FBuffer);
    if (FLogChanges) {
      r->status = RowStatus::Inserted;
      r->seqLog = FStore->proximoSeq++;
    }
    id = r->id;
    alterada = r.get();
    auto onde = FStore->linhas.end();
    if (FInserirAntes)
      onde = std::find_if(FStore->linhas.begin(), FStore->linhas.end(),
                          [this](const auto& p) { return p->id == FInserirAntes; });
    FStore->linhas.insert(onde, std::move(r));
  } else {
    // Another cursor may have deleted it; the view then points at a neighbour.
    DatasetRow* r = linhaAtual();
    if (!r || r->id != FEditando) throw Error(QStringLiteral("O registro em edição não existe mais."));
    if (FLogChanges && r->status == RowStatus::Unchanged) {
      r->guardarCarregados();
      r->status = RowStatus::Modified;
      r->seqLog = FStore->proximoSeq++;
    }
    r->atual = FBuffer;
    id = r->id;
    alterada = r;
  }
  const bool inseriu = FState == DataSetState::Insert;
  FState = DataSetState::Browse;
  FBuffer.clear();
  FAntesEdicao.clear();
  const size_t antes = FVisao.size();
  mudouDados(id, posAntes, alterada, false, inseriu);
  FInserirAntes = 0;
  if (inseriu && FVisao.size() == antes + 1 && FPos >= 0 && FAtualId == id) {
    const int p = FPos;
    notificar([p](DatasetListener& l) { l.rowsInserted(p, p); });
  } else if (!inseriu && FPos == posAntes && FAtualId == id) {
    const int p = FPos;
    notificar([p](DatasetListener& l) { l.rowChanged(p); });
  } else {
    notificarReset();
  }
  notificar([](DatasetListener& l) { l.stateChanged(); });
  events.AfterPost(eu());
}

void DatasetCampos::cancel() {
  exigirAtivo();
  if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
  events.BeforeCancel(eu());
  const bool inseria = FState == DataSetState::Insert;
  FState = DataSetState::Browse;
  FBuffer.clear();
  FAntesEdicao.clear();
  if (!inseria) {
    const int p = FPos;
    notificar([p](DatasetListener& l) { l.rowChanged(p); });
  }
  notificar([](DatasetListener& l) { l.stateChanged(); });
  events.AfterCancel(eu());
  if (inseria) depoisRolar();
}

void DatasetCampos::remove() {
  exigirAtivo();
  if (FState == DataSetState::Insert) {
    cancel();
    return;
  }
  DatasetRow* r = linhaAtual();
  if (!r) throw Error(QStringLiteral("Não há registro para excluir."));
  events.BeforeDelete(eu());
  events.BeforeScroll(eu());
  FState = DataSetState::Browse;  // an edit in progress goes with the row
  FBuffer.clear();
  FAntesEdicao.clear();
  const int pos = FPos;
  const bool eraUltimo = pos == static_cast<int>(FVisao.size()) - 1;
  std::shared_ptr<DatasetRow> guardada;  // alive until the view lets it go
  if (FLogChanges && r->status != RowStatus::Inserted) {
    if (r->status == RowStatus::Unchanged) {
      r->seqLog = FStore->proximoSeq++;
      r->guardarCarregados();
    }
    r->status = RowStatus::Deleted;
  } else {
    // an insert not yet applied and then deleted leaves nothing to write
    auto it = std::find_if(FStore->linhas.begin(), FStore->linhas.end(), [r](const auto& p) { return p.get() == r; });
    guardada = *it;
    FStore->linhas.erase(it);
  }
  mudouDados(0, pos, r, true);
  FBof = FPos <= 0;
  FEof = eraUltimo || FVisao.empty();
  notificar([pos](DatasetListener& l) { l.rowsRemoved(pos, pos); });
  events.AfterDelete(eu());
  depoisRolar();
}

bool DatasetCampos::modified() const {
  if (FState == DataSetState::Insert) return true;
  const auto& defs = FStore->defs;
  if (FState == DataSetState::Edit) {
    for (int i = 0; i < FBuffer.size(); ++i)
      if (!detail::valoresIguais(FBuffer[i], FAntesEdicao[i], defs[i].type)) return true;
    return false;
  }
  const DatasetRow* r = active() ? linhaAtual() : nullptr;
  return r && r->status != RowStatus::Unchanged;
}

bool DatasetCampos::updateStatus(UpdateKind& kind) const {
  const DatasetRow* r = active() ? linhaAtual() : nullptr;
  if (!r || r->status == RowStatus::Unchanged) return false;
  kind = r->status == RowStatus::Inserted
             ? UpdateKind::Insert
             : (r->status == RowStatus::Modified ? UpdateKind::Modify : UpdateKind::Delete);
  return true;
}

// ---- change log ----

int DatasetSql::changeCount() const {
  return static_cast<int>(std::count_if(FStore->linhas.begin(), FStore->linhas.end(),
                                        [](const auto& r) { return r->status != RowStatus::Unchanged; }));
}

void DatasetSql::cancelUpdates() {
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) cancel();
  std::erase_if(FStore->linhas, [](const auto& r) { return r->status == RowStatus::Inserted; });
  for (auto& r : FStore->linhas) {
    if (r->status != RowStatus::Unchanged) r->atual = r->carregados();
    r->carregado.reset();
    r->status = RowStatus::Unchanged;
    r->seqLog = 0;
    r->erro.reset();
  }
  mudouDados(FAtualId, FPos);
  notificarReset();
}

void DatasetSql::mergeChangeLog() {
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) post();
  std::erase_if(FStore->linhas, [](const auto& r) { return r->status == RowStatus::Deleted; });
  for (auto& r : FStore->linhas) {
    r->carregado.reset();
    r->status = RowStatus::Unchanged;
    r->seqLog = 0;
    r->erro.reset();
  }
  mudouDados(FAtualId, FPos);
  notificarReset();
}

void DatasetSql::emptyDataSet() {
  exigirAtivo();
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) cancel();
  FStore->linhas.clear();
  mudouDados(0, -1);
  FEof = FBof = true;
  notificarReset();
}

std::vector<Delta> DatasetSql::delta() const {
  std::vector<std::shared_ptr<DatasetRow>> pendentes;
  for (const auto& r : FStore->linhas)
    if (r->status != RowStatus::Unchanged) pendentes.push_back(r);
  std::sort(pendentes.begin(), pendentes.end(), [](const auto& a, const auto& b) { return a->seqLog < b->seqLog; });
  std::vector<Delta> out;
  out.reserve(pendentes.size());
  for (auto& r : pendentes) out.push_back(Delta(FStore, r));
  return out;
}

// ---- save points and clones ----

Instantaneo DatasetSql::instantaneo() const {
  exigirAtivo();
  auto s = std::make_shared<Snapshot>();
  s->store = FStore.get();
  for (const auto& r : FStore->linhas) s->linhas.push_back(*r);
  s->proximoSeq = FStore->proximoSeq;
  s->atual = bookmark();
  Instantaneo sp;
  sp.FEstado = s;
  return sp;
}

void DatasetSql::restaurar(const Instantaneo& sp) {
  const auto* s = static_cast<const Snapshot*>(sp.FEstado.get());
  if (!s || s->store != FStore.get()) throw Error(QStringLiteral("Ponto de restauração de outro conjunto de dados."));
  exigirAtivo();
  if (FState == DataSetState::Edit || FState == DataSetState::Insert) cancel();
  FStore->linhas.clear();
  for (const auto& r : s->linhas) FStore->linhas.push_back(std::make_shared<DatasetRow>(r));
  FStore->proximoSeq = s->proximoSeq;
  mudouDados(s->atual, FPos);
  notificarReset();
}

std::unique_ptr<Dataset> DatasetNavegacao::cloneCursor() {
  std::unique_ptr<Dataset> c(new Dataset(FStore));
  c->FLogChanges = FLogChanges;
  if (active()) {
    c->FState = DataSetState::Browse;
    c->garantirVisao();
    c->FPos = c->FVisao.empty() ? -1 : 0;
    c->FAtualId = c->FPos >= 0 ? c->FVisao[0]->id : 0;
    c->FBof = true;
    c->FEof = c->FVisao.empty();
  }
  return c;
}

// ---- sums ----

Decimal DatasetCampos::sum(const QString& name) const {
  const Field& f = field(name);
  switch (f.type()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Decimal:
      break;
    default:
      throw Error(QStringLiteral("O campo \"%1\" não é numérico.").arg(f.def().displayLabel()));
  }
  Decimal total;
  if (!active()) return total;
  garantirVisao();
  for (const DatasetRow* r : FVisao) {
    const QVariant& v = r->atual[f.index()];
    if (!nulo(v)) total += Decimal::fromVariant(v);
  }
  return total;
}

// ---- delta ----

int Delta::coluna(const QString& column) const {
  // As findField: the exact spelling first, cheaply.
  for (int i = 0; i < FStore->defs.size(); ++i)
    if (FStore->defs[i].name == column) return i;
  for (int i = 0; i < FStore->defs.size(); ++i)
    if (FStore->defs[i].name.compare(column, Qt::CaseInsensitive) == 0) return i;
  throw campoNaoEncontrado(column);
}

UpdateKind Delta::kind() const {
  switch (FRow->status) {
    case RowStatus::Inserted:
      return UpdateKind::Insert;
    case RowStatus::Deleted:
      return UpdateKind::Delete;
    default:
      return UpdateKind::Modify;
  }
}

const QList<FieldDef>& Delta::fieldDefs() const { return FStore->defs; }

QVariant Delta::oldValue(const QString& column) const {
  const int c = coluna(column);
  const QVariantList& carregados = FRow->carregados();
  return carregados.isEmpty() ? QVariant() : carregados[c];
}

QVariant Delta::newValue(const QString& column) const { return newValue(coluna(column)); }

QVariant Delta::newValue(int c) const { return FRow->status == RowStatus::Deleted ? QVariant() : FRow->atual[c]; }

bool Delta::changed(const QString& column) const {
  const int c = coluna(column);
  switch (FRow->status) {
    case RowStatus::Inserted:
      return true;
    case RowStatus::Modified:
      return !detail::valoresIguais(FRow->carregados()[c], FRow->atual[c], FStore->defs[c].type);
    default:
      return false;
  }
}

QVariant Delta::PegarValorDelta(const QString& column) const { return PegarValorDelta(coluna(column)); }

QVariant Delta::PegarValorDelta(int c) const {
  // changed ? newValue : oldValue, with the column found once.
  switch (FRow->status) {
    case RowStatus::Inserted:
      return FRow->atual[c];
    case RowStatus::Modified:
      if (!detail::valoresIguais(FRow->carregados()[c], FRow->atual[c], FStore->defs[c].type)) return FRow->atual[c];
      break;
    default:
      break;
  }
  const QVariantList& carregados = FRow->carregados();
  return carregados.isEmpty() ? QVariant() : carregados[c];
}

const QString& Delta::error() const {
  static const QString nenhum;
  return FRow->erro ? FRow->erro->texto : nenhum;
}

void Delta::markApplied() const {
  if (FRow->status == RowStatus::Unchanged) return;
  FStore->aceitar(*FRow);
  for (Dataset* c : FStore->cursores) c->FSujo = true;
}

void Delta::markError(const QString& text) const {
  FRow->erro = QExplicitlySharedDataPointer<const detail::ErroLinha>(new detail::ErroLinha(text));
}

}  // namespace platform
