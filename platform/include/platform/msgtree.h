#pragma once
// Messages a process collects while it runs: a flat list (Msg) and a tree
// (MsgTree). Both are MessageTree; the list simply never nests.
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

enum class TnTipoMensagem {
  ntMsgErro,           // 0
  ntMsgAviso,          // 1
  ntMsgIncosistencia,  // 2
  ntMsgSQL,            // 3
  ntMsgInformacao,     // 4
  ntMsgConfirmacao,    // 5
  ntMsgExclusao,       // 6
  ntMsgRobo,           // 7
  ntMsgRoboAlerta,     // 8
  ntMsgHome,           // 9
};

// Kind of a line without icon; callers pass it as a plain int.
inline constexpr int ntMsgLinha = -1;

// Caption of a kind for text output ("Erro", "Aviso" ...); empty for a plain line.
QString DescricaoTipoMensagem(int kind);

struct MessageNode {
  int kind = ntMsgLinha;
  QString text;
  MessageNode* parent = nullptr;
  std::vector<std::unique_ptr<MessageNode>> children;
  // A finding the user can open: the register's class name and its key values.
  QString openClass;
  QVariantList openKey;

  void SetRegistro(const QString& className, const QVariantList& key) {
    openClass = className;
    openKey = key;
  }
  int depth() const;
};

class MessageTree {
 public:
  using Listener = std::function<void(const MessageNode&)>;

  // Adds under `parent` (top level when null) and returns the new node.
  MessageNode* add(int kind, const QString& text, MessageNode* parent = nullptr);
  MessageNode* add(TnTipoMensagem kind, const QString& text, MessageNode* parent = nullptr) {
    return add(static_cast<int>(kind), text, parent);
  }
  void clear();
  bool empty() const { return FRaizes.empty(); }
  // Nodes at every level.
  int count() const;
  int count(int kind) const;
  int count(TnTipoMensagem kind) const { return count(static_cast<int>(kind)); }
  bool temErro() const { return count(TnTipoMensagem::ntMsgErro) > 0; }
  const std::vector<std::unique_ptr<MessageNode>>& roots() const { return FRaizes; }
  // Every node in display order (parent before its children).
  std::vector<const MessageNode*> nodes() const;
  // One line per node, two spaces of indent per level, the kind in brackets.
  QString toText() const;

  // The GUI mirrors the tree; the runner may print lines as they come.
  int addListener(Listener listener);
  void removeListener(int id);

 private:
  std::vector<std::unique_ptr<MessageNode>> FRaizes;
  std::vector<std::pair<int, Listener>> FListeners;
  int FProximoListener = 1;
};

using MessageList = MessageTree;

}  // namespace platform
