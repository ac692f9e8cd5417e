// The desk and the transaction page on the screen, offscreen: a payment typed
// into the grids' cells and saved by the balancing value, the totals'
// colours and the tool buttons; a picture of each for a person to look at.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "../forms/KuxFPAreaTrabalho.h"
#include "../forms/KuxFrmTransacao.h"
#include "KuxDPAreaTrabalho.h"
#include "KuxDPTransacao.h"
#include "screenshot.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/ui_service.h>
#include <platform/dialogs.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QApplication>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <QToolButton>

using namespace platform;
using Lista = TnKuxDPTransacao::Lista;

namespace {

class TelasTransacao : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    Settings::current().setValue(QStringLiteral("produto"), 0);
    test::EntrarComoAdministrador();
    configurarFinanceiro();
    if (!TnSelecao::GetInstance().nSelecao.has("CODIGOESCRIT"))
      TnSelecao::GetInstance().nSelecao.add("CODIGOESCRIT", QMetaType(QMetaType::Int), 1);
    TnSelecao::GetInstance().nSelecao.setValue("CODIGOESCRIT", 1);
  }
  void TearDown() override {
    Session::current().logout();
    Settings::current().remove(QStringLiteral("produto"));
    ModeloTeste::TearDown();
  }
  // Types a cell as the grid's editor commits it.
  static void digitar(QTableView& g, const QString& campo, const QString& texto) {
    QAbstractItemModel& m = *g.model();
    int col = -1;
    for (int c = 0; c < m.columnCount(); ++c)
      if (m.headerData(c, Qt::Horizontal).toString() == campo) col = c;
    ASSERT_GE(col, 0) << campo.toStdString();
    const int linha = std::max(0, m.rowCount() - 1);
    ASSERT_TRUE(m.flags(m.index(linha, col)) & Qt::ItemIsEditable) << campo.toStdString();
    ASSERT_TRUE(m.setData(m.index(linha, col), texto, Qt::EditRole)) << campo.toStdString();
  }
};

TEST_F(TelasTransacao, APaymentTypedInTheDeskIsSavedByItsBalancingValue) {
  auto area = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*area));
  auto* mesa = dynamic_cast<TnKuxFPAreaTrabalho*>(form.get());
  ASSERT_NE(mesa, nullptr);
  form->show();
  EXPECT_FALSE(mesa->Botao("btnExTransacao")->isVisible());
  mesa->Botao("btnExPagamento")->click();
  ASSERT_EQ(mesa->pgAreaTrabalho()->count(), 1);
  EXPECT_EQ(mesa->pgAreaTrabalho()->tabText(0), kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(2));
  auto* pagina = mesa->pgAreaTrabalho()->widget(0)->findChild<TnKuxFrmTransacao*>();
  ASSERT_NE(pagina, nullptr);
  auto& transacao = CriarDMAs<TnKuxDPTransacao>("TnKuxDPTransacao", "DPAreaTrabalho");
  QTest::qWait(20);

  digitar(*pagina->DbgOrigem(), "Conta", "Aluguel");
  digitar(*pagina->DbgOrigem(), "Valor Operação", "1.250,00");
  EXPECT_EQ(pagina->findChild<QLineEdit*>("EdtTotalOrigem")->text(), "1.250,00");
  EXPECT_EQ(pagina->findChild<QLineEdit*>("EdtTotal")->styleSheet(), "color: #ff0000;");
  transacao.Linhas().CdsOrigem.cancel();  // the empty row the value's Enter opened
  QTest::keyClick(pagina->DbgOrigem(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(transacao.Linhas().ListaAtiva(), Lista::Destinos);
  // The empty destinations get their line by keyboard.
  QTest::keyClick(pagina->DbgDestino(), Qt::Key_Insert);
  EXPECT_EQ(transacao.Linhas().CdsDestino.state(), DataSetState::Insert);
  EXPECT_EQ(pagina->DbgDestino()->model()->rowCount(), 1);
  digitar(*pagina->DbgDestino(), "Conta", "4");
  EXPECT_EQ(pagina->findChild<QLineEdit*>("EdtTotal")->styleSheet(), "color: #008000;");
  pagina->DbgDestino()->resizeColumnsToContents();
  form->resize(1100, 700);
  EXPECT_TRUE(test::Fotografar(*form, "area_trabalho_pagamento"));
  digitar(*pagina->DbgDestino(), "Valor Operação", "1.250,00");
  EXPECT_EQ(linhas("select CODIGOCONTA, VALORCAIXA from KUXCAIXA order by 1"),
            (QStringList{"4|1250.00", "13|1250.00"}));
  EXPECT_TRUE(divergencias().isEmpty());
  // Back at a new payment: totals black, delete off.
  EXPECT_EQ(pagina->findChild<QLineEdit*>("EdtTotalOrigem")->text(), "0,00");
  EXPECT_FALSE(pagina->Acao("Excluir Transação")->isEnabled());

  // Opened again by its code, as the ledger opens it.
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0).toInt();
  transacao.npqPowerParam.Param("pCodigoAcerto").SetAsInteger(codigo);
  transacao.Executar();
  EXPECT_TRUE(pagina->Acao("Excluir Transação")->isEnabled());
  EXPECT_EQ(transacao.Linhas().CdsOrigem["DESCRCONTA"].asString(), "Aluguel");
  EXPECT_EQ(pagina->DbgOrigem()->model()->index(0, 1).data().toString(), "Aluguel");
  EXPECT_TRUE(pagina->findChild<QLabel*>("LblTransacao")->text().startsWith("Escritório: 1 | Operação: Pagamento"));
  pagina->DbgOrigem()->resizeColumnsToContents();
  EXPECT_TRUE(test::Fotografar(*form, "area_trabalho_transacao_gravada"));
  form.reset();
  area.reset();
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
}

// The payables picker opens from the page's button and its shortcut, before
// and after a run of the page, as a clerk reaches it on the desk.
TEST_F(TelasTransacao, ThePayablesPickerOpensFromTheButtonAndItsShortcut) {
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (3, 'Fornecedor Três', '1')");
  FConexao->ExecuteDirect(
      "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA, VALORPAGCAB,"
      " PARCELASCAB) values (1, 5, 3, 13, 300, 1)");
  FConexao->ExecuteDirect(
      "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
      " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG) values"
      " (1, 5, 1, 1, ?, ?, 300, 300, 1, 13, 3, 'ALUGUEL-1')",
      {QDate::currentDate().addDays(-5), QDate::currentDate()});
  auto roteiro = std::make_unique<ScriptedDialogs>();
  ScriptedDialogs* dialogos = roteiro.get();
  DialogsGuard guarda(std::move(roteiro));
  UiService::install(std::make_unique<TnDesktopUi>());
  const auto semTela = qScopeGuard([] { UiService::install(nullptr); });
  auto area = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*area));
  auto* mesa = dynamic_cast<TnKuxFPAreaTrabalho*>(form.get());
  ASSERT_NE(mesa, nullptr);
  form->resize(1366, 768);
  form->show();
  QApplication::setActiveWindow(form.get());
  mesa->Botao("btnExPagamento")->click();
  auto* pagina = mesa->pgAreaTrabalho()->widget(0)->findChild<TnKuxFrmTransacao*>();
  ASSERT_NE(pagina, nullptr);
  QTest::qWait(20);
  QStringList titulos;
  int abertos = 0;
  const auto abrir = [&](const std::function<void()>& pedir) {
    // The picker is modal: what it shows is read, then it is closed.
    QTimer fechar;
    QObject::connect(&fechar, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      fechar.stop();
      ++abertos;
      titulos << modal->windowTitle();
      // It stays open on the payables it offers.
      auto* grade = qobject_cast<TnFrmPowerParamGrid*>(modal);
      EXPECT_TRUE(grade && grade->nDBGrid()->model()->rowCount() == 1) << abertos;
      EXPECT_TRUE(test::Fotografar(*modal, QStringLiteral("transacao_titulos_pagar_%1").arg(abertos)));
      modal->close();
    });
    fechar.start(20);
    const int antes = abertos;
    pedir();
    // A shortcut clicks its button a moment later.
    for (int i = 0; i < 100 && abertos == antes; ++i) QTest::qWait(20);
  };
  QToolButton* botao = pagina->Acao("Títulos");
  ASSERT_NE(botao, nullptr);
  EXPECT_TRUE(botao->isEnabled());
  const auto atalho = [&] {
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Focus in the grid, which edits on any key.
    pagina->DbgOrigem()->setFocus();
    QTest::keyClick(pagina->DbgOrigem(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
  };
  abrir([&] { botao->click(); });
  abrir(atalho);
  pagina->Executar();
  EXPECT_EQ(botao->text(), "Contas a Pagar");
  abrir([&] { botao->click(); });
  abrir(atalho);
  EXPECT_EQ(abertos, 4) << titulos.join(", ").toStdString();
  EXPECT_EQ(titulos, QStringList(4, "Contas a Pagar"));
  EXPECT_TRUE(dialogos->shownMessages().isEmpty()) << dialogos->shownMessages().join(", ").toStdString();
  form.reset();
  area.reset();
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
}

}  // namespace
