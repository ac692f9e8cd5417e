// The users and rights registers, and the selection dialog, offscreen.
#include <platform/gui/TnFrmCadUsuario.h>
#include <platform/gui/TnFrmDireitos.h>
#include <platform/gui/TnFrmSelecao.h>
#include <platform/registry.h>

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/rights.h>
#include <platform/session.h>
#include <platform/users.h>

#include "test_database.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class Usuarios : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  void SetUp() override {
    test::BancoTeste::SetUp();
    Session::current().logout();
    FConexao->ExecuteDirect("delete from USUARIODIREITO");
    FConexao->ExecuteDirect("delete from USUARIO");
    FAdmin = Session::criarUsuario("admin", "segredo", true);
    FComum = Session::criarUsuario("comum", "segredo", false);
  }
  QString hashDe(const QString& nome) {
    return nDMSQLDataSet().PegarValorCampo("USUARIO", "SENHAHASH", "NOMEUSUARIO = ?", {nome}).toString();
  }
  int FAdmin = 0, FComum = 0;
};

TEST_F(Usuarios, RegisterStoresOnlyTheHashAndNeverSelectsIt) {
  Session::current().login("admin", "segredo");
  TnDMUsuario usuarios;
  usuarios.Abrir();
  EXPECT_FALSE(usuarios.SQLAberto().contains("SENHAHASH"));

  // From an import: the SENHA column becomes its hash at once.
  EXPECT_EQ(usuarios.ImportarRegistro({{"NOMEUSUARIO", "maria"}, {"SENHA", "abc123"}}).toStdString(), "");
  EXPECT_NE(hashDe("maria"), "abc123");
  EXPECT_TRUE(VerificarSenha("abc123", hashDe("maria")));
  for (int i = 0; i < usuarios.nClientDataSet.fieldCount(); ++i)
    for (usuarios.nClientDataSet.first(); !usuarios.nClientDataSet.eof(); usuarios.nClientDataSet.next())
      EXPECT_NE(usuarios.nClientDataSet.field(i).asString(), "abc123");

  // Without a password nobody logs in until one is set.
  EXPECT_EQ(usuarios.ImportarRegistro({{"NOMEUSUARIO", "jose"}}), "");
  EXPECT_THROW(Session::current().login("jose", ""), Error);
  Session::current().login("admin", "segredo");
  // Login ignores case: a name that differs only in it is the same user.
  EXPECT_EQ(TnDMUsuario().ImportarRegistro({{"NOMEUSUARIO", "JOSE"}}),
            "Já existe o usuário \"jose\" (maiúsculas e minúsculas não distinguem usuários).");

  // "Definir senha" on the form asks twice, masked, and writes the hash of a saved row.
  TnFrmCadUsuario form(usuarios);
  ASSERT_TRUE(usuarios.LocalizarChave(
      {nDMSQLDataSet().PegarValorCampo("USUARIO", "CODIGOUSUARIO", "NOMEUSUARIO = ?", {"jose"})}));
  QTimer::singleShot(0, [] {
    QWidget* dlg = QApplication::activeModalWidget();
    ASSERT_NE(dlg, nullptr);
    auto* senha = dlg->findChild<QLineEdit*>("edSenha");
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    QTest::keyClicks(senha, "nova1");
    QTest::keyClicks(dlg->findChild<QLineEdit*>("edConfirmacao"), "nova1");
    QTest::mouseClick(dlg->findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  });
  form.DefinirSenha();
  EXPECT_TRUE(VerificarSenha("nova1", hashDe("jose")));
  Session::current().login("jose", "nova1");
  EXPECT_EQ(Session::current().nomeUsuario(), "jose");
}

TEST_F(Usuarios, OnlyAnAdministratorGrantsRights) {
  Session::current().login("comum", "segredo");
  EXPECT_THROW(TnDMDireitoUsuario::Conceder(FComum, "dirLctoFatur", true), Error);
  TnDMUsuario usuarios;
  EXPECT_NE(usuarios.ImportarRegistro({{"NOMEUSUARIO", "intruso"}, {"ADMINISTRADOR", "1"}}), "");
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("USUARIO", "CODIGOUSUARIO", "NOMEUSUARIO = ?", {"intruso"}));

  Session::current().login("admin", "segredo");
  TnDMDireitoUsuario::Conceder(FComum, "dirLctoFatur", true);
  EXPECT_TRUE(TnDMDireitoUsuario::Concedido(FComum, "dirLctoFatur"));
  TnDMDireitoUsuario::Conceder(FComum, "dirLctoFatur", false);
  EXPECT_FALSE(TnDMDireitoUsuario::Concedido(FComum, "dirLctoFatur"));
  // The rights register imports like any other, by the right's name.
  TnDMDireitoUsuario direitos;
  EXPECT_EQ(direitos.ImportarRegistro(
                {{"CODIGOUSUARIO", QString::number(FComum)}, {"DIREITO", "dirLctoFatur"}, {"NIVEL", "8"}}),
            "");
  Session::current().login("comum", "segredo");
  EXPECT_TRUE(Session::current().temDireito("dirLctoFatur"));
}

TEST_F(Usuarios, RightsGridIsReadOnlyForNonAdministrators) {
  Session::current().login("comum", "segredo");
  TnDMDireitoUsuario dm;
  TnFrmDireitos form(dm);
  QTableWidget* grade = form.grdDireitos();
  EXPECT_EQ(grade->rowCount(), 2);
  if (grade->columnCount() > 0) EXPECT_FALSE(grade->item(0, 0)->flags() & Qt::ItemIsUserCheckable);
}

class TnDMSelecaoTeste : public TnDMSelecao {
 public:
  TnDMSelecaoTeste() {
    nSelecao.add("DataLcto_MAIORIGUAL", QMetaType(QMetaType::QDate));
    nSelecao.add("DataLcto_MENORIGUAL", QMetaType(QMetaType::QDate));
  }
  void FormCloseQuery(QObject* form, bool& podeFechar) override {
    TnDMSelecao::FormCloseQuery(form, podeFechar);
    const QDate de = QDate::fromString(valorDialogo("DataLcto_MAIORIGUAL"), "dd/MM/yyyy");
    const QDate ate = QDate::fromString(valorDialogo("DataLcto_MENORIGUAL"), "dd/MM/yyyy");
    if (de.isValid() && ate.isValid() && de > ate) throw Error("Período de seleção inválido.");
  }
};

TEST_F(Usuarios, SelectionDialogStaysOpenWhenFromIsAfterTo) {
  TnDMSelecaoTeste selecao;
  TnFrmSelecao form(selecao, {"DataLcto_MAIORIGUAL", "DataLcto_MENORIGUAL"});
  form.show();
  form.editor("DataLcto_MAIORIGUAL")->setText("31/01/2024");
  form.editor("DataLcto_MENORIGUAL")->setText("01/01/2024");
  form.Confirmar();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.lblMensagem()->text(), "Período de seleção inválido.");
  EXPECT_FALSE(selecao.nSelecao.value("DataLcto_MAIORIGUAL").isValid());

  form.editor("DataLcto_MAIORIGUAL")->setText("01/01/2024");
  // Digits alone, and Enter confirms.
  form.editor("DataLcto_MENORIGUAL")->clear();
  QTest::keyClicks(form.editor("DataLcto_MENORIGUAL"), "31012024");
  QTest::keyClick(form.editor("DataLcto_MENORIGUAL"), Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(selecao.nSelecao.value("DataLcto_MENORIGUAL").toDate(), QDate(2024, 1, 31));
}

// The office lookup the selection names; a lookup not registered offers no button.
class TTesteDCEscritorio : public DataModule {};
const ClassRegistrar regEscritorio({.name = "TTesteDCEscritorio", .kind = "DC", .create = fabrica<TTesteDCEscritorio>});

TEST_F(Usuarios, SelectionDialogOffersTheLookupItsParameterNames) {
  TnDMSelecaoTeste selecao;
  selecao.nSelecao.add("CodigoEscrit", QMetaType(QMetaType::Int));
  selecao.nSelecao.setConsulta("CodigoEscrit", "TTesteDCEscritorio");
  TnFrmSelecao form(selecao, {"CodigoEscrit", "DataLcto_MAIORIGUAL"});
  EXPECT_NE(form.findChild<QToolButton*>("btnCodigoEscrit"), nullptr);
  EXPECT_EQ(form.findChild<QToolButton*>("btnDataLcto_MAIORIGUAL"), nullptr);
  EXPECT_THROW(selecao.nSelecao.setConsulta("NaoExiste", "X"), Error);
}

}  // namespace
