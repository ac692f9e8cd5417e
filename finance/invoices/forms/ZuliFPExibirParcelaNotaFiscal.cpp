#include "ZuliFPExibirParcelaNotaFiscal.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>

#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include "ZuliDPExibirParcelaNotaFiscal.h"

using namespace platform;

std::pair<QString, QString> TnCabecalhoDuplo::Niveis(const QString& titulo) {
  const int barra = titulo.indexOf(QLatin1Char('|'));
  if (barra < 0) return {QString(), titulo};
  return {titulo.left(barra).trimmed(), titulo.mid(barra + 1).trimmed()};
}

QString TnCabecalhoDuplo::Titulo(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
}

QSize TnCabecalhoDuplo::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(fontMetrics().height() * 2 + 12);
  return s;
}

QSize TnCabecalhoDuplo::sectionSizeFromContents(int logicalIndex) const {
  QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
  const auto [banda, parte] = Niveis(Titulo(logicalIndex));
  s.setWidth(std::max(fontMetrics().horizontalAdvance(parte) + 16, banda.isEmpty() ? s.width() : 0));
  s.setHeight(fontMetrics().height() * 2 + 12);
  return s;
}

void TnCabecalhoDuplo::paintSection(QPainter* painter, const QRect& rect, int secao) const {
  const auto [banda, parte] = Niveis(Titulo(secao));
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.section = secao;
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  if (banda.isEmpty()) {
    opt.rect = rect;
    opt.text = parte;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    return;
  }
  const int meio = rect.height() / 2;
  opt.rect = QRect(rect.left(), rect.top() + meio, rect.width(), rect.height() - meio);
  opt.text = parte;
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  // The band spans the visual neighbours of the same tax; each section draws
  // its own slice of it, so the caption comes out centred over the group.
  int primeiro = visualIndex(secao), ultimo = primeiro;
  while (primeiro > 0 && Niveis(Titulo(logicalIndex(primeiro - 1))).first == banda) --primeiro;
  while (ultimo + 1 < count() && Niveis(Titulo(logicalIndex(ultimo + 1))).first == banda) ++ultimo;
  const int esquerda = sectionViewportPosition(logicalIndex(primeiro));
  const int direita = sectionViewportPosition(logicalIndex(ultimo)) + sectionSize(logicalIndex(ultimo));
  painter->save();
  painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), meio));
  opt.rect = QRect(esquerda, rect.top(), direita - esquerda, meio);
  opt.text = banda;
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

TZuliFPExibirParcelaNotaFiscal::TZuliFPExibirParcelaNotaFiscal(TZuliDPExibirParcelaNotaFiscal& process, QWidget* parent)
    : TnFrmPowerParamGrid(process, parent), FParcelas(process) {
  setObjectName(QStringLiteral("TZuliFPExibirParcelaNotaFiscal"));
  setWindowTitle(QStringLiteral("Visualizar Impostos Retidos nas Parcelas"));
  QTableView* grade = nDBGrid();
  auto* cabecalho = new TnCabecalhoDuplo(grade);
  QFont negrito(QStringLiteral("Tahoma"));
  negrito.setBold(true);
  cabecalho->setFont(negrito);
  grade->setHorizontalHeader(cabecalho);
  cabecalho->setSectionResizeMode(QHeaderView::Stretch);
  grade->setSortingEnabled(false);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setAlternatingRowColors(true);
  grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // The footer: one row under the grid, column for column.
  FRodape = new QTableView;
  FRodape->setObjectName(QStringLiteral("nRodape"));
  FSomas = new QStandardItemModel(1, grade->model()->columnCount(), this);
  FRodape->setModel(FSomas);
  FRodape->horizontalHeader()->hide();
  FRodape->verticalHeader()->setFixedWidth(grade->verticalHeader()->sizeHint().width());
  FRodape->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FRodape->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FRodape->setSelectionMode(QAbstractItemView::NoSelection);
  FRodape->setFocusPolicy(Qt::NoFocus);
  FRodape->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRodape->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FRodape->setFixedHeight(FRodape->verticalHeader()->defaultSectionSize() + 2 * FRodape->frameWidth());
  QFont rodape = FRodape->font();
  rodape.setBold(true);
  FRodape->setFont(rodape);
  const auto alinhar = [this, cabecalho] {
    for (int c = 0; c < FSomas->columnCount(); ++c) FRodape->setColumnWidth(c, cabecalho->sectionSize(c));
    FRodape->verticalHeader()->setFixedWidth(nDBGrid()->verticalHeader()->width());
  };
  connect(cabecalho, &QHeaderView::sectionResized, this, alinhar);
  connect(cabecalho, &QHeaderView::geometriesChanged, this, alinhar);
  if (auto* layout = qobject_cast<QVBoxLayout*>(grade->parentWidget()->layout())) {
    const int pos = layout->indexOf(grade);
    layout->setSpacing(0);
    layout->insertWidget(pos + 1, FRodape);
  }
  auto* modelo = grade->model();
  connect(modelo, &QAbstractItemModel::modelReset, this, &TZuliFPExibirParcelaNotaFiscal::AtualizarRodape);
  connect(modelo, &QAbstractItemModel::rowsInserted, this, &TZuliFPExibirParcelaNotaFiscal::AtualizarRodape);
  connect(modelo, &QAbstractItemModel::rowsRemoved, this, &TZuliFPExibirParcelaNotaFiscal::AtualizarRodape);
  connect(modelo, &QAbstractItemModel::dataChanged, this, &TZuliFPExibirParcelaNotaFiscal::AtualizarRodape);
  AtualizarRodape();
  resize(1111, 461);
}

void TZuliFPExibirParcelaNotaFiscal::AtualizarRodape() {
  const QStringList somados = TZuliDPExibirParcelaNotaFiscal::CamposSomados();
  const Dataset& ds = FParcelas.nClientDataSet;
  const ColumnDef moeda{.type = FieldType::Decimal, .displayFormat = QStringLiteral("#,##0.00")};
  for (int c = 0; c < FSomas->columnCount() && c < ds.fieldCount(); ++c) {
    const QString campo = ds.field(c).name();
    auto* item = new QStandardItem;
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (somados.contains(campo)) item->setText(TnDatasetModel::TextoExibicao(FParcelas.Soma(campo).toVariant(), moeda));
    FSomas->setItem(0, c, item);
  }
  FSomas->setVerticalHeaderLabels({QStringLiteral("Σ")});
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TZuliFPExibirParcelaNotaFiscal"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* p = dynamic_cast<TZuliDPExibirParcelaNotaFiscal*>(&dm);
                                                   return p ? new TZuliFPExibirParcelaNotaFiscal(*p, parent) : nullptr;
                                                 });
