#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/schema.h>
#include <platform/session.h>

#include "ZuliDMServicoEscrit.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;

namespace {

const char* const Flags[] = {"IRRF", "PIS", "COFINS", "CSLL", "ISS", "INSS", "HONORARIOSALARIO"};

class ServicoEscrit : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    // The chart of accounts is the general module's; only the columns read here.
    if (!TabelaExiste(con, "KUXCONTA"))
      con.ExecuteDirect(
          "create table KUXCONTA (CODIGOCONTA integer not null primary key, TIPOCONTA smallint not null,"
          " CLASSIFCONTA varchar(60) not null)");
    if (!TabelaExiste(con, "KUXCFGCONTA")) {
      QStringList cols;
      for (int n = 1; n <= 9; ++n) cols << QString("TIPOGRUPO%1 smallint").arg(n);
      con.ExecuteDirect("create table KUXCFGCONTA (CODIGOCFGCONTA char(1) not null primary key, " + cols.join(", ") +
                        ")");
    }
    TransactionGuard g(con);
    con.ExecuteDirect("delete from KUXCONTA");
    con.ExecuteDirect("delete from KUXCFGCONTA");
    con.ExecuteDirect(
        "insert into KUXCFGCONTA (CODIGOCFGCONTA, TIPOGRUPO1, TIPOGRUPO2, TIPOGRUPO3) values ('1', 1, 2, 3)");
    const char* conta = "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA) values (?, ?, ?)";
    con.ExecuteDirect(conta, {10, 1, "3"});            // synthetic
    con.ExecuteDirect(conta, {11, 2, "1.1.01"});       // asset group
    con.ExecuteDirect(conta, {12, 2, "3.1.01"});       // expense
    con.ExecuteDirect(conta, {13, 2, "X') or (1=1"});  // not a group digit
    g.commit();
  }
  void SetUp() override {
    test::BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from SERVICOESCRIT");
    TnSelecao::GetParams(7).clear();
    Session::current().setModulos({Modulo::Zuli});
  }
  void novo(int codigo, const QString& descr, const char* valor = "100.00") {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOSERVICOESCRIT"].setValue(codigo);
    ds["DESCRSERVICOESCRIT"].setValue(descr);
    ds["VALORSERVICOESCRIT"].setValue(Decimal::fromString(valor).toVariant());
    ds["TIPOSERVICO"].setValue(1);
  }
  // The refusal of the post, or "" when it posted and was written.
  QString gravar() {
    const test::Gravacao g = test::Gravar(FDM, test::AposRecusa::Manter);
    if (!g.campo.isEmpty()) FCampo = g.campo;
    return g.mensagem;
  }

  TZuliDMServicoEscrit FDM;
  QString FCampo;
};

TEST_F(ServicoEscrit, PlanAccountIsCheckedForExistenceThenTypeThenGroup) {
  FDM.Abrir();
  const struct {
    QVariant conta;
    QString erro;
  } casos[] = {
      {999, "Conta não cadastrada."},
      {10, Vdconsts::text("ZuliSTipoCaixaPlanoCaixaConta")},
      {11, Vdconsts::text("ZuliSTipoGrupoPlanoCaixaContaRes", QString("1"))},
      {12, ""},
      {13, ""},  // no group digit: no column to read, nothing refused
      {QVariant(), ""},
  };
  int codigo = 1;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.conta.toString().toStdString());
    novo(codigo++, "Honorários");
    FDM.nClientDataSet["CODIGOCAIXAPLANO"].setValue(c.conta);
    FCampo.clear();
    EXPECT_EQ(gravar(), c.erro);
    if (!c.erro.isEmpty()) {
      EXPECT_EQ(FCampo, "CODIGOCAIXAPLANO");
      EXPECT_EQ(FDM.nClientDataSet.state(), DataSetState::Insert);
      FDM.nClientDataSet.cancel();
    }
  }
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOESCRIT", "*", ""), 3);
}

TEST_F(ServicoEscrit, GroupingUnderItselfOrUnderAGroupedServiceIsRefused) {
  const char* servico =
      "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
      " PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOSERVICOESCRITAGRUP)"
      " values (?, ?, 1, '1', '1', '1', '1', 1, ?)";
  FConexao->ExecuteDirect(servico, {1, "Base", QVariant()});
  FConexao->ExecuteDirect(servico, {2, "Agrupado", 1});
  FDM.Abrir();
  novo(3, "Novo");
  FDM.nClientDataSet["CODIGOSERVICOESCRITAGRUP"].setValue(3);
  EXPECT_EQ(gravar(), "O código para Serviço e Serviço Agrupamento devem ser diferentes!");
  EXPECT_EQ(FCampo, "CODIGOSERVICOESCRITAGRUP");
  FDM.nClientDataSet["CODIGOSERVICOESCRITAGRUP"].setValue(2);
  EXPECT_EQ(gravar(), "O Serviço 2 não pode ser usado pois ele também está sendo agrupado em outro Serviço!");
  FDM.nClientDataSet["CODIGOSERVICOESCRITAGRUP"].setValue(1);
  EXPECT_EQ(gravar(), "");
}

TEST_F(ServicoEscrit, TypeChangeOverwritesTheSevenTaxFlags) {
  FDM.Abrir();
  novo(1, "Troco");
  Dataset& ds = FDM.nClientDataSet;
  ds["PIS"].setValue("0");
  ds["ISS"].setValue("0");  // by hand: the switch overwrites them
  ds["TIPOSERVICO"].setValue(-2);
  for (const char* f : Flags) EXPECT_EQ(ds[f].asString(), "0") << f;
  ds["TIPOSERVICO"].setValue(1);
  for (const char* f : Flags) EXPECT_EQ(ds[f].asString(), "1") << f;
  ds["TIPOSERVICO"].setValue(2);
  for (const char* f : Flags) EXPECT_EQ(ds[f].asString(), "1") << f;
  EXPECT_EQ(gravar(), "");
  EXPECT_EQ(ds["FORMAQTDADE"].asInteger(), 1);
  EXPECT_EQ(ds["INTEGRACAOFISCAL"].asString(), "O");
}

TEST_F(ServicoEscrit, PreviousValueIsKeptOnlyWhenTheValueChangesInEdit) {
  FDM.Abrir();
  Dataset& ds = FDM.nClientDataSet;
  novo(1, "Honorários", "100.00");
  ASSERT_EQ(gravar(), "");
  EXPECT_TRUE(ds["VALORANTSERVICOESCRIT"].isNull());  // a new service never sets it
  ds.edit();
  ds["DESCRSERVICOESCRIT"].setValue("Honorários mensais");
  ASSERT_EQ(gravar(), "");
  EXPECT_TRUE(ds["VALORANTSERVICOESCRIT"].isNull());
  ds.edit();
  ds["VALORSERVICOESCRIT"].setValue(Decimal::fromString("120.00").toVariant());
  ASSERT_EQ(gravar(), "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "VALORANTSERVICOESCRIT", "CODIGOSERVICOESCRIT = 1"),
            QVariant("100.00"));
  ds.edit();
  ds["VALORSERVICOESCRIT"].setValue(Decimal::fromString("120.00").toVariant());  // same value again
  ds["UNIDSERVICOESCRIT"].setValue("UN");
  ASSERT_EQ(gravar(), "");
  EXPECT_EQ(Decimal::fromVariant(ds["VALORANTSERVICOESCRIT"].value()), Decimal::fromString("100.00"));
}

TEST_F(ServicoEscrit, ComplementButtonAppendsTheChosenTagToTheText) {
  FDM.Abrir();
  {
    DialogsGuard guarda(std::make_unique<ScriptedDialogs>());  // empty register: nothing is asked
    FDM.nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();
  }
  novo(1, "Honorários");
  ASSERT_EQ(gravar(), "");
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Dicionários", "Data base [DICDATABASE]")
      .expect("Dicionários", "Data emissão [DICDATAEMISSAO]")
      .expectCancel("Dicionários");
  DialogsGuard guarda(std::move(roteiro));
  Dataset& ds = FDM.nClientDataSet;
  FDM.nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  EXPECT_EQ(ds["COMPLDESCRSERVICOESCRIT"].asString(), "[DICDATABASE]");
  ds["COMPLDESCRSERVICOESCRIT"].setValue("Ref. [DICDATABASE] emitida ");
  FDM.nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();
  EXPECT_EQ(ds["COMPLDESCRSERVICOESCRIT"].asString(), "Ref. [DICDATABASE] emitida [DICDATAEMISSAO]");
  FDM.nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();  // cancelled: unchanged
  EXPECT_EQ(ds["COMPLDESCRSERVICOESCRIT"].asString(), "Ref. [DICDATABASE] emitida [DICDATAEMISSAO]");
}

TEST_F(ServicoEscrit, FieldStatesFollowGroupingTransparencyAndTheOfficesNFSeSystem) {
  {
    TransactionGuard g(*FConexao);
    if (!nDMSQLDataSet().PegarTemRegistro("MUNICIPIO", "CODIGOMUNIC", "CODIGOMUNIC = 88")) {
      FConexao->ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
      FConexao->ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SC', 1058)");
      const char* munic =
          "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, SISTEMANFSE)"
          " values ('SC', ?, ?, ?, ?)";
      FConexao->ExecuteDirect(munic, {88, 1, "FLORIANOPOLIS", 82});
      FConexao->ExecuteDirect(munic, {137, 2, "SAO JOSE", 5});
      FConexao->ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
      const char* estab =
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
          " values (1, ?, ?, 'SC', ?)";
      FConexao->ExecuteDirect(estab, {1, "MATRIZ", 88});
      FConexao->ExecuteDirect(estab, {2, "FILIAL", 137});
      const char* escrit =
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, ?, 1, ?)";
      FConexao->ExecuteDirect(escrit, {12, "SISTEMA 82", 1});
      FConexao->ExecuteDirect(escrit, {13, "OUTRO SISTEMA", 2});
    }
    g.commit();
  }
  SelectionParams& selecao = TnSelecao::GetParams(7);
  selecao.add("CodigoEscrit", QMetaType::fromType<int>());
  const struct {
    int modulo;
    QVariant escrit;
    bool cnae;
  } casos[] = {{7, 12, true}, {7, 13, false}, {11, 12, false}, {7, QVariant(), false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QString("módulo %1 escritório %2").arg(c.modulo).arg(c.escrit.toString()).toStdString());
    Session::current().setModulos({c.modulo});
    selecao.setValue("CodigoEscrit", c.escrit);
    FDM.Abrir();
    novo(1, "Honorários");
    Dataset& ds = FDM.nClientDataSet;
    EXPECT_EQ(FDM.EdEnabledField(ds["CODIGOATIVFEDERAL"]), c.cnae);
    ds["DESCRSERVICOESCRIT"].setValue("Outro");  // another field leaves it as it is
    EXPECT_EQ(FDM.EdEnabledField(ds["CODIGOATIVFEDERAL"]), c.cnae);
    EXPECT_FALSE(FDM.EdEnabledField(ds["FORMAQTDADE"]));
    ds["CODIGOSERVICOESCRITAGRUP"].setValue(5);
    EXPECT_TRUE(FDM.EdEnabledField(ds["FORMAQTDADE"]));
    EXPECT_FALSE(FDM.EdEnabledField(ds["VALORANTSERVICOESCRIT"]));
    for (const auto& [usa, habilitado] : {std::pair{"0", false}, {"1", true}, {"", true}}) {
      ds["USALEITRANSPARENCIA"].setValue(QString(usa));
      for (const char* f : {"CODIGOLEITRANSP", "ALIQUOTALEITRANSP", "CODIGOSERVICOIBPT"})
        EXPECT_EQ(FDM.EdEnabledField(ds[f]), habilitado) << f << " com '" << usa << "'";
    }
    ds.cancel();
  }
}

TEST_F(ServicoEscrit, ImportWritesGoodRowsAndReportsRefusedOnes) {
  const QList<QPair<QString, QString>> bom{
      {"DESCRSERVICOESCRIT", "Honorários"}, {"VALORSERVICOESCRIT", "1.250,50"}, {"TIPOSERVICO", "-1"}};
  EXPECT_EQ(FDM.ImportarRegistro(bom), "");
  EXPECT_EQ(FDM.ImportarRegistro({{"DESCRSERVICOESCRIT", "Sem valor"}, {"TIPOSERVICO", "1"}}),
            "O campo \"Valor\" é obrigatório.");
  EXPECT_EQ(
      FDM.ImportarRegistro({{"DESCRSERVICOESCRIT", "Tipo errado"}, {"VALORSERVICOESCRIT", "1"}, {"TIPOSERVICO", "7"}}),
      "Valor inválido para o campo \"Tipo Serviço\".");
  const QVariant lido = nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, PIS",
                                                        "DESCRSERVICOESCRIT = 'Honorários'");
  const QVariantList l = lido.toList();
  ASSERT_EQ(l.size(), 3);
  EXPECT_EQ(l[0].toInt(), 1);
  EXPECT_EQ(l[1].toString(), "1250.50");
  EXPECT_EQ(l[2].toString().trimmed(), "1");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOESCRIT", "*", ""), 1);
}

// The texts the office services raise join the catalogue with its library.
TEST(MensagensBase, IdentifiersHaveTexts) {
  for (const char* id : {"ZuliSTipoCaixaPlanoCaixaConta", "ZuliSTipoGrupoPlanoCaixaContaRes"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace
