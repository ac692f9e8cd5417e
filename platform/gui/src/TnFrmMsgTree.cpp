/*
 * Shows a tree of messages with their kinds and opens the record behind a message on a double
 * click. The constructor copies the MessageTree into widget items through AdicionarNos, which
 * stores the class and key on each item; Abrir then works from the item alone and does not go back
 * to the tree. OnAbrirRegistro gets its default at the end of construction, so a caller that wants
 * another target sets it afterwards.
 */
#include <platform/gui/TnFrmMsgTree.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/msgtree.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform {

static QColor corDe(int kind) {
  switch (static_cast<TnTipoMensagem>(kind)) {
    case TnTipoMensagem::ntMsgErro:
      return QColor(0xb0, 0, 0);
    case TnTipoMensagem::ntMsgAviso:
    case TnTipoMensagem::ntMsgIncosistencia:
      return QColor(0xa0, 0x60, 0);
    case TnTipoMensagem::ntMsgConfirmacao:
      return QColor(0, 0x80, 0);
    default:
      // An invalid colour stands for none: AdicionarNos then leaves the item in the widget's own
      // colour.
      return QColor();
  }
}

TnFrmMsgTree::TnFrmMsgTree(const MessageTree& tree, const QString& caption, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmMsgTree"));
  setWindowTitle(caption.isEmpty() ? QStringLiteral("Mensagens") : caption);
  auto* layout = new QVBoxLayout(this);
  FArvore = new QTreeWidget;
  FArvore->setObjectName(QStringLiteral("tvMensagens"));
  FArvore->setColumnCount(2);
  FArvore->setHeaderLabels({QStringLiteral("Mensagem"), QStringLiteral("Tipo")});
  FArvore->header()->setStretchLastSection(false);
  FArvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(FArvore);
  for (const auto& raiz : tree.roots()) AdicionarNos(nullptr, *raiz);
  FArvore->expandAll();
  auto* botoes = new QDialogButtonBox;
  botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FArvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { Abrir(item); });
  OnAbrirRegistro = [](const QString& className, const QVariantList& key) {
    TnDesktopUi::AbrirRegistro(className, key);
  };
  resize(700, 450);
}

void TnFrmMsgTree::AdicionarNos(QTreeWidgetItem* pai, const MessageNode& node) {
  // Either constructor puts the item in the tree, which owns it from then on; a null parent makes
  // it a top-level item.
  auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(FArvore);
  item->setText(0, node.text);
  item->setText(1, DescricaoTipoMensagem(node.kind));
  // Both are stored in column 0, and Abrir reads them there whichever column was clicked.
  item->setData(0, RoleClasse, node.openClass);
  item->setData(0, RoleChave, node.openKey);
  if (const QColor c = corDe(node.kind); c.isValid()) item->setForeground(0, c);
  if (!node.openClass.isEmpty()) item->setToolTip(0, QStringLiteral("Clique duas vezes para abrir o registro."));
  for (const auto& filho : node.children) AdicionarNos(item, *filho);
}

void TnFrmMsgTree::Abrir(QTreeWidgetItem* item) {
  if (!item || !OnAbrirRegistro) return;
  const QString classe = item->data(0, RoleClasse).toString();
  // A message without a class is text only, and a double click on it does nothing.
  if (classe.isEmpty()) return;
  try {
    OnAbrirRegistro(classe, item->data(0, RoleChave).toList());
  } catch (const std::exception& e) {
    MostrarErro(e);
  }
}

}  // namespace platform
