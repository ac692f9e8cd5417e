#include <platform/gui/TnProjetoDesktop.h>

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmFalhaBanco.h>
#include <platform/gui/TnFrmSelecao.h>
#include <platform/gui/TnVisualizadorPdf.h>
#include <platform/gui/TnFrmLogin.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnFrmSplashTarvelo.h>

#include <platform/demo.h>
#include <platform/error.h>
#include <platform/dialogs.h>
#include <platform/session.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <memory>

namespace platform {

static QPointer<TnFrmMenuTarvelo>& menuAtivo() {
  static QPointer<TnFrmMenuTarvelo> m;
  return m;
}

// A new database may start as the demo office, so the program shows what it does at once.
static void OferecerDemonstracao() {
  if (DemoRegistry::nomes().isEmpty()) return;
  if (Ndialogs::nMessageDlg(QStringLiteral("Banco de dados novo. Deseja criar o escritório de demonstração "
                                           "(\"ESCRITORIO MODELO\", clientes, plano de contas e serviços)?"),
                            DlgKind::Confirmation) != 0)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    int gravados = 0;
    for (const DemoRegistry::Resultado& r : DemoRegistry::executar()) gravados += r.gravados;
    QApplication::restoreOverrideCursor();
    Ndialogs::nShowMessage(QStringLiteral("Escritório de demonstração criado: %1 registro(s).").arg(gravados));
  } catch (const EClasseNaoRegistrada& e) {
    // A step of a library this program does not keep: what the others wrote stays.
    QApplication::restoreOverrideCursor();
    qWarning("%s", qPrintable(e.mensagem()));
    Ndialogs::nShowMessage(
        QStringLiteral("O escritório de demonstração foi criado em parte: "
                       "alguns cadastros não pertencem a este módulo."));
  } catch (const Error& e) {
    QApplication::restoreOverrideCursor();
    Ndialogs::nShowMessage(QStringLiteral("Não foi possível criar o escritório de demonstração: %1").arg(e.mensagem()));
  }
}

int TnProjetoDesktop::ExecutarProjeto(const ProjetoDesktop& projeto, const ProgramOptions& options) {
  QtDialogs::SetTituloPrograma(projeto.titulo);
  Dialogs::install(std::make_unique<QtDialogs>());
  UiService::install(std::make_unique<TnDesktopUi>());
  TnDMSelecao::setDialogo(&TnFrmSelecao::Mostrar);
  TnVisualizadorPdf::Instalar();

  std::unique_ptr<TnFrmSplashTarvelo> splash(projeto.splash ? projeto.splash() : new TnFrmSplashTarvelo);
  splash->show();
  splash->SetTexto(QStringLiteral("Iniciando..."));

  const bool bancoNovo = !Session::temUsuarios();
  std::unique_ptr<QDialog> login(projeto.login ? projeto.login(options.user) : new TnFrmLogin(options.user));
  login->setWindowTitle(projeto.titulo + QStringLiteral(" - ") + login->windowTitle());
  splash->hide();
  if (login->exec() != QDialog::Accepted) return 0;
  login.reset();
  if (bancoNovo) OferecerDemonstracao();

  try {
    TnFrmSelecao::RestaurarSelecao();
  } catch (const Error& e) {
    Ndialogs::nShowMessage(e.mensagem());
  }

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
  const QString titulo = projeto.titulo;
  ProjectRunner::registerAbertura(
      {.criar =
           [titulo](const QString& banco) {
             QMessageBox caixa(QMessageBox::Question, titulo,
                               QStringLiteral("O banco de dados %1 não existe. Deseja criar um banco de dados novo, "
                                              "vazio, nesse caminho?")
                                   .arg(banco));
             QPushButton* criar = caixa.addButton(QStringLiteral("Criar"), QMessageBox::AcceptRole);
             // A mistyped path is the likelier: Enter makes nothing.
             caixa.setDefaultButton(caixa.addButton(QStringLiteral("Não"), QMessageBox::RejectRole));
             caixa.exec();
             return caixa.clickedButton() == criar;
           },
       .falhou = [titulo](const QString& motivo,
                          const QString& banco) { return TnFrmFalhaBanco::Perguntar(titulo, motivo, banco); }});
  ProjectRunner::registerDesktop(
      [projeto](const ProgramOptions& options) { return ExecutarProjeto(projeto, options); });
}

}  // namespace platform
