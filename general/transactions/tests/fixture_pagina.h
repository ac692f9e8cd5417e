#pragma once
// The transaction page in process over the model's fixture: product 2 out of
// test mode, the administrator logged in. A case writes its rows, then makes
// the page (office 1 keeping the module), opens it on an operation and types
// accounts and values into its grids.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "../KuxDPTransacao.h"

#include <platform/decimal.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

class PaginaTeste : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    platform::Settings::current().setValue(QStringLiteral("produto"), 2);
    platform::Settings::current().setValue(QStringLiteral("modoTeste"), false);
    platform::test::EntrarComoAdministrador();
  }
  void TearDown() override {
    FPagina.reset();
    platform::Session::current().logout();
    platform::Settings::current().remove(QStringLiteral("produto"));
    platform::Settings::current().remove(QStringLiteral("modoTeste"));
    ModeloTeste::TearDown();
  }

  void criarPagina() {
    configurarFinanceiro();
    FPagina = platform::CriarDMNovoAs<TnKuxDPTransacao>(QStringLiteral("TnKuxDPTransacao"));
  }
  platform::RunResult abrirPagina(int operacao, int codigo, const QDate& data, const QString& baixar = {}) {
    platform::TnpqPowerParam& p = FPagina->npqPowerParam;
    p.Param("pCodigoEscrit").SetAsInteger(1);
    if (codigo)
      p.Param("pCodigoAcerto").SetAsInteger(codigo);
    else
      p.Param("pCodigoAcerto").Clear();
    p.Param("pTipoOper").SetAsInteger(operacao);
    p.Param("pDataOper").SetAsDate(data);
    if (!baixar.isEmpty()) p.Param("pListaTitulosBaixar").SetAsString(baixar);
    return platform::ProcessRunner().run(*FPagina);
  }
  // Types an account and a value into the current row of a grid and leaves
  // the value by Enter.
  void digitar(TnKuxDPTransacao::Lista l, const QString& conta, const char* valor = nullptr) {
    FPagina->Linhas().DigitarConta(l, conta);
    FPagina->Linhas().SairConta(l);
    platform::Dataset& ds =
        l == TnKuxDPTransacao::Lista::Origens ? FPagina->Linhas().CdsOrigem : FPagina->Linhas().CdsDestino;
    if (valor) ds["VALOR"].setValue(QVariant::fromValue(platform::Decimal::fromString(valor)));
    int tecla = Qt::Key_Return;
    FPagina->Linhas().TeclaGrade(l, tecla, Qt::NoModifier);
    FPagina->Linhas().SairValor(l);
  }

  platform::DMPtr<TnKuxDPTransacao> FPagina;
};
