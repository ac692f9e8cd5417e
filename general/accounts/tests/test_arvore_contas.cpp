// The chart's tree lookup forms and the cost-centre register's import button, offscreen.
#include "fixture_contas.h"

#include "KuxFCCentroCusto.h"
#include "KuxFCConta.h"

#include <platform/gui/TnDesktopUi.h>

#include <platform/dialogs.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QAction>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using namespace platform;

class ArvoreContas : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    configurarMascaras();
  }
  // Each node as "classification text" indented by its depth, in tree order.
  static QStringList desenho(const QAbstractItemModel& m, const QModelIndex& pai = {}, int nivel = 0) {
    QStringList out;
    for (int r = 0; r < m.rowCount(pai); ++r) {
      const QModelIndex i = m.index(r, 0, pai);
      out << QString(nivel * 2, ' ') + i.data().toString().section(' ', 0, 0);
      out << desenho(m, i, nivel + 1);
    }
    return out;
  }
  static QModelIndex no(const QTreeView& t, const QString& classif) {
    const QModelIndexList achados = t.model()->match(t.model()->index(0, 0), Qt::DisplayRole, classif + " ", 1,
                                                     Qt::MatchStartsWith | Qt::MatchRecursive);
    return achados.value(0);
  }
};

TEST_F(ArvoreContas, PlanTreePicksOnlyDetailAccounts) {
  conta(1, 1, "1", 0, "Ativo");
  conta(2, 1, "1.01", 0, "Circulante");
  conta(3, 2, "1.01.001", 1, "Caixa");
  conta(4, 2, "1.01.002", 4, "Banco");
  conta(5, 1, "2", 0, "Passivo");
  auto consulta = CriarDMNovoAs<TnDMLookup>("TnKuxDCKUXCONTA");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, {4}));
  auto* arvore = dynamic_cast<TnKuxFCConta*>(form.get());
  ASSERT_NE(arvore, nullptr);
  QTreeView& t = *arvore->trvConsulta();
  EXPECT_EQ(desenho(*t.model()), (QStringList{"1", "  1.01", "    1.01.001", "    1.01.002", "2"}));
  EXPECT_EQ(t.currentIndex(), no(t, "1.01.002"));  // starts on the current link
  EXPECT_TRUE(t.currentIndex().data().toString().endsWith("Banco"));

  t.setCurrentIndex(no(t, "1.01"));
  t.collapseAll();
  QTest::keyClick(&t, Qt::Key_Return);  // a title opens, it is not chosen
  EXPECT_EQ(form->result(), 0);
  EXPECT_TRUE(t.isExpanded(no(t, "1.01")));

  t.setCurrentIndex(no(t, "1.01.001"));
  QTest::keyClick(&t, Qt::Key_Return);
  EXPECT_EQ(form->result(), 1);
  EXPECT_EQ(consulta->ValorEscolhido("CODIGOCONTA").toInt(), 3);

  // The standard plan's and the cash lookups open on the same tree.
  for (const char* outra : {"TnKuxDCKuxContaPlanoPadrao", "TnKuxDCKUXCONTAMovCaixa"}) {
    auto dm = CriarDMNovoAs<TnDMLookup>(outra);
    std::unique_ptr<QDialog> f(TnDesktopUi::CriarFormConsulta(*dm, {}));
    EXPECT_NE(dynamic_cast<TnKuxFCConta*>(f.get()), nullptr) << outra;
  }
}

TEST_F(ArvoreContas, CostCentresOrderedByCodeBecomeATree) {
  centro(1, 2, "1.02");  // read before its parent: the lookup orders by code
  centro(2, 1, "1");
  centro(3, 2, "1.01");
  auto consulta = CriarDMNovoAs<TnDMLookup>("TnKuxDCKUXCENTROCUSTO");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, {}));
  auto* arvore = dynamic_cast<TnKuxFCCentroCusto*>(form.get());
  ASSERT_NE(arvore, nullptr);
  QTreeView& t = *arvore->trvConsulta();
  EXPECT_EQ(desenho(*t.model()), (QStringList{"1", "  1.01", "  1.02"}));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  t.expandAll();
  const QPoint ponto = t.visualRect(no(t, "1.02")).center();
  // A view takes a double click on the row the press landed on.
  QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, ponto);
  QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, ponto);
  EXPECT_EQ(form->result(), 1);
  EXPECT_EQ(consulta->ValorEscolhido("CODIGOCENTROCUSTO").toInt(), 1);
}

TEST_F(ArvoreContas, F6OnTheCentresRegisterImportsFromAccounting) {
  FConexao->ExecuteDirect(
      "insert into CENTROCUSTO (CODIGOEMPRESA, CODIGOCENTROCUSTO, TIPOCENTROCUSTO,"
      " CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) values (3, 1, 1, '1', 'Matriz')");
  DMPtr<> dm = CriarDMNovo("TnKuxDMKUXCENTROCUSTO");
  auto& cadastro = dynamic_cast<TnDMClientDataSet&>(*dm);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(cadastro));
  ASSERT_NE(form, nullptr);
  auto* botao = form->findChild<QAction*>("btnImportarCentroCusto");
  ASSERT_NE(botao, nullptr);
  EXPECT_EQ(botao->text(), "Importar Dados da Contabilidade");
  EXPECT_EQ(botao->shortcut(), QKeySequence(Qt::Key_F6));
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Selecione a Empresa", "3");
  botao->trigger();
  EXPECT_EQ(cadastro.nClientDataSet.recordCount(), 1);
}
