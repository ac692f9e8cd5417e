// Every register the finance (7) and general financial (51) programs list,
// opened on the desktop's path over the demo office with its detail pages:
// a row inserted and cancelled on the register and on each page. A register
// opens clean: no message box on the way, whatever it says. The classes come
// from the program's class list, so registers added later are walked too.
#include "telas_fixture.h"

#include <platform/gui/TnCampoControle.h>

#include <iostream>

namespace {

// The clerk's screen, 1366x768, unless another platform was asked for.
const bool kTela = [] {
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SRCDIR "/tela_1366x768.json");
  return true;
}();

// The fixture's answers, with the message boxes kept apart from the
// questions a register asks on purpose (the office to work in).
class CaixasGravadas : public DialogosGravados {
 public:
  int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons, int padrao) override {
    caixas << text;
    return DialogosGravados::nMessageDlg(text, kind, buttons, padrao);
  }
  void nShowMessage(const QString& text) override {
    caixas << text;
    DialogosGravados::nShowMessage(text);
  }
  inline static QStringList caixas;
};

class Cadastros : public Telas {
 protected:
  void SetUp() override { CaixasGravadas::caixas.clear(); }
  void AbrirSemCaixas(int modulo) {
    Abrir(modulo);
    Dialogs::install(std::make_unique<CaixasGravadas>());
  }

  // What was shown since the last look, named by the step that showed it.
  void SemMensagens(const QString& passo) {
    for (const QString& t : CaixasGravadas::caixas)
      ADD_FAILURE() << passo.toStdString() << " showed: " << t.toStdString();
    CaixasGravadas::caixas.clear();
    DialogosGravados::textos.clear();
  }

  static void Esperar() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  void IncluirECancelar(TnFrmCadastro& form, const QString& passo) {
    QAction* incluir = form.acao(QStringLiteral("actIncluir"));
    if (!incluir || !incluir->isEnabled()) return;
    incluir->trigger();
    Esperar();
    SemMensagens(passo + QStringLiteral(" / Incluir"));
    // Nothing typed: the row goes without a question.
    form.Cancelar();
    Esperar();
    SemMensagens(passo + QStringLiteral(" / Cancelar"));
    ++FInclusoes;
  }

  void Andar(int modulo) {
    AbrirSemCaixas(modulo);
    MenuModel menu;
    menu.build({modulo});
    for (const ClassListing& c : ListarClasses({modulo})) {
      if (c.kind != QLatin1String("DM")) continue;
      const QString entrada = (c.menuPath.isEmpty() ? QStringLiteral("(sem menu)") : c.menuPath) +
                              QStringLiteral(" (") + c.name + QStringLiteral(")");
      std::unique_ptr<QDialog> form;
      try {
        Action* a = menu.actions().find(QStringLiteral("act") + c.name);
        DMPtr<> dm = CriarDMNovo(c.name, a);
        if (!dynamic_cast<TnDMClientDataSet*>(dm.get())) continue;
        form.reset(TnDesktopUi::CriarFormDono(std::move(dm), nullptr));
      } catch (const std::exception& e) {
        MostrarFalha(entrada, e);
        ADD_FAILURE() << entrada.toStdString() << " did not open";
        continue;
      }
      auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get());
      form->show();
      QApplication::setActiveWindow(form.get());
      Esperar();
      SemMensagens(entrada);
      ++FAbertos;
      if (!cadastro) continue;  // a register with a form of its own: opening it is the walk
      IncluirECancelar(*cadastro, entrada);
      // Each detail page on the register's first row.
      if (QTabWidget* paginas = cadastro->pgcDetalhes(); paginas && !cadastro->dm().nClientDataSet.isEmpty()) {
        for (int i = 0; i < paginas->count(); ++i) {
          auto* pagina = qobject_cast<TnFrmCadastro*>(paginas->widget(i));
          if (!pagina) continue;
          paginas->setCurrentIndex(i);
          Esperar();
          const QString passo = entrada + QStringLiteral(" / ") + paginas->tabText(i);
          SemMensagens(passo);
          IncluirECancelar(*pagina, passo);
          ++FDetalhes;
        }
      }
      form->close();
      Esperar();
      SemMensagens(entrada + QStringLiteral(" / Fechar"));
    }
    EXPECT_GT(FAbertos, 10);
    EXPECT_GT(FInclusoes, 10);
    std::cout << FAbertos << " registers opened, " << FInclusoes << " rows inserted and cancelled, " << FDetalhes
              << " detail pages\n";
  }

  int FAbertos = 0;
  int FInclusoes = 0;
  int FDetalhes = 0;
};

TEST_F(Cadastros, EveryRegisterOfTheFinanceProgramOpensInsertsAndCancelsWithoutAMessage) {
  Andar(7);
  EXPECT_GT(FDetalhes, 3);
}

TEST_F(Cadastros, EveryRegisterOfTheGeneralFinancialProgramOpensInsertsAndCancelsWithoutAMessage) { Andar(51); }

// Every field of a register's editor is in sight as the window opens, without
// scrolling or maximising: what is out of sight, by name.
QStringList ForaDeVista(TnFrmCadastro& form) {
  QStringList fora;
  for (TnCampoControle* c : form.findChildren<TnCampoControle*>()) {
    if (!c->editor()->isVisibleTo(&form)) continue;
    // The control belongs to this form, not to one of its pages.
    QWidget* dono = c->editor();
    while (dono && !qobject_cast<TnFrmCadastro*>(dono)) dono = dono->parentWidget();
    if (dono != &form) continue;
    const QRegion visto = c->editor()->visibleRegion();
    if (visto.boundingRect().height() < c->editor()->height()) fora << c->campo().name();
  }
  return fora;
}

// The finance persons: the client page follows the person, its own pages
// (cost centres, segments) follow the client, and the person's fields and the
// client's billing address show without maximising the window.
TEST_F(Cadastros, PersonsAndClientsShowTheirFieldsAndPagesAsTheyOpen) {
  AbrirSemCaixas(7);
  MenuModel menu;
  menu.build({7});
  for (const char* classe : {"TDabuDMPESSOA", "THiroDMCliente"}) {
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(
        CriarDMNovo(classe, menu.actions().find(QStringLiteral("act") + QLatin1String(classe))), nullptr));
    auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get());
    ASSERT_NE(cadastro, nullptr) << classe;
    form->show();
    QApplication::setActiveWindow(form.get());
    Esperar();
    SemMensagens(QLatin1String(classe));
    ASSERT_FALSE(cadastro->dm().nClientDataSet.isEmpty()) << classe;
    // The client's many fields scroll above its pages; the person's few show whole.
    if (QLatin1String(classe) == QLatin1String("TDabuDMPESSOA"))
      EXPECT_EQ(ForaDeVista(*cadastro), QStringList()) << ForaDeVista(*cadastro).join(u',').toStdString();
    QTabWidget* paginas = cadastro->pgcDetalhes();
    QStringList titulos;
    for (int i = 0; i < paginas->count(); ++i) {
      titulos << paginas->tabText(i);
      paginas->setCurrentIndex(i);
      Esperar();
      SemMensagens(QLatin1String(classe) + QStringLiteral(" / ") + paginas->tabText(i));
      auto* pagina = qobject_cast<TnFrmCadastro*>(paginas->widget(i));
      if (!pagina) continue;
      pagina->Incluir();
      Esperar();
      test::Fotografar(*form, QStringLiteral("%1 - %2").arg(QLatin1String(classe), paginas->tabText(i)),
                       QStringLiteral("cadastros"));
      // The addresses' pages show all their fields; the client's data page scrolls.
      if (paginas->tabText(i).startsWith(QStringLiteral("Endereço")))
        EXPECT_EQ(ForaDeVista(*pagina), QStringList()) << classe << " / " << paginas->tabText(i).toStdString() << ": "
                                                       << ForaDeVista(*pagina).join(u',').toStdString();
      pagina->Cancelar();
      SemMensagens(QLatin1String(classe) + QStringLiteral(" / ") + paginas->tabText(i) + QStringLiteral(" / Incluir"));
    }
    const QString esperada = QLatin1String(classe) == QLatin1String("TDabuDMPESSOA")
                                 ? QStringLiteral("Cliente")
                                 : QStringLiteral("Endereço de Cobrança");
    EXPECT_TRUE(titulos.contains(esperada)) << titulos.join(u',').toStdString();
    form->close();
  }
}

}  // namespace
