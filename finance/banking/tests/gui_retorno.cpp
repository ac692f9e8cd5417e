// The return form on screen: the controls each layout enables, through the
// form's own change events, and a look at the form.
#include <platform/gui/TnFrmPowerParam.h>

#include <QApplication>

#include "ZuliDPGerarRetorno.h"
#include "remessa_fixture.h"
#include "screenshot.h"

using namespace remessa_teste;

namespace {

class FormRetorno : public Remessa {};

TEST_F(FormRetorno, ControlsFollowTheLayoutAndTheFormIsLookedAt) {
  struct Caso {
    int layout;
    bool tarifa, convenio, cobranca;
  };
  for (const Caso& c : {Caso{19, true, false, false}, Caso{1, true, true, false}, Caso{11, false, false, true},
                        Caso{42, false, false, false}, Caso{15, false, false, false}}) {
    auto p = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
    p->Param("pLayout").SetTextoControle(QString::number(c.layout));
    EXPECT_EQ(p->Param("pImportarTarifa").enabled(), c.tarifa) << c.layout;
    EXPECT_EQ(p->Param("pImportarTarifa").required(), c.tarifa) << c.layout;
    EXPECT_EQ(p->Param("pConvenioSeisDigitos").enabled(), c.convenio) << c.layout;
    EXPECT_EQ(p->Param("pTipoCobranca").enabled(), c.cobranca) << c.layout;
    if (c.layout == 19) {
      TnFrmPowerParam form(*p);
      form.show();
      QApplication::processEvents();
      EXPECT_TRUE(test::Fotografar(form, QStringLiteral("retorno_leiaute_19")));
    }
  }
}

}  // namespace
