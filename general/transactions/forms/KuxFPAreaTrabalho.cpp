#include "KuxFPAreaTrabalho.h"

#include "KuxDPAreaTrabalho.h"

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;

TnKuxFPAreaTrabalho::TnKuxFPAreaTrabalho(TnKuxDPAreaTrabalho& area, QWidget* parent)
    : QDialog(parent), FArea(area), FPaginas(new QTabWidget(this)) {
  setObjectName(QStringLiteral("TnKuxFPAreaTrabalho"));
  setWindowTitle(QStringLiteral("Área de Trabalho"));
  resize(971, 818);
  auto* principal = new QHBoxLayout(this);
  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("jvxprsMenuBarAtalhos"));
  barra->setAutoFillBackground(true);
  QPalette pal = barra->palette();
  pal.setColor(QPalette::Window, palette().color(QPalette::Shadow).lighter(250));
  barra->setPalette(pal);
  auto* colunas = new QVBoxLayout(barra);
  colunas->setContentsMargins(2, 2, 2, 2);
  for (const TnKuxDPAreaTrabalho::Botao& b : area.Botoes()) {
    auto* botao = new QToolButton(barra);
    botao->setObjectName(b.nome);
    botao->setText(b.caption);
    botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    botao->setMinimumHeight(40);
    botao->setVisible(b.visivel);
    botao->setEnabled(b.habilitado);
    const QString nome = b.nome;
    connect(botao, &QToolButton::clicked, this, [this, nome] {
      try {
        FArea.ClicarBotao(nome);
      } catch (const std::exception& e) {
        MostrarErro(e);
      }
    });
    colunas->addWidget(botao);
    FBotoes.insert(b.nome, botao);
  }
  colunas->addStretch();
  // As wide as its widest caption ("Manutenção de Transações"), none cut.
  int largura = 150;
  for (const QToolButton* botao : std::as_const(FBotoes))
    largura = std::max(largura, botao->sizeHint().width() + colunas->contentsMargins().left() +
                                    colunas->contentsMargins().right() + 8);
  barra->setFixedWidth(largura);
  FPaginas->setObjectName(QStringLiteral("pgAreaTrabalho"));
  principal->addWidget(barra);
  principal->addWidget(FPaginas, 1);

  FArea.OnPaginaCriada = [this](const TnKuxDPAreaTrabalho::Pagina& p) {
    QWidget* aba = findChild<QWidget*>(p.nome);
    if (!aba) {
      aba = new QWidget(FPaginas);
      aba->setObjectName(p.nome);
      auto* l = new QVBoxLayout(aba);
      l->setContentsMargins(0, 0, 0, 0);
      if (QDialog* form = TnDesktopUi::CriarForm(*p.processo, aba)) {
        form->setWindowFlags(Qt::Widget);  // no border: the tab is its window
        l->addWidget(form);
        form->show();
        FForms.insert(p.nome, form);
      }
      FPaginas->addTab(aba, p.caption);
    }
    FPaginas->setTabText(FPaginas->indexOf(aba), p.caption);
  };
  // Pages opened before the form, by a caller that drives the desk.
  for (const TnKuxDPAreaTrabalho::Pagina& p : FArea.Paginas()) FArea.OnPaginaCriada(p);
  FArea.OnPaginaAtivada = [this](int i) {
    if (i >= 0 && i < FPaginas->count()) FPaginas->setCurrentIndex(i);
  };
  FArea.OnPaginaFechada = [this](const TnKuxDPAreaTrabalho::Pagina& p) {
    if (QWidget* aba = findChild<QWidget*>(p.nome)) {
      FPaginas->removeTab(FPaginas->indexOf(aba));
      delete aba;
    }
  };
}

TnKuxFPAreaTrabalho::~TnKuxFPAreaTrabalho() {
  FArea.OnPaginaCriada = {};
  FArea.OnPaginaAtivada = {};
  FArea.OnPaginaFechada = {};
}

static const TnDesktopUi::FormRegistrar registro(QStringLiteral("TnKuxFPAreaTrabalho"),
                                                 [](DataModule& dm, QWidget* parent) -> QDialog* {
                                                   auto* a = dynamic_cast<TnKuxDPAreaTrabalho*>(&dm);
                                                   return a ? new TnKuxFPAreaTrabalho(*a, parent) : nullptr;
                                                 });
