#include "fixture_contas.h"

#include "KuxDMKuxCentroCusto.h"
#include "KuxDMKuxContaCusto.h"
#include "KuxDMKuxContaRateioAutor.h"

#include <platform/dialogs.h>
#include <platform/finance/texts.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;
using kux::TKuxPercentual;

class CentroCusto : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    configurarMascaras();
  }
};

TEST_F(CentroCusto, ImportCopiesTheRowsOfOneCompany) {
  const QVariantList linhas[] = {{3, 1, 1, "1", "Matriz"},
                                 {3, 2, 2, "1.01", "Vendas"},
                                 {3, 7, 2, "1.02", "RH"},
                                 {4, 1, 1, "1", "Outra"},
                                 {4, 9, 2, "1.01", "Outra vendas"}};
  for (const QVariantList& l : linhas)
    FConexao->ExecuteDirect(
        "insert into CENTROCUSTO (CODIGOEMPRESA, CODIGOCENTROCUSTO, TIPOCENTROCUSTO,"
        " CLASSIFCENTROCUSTO, DESCRCENTROCUSTO) values (?, ?, ?, ?, ?)",
        l);
  auto dm = CriarDMNovoAs<TnKuxDMKUXCENTROCUSTO>("TnKuxDMKuxCentroCusto");
  dm->Abrir();
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Selecione a Empresa", "3");
  dm->ImportarCentroCustoContabilidade();
  QStringList lidas;
  for (dm->nClientDataSet.first(); !dm->nClientDataSet.eof(); dm->nClientDataSet.next())
    lidas << QString("%1/%2/%3")
                 .arg(dm->nClientDataSet.field("CODIGOCENTROCUSTO").asString(),
                      dm->nClientDataSet.field("TIPOCENTROCUSTO").asString(),
                      dm->nClientDataSet.field("CLASSIFCENTROCUSTO").asString());
  EXPECT_EQ(lidas, (QStringList{"1/1/1", "2/2/1.01", "7/2/1.02"}));
  EXPECT_EQ(recusa([&] { dm->ImportarCentroCustoContabilidade(); }).second,
            "A estrutura de centro de custo já possui registros e não poderá ser alterado!");
}

TEST_F(CentroCusto, ImportRefusesAnInvalidCompany) {
  auto dm = CriarDMNovoAs<TnKuxDMKUXCENTROCUSTO>("TnKuxDMKUXCENTROCUSTO");
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("Selecione a Empresa", "0").expect("Selecione a Empresa", "8");
  EXPECT_EQ(recusa([&] { dm->ImportarCentroCustoContabilidade(); }).second,
            "Empresa Selecionada é Inválida. Verifique!");
  dm->ImportarCentroCustoContabilidade();  // a company without cost centres: an empty register
  EXPECT_TRUE(dm->nClientDataSet.isEmpty());
}

TEST_F(CentroCusto, CodeAndTypeChecked) {
  centro(1, 1, "1");
  centro(2, 2, "1.01");
  FConexao->ExecuteDirect(
      "insert into KUXCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO)"
      " values (1, 1, 2, 10, 1)");
  auto dm = CriarDMNovoAs<TnKuxDMKUXCENTROCUSTO>("TnKuxDMKUXCENTROCUSTO");
  dm->Abrir();
  Dataset& ds = dm->nClientDataSet;
  for (qint64 codigo : {Q_INT64_C(0), Q_INT64_C(10000000000)}) {
    ds.append();
    ds.field("CODIGOCENTROCUSTO").setValue(codigo);
    ds.field("TIPOCENTROCUSTO").setValue(2);
    ds.field("CLASSIFCENTROCUSTO").setText("102");
    ds.field("DESCRCENTROCUSTO").setValue("Novo");
    EXPECT_EQ(recusa([&] { ds.post(); }),
              std::make_pair(QString("CODIGOCENTROCUSTO"), QString("Código do centro  de custo inválido!")))
        << codigo;
    ds.cancel();
  }
  ASSERT_TRUE(dm->LocalizarChave({2}));
  ds.edit();
  ds.field("TIPOCENTROCUSTO").setValue(1);
  EXPECT_EQ(recusa([&] { ds.post(); }),
            std::make_pair(QString("TIPOCENTROCUSTO"), TKuxMensagens::TrocarTipoCentroCustoComLcto()));
  ds.cancel();

  FConexao->ExecuteDirect("delete from KUXCFGCENTROCUSTO");
  EXPECT_EQ(recusa([&] { dm->DepoisConfigurar(nullptr); }).second,
            "Faça a configuração do centro de custos antes de realizar o cadastros dos centro de custos.");
  EXPECT_FALSE(dm->AcoesForm().enabled(TnActBtnForm::Inserir));
}

class RateioContas : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    configurarMascaras();
    conta(1, 1, "4");
    conta(2, 1, "4.01");
    conta(3, 2, "4.01.001");
    conta(4, 1, "5");
    conta(5, 2, "5.01", 0);
    FConexao->ExecuteDirect("insert into KUXCONTARATEIOAUTOR (CODIGOCONTA) values (2)");
    centro(1, 1, "1");
    for (int c : {2, 3, 4}) centro(c, 2, QString("1.0%1").arg(c));
    FCusto = CriarDMNovoAs<TnKuxDMKuxContaCusto>("TnKuxDMKuxContaCusto");
    FCusto->AbrirCondicao({});
    FCusto->DepoisConfigurar(nullptr);
  }
  std::pair<QString, QString> ratear(int conta, qint64 centro, const char* percentual = nullptr) {
    Dataset& ds = FCusto->nClientDataSet;
    ds.append();
    ds.field("CODIGOCONTA").setValue(conta);
    ds.field("CODIGOCENTROCUSTO").setValue(centro);
    if (percentual) ds.field("PERCENTUALCC").setValue(Decimal::fromString(percentual).toVariant());
    auto r = recusa([&] { ds.post(); });
    if (ds.state() != DataSetState::Browse) ds.cancel();
    return r;
  }
  DMPtr<TnKuxDMKuxContaCusto> FCusto;
};

TEST_F(RateioContas, PercentagesDoNotExceedAHundred) {
  TListaCds& cache = TListaCds::Criar();
  EXPECT_EQ(ratear(3, 2, "60"), std::make_pair(QString(), QString()));
  EXPECT_EQ(ratear(3, 3), std::make_pair(QString(), QString()));  // proposed: 40
  EXPECT_EQ(FCusto->nClientDataSet.field("PERCENTUALCC").asDecimal(), Decimal(40));
  EXPECT_EQ(ratear(3, 4, "0.01"), std::make_pair(QString("PERCENTUALCC"), TKuxPercentual::MaximoPercentual()));
  EXPECT_EQ(cache.Avisos("KUXCONTACUSTO"), 2);

  Dataset& ds = FCusto->nClientDataSet;
  ASSERT_TRUE(FCusto->LocalizarChave({3, 2}));
  ds.edit();
  ds.field("PERCENTUALCC").setValue(70);
  EXPECT_EQ(recusa([&] { ds.post(); }).first, "PERCENTUALCC");
  ds.field("PERCENTUALCC").setValue(60);
  EXPECT_EQ(recusa([&] { ds.post(); }), std::make_pair(QString(), QString()));

  ASSERT_TRUE(FCusto->LocalizarChave({3, 3}));
  ds.remove();
  EXPECT_EQ(cache.Avisos("KUXCONTACUSTO"), 4);
  ds.append();
  ds.field("CODIGOCONTA").setValue(3);
  EXPECT_EQ(ds.field("PERCENTUALCC").asDecimal(), Decimal(40));
  ds.cancel();
  EXPECT_EQ(FCusto->ApplyUpdates(0), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("KUXCONTACUSTO", "sum(PERCENTUALCC)", "CODIGOCONTA = 3").toString(),
            "60.00");
  TListaCds::Destruir();
}

TEST_F(RateioContas, CentreAndAccountMustAcceptApportionment) {
  EXPECT_EQ(ratear(3, 1, "10").second, TKuxMensagens::CentroCustoAnalitica());  // a synthetic cost centre
  EXPECT_EQ(ratear(5, 2, "10").second, TKuxMensagens::ContaSemRateio());        // no apportionment above it
  EXPECT_TRUE(VerificarContasCentros("4.01.001"));
  EXPECT_FALSE(VerificarContasCentros("4"));

  auto autor = CriarDMNovoAs<TnKuxDMKuxContaRateioAutor>("TnKuxDMKuxContaRateioAutor");
  autor->AbrirCondicao({});
  autor->nClientDataSet.append();
  autor->nClientDataSet.field("CODIGOCONTA").setValue(5);
  EXPECT_EQ(recusa([&] { autor->nClientDataSet.post(); }),
            std::make_pair(QString("CODIGOCONTA"), TKuxMensagens::RelContaCenCustoValConta()));
  autor->nClientDataSet.field("CODIGOCONTA").setValue(4);
  EXPECT_EQ(recusa([&] { autor->nClientDataSet.post(); }), std::make_pair(QString(), QString()));
}

TEST_F(RateioContas, RestrictionLimitsTheAccountsCentres) {
  EXPECT_TRUE(CentroCustoPermitido(3, 4));
  FConexao->ExecuteDirect("insert into KUXCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (3, 2)");
  EXPECT_TRUE(CentroCustoPermitido(3, 2));
  EXPECT_FALSE(CentroCustoPermitido(3, 4));
  EXPECT_TRUE(CentroCustoPermitido(5, 4));
}
