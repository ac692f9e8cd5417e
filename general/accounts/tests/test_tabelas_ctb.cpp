/*
 * Checks the accounting tables, their rules and their links to accounts by saving records through
 * the data modules and then reading the database back. The fixture empties the tables and seeds
 * one accounting table of the current module and one of the next. Most tests fill a rule with the
 * same helper, change one field and compare the message that saving gives. The product setting is
 * shared by the whole process and steers which origins, tokens and required fields a rule has, so
 * it is put back around each test.
 */
#include "fixture_contas.h"

#include "KuxDMKuxContaTabelaCtb.h"
#include "KuxDMTabelaCtb.h"
#include "KuxDMTabelaCtbRegra.h"
#include "gravar_registro.h"

#include <platform/clock.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

using namespace platform;
using platform::test::Gravar;

namespace {

// Time stands still until a test moves agora, which lets saved timestamps be compared for
// equality; sleeping returns at once.
class RelogioFixo : public Clock {
 public:
  QDateTime agora{QDate(2026, 3, 10), QTime(9, 30)};
  QDateTime now() const override { return agora; }
  void sleepFor(int) override {}
};

class TabelasCtb : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    // Links and rules carry a CODIGOTABELACTB, so they are emptied before the tables they point
    // to.
    for (const char* t : {"KUXCONTATABELACTB", "TABELACTBREGRA", "TABELACTB", "PLANOESPEC"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    Settings::current().setValue("produto", 0);
    FConexao->ExecuteDirect("insert into TABELACTB values (1, 'Recebimentos', ?)", {kux::CodigoModuloAtual()});
    // Belongs to the next module, so linking to it must be refused. As the highest code it also
    // makes 10 the code expected for the next new table.
    FConexao->ExecuteDirect("insert into TABELACTB values (9, 'Outro módulo', ?)", {kux::CodigoModuloAtual() + 1});
  }
  // Runs even when a test stops at a failed ASSERT, so product 2 can't leak into later tests.
  void TearDown() override { Settings::current().setValue("produto", 0); }

  // Opens a new module on each call; a test that changes the product does so before calling this.
  DMPtr<TnKuxDMTabelaCtbRegra> regras() {
    auto dm = CriarDMNovoAs<TnKuxDMTabelaCtbRegra>("TnKuxDMTabelaCtbRegra");
    dm->Abrir();
    return dm;
  }

  // Fills a rule on table 1, leaving the origin and formula to the caller. The dataset must
  // already be in append or edit.
  static void regra(Dataset& ds, const QVariant& origem, const QString& formula) {
    ds["CODIGOTABELACTB"].setValue(1);
    ds["ORIGEMCONTACTB"].setValue(origem);
    ds["NATUREZAREGRA"].setValue(1);
    ds["CODIGOEMPRESA"].setValue(1);
    ds["CONTACTB"].setValue(110);
    ds["CODIGOHISTORICO"].setValue(3);
    ds["COMPLEMENTOHIST"].setValue("[NumNF]");
    ds["REGRAVALOR"].setValue(formula);
  }

  static QStringList legendas(const Field& f) {
    QStringList r;
    for (const PickItem& i : Tela(f).itens()) r << i.caption + "=" + i.value;
    return r;
  }
};

TEST_F(TabelasCtb, FormulasLoseTheirBlanksAndAreChecked) {
  // Formula as typed, as the field holds it after the save attempt, and whether it is accepted.
  const struct {
    const char* formula;
    const char* guardada;
    bool aceita;
  } casos[] = {{"VALOR * 0,5 ", "VALOR*0,5", true},
               {"(VALOR + JURO) - DESCONTO", "(VALOR+JURO)-DESCONTO", true},
               {"", "", false},
               {"   ", "", false},
               {"VALOR * ", "VALOR*", false},
               {"PRECO * 2", "PRECO*2", false}};
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("delete from TABELACTBREGRA");
    auto dm = regras();
    Dataset& ds = dm->nClientDataSet;
    // The refused record is kept, because its field is read afterwards: "VALOR * " must have
    // become "VALOR*" although it was turned down.
    const auto g = Gravar(*dm, test::AposRecusa::Manter, [&](Dataset& d) {
      d.append();
      regra(d, 0, c.formula);
    });
    EXPECT_EQ(ds["REGRAVALOR"].asString(), c.guardada) << c.formula;
    if (c.aceita) {
      EXPECT_EQ(g.mensagem, "") << c.formula;
      EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TABELACTBREGRA", "REGRAVALOR", "CODIGOTABELACTB = 1").toString(),
                c.guardada);
    } else {
      EXPECT_EQ(g.campo, "REGRAVALOR") << c.formula;
      EXPECT_EQ(g.mensagem, "Problema na fórmula para gerar o valor do lançamento!") << c.formula;
      // A refusal must also leave the database without a row.
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TABELACTBREGRA", "*", ""), 0);
    }
  }
}

TEST_F(TabelasCtb, OriginDecidesWhetherTheAccountIsRequired) {
  auto dm = regras();
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  regra(ds, 1, "VALOR");
  EXPECT_FALSE(Tela(ds["CONTACTB"]).required());
  EXPECT_FALSE(Tela(ds["CODIGOEMPRESA"]).required());
  ds["CONTACTB"].clear();
  ds["CODIGOEMPRESA"].clear();
  // With origin 1 both fields may be empty; going back to 0 makes them required at once, before
  // any save. The refused record stays open, so returning to origin 1 lets the very same record
  // through.
  ds["ORIGEMCONTACTB"].setValue(0);
  EXPECT_TRUE(Tela(ds["CONTACTB"]).required());
  EXPECT_TRUE(Tela(ds["CODIGOEMPRESA"]).required());
  EXPECT_NE(Gravar(*dm, test::AposRecusa::Manter).mensagem, "");
  ds["ORIGEMCONTACTB"].setValue(1);
  EXPECT_EQ(Gravar(*dm).mensagem, "");
}

TEST_F(TabelasCtb, ProductDecidesTheOriginsAndTheCompany) {
  {
    auto dm = regras();
    EXPECT_TRUE(dm->UsaContabilidade());
    EXPECT_EQ(legendas(dm->nClientDataSet["ORIGEMCONTACTB"]),
              (QStringList{"Informar=0", "Própria Conta=6", "Cliente=1", "Fornecedor=2"}));
    EXPECT_TRUE(Tela(dm->nClientDataSet["CODIGOEMPRESA"]).visible());
    EXPECT_EQ(dm->TokensComplemento().size(), 10);
    auto consulta = CriarDMNovoAs<TnDMClientDataSet>("TnKuxDCTabelaCtbRegra");
    // The query module offers one origin fewer than the editing one: "Própria Conta" is missing.
    consulta->Abrir();
    EXPECT_EQ(legendas(consulta->nClientDataSet["ORIGEMCONTACTB"]),
              (QStringList{"Informar=0", "Cliente=1", "Fornecedor=2"}));
  }
  // Set before the second module is created, which then has 7 origins and 16 tokens, against 4 and
  // 10 under product 0.
  Settings::current().setValue("produto", 2);
  auto dm = regras();
  EXPECT_FALSE(dm->UsaContabilidade());
  EXPECT_EQ(legendas(dm->nClientDataSet["ORIGEMCONTACTB"]).size(), 7);
  EXPECT_EQ(dm->TokensComplemento().size(), 16);
  EXPECT_EQ(dm->TokensComplemento().last(), "Empreendimento [NomeEmpre]");
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  regra(ds, 0, "VALOR");
  // Under product 2 the company may stay empty, while origin 0 still demands the account.
  ds["CODIGOEMPRESA"].clear();
  EXPECT_TRUE(Tela(ds["CONTACTB"]).required());
  EXPECT_FALSE(Tela(ds["CODIGOEMPRESA"]).required());
  EXPECT_EQ(Gravar(*dm).mensagem, "");
}

TEST_F(TabelasCtb, SyntheticAccountingAccountRefused) {
  FConexao->ExecuteDirect(
      "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) values (1, 100, '1',"
      " 'Ativo', 1)");
  FConexao->ExecuteDirect(
      "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) values (1, 110, '1.1',"
      " 'Caixa', 2)");
  auto dm = regras();
  const auto g = Gravar(*dm, test::AposRecusa::Manter, [](Dataset& d) {
    d.append();
    regra(d, 0, "VALOR");
    d["CONTACTB"].setValue(100);
  });
  EXPECT_EQ(g.mensagem, "A conta contábil deve ser analítica, verifique!");
  // Corrects the record kept from the refusal: account 100 has TIPOCONTA 1, account 110 has 2.
  dm->nClientDataSet["CONTACTB"].setValue(110);
  EXPECT_EQ(Gravar(*dm).mensagem, "");
}

TEST_F(TabelasCtb, EditRewritesUserAndTime) {
  RelogioFixo relogio;
  // The clock is declared before its guard, so it outlives it.
  ClockGuard guarda(relogio);
  auto dm = regras();
  ASSERT_EQ(Gravar(*dm, test::AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.append();
                     regra(d, 0, "VALOR");
                   })
                .mensagem,
            "");
  // Reads the stored value instead of the dataset's, so the stamp is known to have reached the
  // database.
  const auto momento = [] {
    return nDMSQLDataSet().PegarValorCampo("TABELACTBREGRA", "DATAHORAALTERACAO", "CODIGOTABELACTB = 1").toDateTime();
  };
  EXPECT_EQ(momento(), relogio.agora);
  // One day on, an edit that kept the old stamp would show.
  relogio.agora = relogio.agora.addDays(1);
  EXPECT_EQ(Gravar(*dm, test::AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.edit();
                     d["COMPLEMENTOHIST"].setValue("[NumNF] [Obs]");
                   })
                .mensagem,
            "");
  EXPECT_EQ(momento(), relogio.agora);
}

TEST_F(TabelasCtb, TableTakesTheModuleAndLinksOnlyItsModulesTables) {
  auto tabela = CriarDMNovoAs<TnKuxDMTabelaCtb>("TnKuxDMTabelaCtb");
  tabela->Abrir();
  EXPECT_EQ(Gravar(*tabela, test::AposRecusa::Cancelar,
                   [](Dataset& d) {
                     d.append();
                     d["DESCRTABELACTB"].setValue("Pagamentos");
                   })
                .mensagem,
            "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TABELACTB", "CODIGOMODULO", "CODIGOTABELACTB = 10").toInt(),
            kux::CodigoModuloAtual());
  conta(1, 1, "3");
  conta(2, 2, "3.01");
  auto vinculo = CriarDMNovoAs<TnKuxDMKuxContaTabelaCtb>("TnKuxDMKuxContaTabelaCtb");
  vinculo->Abrir();
  const auto vincular = [&](int conta, int tabela) {
    // Cancelling after a refusal lets the next call start on a clean append.
    return Gravar(*vinculo, test::AposRecusa::Cancelar, [&](Dataset& d) {
      d.append();
      d["CODIGOCONTA"].setValue(conta);
      d["TIPOCONTACTB"].setValue(2);
      d["CODIGOTABELACTB"].setValue(tabela);
    });
  };
  EXPECT_EQ(vincular(2, 9).mensagem, "Tabela não cadastrada ou inválida para o módulo atual.");
  // Account 1 is synthetic (type 1), so a direct link is refused.
  EXPECT_NE(vincular(1, 1).mensagem, "");
  EXPECT_EQ(vincular(2, 1).mensagem, "");
  // An import on the synthetic account does what the per-account grid does.
  conta(3, 2, "3.02");
  conta(4, 1, "4");
  // Accounts 4 and 5 lie outside classification 3, and the import below must leave them alone.
  conta(5, 2, "4.01");
  vinculo->SetImportacao(true);
  vinculo->Refresh();
  EXPECT_EQ(vinculo->ImportarRegistro({{"CODIGOCONTA", "1"}, {"TIPOCONTACTB", "3"}, {"CODIGOTABELACTB", "1"}}), "");
  QStringList r;
  QSqlQuery q = FConexao->ExecuteQuery("select CODIGOCONTA, TIPOCONTACTB from KUXCONTATABELACTB order by 1, 2");
  while (q.next()) r << q.value(0).toString() + "/" + q.value(1).toString();
  // 2/2 was linked by hand above. The import on account 1 reaches 2 and 3, the analytic accounts
  // under it, and adds no row for account 1 itself.
  EXPECT_EQ(r, (QStringList{"2/2", "2/3", "3/3"}));
}

}  // namespace
