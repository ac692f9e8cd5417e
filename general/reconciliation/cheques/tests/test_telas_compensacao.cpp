// The cheque page offscreen: the search fills the cheques, Enter marks one
// in green, the history below follows the current cheque; a picture.
#include "../KuxDPCompensacaoCheque.h"
#include "../forms/KuxFrmCompensacaoCheque.h"
#include "screenshot.h"
#include "test_database.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/registry.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TelaCompensacao : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::EntrarComoAdministrador();
    for (const char* t : {"CHEQUEDETALHE", "KUXCHEQUE"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (5, 'Padaria Bom Gosto',"
        " '00000000005') matching (CODIGOPESSOAFIN)");
    for (int c : {1, 2, 3}) {
      FConexao->ExecuteDirect(
          "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, NUMEROCHEQUE,"
          " DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO, STATUSCHEQUE)"
          " values (1, ?, 341, 1, ?, ?, 'Escritório Modelo', ?, 2, '45012', '3', ?, 1)",
          {c, 850100 + c, QDate(2026, 12, 1), QString::number(100 * c) + ".50", QDate(2026, 12, 4 + 10 * (c - 1))});
      FConexao->ExecuteDirect(
          "insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOPESSOAFIN, DATADETALHE,"
          " STATUSCHEQUE, HISTORICODETALHE) values (1, ?, 1, 5, ?, 1, ?)",
          {c, QDate(2026, 12, 1), QStringLiteral("Cheque recebido na data 01/12/2026 (%1)").arg(c)});
    }
    kux::TCompensacaoCheque::GetInstance().Clear();
  }
};

TEST_F(TelaCompensacao, EnterMarksInGreenAndTheHistoryFollowsTheCheque) {
  auto dp = CriarDMNovoAs<TnKuxDPCompensacaoCheque>("TnKuxDPCompensacaoCheque");
  dp->Param("pCodigoEscrit").SetAsString("1");
  dp->Param("pTipoCheque").SetAsString("2");
  dp->Param("pStatusTroca").SetAsString("2");
  TnKuxFrmCompensacaoCheque form(*dp);
  form.show();
  const auto botao = [&form](const char* texto) {
    for (QPushButton* b : form.findChildren<QPushButton*>())
      if (b->text() == QLatin1String(texto)) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  ASSERT_NE(botao("Selecionar todos."), nullptr);
  EXPECT_FALSE(botao("Selecionar todos.")->isEnabled());
  ASSERT_TRUE(form.Executar());
  EXPECT_TRUE(botao("Selecionar todos.")->isEnabled());
  EXPECT_TRUE(botao("Detalhamento")->isEnabled());
  QApplication::processEvents();
  QTableView* grade = form.nDBGrid();
  ASSERT_NE(grade, nullptr);
  ASSERT_EQ(grade->model()->rowCount(), 3);
  EXPECT_EQ(form.GridDetalhe()->model()->rowCount(), 1);
  grade->setFocus();
  grade->setCurrentIndex(grade->model()->index(1, 1));
  QApplication::processEvents();
  EXPECT_TRUE(form.GridDetalhe()->model()->index(0, 2).data().toString().endsWith("(2)"));
  QTest::keyClick(grade, Qt::Key_Return);
  EXPECT_EQ(dp->QtdMarcados(), 1);
  EXPECT_TRUE(dp->GetTemAlteracao());
  EXPECT_EQ(dp->PegarEstiloCelula(1, "VALORCHEQUE").texto, 0x008000);
  test::Fotografar(form, "compensacao_cheques");

  // The detail dialog of the marked cheque, as the page fills it.
  kux::TCompensacaoCheque::GetInstance().ChequeAtual =
      kux::TCompensacaoCheque::GetInstance().GetCheque(static_cast<int>(dp->CdsCheque()["HASHCODE"].asInteger()));
  auto detalhe = CriarDMNovoAs<TnKuxDPCompensacaoChequeDetalhamento>("TnKuxDPCompensacaoChequeDetalhamento");
  detalhe->Param("pCodigoEscrit").SetAsString("1");
  detalhe->Preencher();
  EXPECT_EQ(detalhe->Param("pHistorico").GetAsString(), "Cheque compensado na data 01/12/2026");
  std::unique_ptr<QDialog> dialogo(TnDesktopUi::CriarForm(*detalhe));
  ASSERT_NE(dialogo, nullptr);
  dialogo->resize(800, 600);
  dialogo->show();
  QApplication::processEvents();
  test::Fotografar(*dialogo, "compensacao_cheques_detalhamento");
}

}  // namespace
