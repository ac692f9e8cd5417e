#include <platform/gui/TnDesktopUi.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnFrmConGridInativo.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/gui/TnFrmPowerParamTab.h>

#include <platform/dialogs.h>
#include <platform/lookup.h>
#include <platform/process_tab.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QDialog>
#include <QHash>

#include <vector>
#include <QLoggingCategory>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace platform {

Q_LOGGING_CATEGORY(lcDesktop, "zuli.gui")

namespace {
struct FormRegistrado {
  quint64 id;
  QString nome;  // upper case; empty for a form of a kind of module
  TnDesktopUi::FormFactory fabrica;
};
}  // namespace

static std::vector<FormRegistrado>& formsRegistrados() {
  static std::vector<FormRegistrado> f;
  return f;
}

// The latest registration of the name wins.
static TnDesktopUi::FormFactory formDaClasse(const QString& nome) {
  const QString chave = nome.toUpper();
  if (chave.isEmpty()) return {};
  const auto& todos = formsRegistrados();
  for (auto it = todos.rbegin(); it != todos.rend(); ++it)
    if (it->nome == chave) return it->fabrica;
  return {};
}

static QPointer<QWidget>& principal() {
  static QPointer<QWidget> p;
  return p;
}

QWidget* TnDesktopUi::janelaPrincipal() { return principal(); }
void TnDesktopUi::setJanelaPrincipal(QWidget* janela) { principal() = janela; }

static quint64 registrarFabrica(const QString& nome, TnDesktopUi::FormFactory fabrica) {
  static quint64 proximo = 0;
  const quint64 id = ++proximo;
  formsRegistrados().push_back({id, nome.toUpper(), std::move(fabrica)});
  return id;
}

TnDesktopUi::FormRegistrar::FormRegistrar(const QString& className, FormFactory factory)
    : FId(registrarFabrica(className, std::move(factory))) {}

TnDesktopUi::FormRegistrar::FormRegistrar(FormFactory padrao) : FId(registrarFabrica(QString(), std::move(padrao))) {}

TnDesktopUi::FormRegistrar::~FormRegistrar() {
  auto& todos = formsRegistrados();
  std::erase_if(todos, [this](const FormRegistrado& r) { return r.id == FId; });
}

QDialog* TnDesktopUi::CriarForm(DataModule& dm, QWidget* parent) {
  if (auto f = formDaClasse(dm.className())) return f(dm, parent);
  if (auto* p = dynamic_cast<TnDMPowerParam*>(&dm)) {
    if (auto f = formDaClasse(p->GetFormClass())) return f(dm, parent);
    if (auto* tab = dynamic_cast<TnDMPowerParamTab*>(p)) return new TnFrmPowerParamTab(*tab, parent);
    if (auto* grid = dynamic_cast<TnDMPowerParamGrid*>(p)) return new TnFrmPowerParamGrid(*grid, parent);
    return new TnFrmPowerParam(*p, parent);
  }
  for (const FormRegistrado& r : formsRegistrados())
    if (r.nome.isEmpty())
      if (QDialog* form = r.fabrica(dm, parent)) return form;
  return nullptr;
}

QDialog* TnDesktopUi::CriarFormConsulta(TnDMLookup& consulta, const QVariantList& chave, QWidget* parent) {
  if (!consulta.nClientDataSet.active()) consulta.Abrir();
  if (!chave.isEmpty() && !chave.last().isNull()) {
    try {
      consulta.LocalizarChave(chave);
    } catch (const Error&) {
      // A typed code of another kind simply finds nothing.
    }
  }
  QDialog* form = CriarForm(consulta, parent);
  if (!form) form = new TnFrmConGridInativo(consulta, parent);
  if (auto* grade = qobject_cast<TnFrmConGridInativo*>(form)) grade->Posicionar(chave);
  return form;
}

// Ends the module when the form goes.
class DonoDM : public QObject {
 public:
  DonoDM(DMPtr<> dm, QObject* parent) : QObject(parent), FDM(std::move(dm)) {}

 private:
  DMPtr<> FDM;
};

QDialog* TnDesktopUi::CriarFormDono(DMPtr<> dm, QWidget* parent) {
  QDialog* form = CriarForm(*dm, parent);
  if (!form) throw Error(QStringLiteral("A classe %1 não tem tela.").arg(dm->className()));
  new DonoDM(std::move(dm), form);
  return form;
}

bool TnDesktopUi::ShowFormModal(QObject* sender, const QString& name) {
  DMPtr<> dm = CriarDMNovo(name);
  QWidget* parent = qobject_cast<QWidget*>(sender);
  std::unique_ptr<QDialog> form(CriarFormDono(std::move(dm), parent ? parent : janelaPrincipal()));
  return form->exec() == QDialog::Accepted;
}

bool TnDesktopUi::ShowFormModal(DataModule& dm, QObject* sender, int largura, int altura) {
  QWidget* parent = qobject_cast<QWidget*>(sender);
  if (!parent) parent = janelaPrincipal();
  std::unique_ptr<QDialog> form(CriarForm(dm, parent));
  if (!form) throw Error(QStringLiteral("A classe %1 não tem tela.").arg(dm.className()));
  if (largura > 0 && altura > 0) form->resize(largura, altura);
  return form->exec() == QDialog::Accepted;
}

void TnDesktopUi::AbrirClasse(Action& action, const QString& className) {
  QDialog* form = CriarFormDono(CriarDMNovo(className, &action), janelaPrincipal());
  form->setAttribute(Qt::WA_DeleteOnClose);
  // A lookup gives a choice back: modal; the others stay open beside the menu.
  form->show();
}

// The lookup over a register's own declaration, for registers without one.
class TnDMConsultaCadastro : public TnDMLookup {
 public:
  TnDMConsultaCadastro(TnDMClientDataSet& cadastro, const QString& classe)
      : FDef(platform::ConsultaDoCadastro(cadastro.Definicao(), classe)) {}
  const RegisterDef& Definicao() const override { return FDef; }

 private:
  RegisterDef FDef;
};

DMPtr<TnDMLookup> TnDesktopUi::ConsultaDaClasse(const QString& className) {
  if (className.isEmpty()) return {};
  if (!FindClassInfo(className)) {
    qCInfo(lcDesktop) << "lookup class not available:" << className;
    return {};
  }
  DMPtr<> dm = CriarDMNovo(className);
  if (auto* consulta = dynamic_cast<TnDMLookup*>(dm.get())) {
    dm.release();
    return DMPtr<TnDMLookup>(consulta);
  }
  if (auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get())) {
    const QString par = reg->CadCons();
    if (!par.isEmpty() && par.compare(className, Qt::CaseInsensitive) != 0 && FindClassInfo(par))
      return ConsultaDaClasse(par);
    // A register without a lookup of its own is looked up over its own table.
    return DMPtr<TnDMLookup>(new TnDMConsultaCadastro(*reg, className));
  }
  qCInfo(lcDesktop) << "class has no lookup:" << className;
  return {};
}

DataModule* TnDesktopUi::CriarDetalhe(const QString& className, const QString& keys, QObject* form,
                                      const QString& suffix, QObject* pageControl, bool flag) {
  // A detail whose library is not there yet is left out of the form.
  if (!FindClassInfo(className)) {
    qCInfo(lcDesktop) << "detail class not available:" << className;
    return nullptr;
  }
  auto* paginas = qobject_cast<QTabWidget*>(pageControl);
  if (!paginas) paginas = form ? form->findChild<QTabWidget*>() : nullptr;
  if (!paginas) throw Error(QStringLiteral("O detalhe %1 não tem onde ser mostrado.").arg(className));
  DMPtr<> dm = CriarDMNovo(className);
  DataModule* detalhe = dm.get();
  QDialog* pagina = CriarFormDono(std::move(dm), paginas);
  pagina->setWindowFlags(Qt::Widget);
  paginas->addTab(pagina, pagina->windowTitle());
  return detalhe;
}

void TnDesktopUi::AbrirRegistro(const QString& className, const QVariantList& key) {
  // A link opens its register for those who may open it from the menu, as headless.
  if (!Session::current().recusaDaClasse(className).isEmpty())
    throw Error(QStringLiteral("Usuário sem permissão para acessar \"%1\".").arg(CaptionDaClasse(className)));
  DMPtr<> dm = CriarDMNovo(className);
  if (auto* reg = dynamic_cast<TnDMClientDataSet*>(dm.get()); reg && !key.isEmpty()) {
    reg->Abrir();
    if (!reg->LocalizarChave(key)) {
      // The record may lie outside the selection: open on its key alone.
      QList<QPair<QString, QVariant>> valores;
      const QStringList campos = reg->CamposChave();
      for (int i = 0; i < campos.size() && i < key.size(); ++i) valores << qMakePair(campos[i], key[i]);
      reg->AbrirPorValores(valores);
    }
  }
  QDialog* form = CriarFormDono(std::move(dm), janelaPrincipal());
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
}

std::optional<QString> TnDesktopUi::SelecionarNaConsulta(const QString& lookupClass, const QString& atual,
                                                         bool multipla) {
  DMPtr<TnDMLookup> consulta = ConsultaDaClasse(lookupClass);
  if (!consulta) return std::nullopt;
  consulta->Abrir();
  std::unique_ptr<QDialog> form(CriarFormConsulta(*consulta, multipla ? QVariantList{} : QVariantList{atual.trimmed()},
                                                  QtDialogs::janelaAtiva()));
  if (form->exec() != 1) return std::nullopt;
  const QStringList chaves = consulta->CamposChave();
  const QString coluna =
      consulta->ColunasResultado.isEmpty() ? chaves.value(chaves.size() - 1) : consulta->ColunasResultado.first();
  const QString codigo = consulta->ValorEscolhido(coluna).toString().trimmed();
  // A multiple choice adds the code to what is typed.
  if (!multipla || atual.trimmed().isEmpty()) return codigo;
  QStringList partes = atual.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString& p : partes) p = p.trimmed();
  if (!partes.contains(codigo)) partes << codigo;
  return partes.join(QLatin1Char(';'));
}

}  // namespace platform
