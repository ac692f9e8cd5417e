// The demo office on one of the own-layout providers for the program's
// headless runs: its municipality takes the system ZULI_TESTE_SISTEMA names
// and its NFS-e configuration points at ZULI_TESTE_URL.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

#include <QStringList>

ZULI_LIBRARY("ZuliProprioATeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QString url = qEnvironmentVariable("ZULI_TESTE_URL");
  int n = SistemaDoTeste(con);
  const QStringList cfg{QStringLiteral("EnvioLote=%1/envio").arg(url),
                        QStringLiteral("ConsultaSituacao=%1/situacao").arg(url),
                        QStringLiteral("ConsultaLoteRPS=%1/lote").arg(url),
                        QStringLiteral("XmlNs=http://www.betha.com.br/e-nota-contribuinte-ws"),
                        QStringLiteral("NamespaceServico=http://www.joinville.sc.gov.br/nfse")};
  n += ConfiguracaoDoTeste(con, 80, "2", cfg);
  return n;
}

const platform::DemoStep passo{999, QStringLiteral("Escritório de teste num provedor de leiaute próprio"), Preparar};

}  // namespace
