// The statement on the screen, offscreen, over a loader of the test's own: the
// opening rows drawn apart; a picture of each side.
#include "../KuxDPConsultaExtrato.h"
#include "../forms/KuxFrmConsultaExtrato.h"
#include "screenshot.h"
#include "test_database.h"

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/registry.h>

#include <QApplication>
#include <QTableView>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class ExtratoTela : public kux::TnExtrato {
 public:
  void CarregarItens() override {
    const auto item = [](int p, const char* nome, QDate d, const char* h, const char* doc, const char* v,
                         const char* cd) {
      kux::TnItemExtrato i;
      i.CodigoEscrit = 1;
      i.CodigoPessoa = p;
      i.NomePessoa = QString::fromUtf8(nome);
      i.Data = d;
      i.Historico = QString::fromUtf8(h);
      i.Documento = QString::fromUtf8(doc);
      i.Valor = Decimal::fromString(QString::fromLatin1(v));
      i.CredDeb = QString::fromLatin1(cd);
      return i;
    };
    CdsExtrato = {item(5, "Padaria Bom Gosto", {}, "Saldo Anterior", "", "100", "C"),
                  item(5, "Padaria Bom Gosto", QDate(2026, 12, 2), "Parcela 1", "MENS-1", "50", "D"),
                  item(5, "Padaria Bom Gosto", QDate(2026, 12, 3), "Recebimento parcela 1", "MENS-1", "30", "C"),
                  item(7, "Construtora Ilha Forte", {}, "Saldo Anterior", "", "760", "D"),
                  item(7, "Construtora Ilha Forte", QDate(2026, 12, 9), "Parcela 2", "NF 55", "1200", "D")};
  }
};

class TelaExtrato : public test::BancoTeste, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    TnKuxDPConsultaExtrato::SetFabricaExtrato([] { return std::make_unique<ExtratoTela>(); });
  }
  void TearDown() override {
    TnKuxDPConsultaExtrato::SetFabricaExtrato({});
    test::BancoTeste::TearDown();
  }
};

TEST_P(TelaExtrato, OpeningRowsAreDrawnApart) {
  auto dp = CriarDMNovoAs<TnKuxDPConsultaExtrato>(QString::fromLatin1(GetParam()));
  dp->Param("pDataInicial").SetAsString("01/12/2026");
  dp->Param("pDataFinal").SetAsString("31/12/2026");
  dp->Param("pCodigoEscrit").SetAsString("1");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*dp));
  ASSERT_NE(form, nullptr);
  auto* tela = dynamic_cast<TnFrmPowerParam*>(form.get());
  ASSERT_NE(tela, nullptr);
  form->resize(1000, 600);
  form->show();
  ASSERT_TRUE(tela->Executar());
  QApplication::processEvents();
  EXPECT_EQ(dp->nClientDataSet.recordCount(), 5);
  EXPECT_TRUE(dp->PegarEstiloCelula(3, "HISTORICO").negrito);
  QApplication::processEvents();
  auto* extrato = dynamic_cast<TnFrmConsultaExtrato*>(form.get());
  ASSERT_NE(extrato, nullptr);
  EXPECT_EQ(extrato->nDBGrid()->columnSpan(0, 1), 3);  // history, document and debit
  EXPECT_EQ(extrato->nDBGrid()->columnSpan(1, 1), 1);
  test::Fotografar(*form, QString::fromLatin1(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Lados, TelaExtrato,
                         ::testing::Values("TnKuxDPConsultaExtratoCliente", "TnKuxDPConsultaExtratoFornecedor"));

}  // namespace
