// The menu tree, built from every registered class's actions.
#include <platform/menu.h>

#include <platform/actions.h>
#include <platform/error.h>
#include <platform/module_slots.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include "registry_internal.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <climits>
#include <typeindex>

namespace platform {

MenuHooks& MenuHooks::current() {
  static MenuHooks hooks;
  return hooks;
}

// Menu

struct Nivel {
  int order;
  QString caption;
  bool separador;
};

// "02 Movimentos" -> order 2, "Movimentos"; a level without a number goes after the numbered ones.
// "35 -Serviços": the "-" asks for a separator line before the submenu and is not shown.
static Nivel lerNivel(const QString& level) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d+)\\s*(.*)$"));
  const auto m = re.match(level);
  Nivel n{m.hasMatch() ? m.captured(1).toInt() : INT_MAX, (m.hasMatch() ? m.captured(2) : level).trimmed(), false};
  if (n.caption.startsWith(QLatin1Char('-'))) {
    n.caption = n.caption.mid(1).trimmed();
    n.separador = true;
  }
  return n;
}

static QStringList niveis(const QString& category) { return category.split(QLatin1Char('\\'), Qt::SkipEmptyParts); }

QStringList MenuModel::categoryPath(const Action& action) {
  QStringList out;
  for (const QString& level : niveis(action.Category)) out << lerNivel(level).caption;
  return out;
}

static void defaultHandler(Action& action) { UiService::current().AbrirClasse(action, action.className()); }

static void addMenuEntries(ActionList& list, const ClassInfo& info, const ModuleSet& modules) {
  for (const MenuEntry& e : info.menus) {
    const bool serves = std::any_of(e.modules.begin(), e.modules.end(), [&](int m) { return modules.count(m) > 0; });
    if (!serves) continue;
    Action a;
    a.Name = QStringLiteral("act") + info.name;
    a.Category = e.category;
    a.Caption = e.caption;
    a.Index = e.index;
    a.ShortCut = e.shortCut;
    a.ImageIndex = e.imageIndex;
    a.Separador = e.separador;
    a.VerificaSelecao = e.verificaSelecao;
    a.CriarMenu = e.criarMenu;
    a.ControlaDireito = e.controlaDireito;
    a.OnExecute = defaultHandler;
    list.add(std::move(a));
  }
}

static void gerarActions(ActionList& list, const ClassInfo& info, const ModuleSet& modules) {
  if (info.gerarPrincAction) info.gerarPrincAction(list, defaultHandler, modules);
  addMenuEntries(list, info, modules);
}

void MenuModel::build(const ModuleSet& modules) {
  FActions.clear();
  for (const ClassInfo& info : registry_internal::registeredClasses()) gerarActions(FActions, info, modules);
  for (int module : modules)
    if (RightsGenerator gen = rightsGenerator(module)) gen(FActions);
  rebuildTree();
}

static MenuModel::Node& filho(MenuModel::Node& parent, const QString& level) {
  const Nivel n = lerNivel(level);
  for (MenuModel::Node& c : parent.children)
    if (c.caption.compare(n.caption, Qt::CaseInsensitive) == 0) return c;
  parent.children.push_back({n.caption, n.order, n.separador, {}, {}});
  return parent.children.back();
}

static void ordenar(MenuModel::Node& node) {
  std::stable_sort(node.children.begin(), node.children.end(),
                   [](const MenuModel::Node& a, const MenuModel::Node& b) { return a.order < b.order; });
  std::stable_sort(node.items.begin(), node.items.end(),
                   [](const Action* a, const Action* b) { return a->Index < b->Index; });
  for (MenuModel::Node& c : node.children) ordenar(c);
}

void MenuModel::rebuildTree() {
  FRoot = Node{};
  for (Action* a : FActions.all()) {
    if (!a->CriarMenu || a->Tag == TagDireito) continue;
    Node* node = &FRoot;
    for (const QString& level : niveis(a->Category)) node = &filho(*node, level);
    node->items.push_back(a);
  }
  ordenar(FRoot);
}

std::vector<Action*> MenuModel::rightActions() const {
  std::vector<Action*> out;
  for (Action* a : FActions.all())
    if (a->Tag == TagDireito) out.push_back(a);
  return out;
}

bool MenuModel::execute(const QString& actionName) {
  Action* a = FActions.find(actionName);
  if (!a) throw Error(QStringLiteral("Ação \"%1\" não encontrada.").arg(actionName));
  if (a->Tag == TagDireito) return false;
  const MenuHooks& hooks = MenuHooks::current();
  if (a->ControlaDireito && !(hooks.temDireito && hooks.temDireito(a->Name))) {
    const QString nome = a->Caption.isEmpty() ? a->Name : a->Caption;
    throw Error(QStringLiteral("Usuário sem permissão para acessar \"%1\".").arg(nome));
  }
  if (!a->VerificaSelecao.trimmed().isEmpty() && hooks.verificarSelecao && !hooks.verificarSelecao(*a)) return false;
  if (a->OnExecute)
    a->OnExecute(*a);
  else
    defaultHandler(*a);
  return true;
}

QString DireitoDaClasse(const QString& className, const ModuleSet& modules) {
  const ClassInfo* info = FindClassInfo(className);
  if (!info) return {};
  ActionList scratch;
  gerarActions(scratch, *info, modules);
  const Action* a = scratch.find(QStringLiteral("act") + info->name);
  return a && a->ControlaDireito && a->Tag != TagDireito ? a->Name : QString();
}

Q_LOGGING_CATEGORY(lcDireitos, "platform.rights")

namespace {

// Every program of the suite: a right has the same name whichever program
// offers the action, and the rights live with the user, not the program.
const ModuleSet& todosModulos() {
  static const ModuleSet todos{Modulo::Hiro, Modulo::M2,   Modulo::Huva, Modulo::Zuli, Modulo::Ivok, Modulo::Dabu,
                               Modulo::nKux, Modulo::Buro, Modulo::Wemo, Modulo::Lavo, Modulo::Gexo, Modulo::Yaki};
  return todos;
}

// What the registers declare of each other, read once per state of the registry.
struct Relacoes {
  quint64 geracao = ~quint64(0);
  QHash<QString, QStringList> donos;  // upper class -> its masters / paired registers
  QSet<QString> selecoes;             // upper names of the modules' selection classes
};

void acrescentar(QHash<QString, QStringList>& donos, const QString& classe, const QString& dono) {
  const ClassInfo* c = FindClassInfo(classe);
  const ClassInfo* d = FindClassInfo(dono);
  if (!c || !d || c == d) return;
  QStringList& l = donos[c->name.toUpper()];
  if (!l.contains(d->name)) l << d->name;
}

const Relacoes& relacoes() {
  static Relacoes r;
  if (r.geracao == registry_internal::generation()) return r;
  r = Relacoes{};
  r.geracao = registry_internal::generation();
  std::vector<std::type_index> selecoes;
  for (int m : todosModulos())
    if (DataModuleFactory f = selecaoClass(m))
      if (std::unique_ptr<DataModule> dm = f()) selecoes.emplace_back(typeid(*dm));
  for (const ClassInfo& info : registry_internal::registeredClasses()) {
    if (info.kind != QLatin1String("DM") && info.kind != QLatin1String("DC")) continue;
    DMPtr<> dm;
    try {
      dm = CriarDMNovo(info.name);
    } catch (const std::exception& e) {
      qCInfo(lcDireitos) << "Classe" << info.name << "não lida para os direitos:" << e.what();
      continue;
    }
    if (std::find(selecoes.begin(), selecoes.end(), std::type_index(typeid(*dm))) != selecoes.end())
      r.selecoes.insert(info.name.toUpper());
    auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get());
    if (!reg) continue;
    const QString par = reg->CadCons();
    if (info.kind == QLatin1String("DC") || reg->PegarTipoObjeto() == 2) {
      if (!par.isEmpty()) acrescentar(r.donos, info.name, par);  // a lookup: the register it opens
      continue;
    }
    if (!par.isEmpty()) acrescentar(r.donos, par, info.name);  // the register's own lookup
    for (const InfoDetalhe& d : reg->InfoDetalhes()) acrescentar(r.donos, d.classe, info.name);
  }
  return r;
}

struct AcaoPropria {
  bool existe = false, controla = false, menu = false;
  QString nome;
};

AcaoPropria acaoPropria(const ClassInfo& info, const ModuleSet& modules) {
  for (const ModuleSet* m : {&modules, &todosModulos()}) {
    ActionList scratch;
    gerarActions(scratch, info, *m);
    if (const Action* a = scratch.find(QStringLiteral("act") + info.name); a && a->Tag != TagDireito)
      return {true, a->ControlaDireito, a->CriarMenu, a->Name};
  }
  return {};
}

void resolver(const QString& nome, const ModuleSet& modules, QSet<QString>& vistos, ExigenciaDeDireito& out) {
  const ClassInfo* info = FindClassInfo(nome);
  if (!info || vistos.contains(info->name.toUpper())) return;
  vistos.insert(info->name.toUpper());
  if (!info->dono.isEmpty()) {
    resolver(info->dono, modules, vistos, out);
    return;
  }
  const AcaoPropria acao = acaoPropria(*info, modules);
  if (acao.existe && (acao.controla || acao.menu)) {
    // A menu item under no right control is open to every user by its declaration.
    if (acao.controla && !out.direitos.contains(acao.nome)) out.direitos << acao.nome;
    if (!acao.controla) out.livre = true;
    out.donos << info->name;
    return;
  }
  const Relacoes& r = relacoes();
  if (r.selecoes.contains(info->name.toUpper())) {
    out.livre = true;  // the office and period every user picks
    out.donos << info->name;
    return;
  }
  for (const QString& dono : r.donos.value(info->name.toUpper())) resolver(dono, modules, vistos, out);
}

}  // namespace

ExigenciaDeDireito ExigenciaDaClasse(const QString& className, const ModuleSet& modules) {
  ExigenciaDeDireito out;
  QSet<QString> vistos;
  resolver(className, modules, vistos, out);
  return out;
}

std::vector<ClassListing> ListarClasses(const ModuleSet& modules) {
  std::vector<ClassListing> out;
  for (const ClassInfo& info : registry_internal::registeredClasses()) {
    ActionList scratch;
    gerarActions(scratch, info, modules);
    QString path;
    if (const Action* a = scratch.find(QStringLiteral("act") + info.name); a && a->CriarMenu && a->Tag != TagDireito) {
      QStringList parts = MenuModel::categoryPath(*a);
      parts << a->Caption;
      path = parts.join(QStringLiteral(" > "));
    }
    out.push_back({info.name, info.kind, info.library, path});
  }
  return out;
}

namespace {

std::vector<std::pair<const ListagemRegistrar*, ListagemAdicional>>& adicionais() {
  static std::vector<std::pair<const ListagemRegistrar*, ListagemAdicional>> v;
  return v;
}

}  // namespace

ListagemRegistrar::ListagemRegistrar(ListagemAdicional listar) { adicionais().emplace_back(this, std::move(listar)); }

ListagemRegistrar::~ListagemRegistrar() {
  auto& v = adicionais();
  v.erase(std::remove_if(v.begin(), v.end(), [this](const auto& p) { return p.first == this; }), v.end());
}

std::vector<ClassListing> ListarAdicionais() {
  std::vector<ClassListing> out;
  for (const auto& [dono, listar] : adicionais())
    for (ClassListing& c : listar()) out.push_back(std::move(c));
  return out;
}

}  // namespace platform
