#pragma once
// The window with a run's messages as a tree; a finding that names a record
// opens that record's register on double click.
#include <QDialog>
#include <QVariantList>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

class MessageTree;
struct MessageNode;

class TnFrmMsgTree : public QDialog {
  Q_OBJECT
 public:
  TnFrmMsgTree(const MessageTree& tree, const QString& caption, QWidget* parent = nullptr);

  QTreeWidget* arvore() const { return FArvore; }
  // The items copy what they show: the window may outlive the process.
  static constexpr int RoleClasse = Qt::UserRole;
  static constexpr int RoleChave = Qt::UserRole + 1;

  // Opens a finding's record; default: the desktop's register form.
  std::function<void(const QString& className, const QVariantList& key)> OnAbrirRegistro;

 private:
  void AdicionarNos(QTreeWidgetItem* pai, const MessageNode& node);

 public:
  void Abrir(QTreeWidgetItem* item);

 private:
  QTreeWidget* FArvore;
};

}  // namespace platform
