// The register base: its construction, what it takes from its declaration
// and its print. The rest, by section, in register_*.cpp.
#include "register_internal.h"

#include <platform/actions.h>
#include <platform/dictionary.h>
#include <platform/registry.h>
#include <platform/reports.h>

namespace platform {

using namespace registro;

// Debug lines (the server's own texts) only when asked for.
Q_LOGGING_CATEGORY(lcRegister, "zuli.platform.register", QtInfoMsg)

QList<TnDMClientDataSet*>& registro::registrosVivos() {
  static QList<TnDMClientDataSet*> vivos;
  return vivos;
}

void ActionState::setEnabled(TnActBtnForm acao, bool v) {
  const int n = static_cast<int>(acao);
  if (v == !FDesligadas.contains(n)) return;
  if (v)
    FDesligadas.remove(n);
  else
    FDesligadas.insert(n);
  changed();
}

TnDMClientDataSet::TnDMClientDataSet(QObject* parent) : DataModule(parent), FLigacoes(std::make_unique<Ligacoes>()) {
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
    // Kept only for whom reads it after the apply: a paired lookup takes every
    // column, the batch's value sets only theirs (a row of every column per
    // receipt made a collective receipt of 20,000 hold 58 MiB).
    if (!FGuardarAplicadas && FValoresLote.empty()) return;
    LinhaSincro linha{.kind = d.kind()};
    const QList<FieldDef>& defs = d.fieldDefs();
    // The upper names made again only when the columns are others: an import
    // reopens the dataset for every row, with the same columns.
    bool mesmas = FColunasSincro.size() == defs.size();
    for (int i = 0; mesmas && i < defs.size(); ++i) mesmas = FColunasSincro.at(i) == defs[i].name;
    if (!mesmas) {
      FColunasSincro.clear();
      FNomesSincro.clear();
      for (const FieldDef& f : defs) {
        FColunasSincro << f.name;
        FNomesSincro << f.name.toUpper();
      }
    }
    linha.valores.reserve(FGuardarAplicadas ? defs.size() : static_cast<qsizetype>(FValoresLote.size()));
    for (int i = 0; i < defs.size(); ++i)
      if (FGuardarAplicadas || FValoresLote.count(FNomesSincro.at(i)))
        linha.valores.insert(FNomesSincro.at(i), d.PegarValorDelta(i));
    FAplicadas.push_back(std::move(linha));
  };
  nDataSetProvider.OnReconcileError = [this](const Delta& d, const QString& e, UpdateKind k, ReconcileAction& a) {
    nDataSetProviderReconcileError(d, e, k, a);
    if (a == ReconcileAction::Abort || nDataSetProvider.abortarNaPrimeiraFalha) FAbortou = true;
  };
  nClientDataSet.setLoader([this](Dataset& ds) { carregar(ds); });
}

TnDMClientDataSet::~TnDMClientDataSet() { registrosVivos().removeAll(this); }

QString TnDMClientDataSet::PegarVerificaSelecao() const { return Definicao().verificaSelecao; }

QString TnDMClientDataSet::ChavePrimaria() const { return Definicao().chave; }

QStringList TnDMClientDataSet::CamposChave() const {
  // Asked several times for every row of a file: the last key's split is kept.
  thread_local QString ultimaChave;
  thread_local QStringList ultimosCampos;
  const QString chave = ChavePrimaria();
  if (chave == ultimaChave && !ultimaChave.isNull()) return ultimosCampos;
  QStringList out;
  for (const QString& c : chave.split(QLatin1Char(';'), Qt::SkipEmptyParts)) out << c.trimmed().toUpper();
  ultimaChave = chave;
  ultimosCampos = out;
  return out;
}

const QList<ColumnDef>& TnDMClientDataSet::Colunas() {
  garantirCampos();
  return FColunas;
}

void TnDMClientDataSet::garantirCampos() {
  if (FConfigurado) return;
  const RegisterDef& def = Definicao();
  const QStringList chave = CamposChave();
  QList<FieldDef> defs;
  for (const ColumnDef& c : def.campos) {
    FColunas << DataDictionary::current().resolver(c);
    FieldDef f = FColunas.back().fieldDef();
    f.inKey = chave.contains(f.name.toUpper());
    defs << f;
  }
  nClientDataSet.setFieldDefs(defs);
  for (int i = 0; i < FColunas.size(); ++i) {
    Field& f = nClientDataSet.field(i);
    f.setExtension(std::make_shared<FieldScreen>(FColunas[i]));
    f.onChange.connect([this](Field& campo) { ConfigurarCampo(&campo); });
  }
  nDataSetProvider.tabela = def.tabela;
  nDataSetProvider.chavePrimaria = ChavePrimaria();
  FConfigurado = true;
  ConfigurarTabela(nullptr);
}

QStringList TnDMClientDataSet::PegarRelatorios() const { return Definicao().relatorios; }

QString TnDMClientDataSet::Imprimir(const QString& relatorio) {
  const QString nome = relatorio.isEmpty() ? PegarRelatorios().value(0) : relatorio;
  if (nome.isEmpty() || !nClientDataSet.active()) return {};
  const QString titulo = action() && !action()->Caption.isEmpty() ? action()->Caption : CaptionDaClasse(className());
  ReportRequest pedido;
  pedido.name = nome;
  pedido.tables = {TabelaDoDataset(nClientDataSet, titulo, {}, {}, PegarCamposRelatorio(nome))};
  return ReportService::current().print(pedido);
}

RegisterDef ConsultaDoCadastro(const RegisterDef& cadastro, const QString& classeCadastro,
                               const QStringList& semColunas) {
  RegisterDef d = cadastro;
  d.cadCons = classeCadastro;
  std::erase_if(d.campos, [&](const ColumnDef& c) { return semColunas.contains(c.name, Qt::CaseInsensitive); });
  return d;
}

}  // namespace platform
