#include <platform/gui/TnFrmConGridPlanos.h>

#include <platform/actions.h>
#include <platform/classification.h>
#include <platform/lookup.h>

#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

static constexpr int PapelChave = Qt::UserRole + 1;
static constexpr int PapelTipo = Qt::UserRole + 2;

TnFrmConGridPlanos::TnFrmConGridPlanos(TnDMLookup& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
  setObjectName(QStringLiteral("frmConGridPlanos"));
  setWindowTitle(dm.action() && !dm.action()->Caption.isEmpty() ? dm.action()->Caption : QStringLiteral("Consulta"));
  setModal(true);
  resize(640, 480);

  auto* layout = new QVBoxLayout(this);
  FModelo = new QStandardItemModel(this);
  FArvore = new QTreeView(this);
  FArvore->setObjectName(QStringLiteral("trvConsulta"));
  FArvore->setModel(FModelo);
  FArvore->setHeaderHidden(true);
  FArvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FArvore->setExpandsOnDoubleClick(false);
  FArvore->installEventFilter(this);
  layout->addWidget(FArvore, 1);
  connect(FArvore, &QTreeView::doubleClicked, this, [this] { Ativar(); });

  auto* botoes = new QDialogButtonBox(this);
  FOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  FOK->setObjectName(QStringLiteral("btnOK"));
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(botoes, &QDialogButtonBox::accepted, this, [this] { Confirmar(); });
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  FArvore->setFocus();
}

void TnFrmConGridPlanos::Montar() {
  FModelo->clear();
  Dataset& ds = FDM.nClientDataSet;
  if (!ds.active()) FDM.Abrir();
  const QStringList chaves = FDM.CamposChave();
  QVariantList atual;
  if (!ds.isEmpty())
    for (const QString& c : chaves) atual << ds.field(c).value();

  struct Linha {
    QString classificacao, texto;
    int tipo;
    QVariantList chave;
  };
  std::vector<Linha> linhas;
  // The text beside each node: the lookup's first visible column that is neither key nor type.
  QString campoTexto;
  for (const ColumnDef& c : FDM.Colunas())
    if (c.visible && !chaves.contains(c.name.toUpper()) && c.name.compare(FCampoTipo, Qt::CaseInsensitive) != 0) {
      campoTexto = c.name;
      break;
    }
  auto cursor = ds.cloneCursor();
  for (cursor->first(); !cursor->eof(); cursor->next()) {
    Linha l{.classificacao = cursor->field(FCampoClassif).asString().trimmed(),
            .texto = campoTexto.isEmpty() ? QString() : cursor->field(campoTexto).text().trimmed(),
            .tipo = static_cast<int>(cursor->field(FCampoTipo).asInteger())};
    for (const QString& c : chaves) l.chave << cursor->field(c).value();
    linhas.push_back(std::move(l));
  }
  // A parent's classification is a prefix of its children's, so it sorts first.
  std::stable_sort(linhas.begin(), linhas.end(),
                   [](const Linha& a, const Linha& b) { return a.classificacao < b.classificacao; });

  QHash<QString, QStandardItem*> porClassificacao;
  QStandardItem* selecionado = nullptr;
  for (const Linha& l : linhas) {
    auto* item = new QStandardItem(l.texto.isEmpty() ? l.classificacao : l.texto);
    item->setData(l.chave, PapelChave);
    item->setData(l.tipo, PapelTipo);
    if (l.tipo != TipoAnalitico) {
      QFont negrito = item->font();
      negrito.setBold(true);
      item->setFont(negrito);
    }
    // A missing level hangs the row on the nearest ancestor there is.
    QStandardItem* pai = nullptr;
    for (QString p = TiraNivel(l.classificacao); !p.isEmpty() && !pai; p = TiraNivel(p))
      pai = porClassificacao.value(p);
    (pai ? pai : FModelo->invisibleRootItem())->appendRow(item);
    porClassificacao.insert(l.classificacao, item);
    if (!atual.isEmpty() && l.chave == atual) selecionado = item;
  }
  if (selecionado) {
    const QModelIndex i = FModelo->indexFromItem(selecionado);
    FArvore->scrollTo(i);
    FArvore->setCurrentIndex(i);
  } else if (FModelo->rowCount() > 0) {
    FArvore->setCurrentIndex(FModelo->index(0, 0));
  }
}

QStandardItem* TnFrmConGridPlanos::itemAtual() const { return FModelo->itemFromIndex(FArvore->currentIndex()); }

bool TnFrmConGridPlanos::Confirmar() {
  QStandardItem* item = itemAtual();
  if (!item || item->data(PapelTipo).toInt() != TipoAnalitico) return false;
  if (!FDM.LocalizarChave(item->data(PapelChave).toList())) return false;
  FDM.Escolher();
  done(FDM.ModalResult());
  return true;
}

void TnFrmConGridPlanos::Ativar() {
  if (Confirmar()) return;
  const QModelIndex i = FArvore->currentIndex();
  if (i.isValid()) FArvore->setExpanded(i, !FArvore->isExpanded(i));
}

bool TnFrmConGridPlanos::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FArvore && event->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      Ativar();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace platform
