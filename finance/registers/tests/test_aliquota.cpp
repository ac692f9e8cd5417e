#include <gtest/gtest.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliDMLEITRANSPSERVICO.h"
#include "ZuliDMLEITRANSPSERVICOALIQUOTA.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;

namespace {

const QString Duplicado = "Já existe um índice cadastrado para o mesmo estado e período!";

class Aliquota : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICOALIQUOTA");
    FConexao->ExecuteDirect("delete from LEITRANSPSERVICO");
    FConexao->ExecuteDirect("insert into LEITRANSPSERVICO values (1701, 'Contabilidade', 1)");
    FDM.Abrir();
  }
  // The refusal, or "" when posted and written.
  QString incluir(QDate inicio, QDate fim) {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOSERVICOIBPT"].setValue(1701);
    ds["SIGLAESTADO"].setValue("SC");
    ds["DATAINICIALALIQUOTA"].setValue(inicio);
    ds["DATAFINALALIQUOTA"].setValue(fim);
    for (const char* p : {"PERCENTFEDERALALIQUOTA", "PERCENTEXPORTIMPORTALIQUOTA", "PERCENTESTADUALALIQUOTA",
                          "PERCENTMUNICIPALALIQUOTA"})
      ds[p].setValue(Decimal::fromString("13.45").toVariant());
    ds["FONTEALIQUOTA"].setValue("IBPT");
    return gravar();
  }
  QString gravar() { return test::Gravar(FDM).mensagem; }

  TZuliDMLEITRANSPSERVICOALIQUOTA FDM;
};

TEST_F(Aliquota, OnlyAnExactRepeatedPeriodIsRefused) {
  EXPECT_EQ(incluir({2024, 1, 1}, {2024, 6, 30}), "");
  EXPECT_EQ(incluir({2024, 3, 1}, {2024, 12, 31}), "");  // overlaps: accepted
  EXPECT_EQ(incluir({2024, 1, 1}, {2024, 6, 30}), Duplicado);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LEITRANSPSERVICOALIQUOTA", "*", ""), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("LEITRANSPSERVICOALIQUOTA", "max(SEQALIQUOTA)", ""), QVariant(2));
}

TEST_F(Aliquota, EditsCheckOnlyWhenADateChanges) {
  ASSERT_EQ(incluir({2024, 1, 1}, {2024, 6, 30}), "");
  ASSERT_EQ(incluir({2024, 3, 1}, {2024, 12, 31}), "");
  // A repeated period that came in by the IBPT file: editing rates never checks.
  FConexao->ExecuteDirect(
      "update LEITRANSPSERVICOALIQUOTA set DATAINICIALALIQUOTA = '2024-01-01',"
      " DATAFINALALIQUOTA = '2024-06-30' where SEQALIQUOTA = 2");
  FDM.Abrir();
  Dataset& ds = FDM.nClientDataSet;
  ASSERT_TRUE(FDM.LocalizarChave({1701, "SC", 2}));
  ds.edit();
  ds["PERCENTFEDERALALIQUOTA"].setValue(Decimal::fromString("14.00").toVariant());
  EXPECT_EQ(gravar(), "");
  ds.edit();
  ds["DATAFINALALIQUOTA"].setValue(QDate(2024, 7, 31));
  EXPECT_EQ(gravar(), "");  // a new period, and the row is not its own duplicate
  ds.edit();
  ds["DATAFINALALIQUOTA"].setValue(QDate(2024, 6, 30));
  EXPECT_EQ(gravar(), Duplicado);
}

TEST(LeiTranspServico, RatesAreItsDetailByAnyCaseOfTheName) {
  TZuliDMLEITRANSPSERVICO dm;
  ASSERT_EQ(dm.InfoDetalhes().size(), 1);
  const ClassInfo* detalhe = FindClassInfo(dm.InfoDetalhes().front().classe);
  ASSERT_NE(detalhe, nullptr);
  EXPECT_EQ(detalhe->name, "TZuliDMLEITRANSPSERVICOALIQUOTA");
}

TEST(RegistrosReferencia, EveryClassIsRegisteredWithItsKind) {
  const struct {
    const char* nome;
    const char* tipo;
  } classes[] = {
      {"TZuliDMLEITRANSPSERVICO", "DM"},         {"TZuliDMLEITRANSPSERVICOALIQUOTA", "DM"},
      {"TZuliDCLEITRANSPSERVICOALIQUOTA", "DC"}, {"TZuliDMESCRITORIOAPITERCEIROS", "DM"},
      {"TZuliDCESCRITORIOAPITERCEIROS", "DC"},   {"TZuliDMCLIENTEAPITERCEIROS", "DM"},
      {"TZuliDCCLIENTEAPITERCEIROS", "DC"},      {"TZuliDMLOTERPSAPITERCEIROS", "DM"},
      {"TZuliDCLOTERPSAPITERCEIROS", "DC"},      {"TZuliDMPessoaFinClienteSegmento", "DM"},
      {"TZuliDCPessoaFinClienteSegmento", "DC"}, {"TYakiDCContatoComercial", "DC"},
      {"TZuliDMCONTARECEBERCTB", "DM"},          {"TZuliDMSERVICONOTACTB", "DM"},
      {"TZuliDMLeiTransparencia", "DM"},         {"TZuliDCLeiTransparencia", "DC"},
      {"TZuliDCLeiTransparenciaTipo", "DC"},
  };
  MenuModel menu;
  menu.build({Modulo::Zuli});
  for (const auto& c : classes) {
    const ClassInfo* info = FindClassInfo(c.nome);
    ASSERT_NE(info, nullptr) << c.nome;
    EXPECT_EQ(info->kind, c.tipo) << c.nome;
    EXPECT_NE(menu.find(QString("act") + c.nome), nullptr) << c.nome;
  }
  EXPECT_TRUE(menu.find("actTZuliDMLeiTransparencia")->CriarMenu);
  EXPECT_FALSE(menu.find("actTZuliDMCONTARECEBERCTB")->CriarMenu);
}

}  // namespace
