/*
 * Drives the chart-of-accounts data module through its client dataset, setting fields one at a
 * time so that the side effects of one field on another run, then posting and comparing what was
 * refused. A refusal is a pair of field name and message, and an empty pair means the write was
 * accepted. Post checks the row, while ApplyUpdates sends it to the database, so some tests look
 * between the two. A refused row stays pending, and the test must cancel it or correct its fields
 * and post again. Seed rows go in by SQL before the module is opened.
 */
#include "fixture_contas.h"

#include "KuxDMKuxConta.h"

#include <platform/dialogs.h>
#include <platform/finance/texts.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

using namespace platform;
using kux::TKuxMensagens;

// Starts from account 1, a title (type 1) classified 1, so that second-level titles have a parent.
// Type 2 is an analytic account, the kind that takes entries and a modality.
class PlanoContas : public ContasTeste {
 protected:
  void SetUp() override {
    ContasTeste::SetUp();
    configurarMascaras();
    conta(1, 1, "1");
  }
  DMPtr<TnKuxDMKUXCONTA> abrir() {
    auto dm = CriarDMNovoAs<TnKuxDMKUXCONTA>("TnKuxDMKuxConta");
    // The empty condition puts no filter on the register. Accounts inserted by SQL belong before
    // this call; a later direct update is seen after Refresh.
    dm->AbrirCondicao({});
    return dm;
  }
  // Posts and writes a new account; the refusal, if any.
  std::pair<QString, QString> incluir(TnKuxDMKUXCONTA& dm, int tipo, const QString& classif, int modalidade = 0) {
    return recusa([&] {
      Dataset& ds = dm.nClientDataSet;
      ds.append();
      ds.field("TIPOCONTA").setValue(tipo);
      // Uses setText, not setValue, so the group mask is applied to what was typed: 101001 is
      // stored as 1.01.001.
      ds.field("CLASSIFCONTA").setText(classif);
      ds.field("DESCRCONTA").setValue("Conta " + classif);
      ds.field("NATURSALDO").setValue(1);
      ds.field("MODALIDADECONTA").setValue(modalidade);
      // When post refuses, control leaves the lambda and ApplyUpdates is not reached. The new row
      // is then still pending, and the caller has to cancel it before including another.
      ds.post();
      dm.ApplyUpdates(0);
    });
  }
  bool editar(TnKuxDMKUXCONTA& dm, int codigo) {
    // The key is tried first, so a missing account returns false and never enters edit mode. The
    // comma makes the expression true once edit() has been called.
    return dm.LocalizarChave({codigo}) && (dm.nClientDataSet.edit(), true);
  }
};

TEST_F(PlanoContas, ClassificationCheckedAgainstTheTree) {
  auto dm = abrir();
  // At this point only account 1 exists, so 1.01.001 has no title at 1.01. The same classification
  // is accepted below, once 1.01 has been included.
  EXPECT_EQ(incluir(*dm, 2, "1.01.001"),
            std::make_pair(QString("CLASSIFCONTA"), QString("Falta conta título nivel anterior!")));
  dm->nClientDataSet.cancel();
  EXPECT_EQ(incluir(*dm, 1, "1.01"), std::make_pair(QString(), QString()));
  EXPECT_EQ(incluir(*dm, 2, "101001"), std::make_pair(QString(), QString()));  // typed without separators
  EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("KUXCONTA", "CODIGOCONTA", "CLASSIFCONTA = '1.01.001'"));
  // Type 2 at the top level is refused because a one-level classification must be a title,
  // whatever its number.
  EXPECT_EQ(incluir(*dm, 2, "2").second, "Contas c/ 1 nível devem ser Título!");
  dm->nClientDataSet.cancel();
  // Deleting a title with accounts below it.
  ASSERT_TRUE(dm->LocalizarChave({1}));
  // Account 1 now has 1.01 and 1.01.001 below it. The refusal comes from remove() itself, without
  // waiting for ApplyUpdates.
  EXPECT_EQ(recusa([&] { dm->nClientDataSet.remove(); }),
            std::make_pair(QString("CLASSIFCONTA"), QString("Conta com subordinadas no plano!")));
}

TEST_F(PlanoContas, ClassificationTextFormattedByTheGroupMask) {
  // Gives group 2 one digit per level, unlike group 1. The same kind of input therefore splits
  // differently: 211 becomes 2.1.1, while 101001 becomes 1.01.001.
  FConexao->ExecuteDirect("update KUXCFGCONTA set MASCGRUPO2 = '9.9.9'");
  auto dm = abrir();
  dm->nClientDataSet.append();
  Field& c = dm->nClientDataSet.field("CLASSIFCONTA");
  const std::pair<const char*, const char*> casos[] = {
      {"101001", "1.01.001"},
      {"211", "2.1.1"},
      {"x101", "1.01"},  // not a digit: group 1's mask
      {"0101", "0101"},  // group 0 has no mask
  };
  // One pending row serves the whole table, since setText formats the text at once and nothing is
  // posted.
  for (const auto& [texto, esperado] : casos) {
    c.setText(texto);
    EXPECT_EQ(c.asString(), esperado) << texto;
  }
  // 49 and 50 are the key codes of the digits 1 and 2, and 65 that of the letter A. A digit that
  // completes a level gets the separator of the next one, so 2.1 becomes 2.1. with a trailing dot
  // under the mask 9.9.9.
  EXPECT_EQ(dm->ClassifContaDoKeyUp(49, "1"), "1.");
  EXPECT_EQ(dm->ClassifContaDoKeyUp(50, "2.1"), "2.1.");
  EXPECT_EQ(dm->ClassifContaDoKeyUp(65, "1"), "1");  // not a classification key
}

TEST_F(PlanoContas, CashEntriesProtectTypeAndModality) {
  conta(2, 1, "1.01");
  conta(3, 2, "1.01.001", 1);
  // Holder 1 with bank account 1 exists so that the bank link set at the end of the test points to
  // real rows, leaving the modality change as the ground for refusal.
  titular(1, {1});
  // One cash entry on account 3 is what turns the changes below into changes of an account in use.
  FConexao->ExecuteDirect(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
      " ORIGEMLCTOCAIXA, CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO)"
      " values (1, 1, current_date, 1, 3, 2, 0, 10, 1)");
  auto dm = abrir();
  ASSERT_TRUE(editar(*dm, 3));
  dm->nClientDataSet.field("TIPOCONTA").setValue(1);
  EXPECT_EQ(recusa([&] { dm->nClientDataSet.post(); }),
            std::make_pair(QString("TIPOCONTA"), TKuxMensagens::TrocarTipoContaComLcto()));
  dm->nClientDataSet.cancel();

  // Entries do not freeze the modality altogether: going from 1 to 2 is accepted, while going from
  // 1 to 4 further down is refused.
  ASSERT_TRUE(editar(*dm, 3));
  dm->nClientDataSet.field("MODALIDADECONTA").setValue(2);  // cash to post-dated cheque
  EXPECT_EQ(recusa([&] { dm->nClientDataSet.post(); }), std::make_pair(QString(), QString()));
  EXPECT_EQ(dm->ApplyUpdates(0), 0);

  // Puts modality 1 back directly in the database. Without the Refresh the dataset would still
  // hold 2, and the next edit would test a change from 2 to 4 instead of 1 to 4.
  FConexao->ExecuteDirect("update KUXCONTA set MODALIDADECONTA = 1 where CODIGOCONTA = 3");
  dm->Refresh();
  ASSERT_TRUE(editar(*dm, 3));
  dm->nClientDataSet.field("MODALIDADECONTA").setValue(4);
  dm->nClientDataSet.field("CODIGOPESSOACONTA").setValue(1);
  dm->nClientDataSet.field("CODIGOCONTABANC").setValue(1);
  // The refusal names TIPOCONTA although the field changed is MODALIDADECONTA; only the message
  // tells the two cases apart.
  EXPECT_EQ(recusa([&] { dm->nClientDataSet.post(); }),
            std::make_pair(QString("TIPOCONTA"), TKuxMensagens::TrocarModalidadeContaComLcto()));
}

// Each link's choice opens a class the suite registers.
TEST_F(PlanoContas, LinksOpenRegisteredClasses) {
  auto dm = abrir();
  const struct {
    const char* campo;
    const char* chaves;
  } casos[] = {{"CODIGOMOEDA", "CODIGOMOEDA"},
               {"CODIGOPESSOACONTA", "CODIGOPESSOACONTA"},
               {"CODIGOCONTABANC", "CODIGOPESSOACONTA;CODIGOCONTABANC"}};
  for (const auto& c : casos) {
    // The link is read from the column settings of the field. A bank account is identified by
    // holder and account together, hence the two key fields joined by a semicolon.
    const auto& link = Tela(dm->nClientDataSet.field(c.campo)).coluna().link;
    ASSERT_TRUE(link.has_value()) << c.campo;
    EXPECT_EQ(link->keyFields.toStdString(), c.chaves) << c.campo;
    // A null result means the class name in the link is not registered, so the choice would have
    // nothing to open.
    EXPECT_NE(FindClassInfo(link->lookupClass), nullptr) << c.campo << " " << link->lookupClass.toStdString();
  }
}

TEST_F(PlanoContas, ModalityDrivesTheFieldsAndTheRefusals) {
  conta(2, 1, "1.01");
  conta(3, 2, "1.01.001", 4);
  titular(5, {7});
  // Account 3 already holds bank account 7 of holder 5, which makes the row built below a second
  // claim on it.
  FConexao->ExecuteDirect("update KUXCONTA set CODIGOPESSOACONTA = 5, CODIGOCONTABANC = 7 where CODIGOCONTA = 3");
  auto dm = abrir();
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  ds.field("TIPOCONTA").setValue(2);
  ds.field("MODALIDADECONTA").setValue(4);
  // Required fields follow the modality as soon as it is set, before any post: modality 4 asks for
  // the bank account and not for a currency.
  EXPECT_TRUE(Tela(ds.field("CODIGOCONTABANC")).required());
  EXPECT_FALSE(Tela(ds.field("CODIGOMOEDA")).required());
  ds.field("CLASSIFCONTA").setText("101002");
  ds.field("DESCRCONTA").setValue("Banco");
  ds.field("NATURSALDO").setValue(1);
  ds.field("CODIGOPESSOACONTA").setValue(5);
  ds.field("CODIGOCONTABANC").setValue(7);
  // The 3 in the message is the code of the account that already has the link.
  EXPECT_EQ(recusa([&] { ds.post(); }),
            std::make_pair(QString("CODIGOCONTABANC"), TKuxMensagens::ContaSelecionadaJaEstaVinculada("3")));

  // Continues on the row just refused, which is still being inserted. Without the clearing, the
  // old bank link would remain on an account of another modality.
  ds.field("MODALIDADECONTA").setValue(5);  // leaving the bank modality clears the link
  EXPECT_TRUE(ds.field("CODIGOCONTABANC").isNull());
  // Zero counts as no currency: under modality 5 the post is refused on CODIGOMOEDA.
  ds.field("CODIGOMOEDA").setValue(0);
  EXPECT_EQ(recusa([&] { ds.post(); }).first, "CODIGOMOEDA");

  ds.field("CODIGOMOEDA").setValue(2);
  ds.field("CONTACTB").setValue(11010);
  // Currency and accounting account are filled first so that the clearing can be observed.
  // Modality goes to 0 rather than null.
  ds.field("TIPOCONTA").setValue(1);  // a synthetic account keeps neither currency, modality nor accounting account
  EXPECT_TRUE(ds.field("CODIGOMOEDA").isNull());
  EXPECT_TRUE(ds.field("CONTACTB").isNull());
  EXPECT_EQ(ds.field("MODALIDADECONTA").asInteger(), 0);
  EXPECT_FALSE(dm->EdEnabledField(ds.field("MODALIDADECONTA")));
  EXPECT_FALSE(dm->EdEnabledField(ds.field("CONTACTB")));
}

TEST_F(PlanoContas, OwnAccountingAccountMustBeAnalytic) {
  conta(2, 1, "1.01");
  // Sets up one synthetic accounting account, 9100, and one analytic, 9101. Matching on company
  // and account updates rows that are already there instead of duplicating them.
  for (const auto& [ctb, tipo] : {std::pair{9100, 1}, std::pair{9101, 2}})
    FConexao->ExecuteDirect(
        "update or insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA)"
        " values (1, ?, ?, 'Conta', ?) matching (CODIGOEMPRESA, CONTACTB)",
        {ctb, QString::number(ctb), tipo});
  auto dm = abrir();
  Dataset& ds = dm->nClientDataSet;
  ds.append();
  ds.field("TIPOCONTA").setValue(2);
  ds.field("CLASSIFCONTA").setText("101001");
  ds.field("DESCRCONTA").setValue("Caixa");
  ds.field("NATURSALDO").setValue(1);
  ds.field("MODALIDADECONTA").setValue(1);
  EXPECT_TRUE(dm->EdEnabledField(ds.field("CONTACTB")));
  ds.field("CONTACTB").setValue(9100);
  EXPECT_EQ(recusa([&] { ds.post(); }),
            std::make_pair(QString("CONTACTB"), QString("A conta contábil deve ser analítica, verifique!")));
  // The refused row is still open, so replacing 9100 with 9101 is enough for the same row to post.
  ds.field("CONTACTB").setValue(9101);
  ds.post();
  EXPECT_EQ(ds.field("CONTACTB").value().toLongLong(), 9101);
}

TEST_F(PlanoContas, BankAccountLinkedToTheHolderAndItsAccount) {
  conta(2, 1, "1.01");
  titular(5, {7, 8});
  titular(6, {});
  auto dm = abrir();
  Dataset& ds = dm->nClientDataSet;
  struct Caso {
    int titular, contaBancaria;
    std::pair<QString, QString> recusa;
  };
  // The order of the cases matters. The fourth is the first to be written and gets account code 3,
  // after the seeded 1 and 2; the fifth then asks for the same bank account and is refused with
  // that code.
  const Caso casos[] = {
      {9, 7, {"CODIGOPESSOACONTA", "Registro 9 não encontrado (Titular)."}},  // no such company
      {6,
       7,
       {"CODIGOCONTABANC", "Registro 7 não encontrado (Conta Bancária)."}},  // the bank account is another holder's
      {5, 9, {"CODIGOCONTABANC", "Registro 9 não encontrado (Conta Bancária)."}},
      {5, 7, {}},
      {5, 7, {"CODIGOCONTABANC", TKuxMensagens::ContaSelecionadaJaEstaVinculada("3")}},  // the account just written
      {5, 8, {}},
  };
  // Last digit of the next classification, giving 101001 and then 101002. It advances only after
  // an accepted row, because a refused one has not used its classification.
  int proxima = 1;
  for (const Caso& c : casos) {
    // After a refusal the row is still pending, so the next case overwrites its fields instead of
    // appending. The first three refusals and the fourth, accepted case all work on one row.
    if (ds.state() == DataSetState::Browse) ds.append();
    ds.field("TIPOCONTA").setValue(2);
    ds.field("CLASSIFCONTA").setText(QStringLiteral("10100%1").arg(proxima));
    ds.field("DESCRCONTA").setValue("Banco");
    ds.field("NATURSALDO").setValue(1);
    ds.field("MODALIDADECONTA").setValue(4);
    ds.field("CODIGOPESSOACONTA").setValue(c.titular);
    ds.field("CODIGOCONTABANC").setValue(c.contaBancaria);
    EXPECT_EQ(recusa([&] {
                ds.post();
                dm->ApplyUpdates(0);
              }),
              c.recusa)
        << c.titular << "/" << c.contaBancaria;
    if (c.recusa.first.isEmpty()) ++proxima;
  }
  // Two of the six cases expect no refusal, 5/7 and 5/8, so exactly two bank accounts may be
  // stored.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("KUXCONTA", "CODIGOCONTA", "MODALIDADECONTA = 4"), 2);
  EXPECT_EQ(dm->EdFindValueDataSetLookup(ds.field("CODIGOPESSOACONTA"), "NOMEESCRIT").toString(), "Titular 5");
}

TEST_F(PlanoContas, ObserversNotifiedOnEachPostAndDelete) {
  // The list must exist before the account is written, as it is what counts the notices for the
  // table. Destruir at the end keeps the counts out of later tests.
  TListaCds& cache = TListaCds::Criar();
  auto dm = abrir();
  ASSERT_EQ(incluir(*dm, 1, "2"), std::make_pair(QString(), QString()));
  EXPECT_EQ(cache.Avisos("KUXCONTA"), 1);
  // The deletion gives its notice straight away; no ApplyUpdates is called between the two counts.
  dm->nClientDataSet.remove();
  EXPECT_EQ(cache.Avisos("KUXCONTA"), 2);
  TListaCds::Destruir();
}

TEST_F(PlanoContas, WithoutConfigurationTheButtonsStayDisabled) {
  FConexao->ExecuteDirect("delete from KUXCFGCONTA");
  auto dm = abrir();
  auto* roteiro = new ScriptedDialogs;
  // The guard owns the scripted dialogs, and the raw pointer is kept only to read the messages
  // shown while the guard lives.
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  dm->DepoisConfigurar(nullptr);
  EXPECT_FALSE(dm->AcoesForm().enabled(TnActBtnForm::Inserir));
  EXPECT_FALSE(dm->AcoesForm().enabled(TnActBtnForm::Gravar));
  ASSERT_EQ(roteiro->shownMessages().size(), 1);
  EXPECT_TRUE(roteiro->shownMessages().first().startsWith("Faça a configuração do plano de contas"));
  ASSERT_EQ(dm->InfoDetalhes().size(), 3);
  EXPECT_EQ(dm->InfoDetalhes().at(1).classe, "TnKuxDMKUXCONTARATEIORESTR");
}

// Sets up a plan specific to office 4. Account 1.01 has one child, 1.01.001, and 1.02 stands
// beside it to show where replication stops. The product setting and the office parameter are
// shared beyond the test, so TearDown removes both.
class PlanoEspecifico : public PlanoContas {
 protected:
  void SetUp() override {
    PlanoContas::SetUp();
    Settings::current().setValue("produto", 2);
    nDMDBXDataModel().set("pCODIGOESCRIT", "4");
    conta(2, 1, "1.01");
    conta(3, 2, "1.01.001", 1);
    conta(4, 1, "1.02");
  }
  void TearDown() override {
    Settings::current().remove("produto");
    nDMDBXDataModel().remove("pCODIGOESCRIT");
    PlanoContas::TearDown();
  }
  QString plano(int codigo) {
    return nDMSQLDataSet()
        .PegarValorCampo("KUXCONTA", "EHPLANOESPEC || '/' || coalesce(CODIGOESCRITORIO, 0)", "CODIGOCONTA = ?",
                         {codigo})
        .toString();
  }
};

TEST_F(PlanoEspecifico, SubtreeReplicatedWhenTheAccountIsPosted) {
  auto dm = abrir();
  ASSERT_NE(dm->nClientDataSet.findField("EHPLANOESPEC"), nullptr);
  {
    // The inner block ends this script's guard before the second script, with the opposite answer,
    // is installed.
    auto* roteiro = new ScriptedDialogs;
    DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
    roteiro->expect("serão replicadas", "Não");
    ASSERT_TRUE(editar(*dm, 2));
    dm->nClientDataSet.field("EHPLANOESPEC").setValue("1");
    EXPECT_EQ(dm->nClientDataSet.field("CODIGOESCRITORIO").asInteger(), 4);
    // Answering no aborts the post with EAbort rather than a field refusal. The row stays in edit,
    // so it is cancelled before the second attempt.
    EXPECT_THROW(dm->nClientDataSet.post(), EAbort);
    dm->nClientDataSet.cancel();
  }
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  roteiro->expect("serão replicadas", "Sim");
  ASSERT_TRUE(editar(*dm, 2));
  dm->nClientDataSet.field("EHPLANOESPEC").setValue("1");
  dm->nClientDataSet.post();
  EXPECT_EQ(plano(3), "0/0");  // nothing written before the row itself
  EXPECT_EQ(dm->ApplyUpdates(0), 0);
  EXPECT_EQ(plano(2), "1/4");
  EXPECT_EQ(plano(3), "1/4");
  // Account 4 is 1.02, outside the subtree of 1.01, and must keep the common plan.
  EXPECT_EQ(plano(4), "0/0");
  // The register shows the subtree's new flags at once, still on the account it wrote.
  EXPECT_EQ(dm->nClientDataSet.field("CODIGOCONTA").asInteger(), 2);
  ASSERT_TRUE(dm->LocalizarChave({3}));
  EXPECT_EQ(dm->nClientDataSet.field("EHPLANOESPEC").asString(), "1");
  EXPECT_EQ(dm->nClientDataSet.field("CODIGOESCRITORIO").asInteger(), 4);

  // Under a specific parent a new account is specific, and the flag is not offered.
  dm->nClientDataSet.append();
  // Typing the classification is what ties the new row to its parent 1.01, so flag and office are
  // filled before any post.
  dm->nClientDataSet.field("CLASSIFCONTA").setText("101002");
  EXPECT_EQ(dm->nClientDataSet.field("EHPLANOESPEC").asString(), "1");
  EXPECT_EQ(dm->nClientDataSet.field("CODIGOESCRITORIO").asInteger(), 4);
  EXPECT_FALSE(dm->EdEnabledField(dm->nClientDataSet.field("EHPLANOESPEC")));
  dm->nClientDataSet.cancel();
}

TEST_F(PlanoEspecifico, AccountInUseDoesNotChangePlan) {
  FConexao->ExecuteDirect(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
      " ORIGEMLCTOCAIXA, CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO)"
      " values (1, 1, current_date, 1, 3, 2, 0, 10, 1)");
  auto dm = abrir();
  // The entry is on account 3 but the account edited is its parent. Use anywhere in the subtree
  // that would be replicated has to block the change.
  ASSERT_TRUE(editar(*dm, 2));
  dm->nClientDataSet.field("EHPLANOESPEC").setValue("1");
  EXPECT_EQ(recusa([&] { dm->nClientDataSet.post(); }).first, "EHPLANOESPEC");
  EXPECT_EQ(plano(3), "0/0");
}
