#pragma once
// The cases of a transaction line's companions work on the shared
// transaction of office 1 on 10/12/2026 and on its cash lines.
#include "../../../platform/finance/tests/fixture_modelo.h"

#include <platform/decimal.h>
#include <platform/finance_model.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QDate>

namespace companheiros {

inline const QDate dia(2026, 12, 10);
inline platform::Decimal D(const char* v) { return platform::Decimal::fromString(v); }

// The shared transaction, emptied, for that operation.
inline kux::TTransacao& nova(kux::TFinalidadeAcerto operacao) {
  kux::TTransacao& t = kux::TTransacao::GetInstance();
  t.Clear();
  t.CodigoEscrit = 1;
  t.DataTransacao = dia;
  t.Finalidade = operacao;
  return t;
}
// A cash line of that account and value.
inline kux::TConta& linha(kux::TConta& c, int conta, const char* valor) {
  c.CodigoEscrit = 1;
  c.DataCaixa = dia;
  c.SetCodigoConta(conta);
  c.SetValorConta(D(valor));
  return c;
}

}  // namespace companheiros

// Product 2 and the administrator logged in; the shared transaction ends with the case.
class CompanheirosTeste : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    platform::Settings::current().setValue(QStringLiteral("produto"), 2);
    platform::test::EntrarComoAdministrador();
  }
  void TearDown() override {
    kux::TTransacao::Destruir();
    platform::Session::current().logout();
    platform::Settings::current().remove(QStringLiteral("produto"));
    ModeloTeste::TearDown();
  }
};
