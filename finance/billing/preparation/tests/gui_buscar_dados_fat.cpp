// The usage-count run's parameter form, painted once for a person to look at.
#include <gtest/gtest.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/registry.h>

#include <QLabel>

#include "ZuliDPBuscarDadosFat.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

TEST(FormBuscarDadosFat, ShowsEveryParameterWithItsCaption) {
  test::AbrirBancoDemo();
  auto dp = CriarDMNovoAs<TnDMPowerParam>("TZuliDPBuscarDadosFat");
  TnFrmPowerParam form(*dp);
  form.show();
  QStringList rotulos;
  for (const QLabel* l : form.findChildren<QLabel*>()) rotulos << l->text();
  for (const char* c : {"Data Geração", "Data Inicial", "Data Final", "Escritório", "Configuração de Apontamento"})
    EXPECT_TRUE(rotulos.join('|').contains(QString::fromUtf8(c))) << c << " in " << rotulos.join('|').toStdString();
  EXPECT_TRUE(test::Fotografar(form, "buscar_dados_faturamento"));
}
