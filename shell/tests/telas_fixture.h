#pragma once
// The screen walks' fixture: the demo office over the libraries a program
// loads, the dialogs answered and kept, the pictures in the build folder.
#include "ZuliSMenu.h"

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmDireitos.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnParamControle.h>
#include <platform/gui/TnFrmSelecao.h>
#include <platform/gui/TnVisualizadorPdf.h>

#include <platform/actions.h>
#include <platform/demo.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/library.h>
#include <platform/menu.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/rights.h>
#include <platform/runner.h>
#include <platform/schema.h>
#include <platform/selecao_usuario.h>
#include <platform/session.h>
#include <platform/settings.h>
#include <platform/ui_service.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QAction>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Answers every question with its last button (the one Esc gives) and keeps
// every text shown.
class DialogosGravados : public Dialogs {
 public:
  int nMessageDlg(const QString& text, DlgKind, const QStringList& buttons, int) override {
    textos << text;
    return std::max(0, static_cast<int>(buttons.size()) - 1);
  }
  void nShowMessage(const QString& text) override { textos << text; }
  bool nInputQueryListBox(const QString& caption, const QStringList& itens, QString&) override {
    textos << caption;
    escolhas << itens;
    ++perguntas;
    return false;
  }
  std::optional<QString> SolicitarDado(const QString&, const QString& caption, const QString&) override {
    textos << caption;
    ++perguntas;
    return std::nullopt;
  }
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString&) override {
    textos << caption + QStringLiteral(": ") + prompt;
    return std::nullopt;
  }
  std::optional<QString> escolherArquivo(const FileChoice& escolha) override {
    textos << escolha.caption;
    ++perguntas;
    return std::nullopt;
  }
  std::optional<QString> escolherPasta(const QString& caption, const QString&) override {
    textos << caption;
    ++perguntas;
    return std::nullopt;
  }
  std::optional<QString> escolherCertificado(const QStringList&) override { return std::nullopt; }

  inline static QStringList textos;
  inline static QStringList escolhas;  // the entries of the lists offered
  inline static int perguntas = 0;     // prompts that stand for a dialog of their own
};

// "TnKuxDMKuxContaTabelaCtb", "THiroDMEmpresa", "Classe ... não registrada".
bool NomeiaClasse(const QString& texto) {
  static const QRegularExpression classe(QStringLiteral("\\bT[A-Za-z]*(DM|DC|DP|FP|FC|Frm|RR)[A-Z]\\w*|\\bClasse\\b"));
  return texto.contains(classe);
}

using test::PastaTelas;

inline void Fotografar(QWidget& w, const QString& nome) {
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(test::Fotografar(w, nome)) << nome.toStdString();
}

class Telas : public ::testing::Test {
 protected:
  void Abrir(int modulo) {
    test::AbrirBancoTeste();  // one database per process
    Session::current().setModulos({modulo});
    FLoader.loadFor(ProgramNameOfModule(modulo), QStringLiteral(LIBS_DIR));
    ASSERT_FALSE(FLoader.loaded().isEmpty());
    SchemaRegistry::instance().upgrade(nDMConexao());
    if (!Session::temUsuarios()) Session::criarPrimeiroAdministrador("admin", "segredo");
    Session::current().login("admin", "segredo");
    Dialogs::install(std::make_unique<DialogosGravados>());
    UiService::install(std::make_unique<TnDesktopUi>());
    try {
      DemoRegistry::executar();
    } catch (const EClasseNaoRegistrada&) {
      // The general financial program looks at the finance libraries without
      // keeping them, and their demo steps stay behind: the office is there.
    }
    DialogosGravados::textos.clear();
    // Any lookup a button opens is closed again at once.
    QObject::connect(&FFechador, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ++FModaisAbertos;
        modal->close();
      }
    });
    FFechador.start(0);
  }
  void TearDown() override {
    FFechador.stop();
    UiService::install(nullptr);
    Dialogs::install(nullptr);
    DestruirTodosDM();
    FLoader.unloadAll();
  }

  // Opens each entry as the menu does and presses each of its "..." buttons.
  void AbrirTodas(int modulo) {
    Abrir(modulo);
    MenuModel menu;
    menu.build({modulo});
    int abertas = 0;
    for (Action* a : menu.actions().all()) {
      if (a->Tag == TagDireito || !FindClassInfo(a->className())) continue;
      const QString entrada = a->Caption + QStringLiteral(" (") + a->className() + QStringLiteral(")");
      try {
        std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo(a->className(), a), nullptr));
        form->show();
        ++abertas;
        for (QToolButton* botao : form->findChildren<QToolButton*>()) {
          if (botao->text() != QLatin1String("...") || !botao->isEnabled() || !botao->isVisibleTo(form.get())) continue;
          const int antes = FModaisAbertos + DialogosGravados::perguntas;
          botao->click();
          QApplication::processEvents();
          EXPECT_GT(FModaisAbertos + DialogosGravados::perguntas, antes)
              << entrada.toStdString() << ": " << botao->objectName().toStdString() << " opened nothing";
        }
        if (auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get())) cadastro->Cancelar();
      } catch (const std::exception& e) {
        MostrarFalha(entrada, e);
      }
      for (const QString& t : DialogosGravados::textos)
        EXPECT_FALSE(NomeiaClasse(t)) << entrada.toStdString() << " showed: " << t.toStdString();
      DialogosGravados::textos.clear();
    }
    EXPECT_GT(abertas, 10);
  }

  static void MostrarFalha(const QString& entrada, const std::exception& e) {
    const auto* erro = dynamic_cast<const Error*>(&e);
    const QString texto = erro ? erro->mensagem() : QString::fromLocal8Bit(e.what());
    EXPECT_FALSE(NomeiaClasse(texto)) << entrada.toStdString() << " failed: " << texto.toStdString();
  }

  // Each form of the program's menu, shown as the program shows it; `fazer`
  // walks it. A failure while walking names the entry.
  void ParaCadaForm(int modulo, const std::function<void(const QString& entrada, QDialog& form)>& fazer) {
    Abrir(modulo);
    MenuModel menu;
    menu.build({modulo});
    int abertas = 0;
    for (Action* a : menu.actions().all()) {
      if (a->Tag == TagDireito || !FindClassInfo(a->className())) continue;
      const QString entrada = a->Caption + QStringLiteral(" (") + a->className() + QStringLiteral(")");
      std::unique_ptr<QDialog> form;
      try {
        form.reset(TnDesktopUi::CriarFormDono(CriarDMNovo(a->className(), a), nullptr));
      } catch (const std::exception&) {
        continue;  // an entry that does not open here: the walk that opens every entry tells it
      }
      try {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        ++abertas;
        fazer(entrada, *form);
        if (auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get())) cadastro->Cancelar();
      } catch (const std::exception& e) {
        const auto* erro = dynamic_cast<const Error*>(&e);
        ADD_FAILURE() << entrada.toStdString()
                      << " failed: " << (erro ? erro->mensagem() : QString::fromLocal8Bit(e.what())).toStdString();
      }
      DialogosGravados::textos.clear();
    }
    EXPECT_GT(abertas, 10);
  }

  LibraryLoader FLoader;
  QTimer FFechador;
  int FModaisAbertos = 0;
};

}  // namespace
