#include <platform/gui/TnProjetoDesktop.h>

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmSelecao.h>
#include <platform/gui/TnVisualizadorPdf.h>
#include <platform/gui/TnFrmLogin.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnFrmSplashTarvelo.h>

#include <platform/dialogs.h>
#include <platform/session.h>

#include <QApplication>
#include <QPointer>
#include <memory>

namespace platform {

static QPointer<TnFrmMenuTarvelo>& menuAtivo() {
  static QPointer<TnFrmMenuTarvelo> m;
  return m;
}

TnFrmMenuTarvelo* TnProjetoDesktop::menuPrincipal() { return menuAtivo(); }

int TnProjetoDesktop::ExecutarProjeto(const ProjetoDesktop& projeto, const ProgramOptions& options) {
  QApplication::setApplicationDisplayName(projeto.titulo);
  Dialogs::install(std::make_unique<QtDialogs>());
  UiService::install(std::make_unique<TnDesktopUi>());
  TnDMSelecao::setDialogo(&TnFrmSelecao::Mostrar);
  TnVisualizadorPdf::Instalar();

  std::unique_ptr<TnFrmSplashTarvelo> splash(projeto.splash ? projeto.splash() : new TnFrmSplashTarvelo);
  splash->show();
  splash->SetTexto(QStringLiteral("Iniciando..."));

  std::unique_ptr<QDialog> login(projeto.login ? projeto.login(options.user) : new TnFrmLogin(options.user));
  login->setWindowTitle(projeto.titulo + QStringLiteral(" - ") + login->windowTitle());
  splash->hide();
  if (login->exec() != QDialog::Accepted) return 0;
  login.reset();

  splash->show();
  splash->SetTexto(QStringLiteral("Montando o menu..."));
  std::unique_ptr<TnFrmMenuTarvelo> menu(projeto.menu ? projeto.menu() : new TnFrmMenuTarvelo);
  if (menu->windowTitle().isEmpty()) menu->setWindowTitle(projeto.titulo);
  menuAtivo() = menu.get();
  TnDesktopUi::setJanelaPrincipal(menu.get());
  if (projeto.menuForm) *projeto.menuForm = menu.get();
  MenuHooks::current().configurarVisualMenu = [] {
    if (TnFrmMenuTarvelo* m = menuAtivo()) m->ConfigurarVisualMenu();
  };
  menu->FormCreate();
  splash.reset();
  menu->show();

  const int codigo = QApplication::exec();

  MenuHooks::current().configurarVisualMenu = nullptr;
  if (projeto.menuForm) *projeto.menuForm = nullptr;
  TnDesktopUi::setJanelaPrincipal(nullptr);
  menu.reset();
  UiService::install(nullptr);
  Dialogs::install(nullptr);
  return codigo;
}

void TnProjetoDesktop::Registrar(ProjetoDesktop projeto) {
  ProjectRunner::registerDesktop([projeto](const ProgramOptions& options) { return ExecutarProjeto(projeto, options); });
}

}  // namespace platform
