// The office configuration: field states by the typed rates, accounting and
// transparency switches, the save checks and the general module's follow-up.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>

#include "ZuliDMCfgEscritorio.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;

namespace {

class CfgEscritorio : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SC', 1058)");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGORAIS)"
        " values ('SC', 1, 1, 'COM AEDF', 4205407)");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGORAIS)"
        " values ('SC', 2, 2, 'SEM AEDF', 4205400)");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    for (int e : {1, 2})
      con.ExecuteDirect(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
          " values (1, ?, 'E', 'SC', ?)",
          {e, e});
    const char* escrit =
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, 'E', ?, ?)";
    con.ExecuteDirect(escrit, {1, 1, 2});                    // outside the AEDF municipality
    con.ExecuteDirect(escrit, {3, 1, 1});                    // inside it
    con.ExecuteDirect(escrit, {4, QVariant(), QVariant()});  // no company
    con.ExecuteDirect(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO)"
        " values (1708, 0, 'IRRF', '1.02')");
    con.ExecuteDirect(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO)"
        " values (5952, 0, 'PIS/COFINS/CSLL', '1.11')");
    con.ExecuteDirect(
        "insert into IMPOSTO (CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO, CODIGOGRUPOIMPOSTO)"
        " values (8109, 0, 'PIS', '1.11')");
    g.commit();
  }
  void SetUp() override {
    test::BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from CFGESCRITORIO");
    FConexao->ExecuteDirect("delete from KUXCFGFINANCEIRO");
  }
  void novo(int escrit) {
    FDM.Abrir();
    FDM.nClientDataSet.append();
    FDM.nClientDataSet["CODIGOESCRIT"].setValue(escrit);
    FDM.nClientDataSet["CODIGOHISTCRED"].setValue(1);
    FDM.nClientDataSet["CODIGOHISTCONTCRED"].setValue(1);
  }
  std::string gravar() { return test::Gravar(FDM, test::AposRecusa::Manter).mensagem.toStdString(); }
  // An office saved with accounting off, opened and put in edit.
  void existente(int escrit, std::initializer_list<QPair<const char*, QVariant>> valores = {}) {
    novo(escrit);
    for (const auto& v : valores) FDM.nClientDataSet[v.first].setValue(v.second);
    ASSERT_EQ(gravar(), "");
    FDM.Abrir();
    ASSERT_TRUE(FDM.LocalizarChave({escrit}));
    FDM.nClientDataSet.edit();
  }
  bool ativo(const char* campo) { return FDM.EdEnabledField(FDM.nClientDataSet[campo]); }
  bool obrigatorio(const char* campo) { return Tela(FDM.nClientDataSet[campo]).required(); }
  void digitar(const char* campo, const char* texto) { FDM.AlteracaoTextoAliquota(campo, texto); }

  TZuliDMCfgEscritorio FDM;
};

TEST_F(CfgEscritorio, RatesTypedSwitchTheirCodes) {
  existente(1, {{"CODIGOIMPOSTOISS", 1}, {"VARIACAOIMPOSTOISS", 0}});
  Dataset& ds = FDM.nClientDataSet;
  const struct {
    const char* campo;
    const char* texto;
    const char* alvo;
    bool ativo, obrigatorio, vazio;
  } casos[] = {
      {"ALIQISS", "2,5", "CODIGOIMPOSTOISS", true, true, false},
      {"ALIQISS", "", "CODIGOIMPOSTOISS", false, false, true},       // cleared while editing
      {"ALIQISS", "abc", "VARIACAOIMPOSTOISS", false, false, true},  // not a number counts as 0
      {"ALIQIRRF", "1,5", "CODIGOIMPOSTOIRRF", true, true, true},
      {"ALIQIRRF", "0,00", "VARIACAOIMPOSTOIRRF", false, false, true},
      {"ALIQPIS", "0,65", "CODIGOIMPOSTOPIS", true, true, true},
      {"ALIQCOFINS", "3", "CODIGOIMPOSTOPISCOFINSCSLL", false, false, true},  // CSLL still missing
      {"ALIQCSLL", "1", "CODIGOIMPOSTOPISCOFINSCSLL", true, true, true},      // all three: combined
      {"ALIQCSLL", "1", "CODIGOIMPOSTOPIS", false, false, true},
      {"ALIQCSLL", "1", "VARIACAOIMPOSTOCOFINS", false, false, true},
      {"ALIQCOFINS", "", "CODIGOIMPOSTOPISCOFINSCSLL", false, false, true},  // one removed: reversed
      {"ALIQCOFINS", "", "CODIGOIMPOSTOPIS", true, true, true},
      {"ALIQCOFINS", "", "CODIGOIMPOSTOCOFINS", false, false, true},
  };
  for (const auto& c : casos) {
    if (QString(c.campo) == "ALIQCSLL" && QString(c.alvo) == "CODIGOIMPOSTOPIS") ds["CODIGOIMPOSTOPIS"].setValue(8109);
    digitar(c.campo, c.texto);
    const std::string caso = std::string(c.campo) + "='" + c.texto + "' -> " + c.alvo;
    EXPECT_EQ(ativo(c.alvo), c.ativo) << caso;
    EXPECT_EQ(obrigatorio(c.alvo), c.obrigatorio) << caso;
    EXPECT_EQ(ds[c.alvo].isNull(), c.vazio) << caso;
  }
}

TEST_F(CfgEscritorio, AccountingTransparencyAndAedfStates) {
  // A new office: accounting cannot be switched yet.
  novo(1);
  FDM.ConfigurarCampo(nullptr);
  EXPECT_FALSE(ativo("CONTABILIZA"));
  EXPECT_FALSE(ativo("CODIGOTABCTBFINIRRF"));
  EXPECT_FALSE(ativo("AEDFESCRIT"));
  FDM.nClientDataSet.cancel();

  // Accounting on: histories open; a stored PIS below 1 % still asks for its table.
  existente(
      3, {{"ALIQPIS", Decimal::fromString("0.65").toVariant()}, {"CODIGOIMPOSTOPIS", 8109}, {"VARIACAOIMPOSTOPIS", 0}});
  EXPECT_TRUE(ativo("AEDFESCRIT"));  // the AEDF municipality
  Dataset& ds = FDM.nClientDataSet;
  ds["CONTABILIZA"].setValue("1");
  EXPECT_TRUE(ativo("CODIGOHISTCTBCLIENTE"));
  EXPECT_TRUE(obrigatorio("CODIGOHISTCTBFORN"));
  EXPECT_TRUE(ativo("CODIGOTABCTBFINPIS"));
  EXPECT_TRUE(obrigatorio("CODIGOTABCTBFINPIS"));
  EXPECT_FALSE(obrigatorio("CODIGOTABCTBFINIRRF"));  // no IRRF rate
  ds["CODIGOHISTCTBCLIENTE"].setValue(3);
  ds["CODIGOTABCTBFINPIS"].setValue(2);
  // Accounting off again: closed and cleared while editing.
  ds["CONTABILIZA"].setValue("0");
  EXPECT_FALSE(ativo("CODIGOHISTCTBCLIENTE"));
  EXPECT_FALSE(ativo("CODIGOTABCTBFINPIS"));
  EXPECT_TRUE(ds["CODIGOHISTCTBCLIENTE"].isNull());
  EXPECT_TRUE(ds["CODIGOTABCTBFINPIS"].isNull());

  const struct {
    const char* t;
    const char* padrao;
    bool ibpt, lei, usaPadrao, aliqPadrao, liquido;
  } transp[] = {
      {"0", "0", false, false, false, false, false},
      {"1", "1", false, true, true, true, true},
      {"1", "0", false, true, true, false, false},
      {"2", "0", true, true, false, false, true},
  };
  for (const auto& c : transp) {
    ds["USAALIQUOTAPADRAOTRANSP"].setValue(c.padrao);
    ds["USALEITRANSPARENCIA"].setValue(c.t);
    const std::string caso = std::string("t=") + c.t + " padrão=" + c.padrao;
    EXPECT_EQ(obrigatorio("CODIGOSERVICOIBPT"), c.ibpt) << caso;
    EXPECT_EQ(ativo("CODIGOLEITRANSP"), c.lei) << caso;
    EXPECT_EQ(ativo("USAALIQUOTAPADRAOTRANSP"), c.usaPadrao) << caso;
    EXPECT_EQ(obrigatorio("ALIQUOTAPADRAOTRANSP"), c.aliqPadrao) << caso;
    EXPECT_EQ(ativo("VALORLIQUIDOTRANSP"), c.liquido) << caso;
    EXPECT_EQ(ativo("LEITRANSPITEMNS"), c.lei) << caso;
  }
}

TEST_F(CfgEscritorio, AccountingNeedsTheOfficesCompanyAndItsHistories) {
  existente(4);
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect(Vdconsts::text("ZuliSCfgEscritorioEmpresaFilial").left(30), "OK");
    DialogsGuard guarda(std::move(roteiro));
    FDM.nClientDataSet["CONTABILIZA"].setValue("1");
  }
  EXPECT_EQ(FDM.nClientDataSet["CONTABILIZA"].asString(), "0");
  FDM.nClientDataSet.cancel();

  existente(1);
  FDM.nClientDataSet["CONTABILIZA"].setValue("2");
  EXPECT_EQ(gravar(), "O campo 'Histórico Contábil Cliente' não pode ser nulo!");
  for (const char* h :
       {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBFORN", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB"})
    FDM.nClientDataSet[h].setValue(1);
  FDM.nClientDataSet["ALIQIRRF"].setValue(Decimal::fromString("1.5").toVariant());
  FDM.nClientDataSet["CODIGOIMPOSTOIRRF"].setValue(1708);
  FDM.nClientDataSet["VARIACAOIMPOSTOIRRF"].setValue(0);
  EXPECT_EQ(gravar(), "O campo 'Tabela Contábil IRRF' não pode ser nulo!");
  FDM.nClientDataSet["CONTABILIZA"].setValue("0");
  FDM.nClientDataSet["ALIQIRRF"].setValue(0);
  EXPECT_EQ(gravar(), "");
}

TEST_F(CfgEscritorio, TaxCodesMustBeOfTheirGroup) {
  existente(1);
  Dataset& ds = FDM.nClientDataSet;
  ds["ALIQIRRF"].setValue(Decimal::fromString("1.5").toVariant());
  ds["CODIGOIMPOSTOIRRF"].setValue(5952);
  ds["VARIACAOIMPOSTOIRRF"].setValue(0);
  EXPECT_EQ(gravar(), "Imposto (código de recolhimento e variação) incorreto para IRRF!");
  ds["CODIGOIMPOSTOIRRF"].setValue(1708);
  EXPECT_EQ(gravar(), "");
}

TEST_F(CfgEscritorio, AccountingSwitchReachesTheGeneralModuleOnUpdateOnly) {
  for (int e : {1, 3})
    FConexao->ExecuteDirect("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, '0')", {e});
  auto kux = [&](int e) {
    return FConexao->ExecuteQueryView("select CONTABILIZA from KUXCFGFINANCEIRO where CODIGOESCRIT = ?", {e})
        ->field(0)
        .asString();
  };
  existente(3);  // a new office: not touched
  EXPECT_EQ(kux(3), "0");
  Dataset& ds = FDM.nClientDataSet;
  ds["CONTABILIZA"].setValue("1");
  for (const char* h :
       {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBFORN", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB"})
    ds[h].setValue(1);
  ASSERT_EQ(gravar(), "");
  EXPECT_EQ(kux(3), "1");
  EXPECT_EQ(kux(1), "0");
  // A change that leaves the switch alone writes nothing there.
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '2' where CODIGOESCRIT = 3");
  FDM.Abrir();
  ASSERT_TRUE(FDM.LocalizarChave({3}));
  ds.edit();
  ds["SERIERPS"].setValue("A1");
  ASSERT_EQ(gravar(), "");
  EXPECT_EQ(kux(3), "2");
}

// The texts the office configuration raises join the catalogue with its library.
TEST(MensagensConfig, IdentifiersHaveTexts) {
  for (const char* id : {"ZuliSCaixaPlanoDctoSintetico", "ZuliSCaixaPlanoJuroSintetico",
                         "ZuliSCaixaPlanoMultaSintetico", "ZuliSCaixaPlanoTarifa", "ZuliSCfgEscritorioEmpresaFilial"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace
