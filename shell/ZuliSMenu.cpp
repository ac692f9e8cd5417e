#include "ZuliSMenu.h"

#include "ZuliSMenuVisual.h"

#include <platform/actions.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/selecao_usuario.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QStatusBar>
#include <cstring>

using namespace platform;

namespace {
constexpr int kPainelEscritorio = 2;
constexpr int kPainelPeriodo = 3;
}  // namespace

TZuliSMenu::TZuliSMenu(QWidget* parent) : TnFrmMenuTarvelo(parent) {
  setObjectName(QStringLiteral("ZuliSMenu"));
  // The general financial module runs in this program too, under its own name.
  setWindowTitle(Session::current().PegarModuloAtual() == Modulo::nKux ? QStringLiteral("Financeiro Geral - Tarvelo")
                                                                       : QStringLiteral("Financeiro - Tarvelo"));
  move(250, 214);
  // On a small screen the window is kept inside it, status bar included.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    const QRect livre = tela->availableGeometry().adjusted(0, 0, 0, -32);  // the title bar's height
    QRect janela(QPoint(250, 214), size());
    if (janela.right() > livre.right()) janela.moveRight(livre.right());
    if (janela.bottom() > livre.bottom()) janela.moveBottom(livre.bottom());
    janela = janela.intersected(livre);
    move(janela.topLeft());
    resize(janela.size());
  }
  AdicionarPanel(50);
  AdicionarPanel(230);
  actTnDMSelecao()->setText(QStringLiteral("Selecionar Escritório"));
  actTnDMSelecao()->setToolTip(QStringLiteral("Selecionar Escritório"));
  actTnDMSelecao()->setIconText(QStringLiteral("Escritório"));
}

QString TZuliSMenu::PastaPrograma() const {
  return FPastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : FPastaPrograma;
}

void TZuliSMenu::FormCreate() {
  TnFrmMenuTarvelo::FormCreate();
  // F8 opens the movement period from anywhere in the menu.
  AdicionarAtalhoSecundario(GetMenuAction(QStringLiteral("actTZuliDPPeriodoMovimento")), QKeySequence(Qt::Key_F8));
}

void TZuliSMenu::actShowForm(Action& action) {
  for (const char* classe : {"TZuliDPPeriodoMovimento", "THiroDMOpcaoSistema"}) {
    if (action.Name.compare(QStringLiteral("act") + QLatin1String(classe), Qt::CaseInsensitive) != 0) continue;
    if (!ShowFormModal(this, QString::fromLatin1(classe))) return;
    ConfigurarVisualMenu();
    if (std::strcmp(classe, "TZuliDPPeriodoMovimento") != 0) return;
    // The period is remembered for the user's next start, as the office is.
    try {
      GravarSelecaoUsuario(Session::current().PegarModuloAtual(), TnSelecao::GetInstance());
    } catch (const Error& e) {
      qWarning("%s", qPrintable(e.mensagem()));
    }
    return;
  }
  TnFrmMenuTarvelo::actShowForm(action);
}

void TZuliSMenu::ConfigurarVisualMenu() {
  TnFrmMenuTarvelo::ConfigurarVisualMenu();
  SelectionParams& selecao = TnSelecao::GetParams();
  nStatusBarPanel(kPainelPeriodo)->setText(ZuliSMenuVisual::TextoPeriodo(selecao));
  nStatusBarPanel(kPainelEscritorio)->setText(ZuliSMenuVisual::TextoEscritorio(selecao));
}

void TZuliSMenu::nStatusBarResize() {
  TnFrmMenuTarvelo::nStatusBarResize();
  SetLarguraPanel(kPainelEscritorio,
                  ZuliSMenuVisual::LarguraPainelEscritorio(nStatusBar()->width(), LarguraPanel(0), LarguraPanel(1),
                                                           LarguraPanel(kPainelPeriodo)));
}

void TZuliSMenu::CriarBtnToolBar() {
  TnFrmMenuTarvelo::CriarBtnToolBar();
  for (const ZuliSMenuVisual::BotaoToolBar& b : ZuliSMenuVisual::BotoesToolBar(PastaPrograma()))
    CriarToolButtonMain(b.classe, b.hint, b.novoGrupo, b.caption);
}
