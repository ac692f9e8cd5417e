// The person register offscreen on the demo: its "Cliente" tab holds the
// client's finance data with the cost-centre and segment tabs, the key hidden.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>

#include <platform/gui/TnDesktopUi.h>

#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Tab texts can carry the '&' of a keyboard shortcut; it is taken out of the copy so that names
// compare as they are read on screen.
QStringList Abas(const QTabWidget& t) {
  QStringList l;
  for (int i = 0; i < t.count(); ++i) l << t.tabText(i).remove(QLatin1Char('&'));
  return l;
}

// Opens the person register on a client's record, then looks inside its "Cliente" page for the
// inner tabs, the masked registration and the key.
TEST(FormPessoaCliente, ThePersonRegisterShowsTheClientWithItsTwoTabs) {
  TnDMConexao& con = test::AbrirBancoDemo();
  test::EntrarComoAdministrador();
  // Every demo person at an address in SC, whose registrations are "999.999.999".
  con.ExecuteDirect(
      "insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO) select 900, min(CODIGOMUNICIPIO) from MUNICIPIO"
      " where SIGLAESTADO = 'SC'");
  con.ExecuteDirect(
      "insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, CODIGOENDERECO, PADRAO) select CODIGOPESSOAFIN, 9,"
      " 900, 1 from PESSOAFINANCEIRO");
  UiService::install(std::make_unique<TnDesktopUi>());
  DMPtr<> dm = CriarDMNovo("TDabuDMPESSOA");
  // The pointer is taken before dm is moved away in the form's creation. The dataset is still
  // reached through it afterwards, but not once the form has been reset.
  auto* pessoas = dynamic_cast<TnDMClientDataSet*>(dm.get());
  ASSERT_TRUE(pessoas);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(std::move(dm)));
  ASSERT_TRUE(form);
  // On a client of the demo office.
  const QVariant codigo = nDMSQLDataSet().PegarValorCampo("PESSOAFINCLIENTE", "min(CODIGOPESSOAFIN)", {});
  Dataset& ds = pessoas->nClientDataSet;
  // Walks the records one by one. Stopping at eof means the client is not among those loaded, and
  // the assertion below then prints the code and the record count.
  for (ds.first(); !ds.eof() && ds["CODIGOPESSOAFIN"].asInteger() != codigo.toInt();) ds.next();
  ASSERT_FALSE(ds.eof()) << codigo.toInt() << " " << ds.recordCount();
  form->resize(1000, 720);
  form->show();
  auto* paginas = form->findChild<QTabWidget*>(QStringLiteral("pgcDetalhes"));
  ASSERT_TRUE(paginas);
  const int cliente = Abas(*paginas).indexOf(QStringLiteral("Cliente"));
  ASSERT_GE(cliente, 0) << paginas->count() << " " << Abas(*paginas).join(", ").toStdString();
  paginas->setCurrentIndex(cliente);
  QWidget* pagina = paginas->widget(cliente);
  // The inner tab widget has the same object name as the outer one, so this search starts from the
  // page and not from the form.
  auto* internas = pagina->findChild<QTabWidget*>(QStringLiteral("pgcDetalhes"));
  ASSERT_TRUE(internas);
  EXPECT_EQ(Abas(*internas), (QStringList{"Centros de Custo", "Segmentos"}));
  auto* ie = pagina->findChild<QLineEdit*>(QStringLiteral("edINSCRESTAD"));
  ASSERT_TRUE(ie);
  // The dots belong to the SC format, which is why the persons were given an address in that state
  // above.
  EXPECT_EQ(ie->text(), "251.040.852");
  EXPECT_FALSE(ie->inputMask().isEmpty());
  // The key counts as hidden both when no editor was built for it and when one exists but is not
  // visible.
  auto* chave = pagina->findChild<QWidget*>(QStringLiteral("edCODIGOPESSOAFIN"));
  EXPECT_TRUE(!chave || !chave->isVisible());
  EXPECT_TRUE(test::Fotografar(*form, "pessoa_cliente"));
  // The form is destroyed while the UI service is still installed; only then is the service
  // removed for the tests that follow.
  form.reset();
  UiService::install(nullptr);
}

}  // namespace
