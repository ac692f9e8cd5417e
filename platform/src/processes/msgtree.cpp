#include <platform/msgtree.h>

#include <QStringList>
#include <algorithm>

namespace platform {

QString DescricaoTipoMensagem(int kind) {
  switch (kind) {
    case 0:
      return QStringLiteral("Erro");
    case 1:
      return QStringLiteral("Aviso");
    case 2:
      return QStringLiteral("Inconsistência");
    case 3:
      return QStringLiteral("SQL");
    case 4:
      return QStringLiteral("Informação");
    case 5:
      return QStringLiteral("Confirmação");
    case 6:
      return QStringLiteral("Exclusão");
    case 7:
      return QStringLiteral("Robô");
    case 8:
      return QStringLiteral("Alerta do robô");
    case 9:
      return QStringLiteral("Início");
    default:
      return QString();
  }
}

int MessageNode::depth() const {
  int d = 0;
  for (const MessageNode* p = parent; p; p = p->parent) ++d;
  return d;
}

MessageNode* MessageTree::add(int kind, const QString& text, MessageNode* parent) {
  auto node = std::make_unique<MessageNode>();
  node->kind = kind;
  node->text = text;
  node->parent = parent;
  MessageNode* raw = node.get();
  (parent ? parent->children : FRaizes).push_back(std::move(node));
  // A copy: a listener may remove itself while it is told.
  const auto listeners = FListeners;
  for (const auto& [id, l] : listeners) l(*raw);
  return raw;
}

void MessageTree::clear() { FRaizes.clear(); }

static void Coletar(const std::vector<std::unique_ptr<MessageNode>>& nos, std::vector<const MessageNode*>& out) {
  for (const auto& n : nos) {
    out.push_back(n.get());
    Coletar(n->children, out);
  }
}

std::vector<const MessageNode*> MessageTree::nodes() const {
  std::vector<const MessageNode*> out;
  Coletar(FRaizes, out);
  return out;
}

int MessageTree::count() const { return static_cast<int>(nodes().size()); }

int MessageTree::count(int kind) const {
  const auto all = nodes();
  return static_cast<int>(
      std::count_if(all.begin(), all.end(), [kind](const MessageNode* n) { return n->kind == kind; }));
}

QString MessageTree::toText() const {
  QStringList linhas;
  for (const MessageNode* n : nodes()) {
    const QString tipo = DescricaoTipoMensagem(n->kind);
    QString linha = QString(n->depth() * 2, QLatin1Char(' '));
    if (!tipo.isEmpty()) linha += QLatin1Char('[') + tipo + QStringLiteral("] ");
    linhas << linha + n->text;
  }
  return linhas.isEmpty() ? QString() : linhas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int MessageTree::addListener(Listener listener) {
  const int id = FProximoListener++;
  FListeners.emplace_back(id, std::move(listener));
  return id;
}

void MessageTree::removeListener(int id) {
  std::erase_if(FListeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace platform
