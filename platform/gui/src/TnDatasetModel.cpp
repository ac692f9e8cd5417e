#include <platform/gui/TnDatasetModel.h>

#include <platform/gui/TnDesktopUi.h>

#include <platform/decimal.h>
#include <platform/lookup.h>

#include <QDate>
#include <QDateTime>

namespace platform {

// "1;2;3" as "Jan, Fev, Mar"; the twelve as "Todos os meses"; what is not a
// month stays as it was typed.
static QString TextoMeses(const QString& texto) {
  static const char* nomes[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
  QStringList out;
  QList<int> meses;
  for (const QString& parte : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int m = parte.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12) return texto;
    if (meses.contains(m)) continue;
    meses << m;
    out << QString::fromLatin1(nomes[m - 1]);
  }
  if (meses.size() == 12) return QStringLiteral("Todos os meses");
  return out.join(QStringLiteral(", "));
}

static QString textoChave(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

TnDatasetModel::TnDatasetModel(Dataset& ds, QList<ColumnDef> colunas, QObject* parent)
    : QAbstractTableModel(parent), FDataset(ds), FTodosCampos(colunas.isEmpty()) {
  MontarColunas(std::move(colunas));
  ds.addListener(this);
}

void TnDatasetModel::MontarColunas(QList<ColumnDef> colunas) {
  if (FTodosCampos) {
    for (const FieldDef& d : FDataset.fieldDefs())
      if (d.visible) {
        // Filled in place: GCC 12 took the copy of a temporary's empty link for a read of uninitialised memory.
        ColumnDef& c = colunas.emplace_back();
        c.name = d.name;
        c.type = d.type;
        c.size = d.size;
        c.scale = d.scale;
        c.label = d.label;
      }
  }
  FColunas.clear();
  FIndices.clear();
  for (const ColumnDef& c : colunas) {
    const Field* f = FDataset.findField(c.name);
    if (!f || !c.visible) continue;
    ColumnDef coluna = c;
    // What the dictionary gave the register's column (its link, its list) the grid shows too.
    if (const auto* tela = f->extension<FieldScreen>()) {
      const ColumnDef& r = tela->coluna();
      if (!coluna.link && r.link) coluna.link = r.link;
      if (coluna.pickList.isEmpty()) coluna.pickList = r.pickList;
      if (coluna.control == ControlKind::Auto) coluna.control = r.control;
      if (coluna.displayFormat.isEmpty()) coluna.displayFormat = r.displayFormat;
    }
    FColunas << coluna;
    FIndices << f->index();
  }
}

TnDatasetModel::~TnDatasetModel() { FDataset.removeListener(this); }

int TnDatasetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !FDataset.active()) return 0;
  return FDataset.recordCount();
}

int TnDatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FColunas.size(); }

int TnDatasetModel::colunaDoCampo(const QString& nome) const {
  for (int i = 0; i < FColunas.size(); ++i)
    if (FColunas[i].name.compare(nome, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TnDatasetModel::TextoExibicao(const QVariant& valor, const ColumnDef& coluna) {
  if (!valor.isValid() || valor.isNull()) return {};
  // A secret never reaches the screen: its length is all a grid tells.
  if (coluna.encrypted) return valor.toString().isEmpty() ? QString() : QStringLiteral("######");
  if (!coluna.pickList.isEmpty()) {
    for (const PickItem& i : ParsePickList(coluna.pickList))
      if (i.value == valor.toString().trimmed()) return i.caption;
  }
  // A check box's column reads as a check box's answer, not as its stored digit.
  if (coluna.control == ControlKind::Check && coluna.pickList.isEmpty()) {
    const QString t = valor.toString().trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      return QStringLiteral("Sim");
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
      return QStringLiteral("Não");
  }
  if (coluna.displayFormat == QLatin1String(kFormatoMeses)) return TextoMeses(valor.toString());
  switch (coluna.type) {
    case FieldType::Decimal: {
      QString mascara = coluna.displayFormat;
      if (mascara.isEmpty())
        mascara = coluna.scale > 0 ? QStringLiteral("#,##0.") + QString(coluna.scale, QLatin1Char('0'))
                                   : QStringLiteral("#,##0.00");
      return FormatarDecimal(Decimal::fromVariant(valor), mascara);
    }
    case FieldType::Date:
      return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
      return valor.toDateTime().toString(coluna.displayFormat.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm")
                                                                        : coluna.displayFormat);
    case FieldType::Time:
      return valor.toTime().toString(QStringLiteral("hh:mm"));
    case FieldType::Blob:
      return QStringLiteral("(dados)");
    default:
      return valor.toString();
  }
}

void TnDatasetModel::LerNomes(int col) const {
  Nomes& n = FNomes[col];
  n = Nomes{};
  n.lido = true;
  n.semNomes = true;
  const ColumnDef& c = FColunas.at(col);
  if (!c.link || c.link->lookupClass.isEmpty()) return;
  try {
    DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(c.link->lookupClass);
    if (!consulta) return;
    const Field* nome = consulta->CampoDescricao();
    // Where the grid lists the name itself, the code stays alone.
    if (!nome || colunaDoCampo(nome->name()) >= 0) return;
    const QStringList chaves = consulta->CamposChave();
    const QString resultado = c.link->resultField.isEmpty() ? chaves.value(chaves.size() - 1) : c.link->resultField;
    QList<int> daConsulta;
    const auto ligar = [&](const Field* naLinha, const Field* naConsulta) {
      if (!naLinha || !naConsulta) return;
      n.camposChave << naLinha->index();
      daConsulta << naConsulta->index();
    };
    if (!chaves.contains(resultado, Qt::CaseInsensitive)) {
      // A link that meets a column outside the lookup's key (the municipality's
      // single code) is named by that column alone: the key's columns of the
      // row mean something else.
      ligar(FDataset.findField(c.name), consulta->nClientDataSet.findField(resultado));
    } else {
      for (const QString& k : chaves)
        ligar(k.compare(resultado, Qt::CaseInsensitive) == 0 ? FDataset.findField(c.name) : FDataset.findField(k),
              consulta->nClientDataSet.findField(k));
    }
    if (n.camposChave.isEmpty()) return;
    consulta->Abrir();
    const Dataset& ds = consulta->nClientDataSet;
    for (int r = 0; r < ds.recordCount(); ++r) {
      QStringList chave;
      for (int i : daConsulta) chave << textoChave(ds.valueAt(r, i));
      n.porChave.insert(chave.join(QChar(0x1f)), textoChave(ds.valueAt(r, nome->index())));
    }
    n.semNomes = false;
  } catch (const std::exception&) {
    // The name is a help: a lookup that cannot open leaves the code alone.
    n.porChave.clear();
  }
}

QString TnDatasetModel::ChaveDaLinha(int row, int col) const {
  QStringList chave;
  for (int i : FNomes[col].camposChave) chave << textoChave(FDataset.valueAt(row, i));
  return chave.join(QChar(0x1f));
}

QString TnDatasetModel::NomeLigado(int row, int col) const {
  if (!FNomes.value(col).lido) LerNomes(col);
  const Nomes& n = FNomes[col];
  if (n.semNomes) return {};
  return n.porChave.value(ChaveDaLinha(row, col));
}

QVariant TnDatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDataset.active() || index.row() >= FDataset.recordCount()) return {};
  const ColumnDef& c = FColunas.at(index.column());
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
    const QVariant valor = FDataset.valueAt(index.row(), FIndices.at(index.column()));
    if (valor.isNull()) return QString();
    // A list the register fills on the screen reads as the form shows it.
    if (const auto* tela = FDataset.field(FIndices.at(index.column())).extension<FieldScreen>();
        tela && !tela->itens().isEmpty())
      return tela->legenda(valor);
    const QString texto = TextoExibicao(valor, c);
    if (c.link) {
      if (const QString nome = NomeLigado(index.row(), index.column()); !nome.isEmpty())
        return texto + QStringLiteral(" - ") + nome;
    }
    return texto;
  }
  if (role == Qt::TextAlignmentRole && EhNumerico(c.type) && c.pickList.isEmpty() && !c.link)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TnDatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  const ColumnDef& c = FColunas.at(section);
  return c.label.isEmpty() ? c.name : c.label;
}

void TnDatasetModel::rowChanged(int row) {
  if (row < 0 || row >= rowCount()) return;
  // A row that names what the grid has not read yet: its names are read again.
  for (auto it = FNomes.begin(); it != FNomes.end();)
    if (!it->semNomes && !it->porChave.contains(ChaveDaLinha(row, it.key())))
      it = FNomes.erase(it);
    else
      ++it;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The listener is told after the fact: a reset keeps the view consistent.
void TnDatasetModel::rowsInserted(int, int) { reset(); }
void TnDatasetModel::rowsRemoved(int, int) { reset(); }

void TnDatasetModel::reset() {
  beginResetModel();
  FNomes.clear();
  if (FTodosCampos) MontarColunas({});
  endResetModel();
  emit cursorMudou();
}

void TnDatasetModel::currentChanged() { emit cursorMudou(); }

}  // namespace platform
