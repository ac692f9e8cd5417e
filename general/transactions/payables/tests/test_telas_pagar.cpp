// The payables on the screen, offscreen: the register with its tabs and
// buttons, the plan form and the payment receipt; a picture of each for a
// person to look at.
#include "../../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDMKUXContaPagar.h"
#include "KuxDMKUXContaPagarCab.h"
#include "KuxDPDetalhamentoTitulo.h"
#include "screenshot.h"

#include <platform/dialogs.h>
#include <platform/finance/titles.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace platform;

namespace {

// The tests share one bill of 100.00 in two instalments, the first paid and the second open, so
// the register, its tabs and the receipt each have something to show.
class TelasPagar : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    pessoaJuridica(900, "Imobiliária Teste");
    configurarFinanceiro();
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB,"
        " CODIGOCONTA, VALORPAGCAB, PARCELASCAB, DATAVENCTOPAGCAB, TIPOVENCTOCAB, SITUACAOPAG, HISTORICOCAIXACAB,"
        " ORIGEMPAG) values (1, 1, 900, '2027-01-05', 13, 100, 2, '2027-01-31', 0, 2, 'Aluguel', 1)");
    // Instalment 1 has no balance and situation 3; instalment 2 still owes 50 in situation 1. The
    // header's situation 2 stands for the bill as a whole, paid in part.
    for (const auto& [p, venc, saldo, sit] :
         {std::tuple{1, "2027-01-31", "0", 3}, std::tuple{2, "2027-02-28", "50", 1}})
      FConexao->ExecuteDirect(
          "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
          " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, NOMINALPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN) values"
          " (1, 1, ?, ?, '2027-01-05', ?, 50, ?, 50, ?, 13, 900)",
          {p, p, venc, saldo, sit});
    // This payment settles instalment 1 and is the single row from which the receipt is printed.
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARBAIXA (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA,"
        " DATALANCAMENTOBAIXA, VALORBAIXA, HISTORICOBAIXA) values (1, 1, 1, 1, '2027-01-31', 50, 'Aluguel 1/2')");
    UiService::install(std::make_unique<TnDesktopUi>());
  }
  void TearDown() override {
    // The interface service is global, so it is withdrawn before the base fixture goes down and
    // does not reach the next test.
    UiService::install(nullptr);
    kux::TnListaTitulos::GetInstance().Clear();
    ModeloTeste::TearDown();
  }
};

TEST_F(TelasPagar, CadastroComAbasEBotoes) {
  // The form works on this module by reference. Declared first, the module is destroyed last and
  // outlives the form.
  auto dm = CriarDMNovoAs<TnKuxDMKUXContaPagarCab>(QStringLiteral("TnKuxDMKUXContaPagarCab"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  TnFrmCadastro form(*dm);
  form.resize(1100, 750);
  form.show();
  QStringList botoes;
  for (auto* b : form.findChildren<QToolButton*>()) botoes << b->text();
  for (const char* b : {"Integração Contábil", "Gerar Parcelamento", "Replicar conta a pagar"})
    EXPECT_TRUE(botoes.contains(QString::fromUtf8(b))) << b << " " << botoes.join(", ").toStdString();
  QStringList abas;
  // Titles are gathered from each tab widget found in the form, so the test does not depend on
  // which of them holds a tab.
  for (auto* t : form.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) abas << t->tabText(i);
  EXPECT_TRUE(abas.contains("Parcelamento")) << abas.join(", ").toStdString();
  EXPECT_TRUE(abas.contains("Pagamentos")) << abas.join(", ").toStdString();
  EXPECT_TRUE(test::Fotografar(form, "contas_a_pagar"));
}

// Saved from the register's form, a payable's Parcelamento tab shows the
// instalment its save wrote.
TEST_F(TelasPagar, UmaContaGravadaNaTelaMostraSuaParcelaNaAba) {
  auto dm = CriarDMNovoAs<TnKuxDMKUXContaPagarCab>(QStringLiteral("TnKuxDMKUXContaPagarCab"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {1});
  TnFrmCadastro form(*dm);
  form.resize(1366, 768);
  form.show();
  QTest::qWait(20);
  // The new record must be open before values are written to the dataset below.
  form.Incluir();
  Dataset& ds = dm->nClientDataSet;
  const std::pair<const char*, QVariant> valores[] = {{"CODIGOESCRIT", 1},
                                                      {"CODIGOPESSOAFIN", 900},
                                                      {"DATALANCAMENTOPAGCAB", QDate(2027, 1, 6)},
                                                      {"CODIGOCONTA", 13},
                                                      {"HISTORICOCAIXACAB", "Luz"},
                                                      {"TIPOVENCTOCAB", 0},
                                                      {"PARCELASCAB", 1},
                                                      {"DATAVENCTOPAGCAB", QDate(2027, 1, 20)},
                                                      {"VALORPAGCAB", Decimal(80).toVariant()}};
  // Values go to the dataset directly, not through typing, so a control that shows the field is
  // told to take up the new value. The form may have no control for a field, hence the null test.
  for (const auto& [campo, valor] : valores) {
    ds[campo].setValue(valor);
    if (TnCampoControle* c = form.controle(campo)) c->Espelhar();
  }
  // The plan opens on the screen: confirmed as the clerk confirms it.
  QTimer confirmar;
  // Gravar blocks while the plan's modal window is open, so the window can only be answered from a
  // timer that ticks inside its event loop. The cast leaves modal windows of other types alone,
  // and the timer stops first so that a later tick cannot run Executar again.
  QObject::connect(&confirmar, &QTimer::timeout, [&] {
    if (auto* plano = qobject_cast<TnFrmPowerParam*>(QApplication::activeModalWidget())) {
      confirmar.stop();
      plano->Executar();
    }
  });
  // Started before Gravar, since nothing after that call runs until the window has closed.
  confirmar.start(20);
  ASSERT_TRUE(form.Gravar());
  // Had no plan opened, the timer would still be ticking and could act on a later window.
  confirmar.stop();
  // The code is not among the values set above; it is read after the save has given it.
  const int chave = static_cast<int>(ds["CODIGOPAGARCAB"].asInteger());
  ASSERT_EQ(nDMSQLDataSet().PegarQtdRegistro("KUXCONTAPAGAR", "*", "CODIGOESCRIT = 1 and CODIGOPAGARCAB = ?", {chave}),
            1);
  QTabWidget* abas = form.pgcDetalhes();
  ASSERT_NE(abas, nullptr);
  // Starting at -1 tells a missing tab from a tab that is there but has no rows.
  int parcelas = -1;
  for (int i = 0; i < abas->count(); ++i)
    if (abas->tabText(i) == "Parcelamento") {
      // The tab is brought to the front as the clerk would do. Its page is itself a register form
      // with its own module, and that module's dataset is what gets counted.
      abas->setCurrentIndex(i);
      auto* detalhe = qobject_cast<TnFrmCadastro*>(abas->widget(i));
      ASSERT_NE(detalhe, nullptr);
      parcelas = detalhe->dm().nClientDataSet.recordCount();
      EXPECT_EQ(detalhe->dm().nClientDataSet["VALORPAG"].asDecimal(), Decimal(80));
    }
  EXPECT_EQ(parcelas, 1);
  QTest::qWait(20);
  EXPECT_TRUE(test::Fotografar(form, "contas_a_pagar_gravada"));
}

TEST_F(TelasPagar, FormularioDoParcelamento) {
  kux::TnListaTitulos& l = kux::TnListaTitulos::GetInstance();
  l.Clear();
  l.CodigoEscrit = 1;
  l.CodigoPessoaFin = 900;
  l.CodigoConta = 13;
  l.DataEmissao = QDate(2027, 1, 5);
  l.ValorTotal = Decimal(100);
  l.Parcelas = 3;
  l.PrimeiroVencimento = QDate(2027, 1, 31);
  auto plano = CriarDMNovoAs<TnKuxDPDetalhamentoTitulo>(QStringLiteral("TnKuxDPDetalhamentoTitulo"));
  // The rows are worked out before the form is built, so the picture shows the three instalments.
  plano->Executar();
  // The caller owns the dialog. Declared after plano, it is destroyed before the module it shows.
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*plano));
  ASSERT_NE(form, nullptr);
  form->resize(500, 500);
  form->show();
  EXPECT_TRUE(test::Fotografar(*form, "detalhamento_titulos"));
}

TEST_F(TelasPagar, ReciboDoPagamento) {
  // The folder is deleted with this object, so it has to live until the check that the file
  // exists.
  QTemporaryDir pasta;
  auto servico = std::make_unique<PdfReports>();
  // The folder is set before the service is moved away: afterwards servico is null.
  servico->SetPastaRelatorios(pasta.path());
  ReportService::install(std::move(servico));
  // The name in the registry is spelled in mixed case, unlike the C++ class; the string is what
  // finds the module.
  auto baixas = CriarDMNovoAs<TnKuxDMKUXCONTAPAGARBAIXA>(QStringLiteral("TnKuxDMKUXContaPagarBaixa"));
  baixas->AbrirCondicao(QStringLiteral("T_T.CODIGOPAGARCAB = ?"), {1});
  ASSERT_EQ(baixas->nClientDataSet.recordCount(), 1);
  const QString arquivo = baixas->ImprimirRecibo();
  // The service is global and is withdrawn at once. The file stays in the folder, so the checks
  // below still hold.
  ReportService::install(nullptr);
  EXPECT_TRUE(arquivo.endsWith(".pdf")) << arquivo.toStdString();
  EXPECT_TRUE(QFileInfo::exists(arquivo));
}

}  // namespace
