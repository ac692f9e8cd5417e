// The receivables on the screen, offscreen: the register with its three tabs
// and buttons, the plan abandoned on its form, and module 51's selection
// dialog; a picture of each for a person to look at.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDMKuxContaReceberCab.h"
#include "KuxDMSelecao.h"
#include "screenshot.h"

#include <platform/dialogs.h>
#include <platform/finance/titles.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmSelecao.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QTableView>
#include <QMap>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace platform;

namespace {

// Each case starts from one stored header of 100 in two instalments, the first partly received,
// with the desktop forms installed so that modal dialogs really open.
class TelasReceber : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    // Cleared so that the guarantor inserted below is the only one.
    FConexao->ExecuteDirect("delete from KUXCONTARECEBERFIADOR");
    // Client 900 comes before the header, instalments and guarantor that name it.
    pessoaJuridica(900, "Construtora Teste");
    configurarFinanceiro();
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN, DATALANCAMENTORECCAB,"
        " DATAENTRADARECCAB, TIPODOCCAB, CODIGOCONTA, VALORRECCAB, PARCELASCAB, DATAVENCTORECCAB, TIPOVENCTOCAB,"
        " HISTORICOCAIXACAB, ORIGEMREC) values (1, 1, 900, '2028-01-05', '2028-01-05', 3, 10, 100, 2,"
        " '2028-01-31', 0, 'Venda em promissórias', 1)");
    // Two instalments of 50. The first has a balance of 20 because the receipt of 30 below is
    // already taken off it (50 - 30); the second still owes its full 50. Their SITUACAOREC values
    // differ accordingly, 2 and 1.
    for (const auto& [p, venc, saldo, sit] :
         {std::tuple{1, "2028-01-31", "20", 2}, std::tuple{2, "2028-02-29", "50", 1}})
      FConexao->ExecuteDirect(
          "insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, PARCELAREC,"
          " DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC, NOMINALREC, SITUACAOREC, CODIGOCONTA,"
          " CODIGOPESSOAFIN) values (1, 1, ?, ?, '2028-01-05', ?, 50, ?, 50, ?, 10, 900)",
          {p, p, venc, saldo, sit});
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, HISTORICOBAIXA) values (1, 1, 1, 1, '2028-01-31', 30, 'Parte da 1/2')");
    FConexao->ExecuteDirect(
        "insert into KUXCONTARECEBERFIADOR (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN) values (1, 1, 900)");
    // Installed last, once the data is in place. TearDown removes it first, so no form can open
    // while the base fixture cleans up.
    UiService::install(std::make_unique<TnDesktopUi>());
  }
  void TearDown() override {
    UiService::install(nullptr);
    // The title list is shared by the whole program; emptied so that the next case does not find
    // this one's titles.
    kux::TnListaTitulos::GetInstance().Clear();
    ModeloTeste::TearDown();
  }
  // A new header on the form: client 900's invoice of 100,00 in three
  // instalments from 31/01/2028, posted by the case.
  static void digitarCabecalho(Dataset& ds) {
    // Leaves the dataset in insert state with nothing written. The cases go on from here in two
    // ways, by posting the dataset or by saving through the form.
    ds.append();
    ds["CODIGOESCRIT"].setValue(1);
    ds["CODIGOPESSOAFIN"].setValue(900);
    ds["DATALANCAMENTORECCAB"].setValue(QDate(2028, 1, 5));
    ds["TIPODOCCAB"].setValue(1);
    ds["CODIGOCONTA"].setValue(10);
    ds["TIPOVENCTOCAB"].setValue(0);
    ds["PARCELASCAB"].setValue(3);
    ds["DATAVENCTORECCAB"].setValue(QDate(2028, 1, 31));
    // Built from text as a Decimal, so the amount is exact and does not pass through a
    // floating-point number.
    ds["VALORRECCAB"].setValue(Decimal::fromString("100.00").toVariant());
  }
};

TEST_F(TelasReceber, CadastroComTresAbasEBotoes) {
  auto dm = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  // The condition loads the stored header before the form exists, so the button states read below
  // are those of an existing record.
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  TnFrmCadastro form(*dm);
  form.resize(1100, 800);
  form.show();
  QStringList botoes;
  // Keyed by caption, so if two buttons shared a text the last one found would decide.
  QMap<QString, bool> habilitados;
  for (auto* b : form.findChildren<QToolButton*>()) {
    botoes << b->text();
    habilitados[b->text()] = b->isEnabled();
  }
  // Presence is checked first because habilitados.value gives false for a caption it does not
  // know: a missing "Gerar Parcelamento" would otherwise pass as a disabled one.
  for (const char* b : {"Gerar Parcelamento", "Imprimir Boletos/Promissórias", "Integração Contábil"})
    EXPECT_TRUE(botoes.contains(QString::fromUtf8(b))) << b << " " << botoes.join(", ").toStdString();
  // A promissory header with its instalments: printed, not planned again.
  EXPECT_FALSE(habilitados.value("Gerar Parcelamento"));
  EXPECT_TRUE(habilitados.value(QString::fromUtf8("Imprimir Boletos/Promissórias")));
  // Captions are gathered from every tab widget in the form, so the check does not depend on how
  // the pages are nested.
  QStringList abas;
  for (auto* t : form.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) abas << t->tabText(i);
  for (const char* a : {"Parcelamento", "Recebimentos", "Fiador"})
    EXPECT_TRUE(abas.contains(QString::fromUtf8(a))) << a << " " << abas.join(", ").toStdString();
  EXPECT_TRUE(test::Fotografar(form, "contas_a_receber"));
}

// The plan form closed without confirming: nothing written, still inserting.
TEST_F(TelasReceber, PlanoAbandonadoNaoGravaEContinuaInserindo) {
  auto dm = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  TnFrmCadastro form(*dm);
  form.show();
  Dataset& ds = dm->nClientDataSet;
  digitarCabecalho(ds);
  bool fotografado = false;
  // Posting opens the plan as a modal dialog and does not return until it closes. The timer keeps
  // firing in the dialog's own event loop, which is the one place from which the test can close
  // it.
  QTimer fechar;
  fechar.setInterval(50);
  QObject::connect(&fechar, &QTimer::timeout, [&] {
    // Until the dialog is up there is no active modal widget, and the tick does nothing.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      fotografado = test::Fotografar(*d, "contas_a_receber_parcelamento");
      // Ends the modal loop; the picture must be taken before this.
      d->reject();
    }
  });
  fechar.start();
  // Giving up the plan surfaces as EAbort from the post, not as an ordinary return.
  EXPECT_THROW(ds.post(), EAbort);
  fechar.stop();
  EXPECT_TRUE(fotografado);
  // The dataset stays in insert state, so what was typed is not lost. The counts below are still
  // those of SetUp: one header and two instalments.
  EXPECT_EQ(ds.state(), DataSetState::Insert);
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBERCAB").value(0), "1");
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER").value(0), "2");
  // Leaves insert state before the form and the module are destroyed.
  ds.cancel();
}

// A header typed on the form, its plan confirmed on the plan's form: the
// instalments page shows the new instalments at once.
TEST_F(TelasReceber, PlanoConfirmadoMostraAsParcelasNaPagina) {
  auto dm = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  TnFrmCadastro form(*dm);
  form.resize(1100, 800);
  form.show();
  Dataset& ds = dm->nClientDataSet;
  digitarCabecalho(ds);
  // Saving blocks on the plan's dialog, so the confirmation has to come from a timer running
  // inside it.
  QTimer confirmar;
  confirmar.setInterval(50);
  QObject::connect(&confirmar, &QTimer::timeout, [&] {
    // The caption may hold a '&' marking its shortcut letter, so it is taken out before comparing.
    // The return right after the click matters: the click can close the dialog, and the list of
    // its buttons must not be walked any further.
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      for (auto* b : d->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == QLatin1String("Confirmar")) {
          b->click();
          return;
        }
  });
  confirmar.start();
  // Saved through the form, as a user would do it, where the case above posts the dataset
  // directly.
  ASSERT_TRUE(form.Gravar());
  confirmar.stop();
  // The test does not know the new header's code and takes the highest one, SetUp's header being
  // number 1.
  const int cab = linhas("select max(CODIGORECEBERCAB) from KUXCONTARECEBERCAB").value(0).toInt();
  EXPECT_EQ(linhas("select count(*) from KUXCONTARECEBER where CODIGORECEBERCAB = ?", {cab}).value(0), "3");
  // Moves to the new header before the page is read, so that the rows counted belong to it and not
  // to the header of SetUp.
  ASSERT_TRUE(dm->LocalizarChave({1, cab}));
  QApplication::processEvents();
  // Stays at -1 when no grid is found, which tells a missing page from an empty one. If the page
  // holds several grids, the one with most rows counts.
  int linhasNaPagina = -1;
  for (auto* t : form.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i)
      if (t->tabText(i) == QLatin1String("Parcelamento"))
        for (auto* v : t->widget(i)->findChildren<QTableView*>())
          if (v->model()) linhasNaPagina = std::max(linhasNaPagina, v->model()->rowCount());
  EXPECT_EQ(linhasNaPagina, 3);
  EXPECT_TRUE(test::Fotografar(form, "contas_a_receber_nova"));
}

// "Integração Contábil" shows the accounting module's form over the header.
TEST_F(TelasReceber, IntegracaoContabilAbreOModuloDeContabilizacao) {
  auto dm = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  // The inserts below read the current header's code, date and value, so there must be one.
  ASSERT_FALSE(dm->nClientDataSet.isEmpty());
  // The header's generated entry, through its link row.
  FConexao->ExecuteDirect(
      "insert into KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOORIGLCTOCTB,"
      " CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB, CONTADEBITO, CONTACREDITO, VALORLCTOCTB)"
      " values (9001, 1, 1, 1, 'FN', 'x', 0, ?, ?, 11201, 31010, ?)",
      {QStringLiteral("CR %1").arg(dm->nClientDataSet["CODIGORECEBERCAB"].asInteger()),
       dm->nClientDataSet["DATALANCAMENTORECCAB"].value(), dm->nClientDataSet["VALORRECCAB"].value()});
  // The link refers to entry 9001, which therefore has to be inserted first. For header 1 that
  // entry's document reads "CR 1".
  FConexao->ExecuteDirect(
      "insert into KUXCONTARECEBERCABCTB (CODIGOESCRIT, CODIGORECEBERCAB, KUXCHAVELCTOCTB) values (1, ?, 9001)",
      {dm->nClientDataSet["CODIGORECEBERCAB"].value()});
  TnFrmCadastro form(*dm);
  form.show();
  bool mostrado = false;
  // Distinguishes a dialog without a grid, -1, from a grid without rows, 0.
  int linhasGrade = -1;
  QTimer fechar;
  fechar.setInterval(50);
  QObject::connect(&fechar, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      // The rows are counted before the dialog is rejected, as the grid may not outlive it.
      if (auto* grade = d->findChild<QTableView*>(); grade && grade->model()) linhasGrade = grade->model()->rowCount();
      mostrado = test::Fotografar(*d, "contas_a_receber_integracao_contabil");
      d->reject();
    }
  });
  fechar.start();
  // Returns only after the timer has closed the dialog, so both results are set by the time they
  // are checked.
  dm->ExibirIntegracaoContabil();
  fechar.stop();
  EXPECT_TRUE(mostrado);
  EXPECT_EQ(linhasGrade, 1);
  // The link goes before the entry it points to.
  FConexao->ExecuteDirect("delete from KUXCONTARECEBERCABCTB");
  FConexao->ExecuteDirect("delete from KUXLCTOCTB where KUXCHAVELCTOCTB = 9001");
}

TEST_F(TelasReceber, SelecaoDoModulo51) {
  // The dynamic_cast on the address shows that module 51 gets its own selection class; with
  // another class it gives nullptr and the test stops.
  TnDMSelecao& selecao = TnSelecao::GetInstance(Modulo::nKux);
  ASSERT_NE(dynamic_cast<TnKuxDMSelecao*>(&selecao), nullptr);
  TnFrmSelecao form(selecao, {"CodigoEscrit"});
  form.show();
  ASSERT_NE(form.editor("CodigoEscrit"), nullptr);
  // The form was asked for CodigoEscrit alone, so a field under another name must have no editor.
  EXPECT_EQ(form.editor("CODIGOESCRITORIO"), nullptr);
  EXPECT_TRUE(test::Fotografar(form, "selecao_modulo_51"));
  // Drops the shared selection so that later cases build their own.
  TnSelecao::reset();
}

}  // namespace
