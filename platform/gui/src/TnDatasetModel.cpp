#include <platform/gui/TnDatasetModel.h>

#include <platform/decimal.h>

#include <QDate>
#include <QDateTime>

namespace platform {

TnDatasetModel::TnDatasetModel(Dataset& ds, QList<ColumnDef> colunas, QObject* parent)
    : QAbstractTableModel(parent), FDataset(ds), FTodosCampos(colunas.isEmpty()) {
  MontarColunas(std::move(colunas));
  ds.addListener(this);
}

void TnDatasetModel::MontarColunas(QList<ColumnDef> colunas) {
  if (FTodosCampos) {
    for (const FieldDef& d : FDataset.fieldDefs())
      if (d.visible)
        colunas << ColumnDef{.name = d.name, .type = d.type, .size = d.size, .scale = d.scale, .label = d.label};
  }
  FColunas.clear();
  FIndices.clear();
  for (const ColumnDef& c : colunas) {
    const Field* f = FDataset.findField(c.name);
    if (!f || !c.visible) continue;
    FColunas << c;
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

QVariant TnDatasetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDataset.active() || index.row() >= FDataset.recordCount()) return {};
  const ColumnDef& c = FColunas.at(index.column());
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return TextoExibicao(FDataset.valueAt(index.row(), FIndices.at(index.column())), c);
  if (role == Qt::TextAlignmentRole && EhNumerico(c.type) && c.pickList.isEmpty())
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
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The listener is told after the fact: a reset keeps the view consistent.
void TnDatasetModel::rowsInserted(int, int) { reset(); }
void TnDatasetModel::rowsRemoved(int, int) { reset(); }

void TnDatasetModel::reset() {
  beginResetModel();
  if (FTodosCampos) MontarColunas({});
  endResetModel();
  emit cursorMudou();
}

void TnDatasetModel::currentChanged() { emit cursorMudou(); }

}  // namespace platform
