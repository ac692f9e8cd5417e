// The demo office's saved query: its receivables with the client's name.
#include <platform/demo.h>
#include <platform/registry.h>

#include "ZuliConsultaSalva.h"

using namespace platform;

namespace {

int GravarConsultaDemo() {
  if (!FindClassInfo(QStringLiteral("TZuliDMContaReceber")) || !zuli::consultas::DescricaoConsulta(1).isEmpty())
    return 0;
  TnConsultaPersonalizada q;
  const TnDMConsulta& receber =
      q.AddDM(QStringLiteral("TZuliDMContaReceber"), QStringLiteral("Conta Receber"),
              {QStringLiteral("NUMERODCTOCR"), QStringLiteral("DATAVCTOCR"), QStringLiteral("VALORCR")},
              QStringLiteral("CONTARECEBER"));
  q.AddDM(QStringLiteral("TDabuDMPessoa"), QStringLiteral("Cadastro"), {QStringLiteral("NOME")},
          QStringLiteral("PESSOAFINANCEIRO"));
  q.AddFiltro(receber, QStringLiteral("CODIGOESCRIT"), QStringLiteral("="), 1);
  zuli::consultas::SalvarConsulta(1, QStringLiteral("Contas a receber por cliente"), q);
  return 1;
}

const DemoStep passoConsulta{73, QStringLiteral("Consulta personalizada"), GravarConsultaDemo};

}  // namespace
