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
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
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
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO) values (1, '2026-01-01', "
        "'0')");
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
  transacao.CdsOrigem.cancel();  // the empty row the value's Enter opened
  QTest::keyClick(pagina->DbgOrigem(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(transacao.ListaAtiva(), Lista::Destinos);
  transacao.CdsDestino.append();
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
  EXPECT_EQ(transacao.CdsOrigem["DESCRCONTA"].asString(), "Aluguel");
  EXPECT_EQ(pagina->DbgOrigem()->model()->index(0, 1).data().toString(), "Aluguel");
  EXPECT_TRUE(pagina->findChild<QLabel*>("LblTransacao")->text().startsWith("Escritório: 1 | Operação: Pagamento"));
  pagina->DbgOrigem()->resizeColumnsToContents();
  EXPECT_TRUE(test::Fotografar(*form, "area_trabalho_transacao_gravada"));
  form.reset();
  area.reset();
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
}

}  // namespace
