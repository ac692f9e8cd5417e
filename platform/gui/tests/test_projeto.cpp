// The desktop start: splash, login, the menu built and shown, the event loop.
#include <platform/gui/TnFrmLogin.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnFrmSplashTarvelo.h>
#include <platform/gui/TnProjetoDesktop.h>

#include <platform/dialogs.h>
#include <platform/session.h>

#include "test_database.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class SplashTeste : public TnFrmSplashTarvelo {
 public:
  QStringList GetListaSplashItens() const override { return QStringLiteral("Financeiro;Contábil;Fiscal").split(';'); }
};

TEST(ProjetoDesktop, SplashLoginMenuAndEventLoop) {
  test::AbrirBancoTeste(true);
  Session::criarPrimeiroAdministrador(QStringLiteral("admin"), QStringLiteral("s3nha"));
  QStringList splashItens;
  TnFrmMenuTarvelo* menuVar = nullptr;
  bool menuVisivel = false;
  QString titulo, tituloLogin, tituloMensagem;
  ProjetoDesktop projeto{.titulo = QStringLiteral("FIN - Tarvelo"),
                         .splash =
                             [&] {
                               auto* s = new SplashTeste;
                               QTimer::singleShot(0, s, [&, s] { splashItens = s->itensMostrados(); });
                               return s;
                             },
                         .menuForm = &menuVar,
                         .login =
                             [&tituloLogin](const QString& usuario) {
                               auto* form = new TnFrmLogin(usuario);
                               form->edSenha()->setText(QStringLiteral("s3nha"));
                               QTimer::singleShot(0, form, [&tituloLogin, form] {
                                 tituloLogin = form->windowTitle();
                                 form->Entrar();
                               });
                               return form;
                             }};
  // Polls until the menu's own event loop runs, then ends it.
  QTimer espera;
  int tentativas = 0;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    if (!(menuVar && menuVar->isVisible() && !QApplication::activeModalWidget()) && ++tentativas < 500) return;
    espera.stop();
    menuVisivel = menuVar && menuVar->isVisible();
    titulo = menuVar ? menuVar->windowTitle() : QString();
    // A message of the running program carries the program's title.
    QTimer::singleShot(0, [&] {
      if (QWidget* caixa = QApplication::activeModalWidget()) {
        tituloMensagem = caixa->windowTitle();
        caixa->close();
      }
    });
    Ndialogs::nShowMessage(QStringLiteral("Registro gravado."));
    QApplication::exit(3);
  });
  espera.start(10);
  ProgramOptions opcoes;
  EXPECT_EQ(TnProjetoDesktop::ExecutarProjeto(projeto, opcoes), 3);
  EXPECT_TRUE(menuVisivel);
  EXPECT_EQ(titulo, "FIN - Tarvelo");
  EXPECT_EQ(tituloLogin, "FIN - Tarvelo - Entrar");
  EXPECT_EQ(tituloMensagem, "FIN - Tarvelo");
  EXPECT_EQ(menuVar, nullptr);  // cleared when the loop ends
  EXPECT_EQ(splashItens, (QStringList{"Financeiro", "Contábil", "Fiscal"}));
  EXPECT_EQ(Session::current().nomeUsuario(), "admin");
  // The desktop put its services back.
  EXPECT_EQ(dynamic_cast<ScriptedDialogs*>(&Dialogs::current()), nullptr);
}

}  // namespace
