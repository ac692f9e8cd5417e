// The desktop start: splash, login, the menu built and shown, the event loop.
#include <platform/gui/TnFrmFalhaBanco.h>
#include <platform/gui/TnFrmLogin.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnFrmSplashTarvelo.h>
#include <platform/gui/TnProjetoDesktop.h>

#include <platform/dialogs.h>
#include <platform/session.h>

#include "screenshot.h"
#include "test_database.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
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

// A database the desktop cannot open is told in a window, which lets the
// clerk go on with another one: a new one, made after its question.
TEST(ProjetoDesktop, ADatabaseThatDoesNotOpenIsToldInAWindowThatOffersAnother) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const QString alheio = pasta.filePath("alheio.fdb");
  ConnectionSettings s;
  s.path = alheio;
  s.user = QStringLiteral("SYSDBA");
  s.gravacaoForcada = false;
  {
    TnDMConexao outro;
    outro.open(s);
    outro.ExecuteDirect(QStringLiteral("create table PEDIDO (NUMERO integer)"));
    outro.ExecuteDirect(QStringLiteral("insert into PEDIDO values (7)"));
  }
  const QString novo = pasta.filePath("novo.fdb");
  QString motivo, titulo, pergunta;
  bool fotografada = false, login = false;
  TnProjetoDesktop::Registrar({.titulo = QStringLiteral("FIN - Tarvelo"), .login = [&login](const QString& usuario) {
                                 auto* form = new TnFrmLogin(usuario);
                                 QTimer::singleShot(0, form, [&login, form] {
                                   login = true;
                                   form->reject();
                                 });
                                 return form;
                               }});
  QTimer espera;
  int voltas = 0;
  QObject::connect(&espera, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* janela = qobject_cast<TnFrmFalhaBanco*>(w); janela && motivo.isEmpty()) {
        motivo = janela->lblMotivo()->text();
        titulo = janela->windowTitle();
        fotografada = test::Fotografar(*janela, QStringLiteral("falha_banco"));
        janela->edBanco()->setText(novo);
        janela->btnAbrir()->click();
      } else if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && pergunta.isEmpty()) {
        pergunta = caixa->text();
        for (QAbstractButton* b : caixa->buttons())
          if (b->text() == QStringLiteral("Criar")) b->click();
      } else if (++voltas > 3000) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();  // a window no one expected ends the run
      }
    }
  });
  espera.start(10);
  // A module that no library beside the test serves: the platform's steps alone.
  ProjectRunner runner;
  const int rc =
      runner.ExecutarProjeto({QStringLiteral("FIN - Tarvelo"), Modulo::Zuli},
                             {QStringLiteral("--database"), alheio, QStringLiteral("--module"), QStringLiteral("54")});
  espera.stop();
  EXPECT_EQ(rc, 0);  // the login cancelled
  EXPECT_TRUE(runner.falhaMostrada());
  EXPECT_TRUE(motivo.startsWith("O banco de dados " + alheio + " não é um banco do Zuli")) << motivo.toStdString();
  EXPECT_EQ(titulo, "FIN - Tarvelo - Banco de dados");
  EXPECT_TRUE(fotografada);
  EXPECT_EQ(pergunta, "O banco de dados " + novo +
                          " não existe. Deseja criar um banco de dados novo, vazio, nesse "
                          "caminho?");
  EXPECT_TRUE(login);
  EXPECT_TRUE(QFile::exists(novo));
  nDMConexao().close();
  TnDMConexao outro;
  s.criarSeFaltar = false;
  outro.open(s);
  TnDMSQLDataSet ds(outro);
  EXPECT_EQ(ds.PegarQtdRegistro(QStringLiteral("PEDIDO"), QStringLiteral("NUMERO"), QString()), 1);
  EXPECT_FALSE(ds.PegarTemRegistro(QStringLiteral("RDB$RELATIONS"), QStringLiteral("RDB$RELATION_NAME"),
                                   QStringLiteral("RDB$RELATION_NAME = 'ZULI_SCHEMA'")));
}

}  // namespace
